// The palettes of the eight worlds and the level bands that choose them.
#include <array>
#include <cstdint>
#include <limits>

#include "ui/ColorFromHex.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

constexpr fw::Color4F kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr fw::Color4F kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr fw::Color4F kBrown{0.6f, 0.4f, 0.2f, 1.0f};

// Chooses which of the theme's two label colours goes over the background.
enum class LabelOverBackground { DarkGrey, White };

// One column of the palette table: the fields that differ between worlds.
struct WorldPalette {
    // The hex fields go through colorFromHex in fillPalette; bomb and the particle colours are
    // used as they stand.
    std::uint32_t dotPurple, dotBlue, dotRed, dotGreen, dotYellow, dotFire;
    float gapTileOpacity, gapTileShadowOpacity;
    float iceTileOpacity, iceTileGradientOpacity, iceTileColorOpacity, iceTileCrackOpacity;
    LabelOverBackground labelOverBackground;
    std::uint32_t background, rampInner, rampOuter, blockTile;
    fw::Color4F bomb;
    std::uint32_t bombBackground;
    // Unset particle colours stay unset in the theme.
    std::optional<fw::Color4F> iceParticle, fireSpawnParticle;
    bool backgroundGradient;
};

using LOB = LabelOverBackground;
constexpr auto kNone = std::nullopt;

// Indexed by theme type; row 0 is also the palette for any colour-blind theme.
const std::array<WorldPalette, KPThemeManager::kThemeCount>& worldPalettes() {
    // clang-format off
    static const std::array<WorldPalette, KPThemeManager::kThemeCount> palettes{{
        // 0 home base (also the neutral and colour-blind base)
        {0xA4547D, 0x718DBF, 0xE84D60, 0x77C298, 0xFECD6C, 0xFECD6C, 0.05f, 0.15f, 0.05f, 0.35f, 1.0f, 0.5f,
         LOB::DarkGrey, 0xFFFFFF, 0xF4F4F4, 0xE0E0E0, 0xE5E5E5, kBlack, 0xAFAFAF, kNone, kNone, false},
        // 1 undersea
        {0xA4547D, 0x7BBDC9, 0xE84D60, 0x2CAC75, 0xFECD6C, 0xFECD6C, 0.06f, 0.11f, 0.05f, 0.35f, 1.0f, 0.5f,
         LOB::White, 0x222D63, 0x222D63, 0x396F8F, 0x396F8F, kWhite, 0xAFAFAF, kNone, kNone, false},
        // 2 antarctic
        {0xA4547D, 0x405871, 0xE45B53, 0x7BB49A, 0xF5BD6B, 0xFECD6C, 0.12f, 0.1f, 0.05f, 0.45f, 1.0f, 0.5f,
         LOB::DarkGrey, 0xFAF3E6, 0xF4EDE0, 0xDDD8CC, 0xDDD8CC, kBlack, 0xAFAFAF, kNone, kNone, false},
        // 3 fire forest
        {0xD8B0DB, 0x2B3960, 0x631D32, 0x30BC80, 0xFECD6C, 0xFECD6C, 0.2f, 0.15f, 0.03f, 0.2f, 1.0f, 0.35f,
         LOB::White, 0xBD3944, 0xBD3944, 0xD57079, 0xD57079, kWhite, 0xAFAFAF, kNone, kNone, false},
        // 4 desert
        {0x705865, 0x105B63, 0xC94435, 0x24A85F, 0xFAE2B9, 0xFF712C, 0.15f, 0.15f, 0.08f, 0.1f, 1.0f, 0.35f,
         LOB::DarkGrey, 0xFFBD4F, 0xFFBD4F, 0xED9734, 0xDE8621, kBlack, 0xE0E0E0, kWhite, kBrown, false},
        // 5 space
        {0xA4547D, 0x718DBF, 0xDA344D, 0x77C298, 0xFECD6C, 0xFF712C, 0.15f, 0.2f, 0.15f, 0.15f, 1.0f, 0.35f,
         LOB::White, 0x372E47, 0x272435, 0x6C6978, 0x6C6978, kWhite, 0xAFAFAF, kNone, kNone, false},
        // 6 beyond
        {0xC75E99, 0x709FD4, 0xDA344D, 0x77C298, 0xFFD979, 0xFF712C, 0.15f, 0.2f, 0.15f, 0.15f, 1.0f, 0.35f,
         LOB::White, 0x252846, 0x27394D, 0x7988A9, 0x7988A9, kWhite, 0xAFAFAF, kNone, kNone, true},
        // 7 beyond two
        {0xD871B0, 0x657EBD, 0xF82965, 0x77C298, 0xF8CE85, 0xFF712C, 0.15f, 0.2f, 0.15f, 0.15f, 1.0f, 0.35f,
         LOB::White, 0x4B1B3B, 0x491B3B, 0x806F8F, 0x806F8F, kWhite, 0xAFAFAF, kNone, kNone, true},
    }};
    // clang-format on
    return palettes;
}

// Greys and values every theme shares, whatever its type.
void fillCommonFields(KPTheme& theme) {
    // Set before fillPalette, which reads the white and dark-grey label colours to pick
    // labelOverBackground.
    theme.hudLightGrey = colorFromHex(0xEFEFEF);
    theme.hudMediumGrey = colorFromHex(0xDCDDE0);
    theme.hudDarkGrey = colorFromHex(0x465766);
    theme.labelWhiteColor = colorFromHex(0xFFFFFF);
    theme.labelLightGrey = colorFromHex(0xA7ACB3);
    theme.labelMediumGrey = colorFromHex(0x8A919B);
    theme.labelDarkGrey = colorFromHex(0x3C4852);
    // Every palette overwrites the crack opacity and fire colour set here; they stand only for
    // types outside the table.
    theme.iceTileCrackOpacity = 0.5f;
    theme.dotFireColor = colorFromHex(0xFECD6C);
}

void fillPalette(KPTheme& theme, const WorldPalette& p) {
    theme.dotPurpleColor = colorFromHex(p.dotPurple);
    theme.dotBlueColor = colorFromHex(p.dotBlue);
    theme.dotRedColor = colorFromHex(p.dotRed);
    theme.dotGreenColor = colorFromHex(p.dotGreen);
    theme.dotYellowColor = colorFromHex(p.dotYellow);
    theme.dotFireColor = colorFromHex(p.dotFire);
    theme.gapTileOpacity = p.gapTileOpacity;
    theme.gapTileShadowOpacity = p.gapTileShadowOpacity;
    theme.iceTileOpacity = p.iceTileOpacity;
    theme.iceTileGradientOpacity = p.iceTileGradientOpacity;
    theme.iceTileColorOpacity = p.iceTileColorOpacity;
    theme.iceTileCrackOpacity = p.iceTileCrackOpacity;
    theme.labelOverBackground =
        p.labelOverBackground == LabelOverBackground::White ? theme.labelWhiteColor : theme.labelDarkGrey;
    theme.backgroundColor = colorFromHex(p.background);
    theme.rampInnerColor = colorFromHex(p.rampInner);
    theme.rampOuterColor = colorFromHex(p.rampOuter);
    theme.blockTileColor = colorFromHex(p.blockTile);
    theme.bombColor = p.bomb;
    theme.bombBackgroundColor = colorFromHex(p.bombBackground);
    theme.iceParticleColor = p.iceParticle;
    theme.fireSpawnParticleColor = p.fireSpawnParticle;
    theme.backgroundGradient = p.backgroundGradient;
}

// The neutral palette made easier to tell apart: light grey ramps and half-opaque ice colour.
void applyColorBlindAdjustments(KPTheme& theme) {
    theme.rampOuterColor = colorFromHex(0xC1C1C1);
    theme.rampInnerColor = kWhite;
    // Applied after fillPalette, so these three values replace palette 0's.
    theme.iceTileColorOpacity = 0.5f;
}

// Starting at the lowest long leaves no index below the first band.
constexpr long kLowestPuzzleIndex = std::numeric_limits<long>::min();

// First and last puzzle indices, both inclusive.
struct Band {
    long first;
    long last;
    KPThemeType type;
};

// Level bands in the order they are tested; 0 and below fall in the first band.
constexpr std::array<Band, 8> kThemeBands{{
    {kLowestPuzzleIndex, 10, 0}, {11, 35, 1}, {36, 60, 2}, {61, 85, 3}, {86, 110, 4}, {111, 135, 5}, {136, 160, 6},
    {161, 185, 7},
}};

// Music files per band; the two beyond worlds share one track.
struct MusicBand {
    long first;
    long last;
    const char* file;
};
// Ends at 185 like the theme bands; higher indices find no file.
constexpr std::array<MusicBand, 7> kMusicBands{{
    {kLowestPuzzleIndex, 10, "Music_Basic.mp3"},
    {11, 35, "Music_Underwater.mp3"},
    {36, 60, "Music_IceFortress.mp3"},
    {61, 85, "Music_ForestFire.mp3"},
    {86, 110, "Music_Desert.mp3"},
    {111, 135, "Music_Space.mp3"},
    {136, 185, "Music_Beyond.caf"},
}};

}  // namespace

// Starts from the shared fields, then adds one palette. A colour-blind theme takes palette 0 with
// its adjustments, whatever the type. Otherwise a type from 1 to kThemeCount - 1 takes its own
// row, so type 3 gets the fire forest palette.
std::shared_ptr<KPTheme> KPThemeManager::themeOfType(KPThemeType type, bool colorBlind) {
    auto theme = std::make_shared<KPTheme>();
    fillCommonFields(*theme);
    theme->colorBlind = colorBlind;
    // Kept false for types outside the table, which take no palette.
    theme->backgroundGradient = false;
    if (type == 0 || colorBlind) {
        fillPalette(*theme, worldPalettes()[0]);
        if (colorBlind) applyColorBlindAdjustments(*theme);
    } else if (type >= 1 && type < kThemeCount) {
        fillPalette(*theme, worldPalettes()[static_cast<std::size_t>(type)]);
    }
    return theme;
}

std::optional<KPThemeType> KPThemeManager::themeTypeForPuzzleIndex(long puzzleIndex) {
    for (const Band& band : kThemeBands) {
        // Bands are tested in order and the first match wins: 36 gives type 2, and anything above
        // 185 gives no type.
        if (puzzleIndex >= band.first && puzzleIndex <= band.last) return band.type;
    }
    return std::nullopt;
}

std::optional<std::string> KPThemeManager::musicFileForPuzzleIndex(long puzzleIndex) {
    for (const MusicBand& band : kMusicBands) {
        // The same search as the theme bands: 160 and 170 both give the beyond track, and 186
        // gives none.
        if (puzzleIndex >= band.first && puzzleIndex <= band.last) return std::string(band.file);
    }
    return std::nullopt;
}

}  // namespace zel

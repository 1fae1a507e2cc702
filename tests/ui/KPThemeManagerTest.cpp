/*
 * Tests KPThemeManager, which picks a world theme and music from a puzzle index, builds each
 * world's palette with themeOfType, and swaps in the neutral palette when colour blindness is on.
 * A live manager rebuilds its current theme on the colour-blind toggle notification, and it
 * observes only while it exists. The tests also cover dot colours looked up by index, and store,
 * power-up and goal colours taken from the default theme. Each test runs with a plat::TestSandbox
 * member built before and destroyed after it.
 */
#include <gtest/gtest.h>

#include "fw/ResourceLocator.h"
#include "model/DefaultThemeColor.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePowerUp.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "ui/ColorFromHex.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// The two colours a palette case may expect for the bomb.
constexpr fw::Color4F kWhite{1, 1, 1, 1};
constexpr fw::Color4F kBlack{0, 0, 0, 1};

class ThemeTest : public ::testing::Test {
protected:
    // The colour-blind setting is stored as the string "YES" or "NO" under "colorBlindEnabled".
    static void setColorBlind(bool on) { plat::UserDefaults::standard().setString(on ? "YES" : "NO", "colorBlindEnabled"); }
    // A live manager reacts to this notification by rebuilding the theme it currently shows.
    static void postColorBlindToggle() {
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationColorBlindToggleSwitched);
    }

    plat::TestSandbox sandbox_;
};

// One row of the band table. A nullopt type and music mark an index past the last band, where no
// music name is returned and the theme is left as it was.
struct BandCase {
    long puzzle;
    std::optional<KPThemeType> type;
    std::optional<std::string> music;
};

class ThemeBandTest : public ThemeTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ThemeBandTest, LevelNumberChoosesThemeAndMusic) {
    const BandCase c = GetParam();
    KPThemeManager manager;
    manager.switchToTheme(3);  // a type no band below expects, so a missed switch shows
    manager.switchToThemeWithPuzzleIndex(c.puzzle);
    // value_or(3) turns "no band" into "still the type set before the switch".
    EXPECT_EQ(manager.currentThemeType(), c.type.value_or(3));
    EXPECT_EQ(manager.getMusicFileNameWithPuzzleIndex(c.puzzle), c.music);
}

TEST_P(ThemeBandTest, TheBandsMusicIsAmongTheBuiltAssets) {
    const BandCase c = GetParam();
    // Rows past the last band have no file to look for.
    if (!c.music) return;
    EXPECT_TRUE(fw::ResourceLocator::shared().exists(*c.music)) << *c.music;
}

// Bands are 25 levels wide after the first. Every index up to 10, negative ones included, is type
// 0; 11–35 is type 1, 36–60 type 2, and so on up to 161–185 for type 7. Each pair of rows pins
// both edges of a band, and types 6 and 7 share one music file.
INSTANTIATE_TEST_SUITE_P(
    Bands, ThemeBandTest,
    ::testing::Values(BandCase{-4, 0, "Music_Basic.mp3"}, BandCase{0, 0, "Music_Basic.mp3"},
                      BandCase{10, 0, "Music_Basic.mp3"}, BandCase{11, 1, "Music_Underwater.mp3"},
                      BandCase{35, 1, "Music_Underwater.mp3"}, BandCase{36, 2, "Music_IceFortress.mp3"},
                      BandCase{60, 2, "Music_IceFortress.mp3"}, BandCase{61, 3, "Music_ForestFire.mp3"},
                      BandCase{85, 3, "Music_ForestFire.mp3"}, BandCase{86, 4, "Music_Desert.mp3"},
                      BandCase{110, 4, "Music_Desert.mp3"}, BandCase{111, 5, "Music_Space.mp3"},
                      BandCase{135, 5, "Music_Space.mp3"}, BandCase{136, 6, "Music_Beyond.caf"},
                      BandCase{160, 6, "Music_Beyond.caf"}, BandCase{161, 7, "Music_Beyond.caf"},
                      BandCase{185, 7, "Music_Beyond.caf"}, BandCase{186, std::nullopt, std::nullopt},
                      BandCase{1000, std::nullopt, std::nullopt}));

// Index 40 lies in the type-2 band. Index 186 is past the last band, so the same theme record and
// type 2 are kept instead of falling back to the default.
TEST_F(ThemeTest, LevelsAboveTheLastBandKeepTheThemeRecord) {
    KPThemeManager manager;
    manager.switchToThemeWithPuzzleIndex(40);
    const auto before = manager.currentTheme();
    manager.switchToThemeWithPuzzleIndex(186);
    EXPECT_EQ(manager.currentTheme(), before);
    EXPECT_EQ(manager.currentThemeType(), 2);
}

// A few fields of each world's palette that set the worlds apart.
struct PaletteCase {
    KPThemeType type;
    // Colours are written as 0xRRGGBB integers and compared through colorFromHex.
    std::uint32_t blue, background, rampOuter, fire;
    // Compared against one of the theme's own label fields, not against a fixed colour.
    bool labelOverBackgroundIsWhite;
    bool bombIsWhite;
    float iceCrack;
    bool gradient;
};

class ThemePaletteTest : public ThemeTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(ThemePaletteTest, WorldPaletteFillsTheTheme) {
    const PaletteCase c = GetParam();
    // themeOfType is static. It builds the palette for one type with colour blindness passed in,
    // here false, apart from any manager.
    const auto theme = KPThemeManager::themeOfType(c.type, false);
    EXPECT_EQ(theme->dotBlueColor, colorFromHex(c.blue));
    EXPECT_EQ(theme->backgroundColor, colorFromHex(c.background));
    EXPECT_EQ(theme->rampOuterColor, colorFromHex(c.rampOuter));
    EXPECT_EQ(theme->dotFireColor, colorFromHex(c.fire));
    EXPECT_EQ(theme->labelOverBackground, c.labelOverBackgroundIsWhite ? theme->labelWhiteColor : theme->labelDarkGrey);
    EXPECT_EQ(theme->bombColor, c.bombIsWhite ? kWhite : kBlack);
    EXPECT_FLOAT_EQ(theme->iceTileCrackOpacity, c.iceCrack);
    EXPECT_FLOAT_EQ(theme->iceTileColorOpacity, 1.0f);
    EXPECT_EQ(theme->backgroundGradient, c.gradient);
    EXPECT_FALSE(theme->colorBlind);
    // Panel and label greys are the same in every world.
    EXPECT_EQ(theme->hudDarkGrey, colorFromHex(0x465766));
    EXPECT_EQ(theme->labelDarkGrey, colorFromHex(0x3C4852));
}

// Fire colour changes from world 4 on, and ice crack opacity drops to 0.35 from world 3 on. Only
// worlds 6 and 7 use a background gradient. White labels and white bombs come together in worlds
// 1, 3, 5, 6 and 7.
INSTANTIATE_TEST_SUITE_P(
    Worlds, ThemePaletteTest,
    ::testing::Values(PaletteCase{0, 0x718DBF, 0xFFFFFF, 0xE0E0E0, 0xFECD6C, false, false, 0.5f, false},
                      PaletteCase{1, 0x7BBDC9, 0x222D63, 0x396F8F, 0xFECD6C, true, true, 0.5f, false},
                      PaletteCase{2, 0x405871, 0xFAF3E6, 0xDDD8CC, 0xFECD6C, false, false, 0.5f, false},
                      PaletteCase{3, 0x2B3960, 0xBD3944, 0xD57079, 0xFECD6C, true, true, 0.35f, false},
                      PaletteCase{4, 0x105B63, 0xFFBD4F, 0xED9734, 0xFF712C, false, false, 0.35f, false},
                      PaletteCase{5, 0x718DBF, 0x372E47, 0x6C6978, 0xFF712C, true, true, 0.35f, false},
                      PaletteCase{6, 0x709FD4, 0x252846, 0x7988A9, 0xFF712C, true, true, 0.35f, true},
                      PaletteCase{7, 0x657EBD, 0x4B1B3B, 0x806F8F, 0xFF712C, true, true, 0.35f, true}));

TEST_F(ThemeTest, OnlyTheDesertTintsItsParticles) {
    for (KPThemeType type = 0; type < KPThemeManager::kThemeCount; ++type) {
        const auto theme = KPThemeManager::themeOfType(type, false);
        // Only type 4 sets the two particle colours; every other type leaves them unset.
        if (type == 4) {
            EXPECT_EQ(theme->iceParticleColor, kWhite);
            EXPECT_EQ(theme->fireSpawnParticleColor, (fw::Color4F{0.6f, 0.4f, 0.2f, 1.0f}));
        } else {
            EXPECT_EQ(theme->iceParticleColor, std::nullopt) << type;
            EXPECT_EQ(theme->fireSpawnParticleColor, std::nullopt) << type;
        }
    }
}

TEST_F(ThemeTest, ColorBlindGivesEveryWorldTheNeutralPaletteWithLighterRampsAndHalfOpaqueIce) {
    // Taken before colour blindness is switched on, so it is the plain type-0 palette.
    const auto neutral = KPThemeManager::themeOfType(0, false);
    setColorBlind(true);
    KPThemeManager manager;
    // One index inside each of the eight bands, so every world is covered. The last index, 170,
    // leaves the manager on type 7.
    for (long puzzle : {5L, 20L, 50L, 70L, 100L, 120L, 150L, 170L}) {
        manager.switchToThemeWithPuzzleIndex(puzzle);
        const KPTheme& theme = *manager.currentTheme();
        EXPECT_TRUE(theme.colorBlind);
        EXPECT_EQ(theme.dotPurpleColor, neutral->dotPurpleColor);
        EXPECT_EQ(theme.dotBlueColor, neutral->dotBlueColor);
        EXPECT_EQ(theme.dotRedColor, neutral->dotRedColor);
        EXPECT_EQ(theme.dotGreenColor, neutral->dotGreenColor);
        EXPECT_EQ(theme.dotYellowColor, neutral->dotYellowColor);
        EXPECT_EQ(theme.dotFireColor, neutral->dotFireColor);
        EXPECT_EQ(theme.backgroundColor, neutral->backgroundColor);
        EXPECT_EQ(theme.blockTileColor, neutral->blockTileColor);
        // The ramps are the one place the colour-blind palette departs from the neutral one: a
        // fixed grey outer ramp, a white inner ramp and ice at half opacity.
        EXPECT_EQ(theme.rampOuterColor, colorFromHex(0xC1C1C1));
        EXPECT_EQ(theme.rampInnerColor, kWhite);
        EXPECT_FLOAT_EQ(theme.iceTileColorOpacity, 0.5f);
        EXPECT_FALSE(theme.backgroundGradient);
        EXPECT_EQ(theme.iceParticleColor, std::nullopt);
    }
    // The type still follows the band; colour blindness replaces the colours, not the world.
    EXPECT_EQ(manager.currentThemeType(), 7);
}

TEST_F(ThemeTest, ToggleNotificationRebuildsTheWorldShownNotTheDefault) {
    KPThemeManager manager;
    const auto defaultTheme = manager.defaultTheme();
    // Index 70 is in the type-3 band, whose own background is 0xBD3944.
    manager.switchToThemeWithPuzzleIndex(70);

    setColorBlind(true);
    postColorBlindToggle();
    EXPECT_EQ(manager.currentThemeType(), 3);
    EXPECT_TRUE(manager.currentTheme()->colorBlind);
    // Under colour blindness the background becomes type 0's 0xFFFFFF, though the type stays 3.
    EXPECT_EQ(manager.currentTheme()->backgroundColor, colorFromHex(0xFFFFFF));

    setColorBlind(false);
    postColorBlindToggle();
    EXPECT_EQ(manager.currentThemeType(), 3);
    EXPECT_FALSE(manager.currentTheme()->colorBlind);
    EXPECT_EQ(manager.currentTheme()->backgroundColor, colorFromHex(0xBD3944));

    // The neutral theme keeps the setting of the moment the manager was made.
    EXPECT_EQ(manager.defaultTheme(), defaultTheme);
    EXPECT_FALSE(manager.defaultTheme()->colorBlind);
    EXPECT_EQ(manager.defaultThemeType(), 0);
}

// Counts the observers of the toggle notification before, during and after one manager's life.
TEST_F(ThemeTest, AManagerGoneStopsListening) {
    const auto listeners = [] {
        return plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationColorBlindToggleSwitched);
    };
    const std::size_t before = listeners();
    // std::in_place builds the manager inside the optional, so reset() runs its destructor at a
    // chosen moment.
    std::optional<KPThemeManager> manager(std::in_place);
    EXPECT_EQ(listeners(), before + 1);
    manager.reset();
    EXPECT_EQ(listeners(), before);
    postColorBlindToggle();  // must not reach the destroyed manager
}

// Indices 0–4 are the five dot colours, 6 is white and 9 is fire, in every theme. Any other index,
// negative ones included, gives nullopt.
TEST_F(ThemeTest, DotColourByIndex) {
    KPThemeManager manager;
    for (KPThemeType type = 0; type < KPThemeManager::kThemeCount; ++type) {
        manager.switchToTheme(type);
        const KPTheme& theme = *manager.currentTheme();
        EXPECT_EQ(manager.getDotColorViaIndex(0), theme.dotPurpleColor);
        EXPECT_EQ(manager.getDotColorViaIndex(1), theme.dotBlueColor);
        EXPECT_EQ(manager.getDotColorViaIndex(2), theme.dotRedColor);
        EXPECT_EQ(manager.getDotColorViaIndex(3), theme.dotGreenColor);
        EXPECT_EQ(manager.getDotColorViaIndex(4), theme.dotYellowColor);
        EXPECT_EQ(manager.getDotColorViaIndex(6), kWhite);
        EXPECT_EQ(manager.getDotColorViaIndex(9), theme.dotFireColor);
        for (int none : {-1, 5, 7, 8, 10, 17}) EXPECT_EQ(manager.getDotColorViaIndex(none), std::nullopt) << none;
    }
}

// A type outside the eight worlds gets no world palette, so world colours stay unset. Fields
// shared by the early worlds, such as the light grey, the first fire colour and the 0.5 crack
// opacity, are still filled.
TEST_F(ThemeTest, UnknownTypeWithoutColorBlindHasOnlyTheCommonGreys) {
    for (KPThemeType type : {-1, 8}) {
        const auto theme = KPThemeManager::themeOfType(type, false);
        EXPECT_EQ(theme->dotPurpleColor, std::nullopt);
        EXPECT_EQ(theme->backgroundColor, std::nullopt);
        EXPECT_EQ(theme->blockTileColor, std::nullopt);
        EXPECT_EQ(theme->bombColor, std::nullopt);
        EXPECT_EQ(theme->hudLightGrey, colorFromHex(0xEFEFEF));
        EXPECT_EQ(theme->dotFireColor, colorFromHex(0xFECD6C));
        EXPECT_FLOAT_EQ(theme->iceTileCrackOpacity, 0.5f);
    }
}

TEST_F(ThemeTest, StoreAndPowerUpColoursComeFromTheDefaultThemeInEveryWorld) {
    // Uses the shared manager, so the theme is set back to 0 at the end to keep later tests on the
    // default.
    KPThemeManager& manager = KPThemeManager::sharedManager();
    manager.switchToTheme(3);
    const KPTheme& base = *manager.defaultTheme();
    // Theme 3's blue differs from the default, which shows that the colours below do not follow
    // the current theme.
    EXPECT_NE(manager.currentTheme()->dotBlueColor, base.dotBlueColor);
    EXPECT_EQ(KPPurchaseItem::purchaseItemWithProductID("lives")->buttonColor(), base.dotBlueColor);
    const auto refill = KivoPuzzlePowerUp::powerUpWithType(kPowerUpLivesRefill);
    EXPECT_EQ(refill->bgColor(), base.dotBlueColor);
    EXPECT_EQ(refill->bgColorOff(), base.hudMediumGrey);
    EXPECT_EQ(defaultThemeColor(DefaultThemeColor::DotPurple), base.dotPurpleColor);
    EXPECT_EQ(defaultThemeColor(DefaultThemeColor::DotRed), base.dotRedColor);
    EXPECT_EQ(defaultThemeColor(DefaultThemeColor::DotGreen), base.dotGreenColor);
    EXPECT_EQ(defaultThemeColor(DefaultThemeColor::DotYellow), base.dotYellowColor);
    manager.switchToTheme(0);
}

// Under CTest this runs in a process of its own, where nothing has made the manager yet: the first
// goal colour must already be the theme's, not the white of a model without a theme.
TEST_F(ThemeTest, GoalColoursComeFromTheThemeFromTheirFirstUse) {
    // Called before the first goal-colour lookup, so the goal model already finds the theme's
    // colours when asked.
    KPThemeManager::installColorSources();
    // Captures log output from here on, so a fallback-to-white message would be seen.
    plat::LogCapture log;
    const fw::Color4F red = KivoPuzzleGoal::getGoalColorFromGoalType(kGoalRed);
    // The red goal takes index 2, the red dot of the current theme.
    EXPECT_EQ(red, KPThemeManager::sharedManager().getDotColorViaIndex(2));
    EXPECT_NE(red, (fw::Color4F{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(log.contains("using white"));
}

}  // namespace
}  // namespace zel

/*
 * Keeps the current and default themes and answers dot colours and music by index. The manager is
 * built once on first use, starting on theme 0. It then registers itself as the colour source the
 * model layer asks. A colour-blind toggle notification rebuilds the current theme's type with the
 * setting read at that moment.
 */
#include "ui/KPThemeManager.h"

#include "model/KPColorBlindSettings.h"
#include "model/DefaultThemeColor.h"
#include "model/KPDefaultHelper.h"
#include "model/ThemeDotColor.h"
#include "platform/NotificationNames.h"

namespace zel {
namespace {

constexpr fw::Color4F kBlankDotColor{1.0f, 1.0f, 1.0f, 1.0f};

// The colour-blind settings toggle as stored now (off while nothing is stored).
bool colorBlindSettingIsOn() { return KPDefaultHelper::getToggleValueForKey(*KPColorBlindSettings::setting()); }

fw::Color4F defaultThemeColorOf(const KPTheme& theme, DefaultThemeColor which) {
    ThemeColor color;
    switch (which) {
        case DefaultThemeColor::DotPurple: color = theme.dotPurpleColor; break;
        case DefaultThemeColor::DotBlue: color = theme.dotBlueColor; break;
        case DefaultThemeColor::DotRed: color = theme.dotRedColor; break;
        case DefaultThemeColor::DotGreen: color = theme.dotGreenColor; break;
        case DefaultThemeColor::DotYellow: color = theme.dotYellowColor; break;
        case DefaultThemeColor::HudMediumGrey: color = theme.hudMediumGrey; break;
    }
    // A theme colour left unset reads as white.
    return color.value_or(kBlankDotColor);
}

}  // namespace

KPThemeManager& KPThemeManager::sharedManager() {
    // Both statics are made once; the sources go in right after the manager exists, before the
    // first caller gets it.
    static KPThemeManager& manager = [] () -> KPThemeManager& {
        static KPThemeManager created;
        installColorSources();
        return created;
    }();
    return manager;
}

void KPThemeManager::installColorSources() {
    // The model colours its goal icons by theme without knowing this layer: it asks here.
    setThemeDotColorSource(
        [](int colorIndex) { return sharedManager().getDotColorViaIndex(colorIndex).value_or(kBlankDotColor); });
    // Store items and power-up definitions are coloured by the default theme in every world.
    setDefaultThemeColorSource(
        [](DefaultThemeColor which) { return defaultThemeColorOf(*sharedManager().defaultTheme(), which); });
}

KPThemeManager::KPThemeManager() {
    switchToTheme(0);
    defaultTheme_ = getTheme(0);
    defaultThemeType_ = 0;
    colorBlindObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationColorBlindToggleSwitched, [this](const plat::Notification&) { switchColorBlindMode(); });
}

std::shared_ptr<KPTheme> KPThemeManager::getTheme(KPThemeType type) const {
    // Every call reads the stored toggle, so a theme made now reflects the setting now.
    return themeOfType(type, colorBlindSettingIsOn());
}

void KPThemeManager::switchToTheme(KPThemeType type) {
    currentTheme_ = getTheme(type);
    currentThemeType_ = type;
}

void KPThemeManager::switchToThemeWithPuzzleIndex(long puzzleIndex) {
    // A puzzle index outside every band leaves the current theme as it was.
    if (const auto type = themeTypeForPuzzleIndex(puzzleIndex)) switchToTheme(*type);
}

// The same type, rebuilt with the toggle as it is stored now.
void KPThemeManager::switchColorBlindMode() { switchToTheme(currentThemeType_); }

std::optional<fw::Color4F> KPThemeManager::getDotColorViaIndex(int colorIndex) const {
    const KPTheme& theme = *currentTheme_;
    // Indices 5, 7, 8 and any past 9 give no colour; 6 is the blank white dot.
    switch (colorIndex) {
        case 0: return theme.dotPurpleColor;
        case 1: return theme.dotBlueColor;
        case 2: return theme.dotRedColor;
        case 3: return theme.dotGreenColor;
        case 4: return theme.dotYellowColor;
        case 6: return kBlankDotColor;
        case 9: return theme.dotFireColor;
        default: return std::nullopt;
    }
}

std::optional<std::string> KPThemeManager::getMusicFileNameWithPuzzleIndex(long puzzleIndex) const {
    return musicFileForPuzzleIndex(puzzleIndex);
}

}  // namespace zel

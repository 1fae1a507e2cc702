#pragma once
// The colour theme in force and the music of a level, both chosen by the level's band of global
// level numbers, and a neutral theme for the views that look the same in every world. In
// colour-blind mode every world gets the neutral palette with lighter ramps and half-opaque ice.
//
// Readers ask for the theme at the moment they draw; nothing is told when it changes. Each
// switch replaces the current record, so colours taken earlier stay as they were.
#include <memory>
#include <optional>
#include <string>

#include "platform/NotificationCenter.h"
#include "ui/KPTheme.h"

namespace zel {

class KPThemeManager {
public:
    static constexpr int kThemeCount = 8;
    static constexpr long kLastThemedPuzzle = 185;

    // The one manager, created on first use.
    static KPThemeManager& sharedManager();
    // Gives the model its colours by theme (goal colours, store items, power-ups) from their first
    // use: the sources it installs make the manager when first asked. Programs call it at start-up;
    // making the manager installs them too.
    static void installColorSources();

    // Starts on the type-0 theme and builds the neutral theme once; rebuilds the current theme
    // whenever the colour-blind toggle notification is posted.
    KPThemeManager();
    KPThemeManager(const KPThemeManager&) = delete;
    KPThemeManager& operator=(const KPThemeManager&) = delete;

    // A new theme of the type with the colour-blind setting as stored now; changes nothing here.
    std::shared_ptr<KPTheme> getTheme(KPThemeType type) const;
    // A theme of the type for the given colour-blind setting. Types outside 0..7 (with
    // colour-blind off) get only the greys common to every theme.
    static std::shared_ptr<KPTheme> themeOfType(KPThemeType type, bool colorBlind);

    void switchToTheme(KPThemeType type);
    // Switches to the band of the global level number; above 185 nothing changes.
    void switchToThemeWithPuzzleIndex(long puzzleIndex);
    // Rebuilds the current type with the colour-blind setting as stored now.
    void switchColorBlindMode();

    // The current theme's colour for a dot colour index: 0-4 the five dots, 6 white (blank),
    // 9 fire; none for every other index.
    std::optional<fw::Color4F> getDotColorViaIndex(int colorIndex) const;
    // The music file of the level's band; none above 185.
    std::optional<std::string> getMusicFileNameWithPuzzleIndex(long puzzleIndex) const;

    // The theme type of a global level number (0 and below count as the first band); none above 185.
    static std::optional<KPThemeType> themeTypeForPuzzleIndex(long puzzleIndex);
    static std::optional<std::string> musicFileForPuzzleIndex(long puzzleIndex);

    const std::shared_ptr<KPTheme>& currentTheme() const { return currentTheme_; }
    void setCurrentTheme(std::shared_ptr<KPTheme> theme) { currentTheme_ = std::move(theme); }
    KPThemeType currentThemeType() const { return currentThemeType_; }
    void setCurrentThemeType(KPThemeType type) { currentThemeType_ = type; }
    const std::shared_ptr<KPTheme>& defaultTheme() const { return defaultTheme_; }
    void setDefaultTheme(std::shared_ptr<KPTheme> theme) { defaultTheme_ = std::move(theme); }
    KPThemeType defaultThemeType() const { return defaultThemeType_; }
    void setDefaultThemeType(KPThemeType type) { defaultThemeType_ = type; }

private:
    std::shared_ptr<KPTheme> currentTheme_;
    KPThemeType currentThemeType_ = 0;
    std::shared_ptr<KPTheme> defaultTheme_;
    KPThemeType defaultThemeType_ = 0;
    plat::ObserverToken colorBlindObserver_;
};

}  // namespace zel

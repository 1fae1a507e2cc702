/*
 * Builds the developer panel used inside a level. It uses the shared layout on the theme's light
 * grey, with buttons to edit, email or exit the puzzle, kept as the panel's active, email and exit
 * buttons.
 */
#include "editor/HUDwithDevMenu.h"

#include "DevMenuPanel.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPTheme.h"
#include "ui/KPThemeManager.h"

namespace zel {

std::shared_ptr<HUDwithDevMenu> HUDwithDevMenu::create() {
    auto panel = std::make_shared<HUDwithDevMenu>();
    panel->init();
    const auto& theme = KPThemeManager::sharedManager().currentTheme();
    // Without a current theme the background is a default-constructed colour.
    const fw::Color4F grey = theme ? themeColorOrWhite(theme->hudLightGrey) : fw::Color4F{};
    // English in every localization: a developer's panel.
    const auto buttons = devmenu::build(*panel, grey, {"Edit Puzzle", "Email Puzzles", "Exit Puzzle"});
    panel->setActiveButton(buttons[0]);
    panel->setEmailButton(buttons[1]);
    panel->setExitButton(buttons[2]);
    return panel;
}

}  // namespace zel

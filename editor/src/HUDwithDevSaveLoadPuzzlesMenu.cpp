/*
 * Builds the developer panel used on the map. It uses the shared layout on the HUD's background
 * colour, with localized titles for adding puzzles, emailing them and leaving. The panel always
 * slides without delay.
 */
#include "editor/HUDwithDevSaveLoadPuzzlesMenu.h"

#include "DevMenuPanel.h"
#include "platform/Localization.h"
#include "ui/KPCallToActionButton.h"

namespace zel {

std::shared_ptr<HUDwithDevSaveLoadPuzzlesMenu> HUDwithDevSaveLoadPuzzlesMenu::create() {
    auto panel = std::make_shared<HUDwithDevSaveLoadPuzzlesMenu>();
    panel->init();
    const auto buttons =
        devmenu::build(*panel, fw::Color4F::fromColor3B(kBackgroundColour),
                       {plat::localized("Add Puzzles"), plat::localized("Email Puzzles"), plat::localized("Exit")});
    panel->setActiveButton(buttons[0]);
    panel->setEmailButton(buttons[1]);
    panel->setExitButton(buttons[2]);
    return panel;
}

// The requested delay is ignored, so the panel moves in at once; the same holds for moving out
// below.
void HUDwithDevSaveLoadPuzzlesMenu::transitionOnScreenWithDelay(float) { HUD::transitionOnScreenWithDelay(0.0f); }

void HUDwithDevSaveLoadPuzzlesMenu::transitionOffScreenWithDelay(float) { HUD::transitionOffScreenWithDelay(0.0f); }

}  // namespace zel

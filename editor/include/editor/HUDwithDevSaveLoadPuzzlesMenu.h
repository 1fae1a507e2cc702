#pragma once
// The developer panel over the map: "Add Puzzles", "Email Puzzles", "Exit" (titles through the
// localized-string lookup), a column of three call-to-action buttons (green, purple, red) on a
// slate panel (#89909A) of HUDwithDevMenu's geometry. Unlike the base panel it always slides at
// once, whatever delay it is given. The scene that shows it sets each button's action.
#include <memory>

#include "editor/DevMenuHUD.h"

namespace zel {

class HUDwithDevSaveLoadPuzzlesMenu : public DevMenuHUD {
public:
    static constexpr fw::Color3B kBackgroundColour{137, 144, 154};

    // A new, fully built panel in no scene; it enters a scene at its inactive position.
    static std::shared_ptr<HUDwithDevSaveLoadPuzzlesMenu> create();

    // Both slide with no delay.
    void transitionOnScreenWithDelay(float delay) override;
    void transitionOffScreenWithDelay(float delay) override;
};

}  // namespace zel

#pragma once
// The developer panel over a level being played: "Edit Puzzle", "Email Puzzles", "Exit Puzzle",
// a column of three call-to-action buttons (green, purple, red) on a light grey panel that slides
// in from the right edge and leaves a strip of 50 points (100 on an iPad) of the level in view.
// The panel only builds and moves itself: the scene that shows it sets each button's action.
//
// Geometry (points; w, h the screen): (w - 50) x h [w - 100 on an iPad], anchored at its lower-left
// corner with all content centred on its origin; active at (w/2 + 25 [50], h/2), inactive at
// (w + half its width, h/2), just beyond the right edge.
#include <memory>

#include "editor/DevMenuHUD.h"

namespace zel {

class HUDwithDevMenu : public DevMenuHUD {
public:
    // A new, fully built panel in no scene; it enters a scene at its inactive position.
    static std::shared_ptr<HUDwithDevMenu> create();
};

}  // namespace zel

#pragma once
// What the two developer panels share: their size, background, column of three buttons and
// positions. Internal to the editor layer.
#include <array>
#include <memory>
#include <string>

#include "fw/Geometry.h"

namespace zel {

class HUD;
class KPCallToActionButton;

namespace devmenu {

using Buttons = std::array<std::shared_ptr<KPCallToActionButton>, 3>;

// Sizes the panel, adds its background, makes the three buttons from the titles (the second
// purple, the third red), stacks them centred on the panel's origin and sets both positions.
Buttons build(HUD& panel, fw::Color4F background, const std::array<std::string, 3>& titles);

}  // namespace devmenu
}  // namespace zel

#pragma once
// The dot colours of the colour theme in force. The theme manager lives in a layer above the model
// and installs its source here; model code that colours by theme asks through themeDotColor().
#include <functional>

#include "fw/Geometry.h"

namespace zel {

// Dot colour indexes: 0 purple, 1 blue, 2 red, 3 green, 4 yellow, 6 blank, 9 fire.
using ThemeDotColorSource = std::function<fw::Color4F(int dotColorIndex)>;

// Installs the source (an empty function removes it).
void setThemeDotColorSource(ThemeDotColorSource source);
// The colour from the installed source; opaque white, with one warning in the log, when none is.
fw::Color4F themeDotColor(int dotColorIndex);

}  // namespace zel

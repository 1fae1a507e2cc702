#pragma once
// Colours of the default theme, whatever theme is in force: the store items and power-up
// definitions are coloured by it when they are made. The theme manager lives in a layer above the
// model and installs its source here (as it does for themeDotColor).
#include <functional>

#include "fw/Geometry.h"

namespace zel {

enum class DefaultThemeColor {
    DotPurple,
    DotBlue,
    DotRed,
    DotGreen,
    DotYellow,
    HudMediumGrey,
};

using DefaultThemeColorSource = std::function<fw::Color4F(DefaultThemeColor)>;

// Installs the source (an empty function removes it).
void setDefaultThemeColorSource(DefaultThemeColorSource source);
// The colour from the installed source; opaque white, with one warning in the log, when none is.
fw::Color4F defaultThemeColor(DefaultThemeColor which);

}  // namespace zel

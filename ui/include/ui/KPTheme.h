#pragma once
// One colour theme: every colour the game draws with apart from fixed art. A plain record;
// KPThemeManager builds and holds them. A colour is "none" (std::nullopt) until a theme of a
// known type fills it; particle colours stay none in the worlds that keep the effect's own.
#include <optional>

#include "fw/Geometry.h"

namespace zel {

// 0 home base, 1 undersea, 2 antarctic, 3 fire forest, 4 desert, 5 space, 6 beyond, 7 beyond two.
using KPThemeType = int;

using ThemeColor = std::optional<fw::Color4F>;

struct KPTheme {
    // Zezu, by colour index 0 to 4, and fire (index 9).
    ThemeColor dotPurpleColor;
    ThemeColor dotBlueColor;
    ThemeColor dotRedColor;  // also red accents of buttons, bars and warning flashes
    ThemeColor dotGreenColor;
    ThemeColor dotYellowColor;  // also the filled part and the stars of the star bar
    ThemeColor dotFireColor;

    ThemeColor backgroundColor;  // scenes and board

    ThemeColor hudLightGrey;
    ThemeColor hudMediumGrey;
    ThemeColor hudDarkGrey;

    ThemeColor labelWhiteColor;
    ThemeColor labelLightGrey;
    ThemeColor labelMediumGrey;
    ThemeColor labelDarkGrey;
    ThemeColor labelOverBackground;  // either labelDarkGrey or labelWhiteColor of this theme

    ThemeColor bombColor;
    ThemeColor bombBackgroundColor;

    // Opacities 0 to 1.
    float gapTileOpacity = 0.0f;
    float gapTileShadowOpacity = 0.0f;
    float iceTileOpacity = 0.0f;
    float iceTileGradientOpacity = 0.0f;
    float iceTileColorOpacity = 0.0f;
    float iceTileCrackOpacity = 0.0f;

    ThemeColor rampInnerColor;
    ThemeColor rampOuterColor;
    ThemeColor blockTileColor;

    ThemeColor iceParticleColor;        // none: the ice-break effect keeps its own colours
    ThemeColor fireSpawnParticleColor;  // none: the fire-reveal effect keeps its own colours

    bool colorBlind = false;          // the colour-blind setting was on when the theme was built
    bool backgroundGradient = false;  // the gameplay scene draws its background as a gradient
};

}  // namespace zel

#pragma once
// What the gameplay scene's files share: the level music's volume, the themes with a picture or a
// gradient of their own, and the tagged horizontal slide of the board and the bars.
#include "fw/Node.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

constexpr float kLevelMusicVolume = 0.6f;
constexpr int kUnderseaTheme = 1;
constexpr int kGradientThemeSpace = 6;
constexpr int kGradientThemeBeyond = 7;
// The horizontal slides of the board and the bars' container (in from the left, and aside with the
// side menu) carry this tag. Slides add up with other moves of a node, so a second one started
// beside the first would land off its target: each replaces the one before instead.
constexpr int kHorizontalSlideTag = 0x51de;

inline void slideHorizontallyTo(fw::Node& node, float x) {
    node.stopActionByTag(kHorizontalSlideTag);
    KPTransitionHelper::transitionNodeToXPosition(node, x, 0.0f, false)->setTag(kHorizontalSlideTag);
}

inline fw::Color4F themeBackgroundColor() {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor);
}

}  // namespace
}  // namespace zel

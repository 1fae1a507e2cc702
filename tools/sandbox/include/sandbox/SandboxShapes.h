#pragma once
// Shape textures of the sandbox, drawn with the renderer's vector context at the view's scale,
// in white so that sprite colours tint them; the pages' size unit and small naming helpers.
#include <memory>
#include <string>

#include "fw/Geometry.h"
#include "fw/Texture.h"

namespace fw {
class Node;
}
namespace zel {
class KPCallToActionButton;
}

namespace sandbox {

// Sizes on the pages are phone points times this: 1 on phones, 2 on iPads.
float layoutUnit(fw::Size view);

// The world of a colour theme type (0 home base ... 7 beyond two), for captions.
const char* worldName(int themeType);

// "shots/page.png" with stage "chain" -> "shots/page-chain.png".
std::string screenshotNamed(const std::string& screenshot, const std::string& stage);

// A caption in the pages' caption colour, its left edge at `at`.
void addPageCaption(fw::Node& parent, const std::string& text, fw::Vec2 at, float unit);
// A button of the page's own controls, `width` points wide and 26 high (times the unit) with
// 10-point text, centred at `at` over the page's content.
std::shared_ptr<zel::KPCallToActionButton> addPageButton(fw::Node& page, const std::string& title, fw::Vec2 at,
                                                         float width, float unit);

std::shared_ptr<fw::Texture> circleTexture(float diameter);
std::shared_ptr<fw::Texture> roundedRectTexture(fw::Size size, float radius, unsigned cornerMask);
std::shared_ptr<fw::Texture> starTexture(float diameter, int points);
std::shared_ptr<fw::Texture> ringTexture(float diameter, float lineWidth);
// A round spot fading from the centre outwards, for particles.
std::shared_ptr<fw::Texture> softSpotTexture(float diameter);

}  // namespace sandbox

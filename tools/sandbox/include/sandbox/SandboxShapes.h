#pragma once
// Shape textures of the sandbox, drawn with the renderer's vector context at the view's scale,
// in white so that sprite colours tint them; and the pages' size unit.
#include <memory>

#include "fw/Geometry.h"
#include "fw/Texture.h"

namespace sandbox {

// Sizes on the pages are phone points times this: 1 on phones, 2 on iPads.
float layoutUnit(fw::Size view);

std::shared_ptr<fw::Texture> circleTexture(float diameter);
std::shared_ptr<fw::Texture> roundedRectTexture(fw::Size size, float radius, unsigned cornerMask);
std::shared_ptr<fw::Texture> starTexture(float diameter, int points);
std::shared_ptr<fw::Texture> ringTexture(float diameter, float lineWidth);
// A round spot fading from the centre outwards, for particles.
std::shared_ptr<fw::Texture> softSpotTexture(float diameter);

}  // namespace sandbox

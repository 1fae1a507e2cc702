#pragma once
// Colours written as six hexadecimal digits RRGGBB, the way the art direction gives them.
#include <cstdint>

#include "fw/Geometry.h"

namespace zel {

// An opaque colour from 0xRRGGBB. The top byte is ignored, so 0xAARRGGBB gives the same
// opaque colour: alpha is always 1.
fw::Color4F colorFromHex(std::uint32_t rgb);

}  // namespace zel

#pragma once
// PNG decoding and encoding through Cairo's PNG stream functions; plain 8-bit RGB and RGBA images
// (the assets) are decoded by libpng straight into the pixels, to the same values. Pixels are
// premultiplied ARGB in memory and straight (not premultiplied) RGBA in the file, as PNG requires.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"

namespace render {

// std::nullopt (with a log line) for anything that is not a readable PNG image, or one whose
// header declares more than `maxSide` pixels on a side.
std::optional<fw::PixelBuffer> decodePng(std::span<const std::uint8_t> bytes, int maxSide = fw::kMaxDecodedImageSide);
// Empty (with a log line) when the image is empty or cannot be encoded.
std::vector<std::uint8_t> encodePng(const fw::PixelBuffer& image);

}  // namespace render

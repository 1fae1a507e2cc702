#pragma once
// JPEG decoding and encoding through SDL2_image, loaded for the first JPEG image. JPEG has no alpha: decoded images are opaque, and
// an image is encoded as it shows over black (its premultiplied colour).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"

namespace render {

// Whether the bytes start like a JPEG file (the start-of-image marker).
bool looksLikeJpeg(std::span<const std::uint8_t> bytes);
// std::nullopt (with a log line) for anything that is not a readable JPEG image, or one whose
// frame header declares more than `maxSide` pixels on a side. The size is read from the frame
// header the decoder will use: the marker segments are walked as libjpeg walks them.
std::optional<fw::PixelBuffer> decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide = fw::kMaxDecodedImageSide);
// Quality 1 (smallest) to 100 (best), clamped. Empty (with a log line) when the image is empty or
// cannot be encoded.
std::vector<std::uint8_t> encodeJpeg(const fw::PixelBuffer& image, int quality);

}  // namespace render

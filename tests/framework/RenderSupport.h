#pragma once
// Draws a node tree into a fresh transparent pixel buffer with the installed renderer.
#include <memory>

#include "fw/Canvas.h"
#include "fw/Node.h"
#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"

namespace fwtest {

inline fw::PixelBuffer renderTree(fw::Node& root, int widePoints, int highPoints, float scale = 1.0f) {
    fw::PixelBuffer target(static_cast<int>(widePoints * scale), static_cast<int>(highPoints * scale));
    {
        auto canvas = fw::renderBackend().canvasFor(target, scale);
        canvas->clear({0.0f, 0.0f, 0.0f, 0.0f});
        root.visit(*canvas, fw::AffineTransform::identity());
    }
    return target;
}

// The pixel under a point (y up from the bottom-left), at `scale` pixels per point.
inline std::uint32_t pixelAtPoint(const fw::PixelBuffer& image, float x, float y, float scale = 1.0f) {
    return image.at(static_cast<int>(x * scale), image.height - 1 - static_cast<int>(y * scale));
}

}  // namespace fwtest

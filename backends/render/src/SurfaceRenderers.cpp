#include "SurfaceRenderers.h"

#include <string>

#include "RenderLog.h"

namespace render {
namespace {

// Stands in for an empty buffer: a canvas that draws nowhere still takes every call.
fw::PixelBuffer& emptyStandIn() {
    static fw::PixelBuffer pixel(1, 1);
    return pixel;
}

}  // namespace

std::unique_ptr<fw::Canvas> SurfaceRenderers::canvasFor(fw::PixelBuffer& buffer, float scale) {
    fw::PixelBuffer& target = buffer.empty() ? emptyStandIn() : buffer;
    const std::uint32_t* memory = target.pixels.data();
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->memory == memory && it->width == target.width && it->height == target.height) {
            held_.splice(held_.begin(), held_, it);
            return held_.front().target->beginFrame(scale);
        }
    }
    Held held{memory, target.width, target.height, nullptr, nullptr, nullptr};
    held.surface.reset(SDL_CreateRGBSurfaceWithFormatFrom(target.pixels.data(), target.width, target.height, 32,
                                                          target.strideBytes(), SDL_PIXELFORMAT_ARGB8888));
    if (held.surface) held.renderer.reset(SDL_CreateSoftwareRenderer(held.surface.get()));
    if (!held.renderer) {
        logRenderError(std::string("cannot draw into a pixel buffer: ") + SDL_GetError());
        return nullptr;
    }
    held.target = std::make_unique<RendererTarget>(held.renderer.get(), target.width, target.height, held.surface.get());
    held_.push_front(std::move(held));
    // The target goes before its renderer, the renderer before its surface (member order).
    while (held_.size() > kKept) held_.pop_back();
    return held_.front().target->beginFrame(scale);
}

}  // namespace render

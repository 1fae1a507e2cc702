#pragma once
// SDL software renderers over pixel buffers, kept for the buffers drawn into again and again (the
// headless frame, render textures) so their textures last from frame to frame. The buffer's
// memory is the surface's: premultiplied 0xAARRGGBB words are SDL's ARGB8888.
//
// A renderer is found again by the buffer's memory and size. A buffer freed and another of the
// same size allocated at the same address gets the same renderer, which is right: it draws into
// that memory and holds only textures keyed by texture ids. The least recently used renderers go
// once more than kKept are held.
#include <cstdint>
#include <list>
#include <memory>

#include "SdlHandles.h"
#include "fw/Canvas.h"
#include "fw/PixelBuffer.h"
#include "render/RendererTarget.h"

namespace render {

class SurfaceRenderers {
public:
    static constexpr std::size_t kKept = 6;

    // A canvas over `target` (nullptr when SDL refuses, logged).
    std::unique_ptr<fw::Canvas> canvasFor(fw::PixelBuffer& target, float scale);

private:
    struct Held {
        const std::uint32_t* memory;
        int width, height;
        SdlSurfacePtr surface;
        SdlRendererPtr renderer;
        std::unique_ptr<RendererTarget> target;
    };
    std::list<Held> held_;  // most recently used first
};

}  // namespace render

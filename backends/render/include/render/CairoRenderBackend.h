#pragma once
// The one renderer of the desktop and headless backends. Canvases over pixel buffers draw through
// SDL's software renderer on the buffer (pixels are the same on every machine; the window draws
// through its own renderer, see RendererTarget); Cairo draws vector contexts (shape textures) and
// the canvases' vector content, PNG goes through Cairo, JPEG through SDL2_image, TrueType text
// through SDL2_ttf with DejaVu faces. A program may keep decoded copies of large images in a
// folder (keepDecodedImagesIn), read instead of decoding the same file again.
//
//   fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
#include <memory>
#include <optional>
#include <string>

#include "fw/RenderBackend.h"
#include "render/DecodedImageCache.h"
#include "render/FontFaces.h"

namespace render {

class SurfaceRenderers;
class TtfTextRenderer;

class CairoRenderBackend final : public fw::RenderBackend {
public:
    explicit CairoRenderBackend(FontFaces faces = FontFaces());
    ~CairoRenderBackend() override;

    // The canvas draws straight into `target`, which must outlive it. Pixels are final once the
    // canvas is destroyed. The software renderer and its textures are kept for the next canvas
    // over the same buffer.
    std::unique_ptr<fw::Canvas> canvasFor(fw::PixelBuffer& target, float scale) override;
    std::unique_ptr<fw::VectorContext> vectorContext(fw::Size points, float scale) override;

    std::optional<fw::PixelBuffer> decodeImage(std::span<const std::uint8_t> bytes,
                                               int maxSide = fw::kMaxDecodedImageSide) override;
    // A large PNG image whose decoded copy is kept (see keepDecodedImagesIn).
    std::optional<fw::KeptPixels> keptPixels(std::span<const std::uint8_t> bytes,
                                             int maxSide = fw::kMaxDecodedImageSide) override;
    std::vector<std::uint8_t> encodePng(const fw::PixelBuffer& image) override;
    // From now on large PNG images are decoded once into `folder` (see DecodedImageCache) and
    // read from there afterwards; `startName`, the device class the game runs at, keeps the
    // pictures its start reads ahead of others (none: no start set kept).
    void keepDecodedImagesIn(std::string folder, std::string startName = {});
    // The program's first frame is shown: what was decoded until now is its start's (written down
    // on a thread of its own).
    void firstFrameShown();
    // Returns once what firstFrameShown() began is done.
    void waitForFirstFrameWork();
    std::vector<std::uint8_t> encodeJpeg(const fw::PixelBuffer& image, int quality) override;

    fw::PixelBuffer renderText(const fw::TextRequest& request) override;

private:
    std::unique_ptr<TtfTextRenderer> text_;
    std::unique_ptr<SurfaceRenderers> surfaces_;
    std::optional<DecodedImageCache> decodedCopies_;
};

}  // namespace render

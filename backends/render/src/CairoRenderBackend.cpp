/*
 * Puts the Cairo-based pieces behind one backend: canvases come from the SurfaceRenderers object,
 * vector drawing from CairoVectorContext, text from TtfTextRenderer, and image coding from the
 * JPEG and PNG codecs. Once keepDecodedImagesIn has been called, PNG decoding goes through
 * decodedCopies_, which also serves kept pixels and is told about or waited on for the first
 * frame; before then, those calls decode directly or do nothing.
 */
#include "render/CairoRenderBackend.h"

#include "CairoVectorContext.h"
#include "JpegCodec.h"
#include "PngCodec.h"
#include "SurfaceRenderers.h"
#include "TtfTextRenderer.h"

namespace render {

CairoRenderBackend::CairoRenderBackend(FontFaces faces)
    : text_(std::make_unique<TtfTextRenderer>(std::move(faces))), surfaces_(std::make_unique<SurfaceRenderers>()) {}

CairoRenderBackend::~CairoRenderBackend() = default;

std::unique_ptr<fw::Canvas> CairoRenderBackend::canvasFor(fw::PixelBuffer& target, float scale) {
    return surfaces_->canvasFor(target, scale);
}

std::unique_ptr<fw::VectorContext> CairoRenderBackend::vectorContext(fw::Size points, float scale) {
    return std::make_unique<CairoVectorContext>(points, scale);
}

std::optional<fw::PixelBuffer> CairoRenderBackend::decodeImage(std::span<const std::uint8_t> bytes, int maxSide) {
    if (looksLikeJpeg(bytes)) return decodeJpeg(bytes, maxSide);
    if (!decodedCopies_) return decodePng(bytes, maxSide);
    // JPEG bytes never reach decodedCopies_. For PNG, the plain decode is handed to it as a
    // callable.
    return decodedCopies_->decoded(bytes, maxSide, [&] { return decodePng(bytes, maxSide); });
}

std::optional<fw::KeptPixels> CairoRenderBackend::keptPixels(std::span<const std::uint8_t> bytes, int maxSide) {
    if (!decodedCopies_ || looksLikeJpeg(bytes)) return std::nullopt;
    return decodedCopies_->kept(bytes, maxSide);
}

// emplace replaces any store that an earlier call set up.
void CairoRenderBackend::keepDecodedImagesIn(std::string folder, std::string startName) {
    if (startName.empty()) {
        decodedCopies_.emplace(std::move(folder));
    } else {
        decodedCopies_.emplace(std::move(folder), std::move(startName));
    }
}

void CairoRenderBackend::firstFrameShown() {
    if (decodedCopies_) decodedCopies_->startShown();
}

void CairoRenderBackend::waitForFirstFrameWork() {
    if (decodedCopies_) decodedCopies_->waitForStartWritten();
}

std::vector<std::uint8_t> CairoRenderBackend::encodePng(const fw::PixelBuffer& image) { return render::encodePng(image); }

std::vector<std::uint8_t> CairoRenderBackend::encodeJpeg(const fw::PixelBuffer& image, int quality) {
    return render::encodeJpeg(image, quality);
}

fw::PixelBuffer CairoRenderBackend::renderText(const fw::TextRequest& request) { return text_->render(request); }

}  // namespace render

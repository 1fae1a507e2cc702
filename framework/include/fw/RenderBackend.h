#pragma once
// The services the framework needs from a renderer: canvases over pixel buffers, vector
// image contexts, image decoding and encoding, and text rasterisation. One renderer is
// installed per process by the program (or a test) before the director starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fw/Canvas.h"
#include "fw/PixelBuffer.h"
#include "fw/VectorContext.h"

namespace fw {

enum class TextAlignment { Left, Center, Right };

// Larger than any texture the game uses, and small enough that a hostile header cannot ask for
// gigabytes.
inline constexpr int kMaxDecodedImageSide = 8192;

struct TextRequest {
    std::string text;          // UTF-8, may hold '\n'
    std::string fontName;      // a TrueType font name; the renderer maps it to a face it has
    float fontSize = 12.0f;    // points
    float scale = 1.0f;        // pixels per point
    float boxWidth = 0.0f;     // points; 0 = no wrapping
    TextAlignment alignment = TextAlignment::Center;
};

// An image whose decoded pixels are kept where a part of them can be read on its own.
struct KeptPixels {
    int width = 0;   // pixels
    int height = 0;  // pixels
    // The w x h pixels from x, y, premultiplied as decoding gives them (nullopt when they cannot be
    // read).
    std::function<std::optional<PixelBuffer>(int x, int y, int w, int h)> region;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // A canvas drawing into `target`, `scale` pixels per point; the canvas's origin is the
    // bottom-left of the target with y up.
    virtual std::unique_ptr<Canvas> canvasFor(PixelBuffer& target, float scale) = 0;
    virtual std::unique_ptr<VectorContext> vectorContext(Size points, float scale) = 0;

    // PNG or JPEG, told apart by their contents; std::nullopt (logged) for anything else, and for
    // an image whose header declares more than `maxSide` pixels on a side (refused before any
    // pixel is decoded).
    virtual std::optional<PixelBuffer> decodeImage(std::span<const std::uint8_t> bytes,
                                                   int maxSide = kMaxDecodedImageSide) = 0;
    // The decoded image's size and a reader of its parts when its pixels are kept decoded (the
    // windowed game's copies of large images), so none need be read before a part is drawn;
    // nullopt when it has to be decoded.
    virtual std::optional<KeptPixels> keptPixels(std::span<const std::uint8_t> bytes,
                                                 int maxSide = kMaxDecodedImageSide) {
        static_cast<void>(bytes);
        static_cast<void>(maxSide);
        return std::nullopt;
    }
    virtual std::vector<std::uint8_t> encodePng(const PixelBuffer& image) = 0;
    // Opaque (the image as it shows over black); quality 1 to 100.
    virtual std::vector<std::uint8_t> encodeJpeg(const PixelBuffer& image, int quality) = 0;

    // White text on transparent (labels tint it), tightly sized to the text's lines.
    virtual PixelBuffer renderText(const TextRequest& request) = 0;
};

// The process-wide renderer. Throws std::logic_error when none is installed.
RenderBackend& renderBackend();
void installRenderBackend(std::unique_ptr<RenderBackend> backend);
bool hasRenderBackend();

}  // namespace fw

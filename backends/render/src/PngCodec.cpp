#include "PngCodec.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "CairoHandles.h"
#include "PngChunks.h"
#include "RenderLog.h"

namespace render {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// The IHDR chunk follows the signature: length, "IHDR", width, height.
bool headerSizeAcceptable(std::span<const std::uint8_t> bytes, int maxSide) {
    if (bytes.size() < 24) {
        logRenderError("PNG image data is truncated (" + std::to_string(bytes.size()) + " bytes)");
        return false;
    }
    const std::uint32_t width = bigEndian32(bytes, 16), height = bigEndian32(bytes, 20);
    const auto limit = static_cast<std::uint32_t>(std::max(maxSide, 0));
    if (width <= limit && height <= limit) return true;
    logRenderError("PNG image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is too large");
    return false;
}

struct ReadCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

cairo_status_t readFromSpan(void* closure, unsigned char* data, unsigned int length) {
    auto* cursor = static_cast<ReadCursor*>(closure);
    if (cursor->bytes.size() - cursor->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, cursor->bytes.data() + cursor->offset, length);
    cursor->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo hands back ARGB32 for images with alpha and RGB24 (undefined top byte) for opaque ones;
// anything else is converted by painting it onto an ARGB32 surface.
SurfacePtr asArgb32(SurfacePtr surface) {
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) return surface;
    SurfacePtr converted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface.get()),
                                                    cairo_image_surface_get_height(surface.get())));
    ContextPtr cr(cairo_create(converted.get()));
    cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return converted;
}

}  // namespace

std::optional<fw::PixelBuffer> decodePng(std::span<const std::uint8_t> bytes, int maxSide) {
    if (bytes.size() < sizeof kPngSignature || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        logRenderError("image data is not a PNG image (" + std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    if (std::string problem; !pngChunksAreWhole(bytes, problem)) {
        logRenderError("PNG image data is damaged: " + problem);
        return std::nullopt;
    }
    if (!headerSizeAcceptable(bytes, maxSide)) return std::nullopt;
    ReadCursor cursor{bytes};
    SurfacePtr surface(cairo_image_surface_create_from_png_stream(readFromSpan, &cursor));
    if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) {
        logRenderError(std::string("cannot decode PNG image: ") + cairo_status_to_string(status));
        return std::nullopt;
    }
    const bool opaque = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_RGB24;
    surface = asArgb32(std::move(surface));
    cairo_surface_flush(surface.get());
    fw::PixelBuffer image(cairo_image_surface_get_width(surface.get()), cairo_image_surface_get_height(surface.get()));
    const auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int row = 0; image.width > 0 && row < image.height; ++row) {
        std::memcpy(&image.at(0, row), data + static_cast<std::ptrdiff_t>(row) * stride,
                    static_cast<std::size_t>(image.strideBytes()));
    }
    if (opaque) {
        for (auto& pixel : image.pixels) pixel |= 0xFF000000u;
    }
    return image;
}

std::vector<std::uint8_t> encodePng(const fw::PixelBuffer& image) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        logRenderError("cannot encode an empty or malformed image as PNG");
        return {};
    }
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    SurfacePtr surface(
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, image.strideBytes()));
    std::vector<std::uint8_t> out;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), appendToVector, &out);
    if (status != CAIRO_STATUS_SUCCESS) {
        logRenderError(std::string("cannot encode PNG image: ") + cairo_status_to_string(status));
        return {};
    }
    return out;
}

}  // namespace render

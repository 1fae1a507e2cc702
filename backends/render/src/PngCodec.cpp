#include "PngCodec.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>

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

// The kinds of image libpng can read straight into the premultiplied pixels without any
// conversion Cairo would have made differently: 8 bits per channel, RGB or RGBA, not
// interlaced, no transparent colour key and nothing about colour spaces (gamma, profiles),
// which libpng's own reading would apply. The asset generator writes only such images.
bool isPlainRgbPng(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kBitDepth = 24, kColourType = 25, kInterlace = 28;
    constexpr std::uint8_t kRgb = 2, kRgba = 6;
    if (bytes[kBitDepth] != 8 || (bytes[kColourType] != kRgb && bytes[kColourType] != kRgba) || bytes[kInterlace] != 0) {
        return false;
    }
    // The chunks were checked whole: walk them up to the image data.
    for (std::size_t offset = sizeof kPngSignature; offset + 8 <= bytes.size();) {
        const std::string_view type(reinterpret_cast<const char*>(bytes.data() + offset + 4), 4);
        if (type == "IDAT" || type == "IEND") return true;
        if (type == "tRNS" || type == "gAMA" || type == "sRGB" || type == "iCCP" || type == "cHRM") return false;
        offset += 12 + bigEndian32(bytes, offset);
    }
    return false;
}

// Cairo's rounding: the nearest integer to colour * alpha / 255.
std::uint32_t timesAlpha(std::uint32_t colour, std::uint32_t alpha) {
    const std::uint32_t t = colour * alpha + 0x80u;
    return (t + (t >> 8)) >> 8;
}

// Straight 0xAARRGGBB words, premultiplied in place.
void premultiplyInPlace(plat::PixelWordVector& pixels) {
    for (std::uint32_t& pixel : pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0xFFu) continue;
        if (alpha == 0u) {
            pixel = 0u;
            continue;
        }
        pixel = (alpha << 24) | (timesAlpha((pixel >> 16) & 0xFFu, alpha) << 16) |
                (timesAlpha((pixel >> 8) & 0xFFu, alpha) << 8) | timesAlpha(pixel & 0xFFu, alpha);
    }
}

// A plain image read by libpng straight into the pixels the caller keeps: Cairo's route decodes
// into a surface of its own first, then the pixels are copied out of it (twice the memory written
// for every sheet). The same pixels as Cairo's route, or nothing with a log line.
std::optional<fw::PixelBuffer> decodePlainRgbPng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        logRenderError(std::string("cannot decode PNG image: ") + image.message);
        return std::nullopt;
    }
    // B, G, R, A in memory is the word 0xAARRGGBB; opaque images get alpha 255.
    static_assert(std::endian::native == std::endian::little);
    image.format = PNG_FORMAT_BGRA;
    fw::PixelBuffer pixels(static_cast<int>(image.width), static_cast<int>(image.height));
    if (png_image_finish_read(&image, nullptr, pixels.pixels.data(), PNG_IMAGE_ROW_STRIDE(image), nullptr) == 0) {
        logRenderError(std::string("cannot decode PNG image: ") + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    premultiplyInPlace(pixels.pixels);
    return pixels;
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
    if (isPlainRgbPng(bytes)) return decodePlainRgbPng(bytes);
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

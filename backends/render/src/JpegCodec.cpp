#include "JpegCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "RenderLog.h"
#include "platform/SharedLibrary.h"

namespace render {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// SDL2_image, loaded for the first JPEG image rather than at the program's start (with its TIFF,
// WebP and JBIG decoders it is a dozen libraries, and JPEG images come late or never).
struct ImageLibrary {
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_LoadJPG_RW) loadJpgRw = nullptr;
    decltype(&IMG_SaveJPG_RW) saveJpgRw = nullptr;
};

// The library with its JPEG codec started, once; nullptr (logged each time) when it cannot be.
const ImageLibrary* codec() {
    static std::string problem;
    static const std::optional<ImageLibrary> ready = []() -> std::optional<ImageLibrary> {
        static plat::SharedLibrary library("libSDL2_image-2.0.so.0");
        ImageLibrary f;
        if (!library.bind(f.init, "IMG_Init") || !library.bind(f.loadJpgRw, "IMG_LoadJPG_RW") ||
            !library.bind(f.saveJpgRw, "IMG_SaveJPG_RW")) {
            problem = library.error();
            return std::nullopt;
        }
        // IMG_Init calls do not stack: the codec is started once.
        if ((f.init(IMG_INIT_JPG) & IMG_INIT_JPG) == 0) {
            problem = IMG_GetError();
            return std::nullopt;
        }
        return f;
    }();
    if (!ready) logRenderError("JPEG codec unavailable: " + problem);
    return ready ? &*ready : nullptr;
}

bool isFrameHeader(std::uint8_t marker) {
    // SOF0..SOF15 and JPG (C8), except DHT (C4) and DAC (CC), which share the range. The decoder
    // refuses the kinds it does not support once it has read them; the size is checked first.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC;
}

// Markers that stand alone, without a length: the restart markers and TEM.
bool isStandaloneMarker(std::uint8_t marker) { return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01; }

// Segments the decoder reads or skips by their length before the frame header: DHT, DAC, DQT,
// DNL, DRI, APP0..APP15 and COM. Any other marker there makes it stop with an error.
bool isSkippableSegment(std::uint8_t marker) {
    return marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDC || marker == 0xDD ||
           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// The next marker from `at` on, as the decoder finds it: bytes before an 0xFF are skipped, fill
// bytes (0xFF) are skipped, and a stuffed 0xFF 0x00 is no marker. `at` ends after the marker code.
std::optional<std::uint8_t> nextMarker(std::span<const std::uint8_t> bytes, std::size_t& at) {
    for (;;) {
        while (at < bytes.size() && bytes[at] != 0xFF) ++at;
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;
        if (at >= bytes.size()) return std::nullopt;
        const std::uint8_t marker = bytes[at++];
        if (marker != 0x00) return marker;
    }
}

std::size_t bigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::size_t{bytes[at]} << 8) | bytes[at + 1];
}

// Walks the markers up to the frame header exactly as the decoder will, and checks the size it
// declares before the decoder allocates anything: a walk that read the segments differently
// could be shown a small decoy header while the decoder finds a huge one. False (logged) for an
// image without a frame header the decoder would reach, and for one larger than `maxSide`.
bool frameSizeAcceptable(std::span<const std::uint8_t> bytes, int maxSide) {
    std::size_t at = 2;  // after the start-of-image marker
    while (const auto marker = nextMarker(bytes, at)) {
        if (isStandaloneMarker(*marker)) continue;
        if (isFrameHeader(*marker)) {
            if (at + 7 > bytes.size()) break;
            const int height = static_cast<int>(bigEndian16(bytes, at + 3));
            const int width = static_cast<int>(bigEndian16(bytes, at + 5));
            if (width <= maxSide && height <= maxSide) return true;
            logRenderError("JPEG image of " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels is too large (at most " + std::to_string(maxSide) + " on a side)");
            return false;
        }
        if (!isSkippableSegment(*marker) || at + 2 > bytes.size()) break;
        const std::size_t length = bigEndian16(bytes, at);
        if (length < 2) break;
        at += length;
    }
    logRenderError("JPEG image data has no readable frame header (" + std::to_string(bytes.size()) + " bytes)");
    return false;
}

// An SDL stream that appends what is written to a vector.
struct VectorStream {
    static SDL_RWops* open(std::vector<std::uint8_t>& out) {
        SDL_RWops* stream = SDL_AllocRW();
        if (stream == nullptr) return nullptr;
        stream->hidden.unknown.data1 = &out;
        stream->hidden.unknown.data2 = nullptr;
        stream->size = [](SDL_RWops* rw) { return static_cast<Sint64>(target(rw).size()); };
        stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return SDL_SetError("the JPEG output stream cannot seek"); };
        stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            target(rw).insert(target(rw).end(), bytes, bytes + size * count);
            return count;
        };
        stream->close = [](SDL_RWops* rw) {
            SDL_FreeRW(rw);
            return 0;
        };
        return stream;
    }
    static std::vector<std::uint8_t>& target(SDL_RWops* rw) {
        return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    }
};

}  // namespace

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<fw::PixelBuffer> decodeJpeg(std::span<const std::uint8_t> bytes, int maxSide) {
    if (!looksLikeJpeg(bytes)) {
        logRenderError("image data is not a JPEG image (" + std::to_string(bytes.size()) + " bytes)");
        return std::nullopt;
    }
    if (!frameSizeAcceptable(bytes, maxSide)) return std::nullopt;
    const ImageLibrary* images = codec();
    if (images == nullptr) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX)));
    SurfacePtr decoded(stream != nullptr ? images->loadJpgRw(stream) : nullptr);
    if (stream != nullptr) SDL_RWclose(stream);
    if (!decoded) {
        logRenderError(std::string("cannot decode JPEG image: ") + IMG_GetError());
        return std::nullopt;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        logRenderError(std::string("cannot convert JPEG image: ") + SDL_GetError());
        return std::nullopt;
    }
    fw::PixelBuffer image(argb->w, argb->h);
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    const auto* pixels = static_cast<const std::uint8_t*>(argb->pixels);
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(&image.at(0, row), pixels + static_cast<std::ptrdiff_t>(row) * argb->pitch,
                    static_cast<std::size_t>(image.strideBytes()));
    }
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    for (auto& pixel : image.pixels) pixel |= 0xFF000000u;  // opaque, so premultiplied as it stands
    return image;
}

std::vector<std::uint8_t> encodeJpeg(const fw::PixelBuffer& image, int quality) {
    if (image.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        logRenderError("cannot encode an empty or malformed image as JPEG");
        return {};
    }
    const ImageLibrary* images = codec();
    if (images == nullptr) return {};
    // Premultiplied colour is the colour over black; SDL reads the alpha byte as unused.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                                          image.height, 32, image.strideBytes(),
                                                          SDL_PIXELFORMAT_RGB888));
    std::vector<std::uint8_t> out;
    SDL_RWops* stream = surface ? VectorStream::open(out) : nullptr;
    if (stream == nullptr || images->saveJpgRw(surface.get(), stream, 1, std::clamp(quality, 1, 100)) != 0) {
        logRenderError(std::string("cannot encode JPEG image: ") + SDL_GetError());
        return {};
    }
    return out;
}

}  // namespace render

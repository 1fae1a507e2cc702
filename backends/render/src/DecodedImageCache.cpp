#include "render/DecodedImageCache.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Digest.h"
#include "platform/Paths.h"

namespace render {
namespace {

// Raised whenever the pixels decoding gives for the same file could change.
constexpr int kDecoderVersion = 1;
constexpr std::string_view kSuffix = ".pixels";

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// Width and height from a PNG file's header; nullopt when it has none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(std::span<const std::uint8_t> encoded) {
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (encoded.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), encoded.begin())) {
        return std::nullopt;
    }
    return std::make_pair(bigEndian32(encoded, 16), bigEndian32(encoded, 20));
}

}  // namespace

DecodedImageCache::DecodedImageCache(std::string folder, std::uintmax_t limitBytes)
    : folder_(std::move(folder)), limitBytes_(limitBytes) {}

std::optional<DecodedImageCache::KeptCopy> DecodedImageCache::copyFor(std::span<const std::uint8_t> encoded,
                                                                  int maxSide) const {
    const auto size = pngSize(encoded);
    if (!size) return std::nullopt;
    const auto [width, height] = *size;
    // A header may claim any size: only one the decoder would take is looked for.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
        height > static_cast<std::uint32_t>(maxSide) || std::uint64_t{width} * height * 4u < kMinDecodedBytes) {
        return std::nullopt;
    }
    const std::string digest = plat::toLowerHex(
        plat::sha256(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size())));
    // The size is in the name: the file holds the pixels alone.
    return KeptCopy{plat::joinPath(folder_, "v" + std::to_string(kDecoderVersion) + "-" + digest + "-" +
                                            std::to_string(width) + "x" + std::to_string(height) + std::string(kSuffix)),
                static_cast<int>(width), static_cast<int>(height)};
}

std::uint64_t DecodedImageCache::bytesOf(const KeptCopy& copy) {
    return std::uint64_t{static_cast<std::uint32_t>(copy.width)} * static_cast<std::uint32_t>(copy.height) *
           sizeof(std::uint32_t);
}

std::optional<fw::PixelBuffer> DecodedImageCache::read(const KeptCopy& copy) {
    // Nothing is allocated for a copy that is not there (every image of a first start).
    std::error_code error;
    if (std::filesystem::file_size(copy.path, error) != bytesOf(copy) || error) return std::nullopt;
    fw::PixelBuffer pixels(copy.width, copy.height);
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(pixels.pixels.data()),
                                        pixels.pixels.size() * sizeof(std::uint32_t));
    if (!plat::readFileExactly(copy.path, bytes)) return std::nullopt;
    return pixels;
}

std::optional<fw::PixelBuffer> DecodedImageCache::readRegion(const KeptCopy& copy, int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > copy.width - w || y > copy.height - h) return std::nullopt;
    fw::PixelBuffer pixels(w, h);
    std::vector<plat::FilePart> rows(static_cast<std::size_t>(h));
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
    for (int row = 0; row < h; ++row) {
        const std::uint64_t first = static_cast<std::uint64_t>(y + row) * static_cast<std::uint64_t>(copy.width) +
                                    static_cast<std::uint64_t>(x);
        auto* out = reinterpret_cast<std::uint8_t*>(&pixels.at(0, row));
        rows[static_cast<std::size_t>(row)] = {first * sizeof(std::uint32_t), std::span<std::uint8_t>(out, rowBytes)};
    }
    if (!plat::readFileParts(copy.path, bytesOf(copy), rows)) return std::nullopt;
    return pixels;
}

void DecodedImageCache::write(const KeptCopy& copy, const fw::PixelBuffer& decoded) const {
    if (decoded.width != copy.width || decoded.height != copy.height) return;
    const std::string contents(reinterpret_cast<const char*>(decoded.pixels.data()),
                               decoded.pixels.size() * sizeof(std::uint32_t));
    if (plat::writeFileAtomically(copy.path, contents)) trimToLimit();
}

std::optional<fw::PixelBuffer> DecodedImageCache::decoded(std::span<const std::uint8_t> encoded, int maxSide,
                                                          const Decoder& decode) const {
    const auto copy = copyFor(encoded, maxSide);
    if (!copy) return decode();
    if (auto kept = read(*copy)) return kept;
    auto pixels = decode();
    if (pixels) write(*copy, *pixels);
    return pixels;
}

std::optional<fw::PixelBuffer> DecodedImageCache::find(std::span<const std::uint8_t> encoded, int maxSide) const {
    const auto copy = copyFor(encoded, maxSide);
    return copy ? read(*copy) : std::nullopt;
}

std::optional<fw::KeptPixels> DecodedImageCache::kept(std::span<const std::uint8_t> encoded, int maxSide) const {
    const auto copy = copyFor(encoded, maxSide);
    std::error_code error;
    if (!copy || std::filesystem::file_size(copy->path, error) != bytesOf(*copy) || error) return std::nullopt;
    return fw::KeptPixels{copy->width, copy->height,
                          [copy = *copy](int x, int y, int w, int h) { return readRegion(copy, x, y, w, h); }};
}

void DecodedImageCache::keep(std::span<const std::uint8_t> encoded, const fw::PixelBuffer& decoded) const {
    if (const auto copy = copyFor(encoded, std::numeric_limits<int>::max())) write(*copy, decoded);
}

void DecodedImageCache::trimToLimit() const {
    struct Copy {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
        std::uintmax_t bytes;
    };
    std::vector<Copy> copies;
    std::uintmax_t total = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != kSuffix) continue;
        const Copy copy{it->path(), it->last_write_time(error), it->file_size(error)};
        if (error) continue;
        total += copy.bytes;
        copies.push_back(copy);
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.written < b.written; });
    for (const Copy& copy : copies) {
        if (total <= limitBytes_) break;
        if (std::filesystem::remove(copy.path, error)) total -= copy.bytes;
    }
}

}  // namespace render

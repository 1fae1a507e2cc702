/*
 * Reads generated asset files back as raw bytes, JSON, PNG pixels, PNG dimensions or 16-bit PCM
 * WAV samples, each reader standing alone and returning nullopt or a discarded JSON value rather
 * than throwing. decodePng checks the signature itself before handing the path to cairo, then
 * copies the pixels out row by row. pngSize reads only the first 24 bytes. decodeWav walks the
 * RIFF chunks of a byte vector the caller supplies, such as one from readBytes.
 */
#include "AssetFiles.h"

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace assettest {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions off, malformed JSON gives a discarded value instead of a throw.
    return nlohmann::json::parse(in, nullptr, false);
}

std::optional<DecodedPng> decodePng(const std::filesystem::path& file) {
    std::vector<std::uint8_t> bytes = readBytes(file);
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Files lacking the eight-byte signature are turned away here, before cairo sees them.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return std::nullopt;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    DecodedPng png;
    png.width = cairo_image_surface_get_width(surface);
    png.height = cairo_image_surface_get_height(surface);
    // Rows may be padded past width times four bytes, so each row starts at y times stride and
    // only width pixels are taken from it.
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < png.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        png.argb.insert(png.argb.end(), row, row + png.width);
    }
    cairo_surface_destroy(surface);
    return png;
}

std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint8_t head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR must be the first chunk, with its tag at bytes 12 to 15 after the signature and the
    // four-byte length; width and height follow at 16 and 20.
    if (!in || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return std::nullopt;
    // Big-endian, so the bytes 00 00 01 00 give 256.
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    return std::make_pair(be32(16), be32(20));
}

namespace {
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
bool tagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }
}  // namespace

std::optional<DecodedWav> decodeWav(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 44 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
    // The RIFF size counts everything after its first 8 bytes, so a 44-byte file must declare 36.
    if (le32(bytes, 4) + 8 != bytes.size()) return std::nullopt;
    DecodedWav wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size = le32(bytes, at + 4);
        if (at + 8 + size > bytes.size()) return std::nullopt;
        if (tagAt(bytes, at, "fmt ")) {
            // Format tag 1 is PCM.
            if (size < 16 || le16(bytes, at + 8) != 1) return std::nullopt;  // PCM only
            wav.channels = le16(bytes, at + 10);
            wav.sampleRate = static_cast<int>(le32(bytes, at + 12));
            wav.bitsPerSample = le16(bytes, at + 22);
            haveFormat = true;
        } else if (tagAt(bytes, at, "data")) {
            // Only the first data chunk is read; it must follow a fmt chunk and hold whole 16-bit
            // samples.
            if (!haveFormat || wav.bitsPerSample != 16 || size % 2 != 0) return std::nullopt;
            for (std::size_t i = 0; i < size; i += 2) wav.samples.push_back(static_cast<std::int16_t>(le16(bytes, at + 8 + i)));
            return wav;
        }
        // Odd-sized chunks carry one pad byte, so a chunk of size 5 puts the next chunk 14 bytes
        // on.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace assettest

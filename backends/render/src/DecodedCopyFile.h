#pragma once
// The file a decoded copy of an image is kept in, and what proves that it holds its picture's
// pixels. A header names the picture (the encoded file's size and SHA-256) and the image's size,
// holds an XXH64 of each 64 x 64 tile of the pixels (so a part of the image is checked without
// reading the rest) and ends with an XXH64 of itself; the pixels follow, rows top to bottom. A
// tile's checksum is seeded with its place, so tiles moved about do not pass either. Numbers are
// in this machine's byte order: the folder is this machine's own cache.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fw/PixelBuffer.h"

namespace render {

class DecodedCopyFile {
public:
    static constexpr int kTileSide = 64;  // pixels

    // The encoded file the pixels were decoded from.
    struct Source {
        std::uint64_t bytes = 0;
        std::vector<std::uint8_t> sha256;  // 32 bytes
    };

    // A rectangle of the image, in pixels.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Part of the image held in `pixels` from `x`, `y`: an area of whole tiles, those at the
    // image's right and bottom edges cut there (see tilesAround).
    struct TiledPart {
        const fw::PixelBuffer& pixels;
        int x = 0, y = 0;
    };

    // What a file's header says: the tiles' checksums, or why it is not this copy's header.
    struct HeaderCheck {
        std::vector<std::uint64_t> tileChecksums;
        std::string mismatch;  // empty when the header is this copy's
    };

    DecodedCopyFile(int width, int height, Source source);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t headerBytes() const;
    std::uint64_t pixelBytes() const;
    std::uint64_t fileBytes() const { return headerBytes() + pixelBytes(); }
    // Where pixel x, y lies in the file.
    std::uint64_t offsetOf(int x, int y) const;
    // The smallest area of whole tiles (cut at the image's edges) holding `area`.
    Area tilesAround(const Area& area) const;

    // The whole file for `pixels`, an image of this size.
    std::string contentsFor(const fw::PixelBuffer& pixels) const;
    // Reads a file's first headerBytes().
    HeaderCheck checkHeader(std::span<const std::uint8_t> header) const;
    // Why the tiles of `part` are not those `tileChecksums` (from checkHeader) were made of; empty
    // when they are.
    std::string checkTiles(const TiledPart& part, const std::vector<std::uint64_t>& tileChecksums) const;

private:
    int tilesAcross() const;
    int tilesDown() const;
    // The checksums of the tiles of `part`, by tile index (those outside it left 0).
    std::vector<std::uint64_t> checksumsOf(const TiledPart& part) const;
    // The header for `tileChecksums`, its own checksum last.
    std::vector<std::uint8_t> headerFor(const std::vector<std::uint64_t>& tileChecksums) const;

    int width_;
    int height_;
    Source source_;
};

}  // namespace render

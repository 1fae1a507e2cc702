/*
 * Lays out, writes and checks the file a decoded image is kept in: a fixed part (magic, width,
 * height, tile side, source size and SHA-256), one XXH64 per 64 x 64 tile, the header's own XXH64,
 * then the pixels. contentsFor builds the whole file through checksumsOf and headerFor. A reader
 * passes the file's first headerBytes() to checkHeader, then passes each block of tiles it reads,
 * with the returned checksums, to checkTiles. headerFor with no tile checksums is also what the
 * fixed part of a read header is compared with. The geometry methods give a reader the byte
 * offsets and tile-aligned areas to read.
 */
#include "DecodedCopyFile.h"

#include <algorithm>
#include <cstring>

#include "platform/Digest.h"
#include "platform/Log.h"

namespace render {
namespace {

// The header: what the copy is (kFixedBytes), then a checksum per tile, then its own checksum.
constexpr char kMagic[8] = {'Z', 'D', 'E', 'C', 'O', 'D', 'E', 'D'};
constexpr std::size_t kSizeAt = 8;          // width, height, tile side: three 32-bit numbers
constexpr std::size_t kSourceAt = 24;       // the encoded file's size (64 bits), then its SHA-256
constexpr std::size_t kSha256Bytes = 32;
// 24 + 8 + 32 = 64 bytes; bytes 20 to 23, after the three sizes, are left zero.
constexpr std::size_t kFixedBytes = kSourceAt + 8 + kSha256Bytes;
constexpr std::size_t kChecksumBytes = sizeof(std::uint64_t);

// Copies the value's bytes in this machine's order; `at` plus the value's size must lie within
// `out`.
template <class Number>
void put(std::vector<std::uint8_t>& out, std::size_t at, Number value) {
    std::memcpy(out.data() + at, &value, sizeof value);
}

std::uint64_t checksumAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint64_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint64_t checksumOf(std::span<const std::uint8_t> bytes) { return plat::xxh64(bytes); }

// Rounds up: 100 pixels give 2 tiles, 128 give 2, 129 give 3.
int tilesOver(int pixels) { return (pixels + DecodedCopyFile::kTileSide - 1) / DecodedCopyFile::kTileSide; }

}  // namespace

DecodedCopyFile::DecodedCopyFile(int width, int height, Source source)
    : width_(width), height_(height), source_(std::move(source)) {
    // Truncates or zero-pads the digest to exactly 32 bytes, so headerFor copies one whole field
    // and no more.
    source_.sha256.resize(kSha256Bytes);
}

int DecodedCopyFile::tilesAcross() const { return tilesOver(width_); }

int DecodedCopyFile::tilesDown() const { return tilesOver(height_); }

std::uint64_t DecodedCopyFile::headerBytes() const {
    // A 100 x 70 image, for example, has 2 x 2 tiles, so 64 + 5 x 8 = 104 bytes: one checksum per
    // tile plus the header's own.
    const auto tiles = static_cast<std::uint64_t>(tilesAcross()) * static_cast<std::uint64_t>(tilesDown());
    return kFixedBytes + (tiles + 1) * kChecksumBytes;
}

std::uint64_t DecodedCopyFile::pixelBytes() const {
    return std::uint64_t{static_cast<std::uint32_t>(width_)} * static_cast<std::uint32_t>(height_) *
           sizeof(std::uint32_t);
}

// Pixels lie row after row with no padding, 4 bytes each, straight after the header.
std::uint64_t DecodedCopyFile::offsetOf(int x, int y) const {
    return headerBytes() + (static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(width_) +
                            static_cast<std::uint64_t>(x)) * sizeof(std::uint32_t);
}

// In a 100 x 70 image, area {70, 10, 20, 5} gives left 64, top 0, right min(100, 128) and bottom
// min(70, 64), so {64, 0, 36, 64}.
DecodedCopyFile::Area DecodedCopyFile::tilesAround(const Area& area) const {
    const int left = area.x / kTileSide * kTileSide;
    const int top = area.y / kTileSide * kTileSide;
    const int right = std::min(width_, tilesOver(area.x + area.width) * kTileSide);
    const int bottom = std::min(height_, tilesOver(area.y + area.height) * kTileSide);
    return {left, top, right - left, bottom - top};
}

// The part must start on a tile corner, as tilesAround gives, since row % kTileSide is taken from
// the part's top while the tile row comes from part.y.
std::vector<std::uint64_t> DecodedCopyFile::checksumsOf(const TiledPart& part) const {
    const int across = tilesAcross();
    const int firstColumn = part.x / kTileSide;
    const int firstRow = part.y / kTileSide;
    std::vector<std::uint64_t> checksums(static_cast<std::size_t>(across) * static_cast<std::size_t>(tilesDown()));
    // Row by row, as the pixels lie in memory, each row's run in a tile chained onto the tile's
    // checksum so far; the first run of a tile is seeded with the tile's index.
    for (int row = 0; row < part.pixels.height; ++row) {
        const int tileRow = firstRow + row / kTileSide;
        for (int x = 0; x < part.pixels.width; x += kTileSide) {
            const auto tile = static_cast<std::size_t>(tileRow * across + firstColumn + x / kTileSide);
            // A row's last run is shorter when the width is no multiple of 64: 36 pixels, 144
            // bytes, for a 100-wide image.
            const std::size_t runBytes = static_cast<std::size_t>(std::min(kTileSide, part.pixels.width - x)) * 4u;
            // Seeding with the index makes equal pixels in two tiles give different checksums, so
            // tiles swapped in the file fail.
            const std::uint64_t before = row % kTileSide == 0 ? tile : checksums[tile];
            const std::uint32_t* first = part.pixels.pixels.data() +
                                         static_cast<std::size_t>(row) * static_cast<std::size_t>(part.pixels.width) +
                                         static_cast<std::size_t>(x);
            const auto* run = reinterpret_cast<const std::uint8_t*>(first);
            checksums[tile] = plat::xxh64(std::span<const std::uint8_t>(run, runBytes), before);
        }
    }
    return checksums;
}

std::vector<std::uint8_t> DecodedCopyFile::headerFor(const std::vector<std::uint64_t>& tileChecksums) const {
    // Value-initialised, so bytes that put does not write stay zero.
    std::vector<std::uint8_t> header(static_cast<std::size_t>(headerBytes()));
    std::copy(std::begin(kMagic), std::end(kMagic), header.begin());
    put(header, kSizeAt, static_cast<std::uint32_t>(width_));
    put(header, kSizeAt + 4, static_cast<std::uint32_t>(height_));
    put(header, kSizeAt + 8, static_cast<std::uint32_t>(kTileSide));
    put(header, kSourceAt, source_.bytes);
    std::copy(source_.sha256.begin(), source_.sha256.end(), header.begin() + kSourceAt + 8);
    std::size_t at = kFixedBytes;
    for (const std::uint64_t checksum : tileChecksums) {
        put(header, at, checksum);
        at += kChecksumBytes;
    }
    // Covers every byte before it, the fixed part and the tile checksums alike.
    put(header, at, checksumOf(std::span<const std::uint8_t>(header.data(), at)));
    return header;
}

std::string DecodedCopyFile::contentsFor(const fw::PixelBuffer& pixels) const {
    // `pixels` is taken as exactly width x height: the tile checksums and the appended bytes both
    // assume it.
    const std::vector<std::uint8_t> header = headerFor(checksumsOf({pixels, 0, 0}));
    std::string contents;
    contents.reserve(static_cast<std::size_t>(fileBytes()));
    contents.append(reinterpret_cast<const char*>(header.data()), header.size());
    contents.append(reinterpret_cast<const char*>(pixels.pixels.data()), pixels.pixels.size() * sizeof(std::uint32_t));
    return contents;
}

DecodedCopyFile::HeaderCheck DecodedCopyFile::checkHeader(std::span<const std::uint8_t> header) const {
    if (header.size() != headerBytes()) return {{}, "its header is cut short"};
    const std::size_t ownChecksumAt = header.size() - kChecksumBytes;
    // Checked before the fields, so a damaged header is reported as damaged rather than as another
    // picture's.
    if (checksumOf(header.first(ownChecksumAt)) != checksumAt(header, ownChecksumAt)) {
        return {{}, "its header is damaged"};
    }
    // With no tile checksums only the fixed part of `expected` is meaningful, and only that part
    // is compared.
    const std::vector<std::uint8_t> expected = headerFor({});
    if (!std::equal(header.begin(), header.begin() + kSourceAt, expected.begin())) {
        return {{}, "its header is not one of a copy of this size"};
    }
    if (!std::equal(header.begin() + kSourceAt, header.begin() + kFixedBytes, expected.begin() + kSourceAt)) {
        return {{}, "it was decoded from another picture"};
    }
    HeaderCheck check;
    // Stops at the header's own checksum, so it yields one checksum per tile, in tile-index order.
    for (std::size_t at = kFixedBytes; at < ownChecksumAt; at += kChecksumBytes) {
        check.tileChecksums.push_back(checksumAt(header, at));
    }
    return check;
}

std::string DecodedCopyFile::checkTiles(const TiledPart& part, const std::vector<std::uint64_t>& tileChecksums) const {
    const std::vector<std::uint64_t> found = checksumsOf(part);
    // checksumsOf always sizes its result for the whole image, so this fails only for a list of
    // another tile count.
    if (found.size() != tileChecksums.size()) return "its tiles are not this image's";
    const int across = tilesAcross();
    int checked = 0, differing = 0;
    // Only the tiles the part covers are compared; the rest of `found` is 0 and would differ.
    for (int tileRow = part.y / kTileSide; tileRow < tilesOver(part.y + part.pixels.height); ++tileRow) {
        for (int column = part.x / kTileSide; column < tilesOver(part.x + part.pixels.width); ++column) {
            const auto tile = static_cast<std::size_t>(tileRow * across + column);
            ++checked;
            differing += found[tile] != tileChecksums[tile] ? 1 : 0;
        }
    }
    // An empty string means every tile read matched.
    if (differing == 0) return {};
    return plat::format("{} of the {} tiles of {} x {} pixels read hold other pixels", differing, checked, kTileSide,
                        kTileSide);
}

}  // namespace render

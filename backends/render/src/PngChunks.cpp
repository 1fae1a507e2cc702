/*
 * Checks that PNG data after the 8-byte signature is a run of whole chunks, so that no decoder
 * meets a chunk claiming more bytes than the data holds. The walk reads each big-endian length and
 * four-byte type, checks them, and jumps to the next chunk. The signature itself and the CRCs are
 * not checked here.
 */
#include "PngChunks.h"

namespace render {
namespace {

constexpr std::size_t kSignatureBytes = 8;
// Length and type before the data, CRC after it.
constexpr std::size_t kChunkOverhead = 12;
// The largest chunk length PNG allows (2^31 - 1).
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;
constexpr std::uint32_t kHeaderLength = 13;

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// The type as text when it is four letters, as PNG requires; a placeholder otherwise.
std::string typeName(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::string name;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<char>(bytes[offset + i]);
        // Any non-letter gives the placeholder, which never equals IHDR or IEND: as a first chunk
        // it fails the header check, and later it is just stepped over.
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "(not a chunk type)";
        name += c;
    }
    return name;
}

}  // namespace

bool pngChunksAreWhole(std::span<const std::uint8_t> bytes, std::string& problem) {
    std::size_t offset = kSignatureBytes;
    bool first = true;
    while (offset < bytes.size()) {
        const std::size_t left = bytes.size() - offset;
        // Covers data of exactly 8 bytes too: the loop never runs and the walk ends with the
        // missing-IEND message.
        if (left < kChunkOverhead) {
            problem = "the data ends inside a chunk header at byte " + std::to_string(offset);
            return false;
        }
        const std::uint32_t length = bigEndian32(bytes, offset);
        const std::string type = typeName(bytes, offset + 4);
        // left is at least 12 here, so the subtraction cannot wrap; with 20 bytes left a length of
        // 9 fails, since only 8 follow.
        if (length > kMaxChunkLength || length > left - kChunkOverhead) {
            problem = "chunk " + type + " at byte " + std::to_string(offset) + " declares " + std::to_string(length) +
                      " bytes but only " + std::to_string(left - kChunkOverhead) + " follow";
            return false;
        }
        if (first && (type != "IHDR" || length != kHeaderLength)) {
            problem = "the first chunk is not a 13-byte IHDR header";
            return false;
        }
        // Whatever lies after IEND is not looked at.
        if (type == "IEND") return true;
        first = false;
        offset += kChunkOverhead + length;
    }
    problem = "the data ends before the IEND chunk";
    return false;
}

}  // namespace render

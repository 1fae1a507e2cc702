#include "render/FrameMove.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace render {
namespace {

constexpr std::size_t kPixelBytes = 4;

unsigned char* pixelAt(unsigned char* base, std::size_t pitch, int x, int y) {
    return base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * kPixelBytes;
}

// The shifts' sources, read before anything moves, box after box and row after row.
std::vector<unsigned char> readSources(unsigned char* base, std::size_t pitch, const std::vector<FrameMove::Shift>& shifts) {
    std::size_t words = 0;
    for (const auto& s : shifts) words += static_cast<std::size_t>(s.box.w) * static_cast<std::size_t>(s.box.h);
    std::vector<unsigned char> sources(words * kPixelBytes);
    unsigned char* saved = sources.data();
    for (const auto& s : shifts) {
        const std::size_t rowBytes = static_cast<std::size_t>(s.box.w) * kPixelBytes;
        for (int y = s.box.y; y < s.box.y + s.box.h; ++y, saved += rowBytes) {
            std::memcpy(saved, pixelAt(base, pitch, s.box.x - s.columns, y - s.rows), rowBytes);
        }
    }
    return sources;
}

void writeShifts(unsigned char* base, std::size_t pitch, const std::vector<FrameMove::Shift>& shifts,
                 const std::vector<unsigned char>& sources) {
    const unsigned char* from = sources.data();
    for (const auto& s : shifts) {
        const std::size_t rowBytes = static_cast<std::size_t>(s.box.w) * kPixelBytes;
        for (int y = s.box.y; y < s.box.y + s.box.h; ++y, from += rowBytes) {
            std::memcpy(pixelAt(base, pitch, s.box.x, y), from, rowBytes);
        }
    }
}

}  // namespace

void FrameMove::applyTo(void* pixels, int pitchBytes, int pixelsHigh) const {
    const int distance = std::abs(rows);
    if (pixels == nullptr || pitchBytes <= 0 || rows == 0 || distance >= pixelsHigh) return;
    auto* base = static_cast<unsigned char*>(pixels);
    const auto pitch = static_cast<std::size_t>(pitchBytes);
    const std::vector<unsigned char> sources = readSources(base, pitch, shifts);
    const std::size_t kept = static_cast<std::size_t>(pixelsHigh - distance) * pitch;
    const std::size_t offset = static_cast<std::size_t>(distance) * pitch;
    if (rows > 0) {
        std::memmove(base + offset, base, kept);
    } else {
        std::memmove(base, base + offset, kept);
    }
    writeShifts(base, pitch, shifts, sources);
}

}  // namespace render

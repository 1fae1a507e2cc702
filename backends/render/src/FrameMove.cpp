#include "render/FrameMove.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace render {
namespace {

constexpr std::size_t kPixelBytes = 4;

// Makes the shifts from the pixels as they are: every source is read before any box is written,
// so a box written first never feeds another (two pictures drifting apart side by side).
void shift(unsigned char* base, std::size_t pitch, const std::vector<FrameMove::Shift>& shifts) {
    std::size_t words = 0;
    for (const auto& s : shifts) words += static_cast<std::size_t>(s.box.w) * static_cast<std::size_t>(s.box.h);
    std::vector<unsigned char> sources(words * kPixelBytes);
    const auto rowAt = [&](int x, int y) {
        return base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * kPixelBytes;
    };
    unsigned char* saved = sources.data();
    for (const auto& s : shifts) {
        const std::size_t rowBytes = static_cast<std::size_t>(s.box.w) * kPixelBytes;
        for (int y = s.box.y; y < s.box.y + s.box.h; ++y, saved += rowBytes) {
            std::memcpy(saved, rowAt(s.box.x - s.columns, y), rowBytes);
        }
    }
    const unsigned char* from = sources.data();
    for (const auto& s : shifts) {
        const std::size_t rowBytes = static_cast<std::size_t>(s.box.w) * kPixelBytes;
        for (int y = s.box.y; y < s.box.y + s.box.h; ++y, from += rowBytes) std::memcpy(rowAt(s.box.x, y), from, rowBytes);
    }
}

}  // namespace

void FrameMove::applyTo(void* pixels, int pitchBytes, int pixelsHigh) const {
    const int distance = std::abs(rows);
    if (pixels == nullptr || pitchBytes <= 0 || rows == 0 || distance >= pixelsHigh) return;
    auto* base = static_cast<unsigned char*>(pixels);
    const auto pitch = static_cast<std::size_t>(pitchBytes);
    const std::size_t kept = static_cast<std::size_t>(pixelsHigh - distance) * pitch;
    const std::size_t offset = static_cast<std::size_t>(distance) * pitch;
    if (rows > 0) {
        std::memmove(base + offset, base, kept);
    } else {
        std::memmove(base, base + offset, kept);
    }
    if (!shifts.empty()) shift(base, pitch, shifts);
}

}  // namespace render

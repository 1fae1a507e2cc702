#include "render/FrameMove.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace render {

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
}

}  // namespace render

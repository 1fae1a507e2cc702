#include "render/FrameMove.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "render/RowBands.h"

namespace render {
namespace {

// Below this many bytes moved, one memmove on the calling thread (0.3 ms for a frame of
// 640x1136, 2.9 MB) costs no more than waking the helpers for stripes; 1536x2048 keeps 12.5 MB.
constexpr std::size_t kLeastStripedBytes = std::size_t{4} << 20;
// Stripes of whole cache lines, about this many to a row.
constexpr std::size_t kStripesPerRow = 16;
constexpr std::size_t kCacheLine = 64;

}  // namespace

void FrameMove::applyTo(void* pixels, int pitchBytes, int pixelsHigh) const {
    const int distance = std::abs(rows);
    if (pixels == nullptr || pitchBytes <= 0 || rows == 0 || distance >= pixelsHigh) return;
    auto* base = static_cast<unsigned char*>(pixels);
    const auto pitch = static_cast<std::size_t>(pitchBytes);
    const int keptRows = pixelsHigh - distance;
    const std::size_t kept = static_cast<std::size_t>(keptRows) * pitch;
    const std::size_t offset = static_cast<std::size_t>(distance) * pitch;
    RowBands& helpers = RowBands::shared();
    if (kept < kLeastStripedBytes || helpers.helpers() == 0) {
        if (rows > 0) {
            std::memmove(base + offset, base, kept);
        } else {
            std::memmove(base, base + offset, kept);
        }
        return;
    }
    // Moved in stripes of columns, each stripe on one thread: a stripe's rows go one after another
    // in the order that reads each row before it is written (from the bottom when the frame moves
    // down), so stripes never meet and the words are those one memmove leaves. One memmove of a
    // 1536x2048 frame took the drawing thread 1.5-2 ms of every scrolled frame.
    const std::size_t stripeBytes =
        std::max(kCacheLine, (pitch / kStripesPerRow + kCacheLine - 1) / kCacheLine * kCacheLine);
    const int stripes = static_cast<int>((pitch + stripeBytes - 1) / stripeBytes);
    helpers.run(stripes, 1, [&](int from, int to) {
        const std::size_t left = static_cast<std::size_t>(from) * stripeBytes;
        const std::size_t width = std::min(pitch, static_cast<std::size_t>(to) * stripeBytes) - left;
        for (int k = 0; k < keptRows; ++k) {
            // Moving down, row r goes to r + distance: the last kept row first.
            const int row = rows > 0 ? keptRows - 1 - k : k + distance;
            const int into = rows > 0 ? row + distance : k;
            std::memcpy(base + static_cast<std::size_t>(into) * pitch + left,
                        base + static_cast<std::size_t>(row) * pitch + left, width);
        }
    });
}

}  // namespace render

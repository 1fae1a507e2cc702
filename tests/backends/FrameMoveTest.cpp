// Moving a frame's rows: the words are those one memmove leaves, whichever way and however far the
// frame moves, on a frame large enough to be moved in stripes by the row helpers and on a small one
// moved at once; rows moved past an edge are dropped, rows left behind keep their words.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "render/FrameMove.h"

namespace {

// Every word tells its row and column apart.
std::vector<std::uint32_t> pattern(int wordsWide, int high) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(wordsWide) * static_cast<std::size_t>(high));
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint32_t>(i * 2654435761u);
    return words;
}

// What the move leaves, by one memmove.
std::vector<std::uint32_t> movedAtOnce(std::vector<std::uint32_t> words, int wordsWide, int high, int rows) {
    const int distance = rows < 0 ? -rows : rows;
    if (distance >= high) return words;
    const std::size_t pitch = static_cast<std::size_t>(wordsWide) * 4;
    auto* base = reinterpret_cast<unsigned char*>(words.data());
    const std::size_t kept = static_cast<std::size_t>(high - distance) * pitch;
    const std::size_t offset = static_cast<std::size_t>(distance) * pitch;
    if (rows > 0) {
        std::memmove(base + offset, base, kept);
    } else {
        std::memmove(base, base + offset, kept);
    }
    return words;
}

TEST(FrameMoveTest, MovedRowsHoldTheWordsOneMemmoveLeaves) {
    const struct {
        int wordsWide, high;
    } frames[] = {
        {1536, 800},   // 4.9 MB: in stripes
        {1100, 1000},  // 4.4 MB, rows of 4,400 bytes (not a whole number of stripes)
        {640, 300},    // small: at once
    };
    for (const auto& f : frames) {
        for (const int rows : {1, -1, 7, -7, 150, -150, f.high - 1, -(f.high - 1), f.high, -f.high}) {
            SCOPED_TRACE(std::to_string(f.wordsWide) + "x" + std::to_string(f.high) + " by " + std::to_string(rows));
            const std::vector<std::uint32_t> before = pattern(f.wordsWide, f.high);
            std::vector<std::uint32_t> moved = before;
            const render::FrameMove move{rows, render::DirtyRegion(f.wordsWide, f.high)};
            move.applyTo(moved.data(), f.wordsWide * 4, f.high);
            EXPECT_TRUE(moved == movedAtOnce(before, f.wordsWide, f.high, rows));
        }
    }
}

}  // namespace

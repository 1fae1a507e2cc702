/*
 * Remembers the pixels of a set of boxes and later reports which of them changed and where. keep
 * reads each non-empty box through a Reader and packs its pixels into one buffer, box after box,
 * box.w words a row. changed reads the same boxes again in the same order and shrinks each
 * differing box to the least box around its changed pixels. A Reader either points into pixels it
 * can read in place (ofWords) or copies them into the room it is handed (copiedBy); a Rows that is
 * not readable fails the whole call. With nothing kept, changed gives no answer.
 */
#include "render/ChangedPixels.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace render {
namespace {

std::size_t wordsOf(const DirtyRegion::Box& box) {
    return static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h);
}

// The least box around the pixels of `box` that differ between `before` (`box.w` words a row) and
// `now`; an empty box when none does.
DirtyRegion::Box differingWithin(const DirtyRegion::Box& box, const std::uint32_t* before, ChangedPixels::Rows now) {
    // Start inverted, with top past the last row and bottom before the first, so the first
    // differing row sets all four; a bottom still at -1 after the loop means no row differed.
    int top = box.h, bottom = -1, left = box.w, right = -1;
    const auto rowWords = static_cast<std::size_t>(box.w);
    for (int y = 0; y < box.h; ++y) {
        const std::uint32_t* was = before + static_cast<std::size_t>(y) * rowWords;
        const std::uint32_t* is = now.first + static_cast<std::size_t>(y) * now.pitchWords;
        if (std::memcmp(was, is, rowWords * sizeof(std::uint32_t)) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        // The memcmp above found a difference in this row, so both scans stop inside it.
        int x = 0;
        while (was[x] == is[x]) ++x;
        left = std::min(left, x);
        int last = box.w - 1;
        while (was[last] == is[last]) --last;
        right = std::max(right, last);
    }
    if (bottom < 0) return {};
    // Back to image coordinates: a box at 10, 20 whose rows 3-4 differ in columns 5-7 gives 15,
    // 23, 3 wide, 2 high.
    return {box.x + left, box.y + top, right - left + 1, bottom - top + 1};
}

}  // namespace

ChangedPixels::Reader ChangedPixels::ofWords(const void* pixels, int pitchBytes, int width, int height) {
    return [pixels, pitchBytes, width, height](const Box& box, std::uint32_t*) -> Rows {
        // A null image, a pitch that is not whole words, or a box reaching outside the width x
        // height image reads as unreadable.
        if (pixels == nullptr || pitchBytes % 4 != 0 || box.x < 0 || box.y < 0 || box.x + box.w > width ||
            box.y + box.h > height) {
            return {};
        }
        const auto* rows = static_cast<const std::uint8_t*>(pixels);
        // Pitch 4096 bytes, box at 10, 2: the rows start 2*4096 + 40 bytes in, 1024 words apart.
        return {reinterpret_cast<const std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(box.y) * pitchBytes +
                                                       static_cast<std::ptrdiff_t>(box.x) * 4),
                static_cast<std::size_t>(pitchBytes / 4)};
    };
}

ChangedPixels::Reader ChangedPixels::copiedBy(std::function<bool(const Box& box, std::uint32_t* into)> copy) {
    return [copy = std::move(copy)](const Box& box, std::uint32_t* room) -> Rows {
        if (!copy(box, room)) return {};
        // The copy fills `room` packed, so its pitch is the box's width.
        return {room, static_cast<std::size_t>(box.w)};
    };
}

std::uint32_t* ChangedPixels::Room::atLeast(std::size_t words) {
    // Grows only. Asked for no more than it holds, it returns the same buffer with its contents
    // untouched, which changed relies on when it reads the kept pixels with atLeast(0).
    if (words > capacity_) {
        // Written over whole before it is read: no need to clear it.
        words_ = std::make_unique_for_overwrite<std::uint32_t[]>(words);
        capacity_ = words;
    }
    return words_.get();
}

bool ChangedPixels::keep(const std::vector<Box>& boxes, const Reader& read) {
    clear();
    std::size_t words = 0;
    for (const Box& box : boxes) {
        // Empty boxes are dropped here, so they are never read or compared.
        if (box.empty()) continue;
        boxes_.push_back(box);
        words += wordsOf(box);
    }
    std::uint32_t* into = kept_.atLeast(words);
    for (const Box& box : boxes_) {
        const Rows rows = read(box, into);
        if (!rows.readable()) {
            // Nothing is left half kept: with no boxes, a later changed answers nullopt.
            clear();
            return false;
        }
        // A copying reader already wrote into this slot; only a reader that points at the pixels
        // in place needs its rows copied in.
        if (rows.first != into) {
            // In place: copied row after row.
            const auto rowWords = static_cast<std::size_t>(box.w);
            for (int y = 0; y < box.h; ++y) {
                std::memcpy(into + static_cast<std::size_t>(y) * rowWords,
                            rows.first + static_cast<std::size_t>(y) * rows.pitchWords, rowWords * sizeof(std::uint32_t));
            }
        }
        into += wordsOf(box);
    }
    return true;
}

std::optional<std::vector<ChangedPixels::Box>> ChangedPixels::changed(const Reader& read) {
    if (boxes_.empty()) return std::nullopt;
    std::vector<Box> changed;
    const std::uint32_t* before = kept_.atLeast(0);
    for (const Box& box : boxes_) {
        // readOut_ is scratch room for copying readers; ofWords readers ignore it.
        const Rows now = read(box, readOut_.atLeast(wordsOf(box)));
        if (!now.readable()) return std::nullopt;
        const Box differing = differingWithin(box, before, now);
        if (!differing.empty()) changed.push_back(differing);
        // Slots follow the packed order keep laid them down in.
        before += wordsOf(box);
    }
    // Empty when nothing changed, unlike nullopt, which means nothing was kept or a read failed.
    return changed;
}

}  // namespace render

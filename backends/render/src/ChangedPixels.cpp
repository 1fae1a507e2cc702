#include "render/ChangedPixels.h"

#include <algorithm>
#include <cstring>

namespace render {
namespace {

std::size_t wordsOf(const DirtyRegion::Box& box) {
    return static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h);
}

// The least box around the pixels of `box` that differ between `before` and `now` (both `box`'s
// rows in turn); an empty box when none does.
DirtyRegion::Box differingWithin(const DirtyRegion::Box& box, const std::uint32_t* before, const std::uint32_t* now) {
    int top = box.h, bottom = -1, left = box.w, right = -1;
    const auto rowBytes = static_cast<std::size_t>(box.w) * sizeof(std::uint32_t);
    for (int y = 0; y < box.h; ++y) {
        const std::uint32_t* was = before + static_cast<std::size_t>(y) * static_cast<std::size_t>(box.w);
        const std::uint32_t* is = now + static_cast<std::size_t>(y) * static_cast<std::size_t>(box.w);
        if (std::memcmp(was, is, rowBytes) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        int x = 0;
        while (was[x] == is[x]) ++x;
        left = std::min(left, x);
        int last = box.w - 1;
        while (was[last] == is[last]) --last;
        right = std::max(right, last);
    }
    if (bottom < 0) return {};
    return {box.x + left, box.y + top, right - left + 1, bottom - top + 1};
}

}  // namespace

ChangedPixels::Reader ChangedPixels::ofWords(const void* pixels, int pitchBytes, int width, int height) {
    return [pixels, pitchBytes, width, height](const Box& box, std::uint32_t* into) {
        if (pixels == nullptr || box.x < 0 || box.y < 0 || box.x + box.w > width || box.y + box.h > height) return false;
        const auto* rows = static_cast<const std::uint8_t*>(pixels);
        for (int y = 0; y < box.h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                rows + static_cast<std::ptrdiff_t>(box.y + y) * pitchBytes + static_cast<std::ptrdiff_t>(box.x) * 4);
            std::copy(row, row + box.w, into + static_cast<std::size_t>(y) * static_cast<std::size_t>(box.w));
        }
        return true;
    };
}

bool ChangedPixels::keep(const std::vector<Box>& boxes, const Reader& read) {
    clear();
    std::size_t words = 0;
    for (const Box& box : boxes) {
        if (box.empty()) continue;
        boxes_.push_back(box);
        words += wordsOf(box);
    }
    words_.resize(words);
    std::uint32_t* into = words_.data();
    for (const Box& box : boxes_) {
        if (!read(box, into)) {
            clear();
            return false;
        }
        into += wordsOf(box);
    }
    return true;
}

std::optional<std::vector<ChangedPixels::Box>> ChangedPixels::changed(const Reader& read) const {
    if (boxes_.empty()) return std::nullopt;
    std::vector<Box> changed;
    std::vector<std::uint32_t> now;
    const std::uint32_t* before = words_.data();
    for (const Box& box : boxes_) {
        now.resize(wordsOf(box));
        if (!read(box, now.data())) return std::nullopt;
        const Box differing = differingWithin(box, before, now.data());
        if (!differing.empty()) changed.push_back(differing);
        before += wordsOf(box);
    }
    return changed;
}

void ChangedPixels::clear() {
    boxes_.clear();
    words_.clear();
}

}  // namespace render

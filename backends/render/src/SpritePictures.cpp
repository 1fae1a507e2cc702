#include "SpritePictures.h"

#include <algorithm>
#include <mutex>

#include "KeepWithinBytes.h"
#include "RenderLog.h"
#include "render/RowBands.h"

namespace render {
namespace {

// The smallest box holding every pixel of the w x h straight picture whose alpha is not zero.
PixelBox visiblePart(const std::uint32_t* pixels, int w, int h, int pitchWords) {
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitchWords;
        int first = 0;
        while (first < w && (row[first] >> 24) == 0u) ++first;
        if (first == w) continue;
        int last = w - 1;
        while ((row[last] >> 24) == 0u) --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? PixelBox{} : PixelBox{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

SpritePictures::Picture SpritePictures::picture(const SpriteKey& key, int boxW, int boxH, const PixelBox& part,
                                                std::uint64_t frame, const Painter& paint) {
    if (part.empty()) return {};
    const bool wholeBoxTexture = static_cast<std::int64_t>(boxW) * boxH <= kMostBoxPixels;
    const auto kept = byKey_.find(key);
    if (kept != byKey_.end()) {
        Entry& held = kept->second;
        std::uint64_t& lastFrame = ages_[held.age].lastFrame;
        const bool drawnThisFrame = lastFrame == frame;
        lastFrame = frame;
        if (held.part.holds(part)) return pictureOf(held);
        // Room for the whole box: what it holds stays (a draw of this frame may still read it)
        // and the rest is painted around it.
        if (held.originX == 0 && held.originY == 0 && held.w >= boxW && held.h >= boxH) {
            return paintAround(held, part, paint) ? pictureOf(held) : Picture{};
        }
        // Another part of the box: painted in the held texture when it fits and no draw of this
        // frame may still read it (draws are held back until the frame's end), else in another.
        if (drawnThisFrame || held.w < part.w || held.h < part.h) {
            Entry other = texture(part.w, part.h);
            if (!other.texture) return {};
            other.age = held.age;
            (drawnThisFrame ? drawnBefore_ : spares_).push_back(std::move(held));
            held = std::move(other);
        }
        return paintInto(held, part, paint) ? pictureOf(held) : Picture{};
    }
    Entry entry = wholeBoxTexture ? texture(boxW, boxH) : texture(part.w, part.h);
    if (!entry.texture) return {};
    if (wholeBoxTexture) {
        entry.part = entry.visible = {};
        if (!paintAround(entry, part, paint)) return {};
    } else if (!paintInto(entry, part, paint)) {
        return {};
    }
    entry.age = ages_.size();
    const auto made = byKey_.emplace(key, std::move(entry)).first;
    ages_.push_back({frame, &*made});
    return pictureOf(made->second);
}

bool SpritePictures::pictureAhead(const SpriteKey& key, int boxW, int boxH, std::uint64_t frame, const Painter& paint) {
    if (boxW <= 0 || boxH <= 0 || static_cast<std::int64_t>(boxW) * boxH > kMostBoxPixels) return false;
    if (byKey_.contains(key)) return true;
    Entry entry = texture(boxW, boxH);
    if (!entry.texture) return false;
    entry.part = entry.visible = {};
    if (!paintAround(entry, {0, 0, boxW, boxH}, paint)) return false;
    entry.age = ages_.size();
    const auto made = byKey_.emplace(key, std::move(entry)).first;
    // Held as if drawn kAheadFrames frames on (beginFrame keeps what was drawn in the last two).
    ages_.push_back({frame + kAheadFrames - 2, &*made});
    return true;
}

bool SpritePictures::paintRegion(Entry& entry, const PixelBox& region, const Painter& paint) {
    if (region.empty()) return true;
    void* pixels = nullptr;
    int pitchBytes = 0;
    const SDL_Rect area{region.x - entry.originX, region.y - entry.originY, region.w, region.h};
    if (SDL_LockTexture(entry.texture.get(), &area, &pixels, &pitchBytes) != 0) {
        logRenderError(std::string("cannot paint a texture: ") + SDL_GetError());
        entry.part = entry.visible = {};
        return false;
    }
    auto* out = static_cast<std::uint32_t*>(pixels);
    const int pitchWords = pitchBytes / 4;
    paint(out, pitchWords, region);
    // What has any alpha, band by band.
    std::mutex mutex;
    PixelBox shows;
    RowBands::shared().runPixelRows(region.h, region.w, [&](int from, int to) {
        const PixelBox band = visiblePart(out + static_cast<std::ptrdiff_t>(from) * pitchWords, region.w, to - from, pitchWords);
        if (band.empty()) return;
        std::lock_guard lock(mutex);
        shows = shows.united({band.x, band.y + from, band.w, band.h});
    });
    SDL_UnlockTexture(entry.texture.get());
    if (!shows.empty()) entry.visible = entry.visible.united({region.x + shows.x, region.y + shows.y, shows.w, shows.h});
    return true;
}

bool SpritePictures::paintInto(Entry& entry, const PixelBox& part, const Painter& paint) {
    entry.originX = part.x;
    entry.originY = part.y;
    entry.part = entry.visible = {};
    if (!paintRegion(entry, part, paint)) return false;
    entry.part = part;
    return true;
}

bool SpritePictures::paintAround(Entry& entry, const PixelBox& part, const Painter& paint) {
    entry.originX = entry.originY = 0;
    const PixelBox held = entry.part;
    if (held.empty()) {
        if (!paintRegion(entry, part, paint)) return false;
        entry.part = part;
        return true;
    }
    const PixelBox grown = held.united(part);
    // The rows above and below what is held, then the columns beside it.
    const PixelBox around[] = {
        {grown.x, grown.y, grown.w, held.y - grown.y},
        {grown.x, held.y + held.h, grown.w, grown.y + grown.h - (held.y + held.h)},
        {grown.x, held.y, held.x - grown.x, held.h},
        {held.x + held.w, held.y, grown.x + grown.w - (held.x + held.w), held.h},
    };
    for (const PixelBox& region : around) {
        if (!paintRegion(entry, region, paint)) return false;
    }
    entry.part = grown;
    return true;
}

bool SpritePictures::worthKeeping(const SpriteKey& key, std::uint64_t frame) {
    if (frame != askedFrame_) {
        // The frame before is only the one just before: keys of older frames are forgotten.
        askedBefore_.clear();
        if (frame == askedFrame_ + 1) std::swap(askedBefore_, askedNow_);
        askedNow_.clear();
        std::sort(askedBefore_.begin(), askedBefore_.end());
        askedFrame_ = frame;
    }
    const std::size_t hash = key.hash();
    askedNow_.push_back(hash);
    return byKey_.contains(key) || std::binary_search(askedBefore_.begin(), askedBefore_.end(), hash);
}

void SpritePictures::endFrame() {
    for (Entry& replaced : drawnBefore_) spares_.push_back(std::move(replaced));
    drawnBefore_.clear();
    if (frame_ - spareTaken_ > kSpareFrames) spares_.clear();
    keepWithinBytes(spares_, kSpareBytes, [](const Entry& e) { return 4 * static_cast<std::int64_t>(e.w) * e.h; });
}

void SpritePictures::beginFrame(std::uint64_t frame) {
    frame_ = frame;
    for (std::size_t i = 0; i < ages_.size();) {
        if (frame <= ages_[i].lastFrame + 2) {
            ++i;
            continue;
        }
        Map::value_type* gone = ages_[i].entry;
        spares_.push_back(std::move(gone->second));
        dropAge(i);
        byKey_.erase(byKey_.find(gone->first));
    }
}

void SpritePictures::dropAge(std::size_t i) {
    if (i + 1 != ages_.size()) {
        ages_[i] = ages_.back();
        ages_[i].entry->second.age = i;
    }
    ages_.pop_back();
}

void SpritePictures::clear() {
    spares_.clear();
    drawnBefore_.clear();
    ages_.clear();
    byKey_.clear();
}

SpritePictures::Entry SpritePictures::texture(int w, int h) {
    // Sizes are rounded up, so that a turning sprite's next box fits the texture its last one had.
    constexpr int kStep = 16;
    const int roundedW = (w + kStep - 1) / kStep * kStep, roundedH = (h + kStep - 1) / kStep * kStep;
    // The smallest spare that holds the picture, unless it would waste most of its pixels; one of
    // the rounded size is as small as any can be.
    auto best = spares_.end();
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if (it->w < w || it->h < h || std::int64_t{it->w} * it->h > 2 * std::int64_t{w} * h + 1024) continue;
        if (best == spares_.end() || std::int64_t{it->w} * it->h < std::int64_t{best->w} * best->h) best = it;
        if (it->w == roundedW && it->h == roundedH) break;
    }
    if (best != spares_.end()) {
        spareTaken_ = frame_;
        Entry spare = std::move(*best);
        if (best + 1 != spares_.end()) *best = std::move(spares_.back());
        spares_.pop_back();
        return spare;
    }
    Entry made;
    made.w = roundedW;
    made.h = roundedH;
    made.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, made.w, made.h));
    if (!made.texture) {
        logRenderError(std::string("cannot create a texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    // Where the renderer scales the frame to the window, a picture is filtered as every image is.
    SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
    return made;
}

}  // namespace render

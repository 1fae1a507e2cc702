#include "TextureStore.h"

#include <algorithm>
#include <limits>

#include "ColourBytes.h"
#include "KeepWithinBytes.h"
#include "PixelFormats.h"
#include "RenderLog.h"
#include "platform/PixelBlockPool.h"
#include "render/PoolForSdl.h"
#include "render/RowBands.h"

namespace render {

std::size_t TextureStore::TintKeyHash::operator()(const TintKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.id);
    for (const std::uint64_t part : {std::uint64_t(unsigned(k.x)), std::uint64_t(unsigned(k.y)),
                                     std::uint64_t(unsigned(k.w)), std::uint64_t(unsigned(k.h)), std::uint64_t(k.tint)}) {
        h ^= std::hash<std::uint64_t>()(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

std::size_t TextureStore::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = TintKeyHash()(k.region);
    h ^= std::hash<std::uint64_t>()((std::uint64_t(unsigned(k.w)) << 32) | unsigned(k.h)) + 0x9e3779b97f4a7c15ull +
         (h << 6) + (h >> 2);
    return h;
}

namespace {

// Writes a pixel into a streaming texture and reads it back.
bool streamingTexturesReadBack(SDL_Renderer* renderer) {
    SdlTexturePtr probe(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 1, 1));
    constexpr std::uint32_t kWritten = 0x80402010u;
    void* pixels = nullptr;
    int pitch = 0;
    if (!probe || SDL_LockTexture(probe.get(), nullptr, &pixels, &pitch) != 0) return false;
    *static_cast<std::uint32_t*>(pixels) = kWritten;
    SDL_UnlockTexture(probe.get());
    if (SDL_LockTexture(probe.get(), nullptr, &pixels, &pitch) != 0) return false;
    const bool same = *static_cast<const std::uint32_t*>(pixels) == kWritten;
    SDL_UnlockTexture(probe.get());
    return same;
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, bool software)
    : renderer_(renderer),
      readsBack_(renderer != nullptr && streamingTexturesReadBack(renderer)),
      software_(software),
      spritePictures_(renderer) {}

template <typename Map>
void TextureStore::evict(Map& map) {
    evict(map, [](const auto&) { return false; });
}

template <typename Map, typename Keep>
void TextureStore::evict(Map& map, const Keep& keep) {
    for (auto it = map.begin(); it != map.end();) {
        if (frame_ - it->second.lastFrame > kKeepFrames && !keep(it->first)) {
            retire(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t TextureStore::size() const {
    std::size_t held = plain_.size() + pictures_.size() + spritePictures_.size() + composites_.size();
    for (const auto& [key, entry] : tinted_) held += entry.texture ? 1u : 0u;
    for (const auto& [key, entry] : scaled_) held += entry.texture ? 1u : 0u;
    return held;
}

void TextureStore::beginFrame() {
    ++frame_;
    // A stencil that moves composites anew each frame, a sprite that spins paints a new picture
    // each frame: their old ones go at once.
    std::erase_if(composites_, [this](Composite& c) {
        if (frame_ - c.lastFrame <= 2) return false;
        if (software_ && readsBack_) compositeSpares_.push_back(std::move(c.texture));
        return true;
    });
    spritePictures_.beginFrame(frame_);
    keptRegions_.beginFrame(frame_);
    if (uploading_ && uploading_->orphaned()) uploading_.reset();
    if (tinting_ && tinting_->orphaned()) tinting_.reset();
    evictLargePictures();
    if (frame_ % 16 != 0) return;  // an unused entry may live a few frames longer; scanning is not free
    evictPlain();
    forgetGoneTintedHolders();
    const auto holder = [this](std::uint64_t id) { return tintedHolders_.find(id); };
    evict(tinted_, [&](const TintKey& key) {
        const auto held = holder(key.id);
        return held != tintedHolders_.end() && held->second.copy == key;
    });
    evict(scaled_);
    evict(coverages_, [&](const TintKey& key) { return holder(key.id) != tintedHolders_.end(); });
    evict(pictures_);
    std::erase_if(straightRows_, [this](const auto& kept) { return frame_ - kept.second.lastFrame > kKeepFrames; });
}

void TextureStore::evictLargePictures() {
    std::int64_t held = 0;
    std::erase_if(largePictures_, [&](const LargePicture& large) {
        if (pictures_.count(large.key) == 0) return true;  // gone with the others
        held += large.pixels;
        return false;
    });
    while (held > kLargePicturesPixels) {
        const auto lastUse = [this](const LargePicture& large) { return pictures_.at(large.key).lastFrame; };
        const auto oldest = std::min_element(largePictures_.begin(), largePictures_.end(),
                                             [&](const LargePicture& a, const LargePicture& b) { return lastUse(a) < lastUse(b); });
        if (frame_ - lastUse(*oldest) <= 1) return;  // all of them are in use
        held -= oldest->pixels;
        pictures_.erase(oldest->key);
        largePictures_.erase(oldest);
    }
}

void TextureStore::holdPixelsInTintedCopy(const fw::Texture& texture, const TintKey& copy) {
    if (copy.x != 0 || copy.y != 0 || copy.w != texture.pixelsWide() || copy.h != texture.pixelsHigh() ||
        !texture.holdsPixels() || !texture.hasPixelSource()) {
        return;
    }
    std::weak_ptr<const fw::Texture> owner = texture.weak_from_this();
    if (owner.expired()) return;  // nothing would tell when it goes
    // A texture asked for its pixels again after it let them go (drawn in another colour) keeps
    // them: a colour that changes every frame would otherwise read the image every frame.
    if (!tintedHolders_.try_emplace(texture.id(), TintedHolder{std::move(owner), copy}).second) return;
    texture.releasePixels();
}

void TextureStore::forgetGoneTintedHolders() {
    std::erase_if(tintedHolders_, [this](const auto& held) {
        if (!held.second.owner.expired()) return false;
        tinted_.erase(held.second.copy);
        return true;
    });
}

void TextureStore::beforeHeldTextureChanges() const {
    if (beforeTextureChanges_) beforeTextureChanges_();
}

void TextureStore::endFrame() {
    spritePictures_.endFrame();
    // Spares stay for the next frames' composites (a clip whose content moves makes one every
    // frame: a texture made anew is pages the system must map and SDL clears), as long as they
    // are taken and within kSpareCompositeBytes, the largest going first.
    if (frame_ - compositeSpareTaken_ > kSpareFrames) compositeSpares_.clear();
    keepWithinBytes(compositeSpares_, kSpareCompositeBytes, [](const SdlTexturePtr& texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
        return 4 * static_cast<std::int64_t>(w) * h;
    });
}

void TextureStore::dropAll() {
    uploading_.reset();
    tinting_.reset();
    plain_.clear();
    tinted_.clear();
    scaled_.clear();
    spareTextures_.clear();
    tintedHolders_.clear();
    pictures_.clear();
    largePictures_.clear();
    spritePictures_.clear();
    layers_.clear();
    memoryLayers_.clear();
    scratch_.reset();
    composites_.clear();
    compositeSpares_.clear();
}

SdlTexturePtr TextureStore::upload(const std::uint32_t* straightPixels, int w, int h, int pitchBytes) const {
    // On the software renderer a streaming texture is the same surface as a static one, and a
    // canvas can read it to write plain copies itself (RendererCanvas::writeIntoSurface).
    const int access = software_ && readsBack_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SdlTexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h));
    if (!texture) {
        logRenderError(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture.get(), nullptr, straightPixels, pitchBytes > 0 ? pitchBytes : w * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

std::vector<std::uint32_t> TextureStore::straightOf(const fw::Texture& texture, int x, int y, int w, int h,
                                                    std::uint32_t tint) {
    if (texture.holdsPixels()) return straightRegion(texture.pixels(), x, y, w, h, tint);
    if (const fw::PixelBuffer* kept =
            keptRegions_.find({texture.id(), texture.generation(), x, y, w, h}, frame_)) {
        return straightRegion(*kept, 0, 0, w, h, tint);
    }
    return straightRegion(region(texture, x, y, w, h), 0, 0, w, h, tint);
}

std::vector<std::uint32_t> TextureStore::straightForStretch(const fw::Texture& texture, int x, int y, int w, int h,
                                                            std::uint32_t tint) {
    // The renderer drew the sprite from its tinted copy before it asked for a kept stretch: those
    // are the region's straight pixels, read where they lie.
    const auto held = tinted_.find(TintKey::of(texture.id(), x, y, w, h, tint));
    void* pixels = nullptr;
    int pitch = 0;
    if (!software_ || !readsBack_ || held == tinted_.end() || !held->second.texture ||
        held->second.generation != texture.generation() ||
        SDL_LockTexture(held->second.texture.get(), nullptr, &pixels, &pitch) != 0) {
        return straightOf(texture, x, y, w, h, tint);
    }
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                    static_cast<std::ptrdiff_t>(row) * pitch);
        std::uint32_t* to = straight.data() + static_cast<std::ptrdiff_t>(row) * w;
        std::copy_n(from, w, to);
    }
    SDL_UnlockTexture(held->second.texture.get());
    return straight;
}

SdlTexturePtr TextureStore::uploadRegion(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint) {
    const bool inPlace = software_ && readsBack_;  // upload()'s streaming texture, written where it lies
    if (!inPlace || !texture.holdsPixels()) {
        const auto straight = straightOf(texture, x, y, w, h, tint);
        return upload(straight.data(), w, h);
    }
    return writtenInPlace(w, h, [&](std::uint32_t* out, int pitchWords) {
        writeStraightRegion(texture.pixels(), x, y, w, h, tint, 255, out, pitchWords);
        return true;
    });
}

SdlTexturePtr TextureStore::writtenInPlace(int w, int h, const std::function<bool(std::uint32_t*, int)>& write,
                                           SdlTexturePtr reused) const {
    SdlTexturePtr made = reused ? std::move(reused)
                                : SdlTexturePtr(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                                  SDL_TEXTUREACCESS_STREAMING, w, h));
    void* out = nullptr;
    int pitch = 0;
    const SDL_Rect part{0, 0, w, h};
    if (!made || SDL_LockTexture(made.get(), &part, &out, &pitch) != 0) {
        logRenderError(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    const bool written = write(static_cast<std::uint32_t*>(out), pitch / 4);
    SDL_UnlockTexture(made.get());
    if (!written) return nullptr;
    SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.get(), SDL_ScaleModeLinear);
    return made;
}

// A copy that holds its texture's only pixels stays while the texture lives, and goes as soon as
// it is gone (a purge of the caches frees the image); other copies go when unused for long.
void TextureStore::evictPlain() {
    std::erase_if(plain_, [this](const auto& kept) {
        const PlainEntry& entry = kept.second;
        if (entry.keepsPixels && entry.owned) return entry.owner.expired();
        return frame_ - entry.lastFrame > kKeepFrames;
    });
}

SdlTexturePtr TextureStore::uploadReadable(const fw::PixelBuffer& image) const {
    SdlTexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, image.width, image.height));
    void* out = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &out, &pitch) != 0) {
        logRenderError(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    writeStraightRegion(image, 0, 0, image.width, image.height, kUntinted, 255, static_cast<std::uint32_t*>(out), pitch / 4);
    SDL_UnlockTexture(texture.get());
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

TextureStore::PlainEntry& TextureStore::held(const fw::Texture& texture) {
    PlainEntry& entry = plain_[texture.id()];
    if (!entry.texture || entry.generation != texture.generation()) {
        if (entry.texture) beforeHeldTextureChanges();
        entry.texture.reset();
        if (uploading_ && uploading_->isFor(texture)) {
            entry.texture = uploading_->finish(texture);
            uploading_.reset();
        }
        if (!entry.texture) entry.texture = readsBack_ ? uploadReadable(texture.pixels()) : nullptr;
        if (!entry.texture) {
            const fw::PixelBuffer& pixels = texture.pixels();
            const auto straight = straightRegion(pixels, 0, 0, pixels.width, pixels.height);
            entry.texture = upload(straight.data(), pixels.width, pixels.height);
        }
        entry.generation = texture.generation();
        entry.keepsPixels = false;
        entry.owner = texture.weak_from_this();
        entry.owned = !entry.owner.expired();
    }
    // Also after another renderer (or anyone) had the texture read its pixels again.
    if (readsBack_ && entry.texture && texture.holdsPixels() && texture.releasePixels()) entry.keepsPixels = true;
    entry.lastFrame = frame_;
    return entry;
}

SDL_Texture* TextureStore::plain(const fw::Texture& texture) { return held(texture).texture.get(); }

bool TextureStore::uploadAhead(const fw::Texture& texture, std::chrono::steady_clock::time_point deadline) {
    if (const auto kept = plain_.find(texture.id());
        kept != plain_.end() && kept->second.texture && kept->second.generation == texture.generation()) {
        return true;
    }
    if (!readsBack_ || !texture.holdsPixels()) {
        plain(texture);
        return true;
    }
    if (!uploading_ || !uploading_->isFor(texture)) {
        if (!spareMemoryReady(std::int64_t{4} * texture.pixelsWide() * texture.pixelsHigh())) return false;
        uploading_ = std::make_unique<UploadInParts>(renderer_, texture);
    }
    if (uploading_->valid() && !uploading_->writeUntil(texture, deadline) && uploading_->valid()) return false;
    // Written whole (or refused, logged: the first draw tries again).
    if (uploading_->valid()) plain(texture);
    uploading_.reset();
    return true;
}

bool TextureStore::tintedAhead(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint,
                               std::chrono::steady_clock::time_point deadline) {
    const auto kept = tinted_.find(TintKey::of(texture.id(), x, y, w, h, tint));
    if (kept != tinted_.end() && kept->second.texture && kept->second.generation == texture.generation()) return true;
    const bool inside = x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= texture.pixelsWide() && y + h <= texture.pixelsHigh();
    // Written where it lies (tinted()'s own way there), from pixels held; anything else at once.
    if (!software_ || !readsBack_ || !texture.holdsPixels() || !inside ||
        static_cast<std::int64_t>(w) * h < kTintedInPartsPixels) {
        tinted(texture, x, y, w, h, tint);
        return true;
    }
    if (!tinting_ || !tinting_->isFor(texture, x, y, w, h, tint)) {
        if (!spareMemoryReady(std::int64_t{4} * w * h)) return false;
        tinting_ = std::make_unique<UploadInParts>(renderer_, texture, x, y, w, h, tint);
    }
    if (tinting_->valid() && !tinting_->writeUntil(texture, deadline) && tinting_->valid()) return false;
    // Written whole (tinted() takes it), or refused (logged: the first draw tries again).
    if (tinting_->valid()) tinted(texture, x, y, w, h, tint);
    tinting_.reset();
    return true;
}

bool TextureStore::spareMemoryReady(std::int64_t bytes) {
    plat::PixelBlockPool& pool = plat::PixelBlockPool::shared();
    if (!software_ || !sdlAllocatesFromPool() || bytes < static_cast<std::int64_t>(plat::PixelBlockPool::kLeastBytes) ||
        bytes > static_cast<std::int64_t>(pool.budgetBytes())) {
        return true;
    }
    // Asks for a texture no longer made ahead (its image went) are forgotten after a while.
    std::erase_if(spareAskedSince_, [this](const auto& asked) { return frame_ - asked.second > kMostFramesWaitedForMemory; });
    const std::uint64_t since = spareAskedSince_.try_emplace(bytes, frame_).first->second;
    // Waits while the pool's thread makes the memory: made in fresh memory instead, the texture
    // would cost the frame every page's fault, which on a virtual machine took longer than a few
    // frames (100-125 ms for a sheet). A draw that needs it meanwhile makes it at once, as
    // without the wait. With none coming (the thread busy with another ask), a few frames.
    const std::uint64_t waited = frame_ - since;
    const bool waits = pool.preparing() ? waited < kMostFramesWaitedForMemory : waited < kFramesWaitedForMemory;
    if (pool.readyFor(static_cast<std::size_t>(bytes)) || !waits) {
        spareAskedSince_.erase(bytes);
        return true;
    }
    return false;
}

bool TextureStore::drawsInParts(const fw::Texture& texture, int w, int h) const {
    if (!software_ || !readsBack_ || texture.holdsPixels() || !texture.readsRegions()) return false;
    if (w >= texture.pixelsWide() && h >= texture.pixelsHigh()) return false;
    const auto kept = plain_.find(texture.id());
    return kept == plain_.end() || !kept->second.texture;
}

bool TextureStore::readsWholeForUpload(const fw::Texture& texture, int w, int h) const {
    if (texture.holdsPixels() || !texture.readsRegions() || drawsInParts(texture, w, h)) return false;
    const auto kept = plain_.find(texture.id());
    return kept == plain_.end() || !kept->second.texture;
}

SDL_Texture* TextureStore::readableUpload(const fw::Texture& texture) const {
    if (texture.holdsPixels()) return nullptr;
    const auto kept = plain_.find(texture.id());
    const bool readable = kept != plain_.end() && kept->second.keepsPixels && kept->second.texture &&
                          kept->second.generation == texture.generation();
    return readable ? kept->second.texture.get() : nullptr;
}

std::optional<Coverage> TextureStore::coverageOfUpload(const fw::Texture& texture, int x, int y, int w, int h) {
    SDL_Texture* held = readableUpload(texture);
    if (held == nullptr) return std::nullopt;
    const SDL_Rect part{x, y, w, h};
    void* in = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(held, &part, &in, &pitch) != 0) {
        logRenderError(std::string("cannot read a texture back: ") + SDL_GetError());
        return std::nullopt;
    }
    // Premultiplying keeps every alpha, and coverage looks at nothing else.
    const Coverage found = coverageOf(static_cast<const std::uint32_t*>(in), pitch / 4, 0, 0, w, h);
    SDL_UnlockTexture(held);
    return found;
}

fw::PixelBuffer TextureStore::region(const fw::Texture& texture, int x, int y, int w, int h) {
    SDL_Texture* const held = readableUpload(texture);
    const bool readBack = held != nullptr;
    // An image not read yet (or let go of) that can read a part on its own stays unread.
    if (!readBack && !texture.holdsPixels()) {
        if (auto part = texture.readRegion(x, y, w, h)) return std::move(*part);
    }
    fw::PixelBuffer out(w, h);
    if (!readBack) {
        const fw::PixelBuffer& pixels = texture.pixels();
        for (int row = 0; row < h; ++row) {
            std::copy_n(&pixels.pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pixels.width) +
                                       static_cast<std::size_t>(x)],
                        w, &out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)]);
        }
        return out;
    }
    // Premultiplying a straight pixel the renderer holds gives back exactly the premultiplied one
    // it was made from, so whatever is derived from it is what the texture's pixels would give.
    const SDL_Rect part{x, y, w, h};
    void* in = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(held, &part, &in, &pitch) != 0) {
        logRenderError(std::string("cannot read a texture back: ") + SDL_GetError());
        return out;
    }
    for (int row = 0; row < h; ++row) {
        const auto* line =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(in) + static_cast<std::ptrdiff_t>(row) * pitch);
        writePremultiplied(line, &out.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)], w);
    }
    SDL_UnlockTexture(held);
    return out;
}

const fw::PixelBuffer& TextureStore::keptRegion(const fw::Texture& texture, int x, int y, int w, int h) {
    return keptRegions_.region({texture.id(), texture.generation(), x, y, w, h}, frame_,
                               [&] { return region(texture, x, y, w, h); });
}

SDL_Texture* TextureStore::tinted(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint) {
    const auto it = tinted_.try_emplace(TintKey::of(texture.id(), x, y, w, h, tint)).first;
    Entry& entry = it->second;
    if (!entry.texture || entry.generation != texture.generation()) {
        if (entry.texture) beforeHeldTextureChanges();
        entry.texture.reset();
        // A copy under way is finished from the pixels it was begun from, while they are held.
        if (tinting_ && texture.holdsPixels() && tinting_->isFor(texture, x, y, w, h, tint)) {
            entry.texture = tinting_->finish(texture);
            tinting_.reset();
        }
        if (!entry.texture) entry.texture = uploadRegion(texture, x, y, w, h, tint);
        entry.generation = texture.generation();
        entry.lastFrame = frame_;
        if (entry.texture) holdPixelsInTintedCopy(texture, it->first);
        return entry.texture.get();
    }
    entry.lastFrame = frame_;
    return entry.texture.get();
}

const fw::PixelBuffer& TextureStore::sampledPixels(const fw::Texture& texture, const PixelBox& region,
                                                   bool heldForTheFrame, PixelBox& from) {
    // The texture's own pixels while it holds them (a texture may let go of them once uploaded:
    // pixels sampled later in the frame are a copy); else its region read back from the
    // renderer or read alone, kept while the sprite is drawn frame after frame. (Asking a texture
    // that let go of its pixels for them would decode its file again.)
    if (texture.holdsPixels() && !heldForTheFrame) {
        from = region;
        return texture.pixels();
    }
    from = {0, 0, region.w, region.h};
    return keptRegion(texture, region.x, region.y, region.w, region.h);
}

Coverage TextureStore::coverage(const fw::Texture& texture, int x, int y, int w, int h) {
    CoverageEntry& entry = coverages_[TintKey{texture.id(), x, y, w, h, 0}];
    if (entry.lastFrame == 0 || entry.generation != texture.generation()) {
        const bool inside =
            x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= texture.pixelsWide() && y + h <= texture.pixelsHigh();
        entry.coverage = unknownCoverage(w, h);
        if (inside && (texture.holdsPixels() || readsWholeForUpload(texture, w, h))) {
            // Looked at where it is: a copy of a full-window region is fresh memory for nothing.
            // An unread image drawn whole is read whole here, once, for its upload too.
            const fw::PixelBuffer& pixels = texture.pixels();
            entry.coverage = coverageOf(pixels.pixels.data(), pixels.width, x, y, w, h);
        } else if (inside && static_cast<std::int64_t>(w) * h <= kKeptCoveragePixels) {
            // A small region (a sheet's cell) is likely drawn or sampled next: read once for both.
            const fw::PixelBuffer& part = keptRegion(texture, x, y, w, h);
            entry.coverage = coverageOf(part.pixels.data(), w, 0, 0, w, h);
        } else if (inside) {
            // A large region is looked at where the renderer holds it: a copy would be fresh
            // memory (megabytes for a band's picture) read once and dropped.
            if (const std::optional<Coverage> found = coverageOfUpload(texture, x, y, w, h)) {
                entry.coverage = *found;
            } else {
                const fw::PixelBuffer part = region(texture, x, y, w, h);
                entry.coverage = coverageOf(part.pixels.data(), w, 0, 0, w, h);
            }
        }
        // The recorder asks the texture, which reads nothing again: it learns it from here.
        if (inside) texture.noteRegionOpacity(x, y, w, h, entry.coverage.opaque);
        entry.generation = texture.generation();
    }
    entry.lastFrame = frame_;
    return entry.coverage;
}

TextureStore::Scaled TextureStore::scaled(const fw::Texture& texture, int x, int y, int w, int h, std::uint32_t tint,
                                          int dw, int dh, bool now) {
    const auto it = scaled_.try_emplace(ScaledKey{TintKey::of(texture.id(), x, y, w, h, tint), dw, dh}).first;
    ScaledEntry& entry = it->second;
    entry.lastFrame = frame_;
    if (entry.texture && entry.generation != texture.generation()) {
        beforeHeldTextureChanges();
        entry.texture.reset();
        entry.asked = 0;
    }
    if (!entry.texture && (++entry.asked >= 2 || now)) {
        const auto straight = straightForStretch(texture, x, y, w, h, tint);
        entry.texture = stretch(straight, w, h, dw, dh, entry.coverage);
        entry.generation = texture.generation();
    }
    return {entry.texture.get(), entry.coverage};
}

SdlTexturePtr TextureStore::stretch(const std::vector<std::uint32_t>& straight, int w, int h, int dw, int dh,
                                    Coverage& coverage) {
    // The same stretch the software renderer makes for a scaled copy before it blends it.
    SdlSurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(straight.data()), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888));
    if (!source) {
        logRenderError(std::string("cannot stretch a copy: ") + SDL_GetError());
        return nullptr;
    }
    // upload()'s streaming texture is a surface in memory: stretched into where it lies, with no
    // surface of its own to fill and copy (particles ask for a few new sizes every frame).
    if (software_ && readsBack_) return stretchInPlace(*source, dw, dh, coverage);
    SdlSurfacePtr stretched(SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!stretched || SDL_SoftStretchLinear(source.get(), nullptr, stretched.get(), nullptr) != 0) {
        logRenderError(std::string("cannot stretch a copy: ") + SDL_GetError());
        return nullptr;
    }
    const auto* pixels = static_cast<const std::uint32_t*>(stretched->pixels);
    coverage = coverageOf(pixels, stretched->pitch / 4, 0, 0, dw, dh);
    return upload(pixels, dw, dh, stretched->pitch);
}

SdlTexturePtr TextureStore::stretchInPlace(SDL_Surface& source, int dw, int dh, Coverage& coverage) {
    return writtenInPlace(
        dw, dh,
        [&](std::uint32_t* out, int pitchWords) {
            SdlSurfacePtr target(
                SDL_CreateRGBSurfaceWithFormatFrom(out, dw, dh, 32, pitchWords * 4, SDL_PIXELFORMAT_ARGB8888));
            if (!target || SDL_SoftStretchLinear(&source, nullptr, target.get(), nullptr) != 0) {
                logRenderError(std::string("cannot stretch a copy: ") + SDL_GetError());
                return false;
            }
            coverage = coverageOf(out, pitchWords, 0, 0, dw, dh);
            return true;
        },
        spareFitting(dw, dh));
}

void TextureStore::retire(ScaledEntry& entry) {
    // Only the software renderer's copies are stretched into where they lie (stretchInPlace).
    if (!entry.texture || !(software_ && readsBack_)) return;
    if (spareTextures_.size() >= kSpareTextures) spareTextures_.erase(spareTextures_.begin());
    spareTextures_.push_back(std::move(entry.texture));
}

SdlTexturePtr TextureStore::spareFitting(int w, int h) { return smallestFitting(spareTextures_, w, h, std::numeric_limits<std::int64_t>::max()); }

SdlTexturePtr TextureStore::smallestFitting(std::vector<SdlTexturePtr>& spares, int w, int h, std::int64_t mostArea) {
    auto best = spares.end();
    std::int64_t bestArea = 0;
    for (auto it = spares.begin(); it != spares.end(); ++it) {
        int haveW = 0, haveH = 0;
        SDL_QueryTexture(it->get(), nullptr, nullptr, &haveW, &haveH);
        const std::int64_t area = static_cast<std::int64_t>(haveW) * haveH;
        if (haveW >= w && haveH >= h && area <= mostArea && (best == spares.end() || area < bestArea)) {
            best = it;
            bestArea = area;
        }
    }
    if (best == spares.end()) return nullptr;
    SdlTexturePtr taken = std::move(*best);
    spares.erase(best);
    return taken;
}

SDL_Texture* TextureStore::picture(const std::string& key, const std::function<fw::PixelBuffer()>& draw) {
    Coverage ignored;
    return picture(key, draw, ignored);
}

SDL_Texture* TextureStore::picture(const std::string& key, const std::function<fw::PixelBuffer()>& draw,
                                   Coverage& coverage) {
    PictureEntry& entry = pictures_[key];
    if (!entry.texture) {
        fw::PixelBuffer image = draw();
        if (image.empty()) return nullptr;
        const int stride = image.strideBytes() / 4;
        const PixelBox visible = coverageOf(image.pixels.data(), stride, 0, 0, image.width, image.height).visible;
        entry.coverage = {visible,
                          !visible.empty() &&
                              coverageOf(image.pixels.data(), stride, visible.x, visible.y, visible.w, visible.h).opaque,
                          nullptr};
        // Made straight where it lies (each pixel read before it is written): a picture may be
        // two windows' worth, and a straight copy beside it would be a third while it uploads.
        writeStraightRegion(image, 0, 0, image.width, image.height, kUntinted, 255, image.pixels.data(), stride);
        entry.texture = upload(image.pixels.data(), image.width, image.height, image.strideBytes());
        if (entry.texture) notePictureMade(key, static_cast<std::int64_t>(image.width) * image.height);
    }
    entry.lastFrame = frame_;
    coverage = entry.coverage;
    return entry.texture.get();
}

std::shared_ptr<const StraightRows> TextureStore::straightRowsOf(
    const std::string& key, const std::function<std::optional<RowColours>()>& rows) {
    const auto [it, added] = straightRows_.try_emplace(key);
    RowsEntry& entry = it->second;
    entry.lastFrame = frame_;
    if (added) {
        if (const std::optional<RowColours> made = rows()) entry.rows = std::make_shared<const StraightRows>(straightRows(*made));
    }
    return entry.rows;
}

SDL_Texture* TextureStore::picture(const std::string& key, const std::function<std::optional<RowColours>()>& rows,
                                   const std::function<fw::PixelBuffer()>& draw, Coverage& coverage) {
    if (software_ && readsBack_) {
        PictureEntry& entry = pictures_[key];
        if (!entry.texture) {
            if (const std::optional<RowColours> made = rows()) {
                entry.texture = writtenRows(*made, entry.coverage);
                const auto pixels = static_cast<std::int64_t>(made->width) * static_cast<std::int64_t>(made->colours.size());
                if (entry.texture) notePictureMade(key, pixels);
            }
        }
    }
    // Held now, or painted whole (no rows, or their texture could not be made).
    return picture(key, draw, coverage);
}

void TextureStore::notePictureMade(const std::string& key, std::int64_t pixels) {
    if (pixels >= kLargePicturePixels) largePictures_.push_back({key, pixels});
}

SdlTexturePtr TextureStore::writtenRows(const RowColours& rows, Coverage& coverage) const {
    const int w = rows.width, h = static_cast<int>(rows.colours.size());
    if (w <= 0 || h <= 0) return nullptr;
    const StraightRows straight = straightRows(rows);
    coverage = straight.coverage;
    return writtenInPlace(w, h, [&](std::uint32_t* out, int pitchWords) {
        RowBands::shared().runPixelRows(h, w, [&](int from, int to) {
            for (int y = from; y < to; ++y) {
                std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitchWords;
                std::fill(line, line + straight.first, 0u);
                std::fill(line + straight.first, line + straight.end, straight.words[static_cast<std::size_t>(y)]);
                std::fill(line + straight.end, line + w, 0u);
            }
        });
        return true;
    });
}

SpritePictures::Picture TextureStore::spritePicture(const SpriteKey& key, int boxW, int boxH, const PixelBox& part,
                                                    const SpritePainter& paint) {
    return spritePictures_.picture(key, boxW, boxH, part, frame_, paint);
}

}  // namespace render

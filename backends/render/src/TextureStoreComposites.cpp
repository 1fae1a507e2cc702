// The store's side of stencil clips: the layer textures (and layers in memory) a clip's content
// and stencil are drawn in, the scratch texture a composite is drawn from, and the composites kept
// with the calls that made them, whose textures go to spares for later ones.
#include "TextureStore.h"

#include <algorithm>
#include <limits>
#include <string>

#include "RenderLog.h"

namespace render {

namespace {

// The texture `slot` holds when it is w x h, else a new one of that size in its place (`created` says
// which); none when SDL cannot make it, said in the log.
SDL_Texture* textureOfSize(SDL_Renderer* renderer, SdlTexturePtr& slot, int w, int h, SDL_TextureAccess access,
                           SDL_BlendMode blend, const char* what, bool& created) {
    created = false;
    int haveW = 0, haveH = 0;
    if (slot) SDL_QueryTexture(slot.get(), nullptr, nullptr, &haveW, &haveH);
    if (slot && haveW == w && haveH == h) return slot.get();
    slot.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h));
    if (!slot) {
        logRenderError(std::string("cannot create a ") + what + " texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(slot.get(), blend);
    created = true;
    return slot.get();
}

}  // namespace

SDL_Texture* TextureStore::layer(std::size_t depth, int w, int h, bool& created) {
    if (layers_.size() <= depth) layers_.resize(depth + 1);
    return textureOfSize(renderer_, layers_[depth], w, h, SDL_TEXTUREACCESS_TARGET, SDL_BLENDMODE_NONE, "layer", created);
}

std::uint32_t* TextureStore::memoryLayer(std::size_t depth, int w, int h) {
    if (memoryLayers_.size() <= depth) memoryLayers_.resize(depth + 1);
    MemoryLayer& layer = memoryLayers_[depth];
    if (layer.w != w || layer.h != h) {
        layer.words.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
        layer.w = w;
        layer.h = h;
    }
    return layer.words.data();
}

SDL_Texture* TextureStore::keptComposite(const FrameRecorder& calls, float alphaThreshold, bool inverted,
                                         PixelBox& box) {
    for (Composite& c : composites_) {
        if (c.alphaThreshold != alphaThreshold || c.inverted != inverted || !c.calls.sameAs(calls)) continue;
        c.lastFrame = frame_;
        box = c.box;
        return c.texture.get();
    }
    return nullptr;
}

int TextureStore::likeComposite(const FrameRecorder& calls, float alphaThreshold, bool inverted, PixelBox& box,
                                int& rows, DirtyRegion& changed, int& followed) {
    followed = -1;
    const DirtyRegion::Box reach = calls.clipReach(inverted);
    for (std::size_t i = 0; i < composites_.size(); ++i) {
        const Composite& c = composites_[i];
        // One drawn in this frame stays as it is: it may be drawn again.
        if (c.lastFrame == frame_ || c.alphaThreshold != alphaThreshold || c.inverted != inverted) continue;
        rows = calls.rowsMovedFrom(c.calls);
        DirtyRegion::Box reached = c.calls.clipReach(inverted);
        reached.y += rows;
        // A clip that reaches elsewhere most likely composites another box: made whole at once,
        // following this one when its calls pair with these.
        if (!(reach == reached)) {
            const bool near = reach.x < reached.x + reached.w && reached.x < reach.x + reach.w &&
                              reach.y < reached.y + reached.h && reached.y < reach.y + reach.h;
            if (followed >= 0 || !near) continue;
            changed = DirtyRegion(calls.pixelsWide(), calls.pixelsHigh());
            if (calls.changesWithin(c.calls, rows, changed)) followed = static_cast<int>(i);
            continue;
        }
        changed = DirtyRegion(calls.pixelsWide(), calls.pixelsHigh());
        if (!calls.changesWithin(c.calls, rows, changed)) continue;
        box = c.box;
        return static_cast<int>(i);
    }
    return -1;
}

SDL_Texture* TextureStore::remakeComposite(int handle, FrameRecorder calls, const PixelBox& box) {
    Composite& c = composites_.at(static_cast<std::size_t>(handle));
    c.calls = std::move(calls);
    c.box = box;
    c.lastFrame = frame_;
    c.parts.reset();  // its pixels change where the calls differ
    return c.texture.get();
}

std::shared_ptr<const CoverageParts> TextureStore::compositeParts(const SDL_Texture* texture) const {
    for (const Composite& c : composites_) {
        if (c.texture.get() == texture) return c.parts;
    }
    return nullptr;
}

void TextureStore::writeComposite(int handle, const PixelBox& part, const std::uint32_t* straightPixels) {
    Composite& c = composites_.at(static_cast<std::size_t>(handle));
    beforeHeldTextureChanges();
    const SDL_Rect r{part.x - c.box.x, part.y - c.box.y, part.w, part.h};
    SDL_UpdateTexture(c.texture.get(), &r, straightPixels, part.w * 4);
}

SDL_Texture* TextureStore::keepComposite(FrameRecorder calls, float alphaThreshold, bool inverted, const PixelBox& box,
                                         const CompositeWriter& write, const NewComposite& made) {
    ++compositesMadeWhole_;
    // The composite these calls follow will not be drawn again (never one of this frame's: those
    // are not followed). Left kept, it would hold its texture while this one makes another.
    const auto followed = std::find_if(composites_.begin(), composites_.end(),
                                       [&](const Composite& c) { return c.texture.get() == made.replaces; });
    if (made.replaces != nullptr && followed != composites_.end() && followed->lastFrame != frame_) {
        if (software_ && readsBack_) compositeSpares_.push_back(std::move(followed->texture));
        composites_.erase(followed);
    }
    // Room first: the composite that goes leaves its texture to this one.
    if (composites_.size() >= kMaxComposites) {
        const auto oldest = std::min_element(composites_.begin(), composites_.end(),
                                             [](const Composite& a, const Composite& b) { return a.lastFrame < b.lastFrame; });
        // One drawn in this frame may still be read by draws held back: they are made first.
        if (oldest->lastFrame == frame_) beforeHeldTextureChanges();
        if (software_ && readsBack_) compositeSpares_.push_back(std::move(oldest->texture));
        composites_.erase(oldest);
    }
    SdlTexturePtr texture;
    std::shared_ptr<const CoverageParts> parts;
    if (software_ && readsBack_) {
        // The smallest spare that fits, however much larger: its pages are mapped and cleared
        // already, where a texture made anew costs a fault for each (a clip scrolling into view
        // composites a larger box each frame, which the textures of its last frames, kept a few
        // frames, cannot hold; the spares of composites gone can).
        SdlTexturePtr into =
            smallestFitting(compositeSpares_, box.w, box.h, std::numeric_limits<std::int64_t>::max());
        if (into) {
            compositeSpareTaken_ = frame_;
        } else {
            // Made with room to grow: a clip scrolling into view composites a larger box each
            // frame, which then finds the texture of the one before it among the spares.
            const auto roomy = [](int side) { return (side + kCompositeStep - 1) / kCompositeStep * kCompositeStep; };
            ++compositeTexturesMade_;
            into.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         std::max(roomy(box.w), made.roomW), std::max(roomy(box.h), made.roomH)));
        }
        texture = writtenInPlace(box.w, box.h, [&](std::uint32_t* out, int pitchWords) {
            write(out, pitchWords);
            if (static_cast<std::int64_t>(box.w) * box.h >= CoverageParts::kLeastPixels) {
                parts = std::make_shared<const CoverageParts>(coveragePartsInBands(out, pitchWords, box.w, box.h));
            }
            return true;
        }, std::move(into));
    } else {
        PixelWords pixels(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
        write(pixels.data(), box.w);
        texture = upload(pixels.data(), box.w, box.h);
    }
    if (!texture) return nullptr;
    Composite& kept = composites_.emplace_back();
    kept.calls = std::move(calls);
    kept.alphaThreshold = alphaThreshold;
    kept.inverted = inverted;
    kept.box = box;
    kept.texture = std::move(texture);
    kept.lastFrame = frame_;
    kept.parts = std::move(parts);
    return kept.texture.get();
}

SDL_Texture* TextureStore::scratch(int w, int h) {
    bool created = false;
    return textureOfSize(renderer_, scratch_, w, h, SDL_TEXTUREACCESS_STREAMING, SDL_BLENDMODE_BLEND, "scratch",
                         created);
}

}  // namespace render

#include "WarmingCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ColourBytes.h"
#include "SpriteKey.h"
#include "TurnedSpriteRaster.h"

namespace render {

WarmingCanvas::WarmingCanvas(TextureStore& store, int pixelsWide, int pixelsHigh, float scale, bool modulationIsSlow,
                             Clock::time_point deadline)
    : store_(store),
      width_(pixelsWide),
      height_(pixelsHigh),
      scale_(scale > 0.0f ? scale : 1.0f),
      modulationIsSlow_(modulationIsSlow),
      deadline_(deadline) {
    state_.m = {scale_, 0.0, 0.0, -scale_, 0.0, static_cast<double>(height_)};
}

void WarmingCanvas::save() { saved_.push_back(state_); }

void WarmingCanvas::restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void WarmingCanvas::setTransform(const fw::AffineTransform& nodeToPoints) {
    state_.m = targetMatrix(scale_, height_, nodeToPoints);
    state_.degenerate = !state_.m.finite() || state_.m.determinant() == 0.0;
}

void WarmingCanvas::clipRect(const fw::Rect& rect) {
    PixelBox box;
    if (!state_.degenerate && allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) {
        box = clipBox(state_.m, rect);
    }
    state_.clip = state_.clipped ? state_.clip.intersection(box) : box.intersection({0, 0, width_, height_});
    state_.clipped = true;
}

bool WarmingCanvas::clipIsEmpty() const { return state_.clipped && visible().empty(); }

bool WarmingCanvas::missesVisibleArea(const fw::AffineTransform& toPoints, const fw::Rect& rect) const {
    const Matrix m = targetMatrix(scale_, height_, toPoints);
    if (!m.finite() || !allFinite({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height})) return false;
    return boundsOf(m, rect, 1.0).intersection(visible()).empty();
}

PixelBox WarmingCanvas::visible() const {
    const PixelBox all{0, 0, width_, height_};
    return state_.clipped ? state_.clip.intersection(all) : all;
}

void WarmingCanvas::drawTexture(const fw::Texture& texture, const fw::Rect& sourcePixels, const fw::Rect& destination,
                                fw::Color4F tint, bool flipX, bool flipY, fw::BlendMode) {
    if (state_.degenerate || texture.pixelsWide() <= 0 || texture.pixelsHigh() <= 0) return;
    if (!allFinite({sourcePixels.origin.x, sourcePixels.origin.y, sourcePixels.size.width, sourcePixels.size.height,
                    destination.origin.x, destination.origin.y, destination.size.width, destination.size.height})) {
        return;
    }
    const PixelBox region = sourceRegion(sourcePixels, texture.pixelsWide(), texture.pixelsHigh());
    const std::uint8_t opacity = toByte(tint.a);
    if (region.w <= 0 || region.h <= 0 || destination.size.width == 0.0f || destination.size.height == 0.0f ||
        opacity == 0) {
        return;
    }
    const Matrix placed = imageToPixels(state_.m, region.w, region.h, destination, flipX, flipY);
    const fw::Rect image(0, 0, static_cast<float>(region.w), static_cast<float>(region.h));
    if (boundsOf(placed, image, 0.0).intersection(visible()).empty()) return;
    // An image of one colour is drawn as a fill: nothing of it is made.
    if (texture.uniformPixel()) return;
    if (Clock::now() >= deadline_) {
        ++leftOver_;
        return;
    }
    ++prepared_;
    prepare(texture, region, placed, tintBytes(tint), opacity);
}

bool WarmingCanvas::prepareTexture(const fw::Texture& texture) {
    if (texture.pixelsWide() <= 0 || texture.pixelsHigh() <= 0 || texture.uniformPixel()) return true;
    if (Clock::now() >= deadline_) return false;
    return store_.drawsInParts(texture, 1, 1) || store_.uploadAhead(texture, deadline_);
}

void WarmingCanvas::prepare(const fw::Texture& texture, const PixelBox& region, const Matrix& imageToPixels,
                            std::uint32_t tint, std::uint8_t opacity) {
    const int x = region.x, y = region.y, w = region.w, h = region.h;
    if (store_.coverage(texture, x, y, w, h).nothingShows()) return;
    if (modulationIsSlow_ && needsPainting(imageToPixels, w, h)) {
        if (clipDepth_ > 0) paintTurnedAhead(texture, region, imageToPixels, tint, opacity);
        return;
    }
    // A stretched copy is left to the frames that show it: its size is known only there (a sprite
    // that zooms or moves by parts of a pixel asks for another), and copies made ahead at a size
    // never shown cost memory for nothing. Its first frame draws from what follows.
    if (modulationIsSlow_ && tint != kUntinted) {
        // A large shape's copy (megapixels) goes a band of rows at a time, frame after frame.
        if (!store_.tintedAhead(texture, x, y, w, h, tint, deadline_)) ++leftOver_;
        return;
    }
    if (store_.drawsInParts(texture, w, h)) {
        store_.tinted(texture, x, y, w, h, kUntinted);
        return;
    }
    // A large image not uploaded yet goes up a band of rows at a time, frame after frame.
    store_.uploadAhead(texture, deadline_);
}

void WarmingCanvas::paintTurnedAhead(const fw::Texture& texture, const PixelBox& region, const Matrix& imageToPixels,
                                     std::uint32_t tint, std::uint8_t opacity) {
    // The key and the box the frame's canvas finds for the same draw (RendererCanvas::paintSprite).
    const fw::Rect image(0, 0, static_cast<float>(region.w), static_cast<float>(region.h));
    const PixelBox box = boundsOf(imageToPixels, image, 0.0);
    const SpriteKey key(texture.id(), texture.generation(), region, imageToPixels, box, (std::uint32_t{opacity} << 24) | tint);
    store_.spritePictureAhead(key, box.w, box.h, [&](std::uint32_t* out, int pitchWords, const PixelBox& part) {
        PixelBox from;
        const fw::PixelBuffer& pixels = store_.sampledPixels(texture, region, false, from);
        const TurnedSpriteRaster raster{&pixels, from, key.placement(), tint, opacity};
        raster.paintPartInBands(out, pitchWords, box.w, box.h, part);
    });
}

}  // namespace render

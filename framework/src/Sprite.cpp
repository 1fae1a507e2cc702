/*
 * Draws a rectangle of a texture as a node, built from an image file through TextureCache, from a
 * texture and a rectangle in points, or from a sprite frame looked up in SpriteFrameCache. Every
 * path that shows a picture goes through show, which stores the texture and the rectangle in
 * pixels, forgets any frame, and sets the content size to that rectangle in points. textureRect
 * converts back by the texture's contentScale. Drawing is skipped when there is no texture, the
 * rectangle is empty, or the tint is fully transparent.
 */
#include "fw/Sprite.h"

#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"

namespace fw {
namespace {

Rect wholePixels(const Texture& texture) {
    return {0.0f, 0.0f, static_cast<float>(texture.pixelsWide()), static_cast<float>(texture.pixelsHigh())};
}

// Example: scale 2 turns the point rect (10, 10, 32, 16) into the pixel rect (20, 20, 64, 32).
Rect pointsToPixels(const Rect& points, float scale) { return {points.origin * scale, points.size * scale}; }

}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::shared().addImage(file));
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rectInPoints) {
    return createWithTexture(TextureCache::shared().addImage(file), rectInPoints);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = create();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture, const Rect& rectInPoints) {
    auto sprite = create();
    // A null texture gives an empty sprite, and the early return avoids reading contentScale from
    // it.
    if (!texture) {
        sprite->setTexture(nullptr);
        return sprite;
    }
    const float scale = texture->contentScale();
    sprite->show(std::move(texture), pointsToPixels(rectInPoints, scale));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    auto sprite = create();
    sprite->setDisplayFrame(std::move(frame));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::shared().spriteFrameByName(name);
    // SpriteFrame::create with no texture builds a frame over the whole placeholder texture.
    if (!frame) frame = SpriteFrame::create(nullptr);  // the placeholder; the cache logged the miss
    return createWithSpriteFrame(std::move(frame));
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    // No texture clears the frame, the rectangle and the content size as well, so drawExtent and
    // draw both treat the sprite as empty.
    if (!texture) {
        texture_.reset();
        frame_.reset();
        rectInPixels_ = {};
        setContentSize({});
        return;
    }
    const Rect whole = wholePixels(*texture);
    show(std::move(texture), whole);
}

Rect Sprite::textureRect() const {
    // Without a texture the rectangle is taken as already in points.
    const float scale = texture_ ? texture_->contentScale() : 1.0f;
    return {rectInPixels_.origin / scale, Size{rectInPixels_.size.width / scale, rectInPixels_.size.height / scale}};
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    const float scale = texture_ ? texture_->contentScale() : 1.0f;
    // Keeps the current texture; with none, the rectangle is stored but nothing is drawn.
    show(texture_, pointsToPixels(rectInPoints, scale));
}

void Sprite::show(std::shared_ptr<Texture> texture, const Rect& rectInPixels) {
    texture_ = std::move(texture);
    rectInPixels_ = rectInPixels;
    frame_.reset();
    setContentSize(textureRect().size);
}

void Sprite::setDisplayFrame(std::shared_ptr<SpriteFrame> frame) {
    if (!frame) return;
    show(frame->texture(), frame->rectInPixels());
    // Set after show, because show resets frame_.
    frame_ = std::move(frame);
}

std::shared_ptr<SpriteFrame> Sprite::displayFrame() const {
    if (frame_) return frame_;
    // Without a remembered frame a new one is built from the current texture and rectangle on each
    // call; with no texture that frame shows the placeholder.
    return SpriteFrame::create(texture_, rectInPixels_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame& frame) const {
    // Textures are compared by pointer, rectangles exactly.
    return frame.texture() == texture_ && frame.rectInPixels() == rectInPixels_;
}

void Sprite::setDisplayFrameWithName(const std::string& name) {
    // An unknown name yields null, which setDisplayFrame ignores, so the sprite keeps what it
    // shows.
    setDisplayFrame(SpriteFrameCache::shared().spriteFrameByName(name));
}

Color4F Sprite::drawColor() const {
    const Color3B color = displayedColor();
    // Each channel is scaled from 0 to 255 into 0 to 1, so 255 gives 1.0 and 128 about 0.502.
    return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, displayedOpacity()};
}

DrawExtent Sprite::drawExtent() const {
    if (!texture_ || rectInPixels_.size.width <= 0.0f || rectInPixels_.size.height <= 0.0f) return DrawExtent::nothing();
    // The extent is in local points, starting at the node's origin.
    return DrawExtent::of(Rect({0.0f, 0.0f}, textureRect().size));
}

void Sprite::draw(Canvas& canvas, const AffineTransform&) {
    if (!texture_ || rectInPixels_.size.width <= 0.0f || rectInPixels_.size.height <= 0.0f) return;
    const Color4F tint = drawColor();
    if (tint.a <= 0.0f) return;
    // The source rectangle is in texture pixels, the destination in points.
    canvas.drawTexture(*texture_, rectInPixels_, Rect({0.0f, 0.0f}, textureRect().size), tint, flipX_, flipY_, blend_);
}

}  // namespace fw

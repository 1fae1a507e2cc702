/*
 * Pairs a texture with a rectangle in its pixels. Every way of building one puts a placeholder
 * texture made from TextureCache::placeholderPixels in place of a missing texture, so texture_ is
 * never null afterwards and rect can divide by its contentScale. With the placeholder, the frame
 * covers the whole placeholder and any given rectangle is ignored.
 */
#include "fw/SpriteFrame.h"

#include "fw/TextureCache.h"

namespace fw {
namespace {

std::shared_ptr<Texture> orPlaceholder(std::shared_ptr<Texture> texture) {
    if (texture) return texture;
    return Texture::create(TextureCache::placeholderPixels());
}

Rect wholeTexture(const Texture& texture) {
    return {0.0f, 0.0f, static_cast<float>(texture.pixelsWide()), static_cast<float>(texture.pixelsHigh())};
}

}  // namespace

SpriteFrame::SpriteFrame(std::shared_ptr<Texture> texture, const Rect& rectInPixels)
    : texture_(std::move(texture)), rectInPixels_(rectInPixels) {
    if (!texture_) {
        texture_ = orPlaceholder(nullptr);
        rectInPixels_ = wholeTexture(*texture_);
    }
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture, const Rect& rectInPixels) {
    return std::make_shared<SpriteFrame>(std::move(texture), rectInPixels);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture> texture) {
    texture = orPlaceholder(std::move(texture));
    const Rect whole = wholeTexture(*texture);
    return std::make_shared<SpriteFrame>(std::move(texture), whole);
}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithPoints(std::shared_ptr<Texture> texture, const Rect& rectInPoints) {
    texture = orPlaceholder(std::move(texture));
    const float scale = texture->contentScale();
    // Example: scale 2 turns points (4, 4, 8, 8) into pixels (8, 8, 16, 16).
    const Rect pixels{rectInPoints.origin * scale, rectInPoints.size * scale};
    return std::make_shared<SpriteFrame>(std::move(texture), pixels);
}

Rect SpriteFrame::rect() const {
    const float scale = texture_->contentScale();
    // The inverse of the conversion in createWithPoints.
    return {rectInPixels_.origin / scale, Size{rectInPixels_.size.width / scale, rectInPixels_.size.height / scale}};
}

}  // namespace fw

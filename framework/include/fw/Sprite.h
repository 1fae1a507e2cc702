#pragma once
// A node that shows a rectangle of a texture: an image file, a sprite-sheet frame or any texture.
//
// The content size is the texture rectangle's size in points. The picture is tinted by the
// displayed colour (white leaves it as it is) and faded by the displayed opacity; flipX/flipY
// mirror the picture inside the node without changing its geometry.
//
// Missing pictures (a file or frame name not found) show the texture cache's placeholder, with a
// log line from the cache; a sprite is never null.
#include <memory>
#include <string>

#include "fw/Canvas.h"
#include "fw/Node.h"
#include "fw/SpriteFrame.h"
#include "fw/Texture.h"

namespace fw {

class Sprite : public Node {
public:
    // An empty sprite (no texture, size zero).
    static std::shared_ptr<Sprite> create();
    // An image file through the shared texture cache (device-class suffixes apply).
    static std::shared_ptr<Sprite> create(const std::string& file);
    // Part of an image file; `rectInPoints` from the image's top-left.
    static std::shared_ptr<Sprite> create(const std::string& file, const Rect& rectInPoints);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture, const Rect& rectInPoints);
    static std::shared_ptr<Sprite> createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    // A frame of the shared sprite-frame cache.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    Sprite();

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Shows the whole texture (the rectangle and content size follow it).
    void setTexture(std::shared_ptr<Texture> texture);
    // The shown rectangle in points, from the texture's top-left; sets the content size.
    Rect textureRect() const;
    void setTextureRect(const Rect& rectInPoints);
    Rect textureRectInPixels() const { return rectInPixels_; }

    // Shows a frame: its texture and rectangle.
    void setDisplayFrame(std::shared_ptr<SpriteFrame> frame);
    // The frame shown: the one last set, or a new frame of the texture and rectangle shown.
    std::shared_ptr<SpriteFrame> displayFrame() const;
    // Whether the sprite shows that frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame& frame) const;
    // Shows a frame of the shared sprite-frame cache by name (a missing one is logged and ignored).
    void setDisplayFrameWithName(const std::string& name);

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }

    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }
    // Additive blending (glows): colours add to what is below.
    void setAdditiveBlend(bool additive) { blend_ = additive ? BlendMode::Additive : BlendMode::Normal; }

    void draw(Canvas& canvas, const AffineTransform& nodeToWorld) override;
    // The texture rectangle's size from the origin (which a set content size does not change).
    DrawExtent drawExtent() const override;

protected:
    // The tint to draw with: displayed colour and opacity.
    Color4F drawColor() const;

private:
    void show(std::shared_ptr<Texture> texture, const Rect& rectInPixels);

    std::shared_ptr<Texture> texture_;
    Rect rectInPixels_;
    std::shared_ptr<SpriteFrame> frame_;  // the frame last set, while it is what is shown
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace fw

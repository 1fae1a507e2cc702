#pragma once
// Draws node trees into a texture, off screen. The texture is `size` points at the director's
// content scale (unless told otherwise); a child sprite shows it, so the render texture can sit in
// a scene like any picture (anchor (0.5, 0.5): its position is the picture's centre).
//
//   auto rt = RenderTexture::create({100, 50});
//   rt->beginWithClear({0, 0, 0, 0});
//   rt->render(*someNode);     // drawn as if the texture were its parent's space (y up, origin bottom-left)
//   rt->end();                 // the texture (and the sprite) now show the drawing
//
// Without a renderer the texture stays transparent and begin() logs once.
#include <memory>

#include "fw/Canvas.h"
#include "fw/Node.h"
#include "fw/PixelBuffer.h"
#include "fw/Sprite.h"
#include "fw/Texture.h"

namespace fw {

class RenderTexture : public Node {
public:
    // scale 0: the director's content scale.
    static std::shared_ptr<RenderTexture> create(Size points, float scale = 0.0f);
    RenderTexture(Size points, float scale);
    ~RenderTexture() override;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }

    // Starts drawing on top of what the texture holds.
    void begin();
    void beginWithClear(Color4F color);
    // Between begin() and end(): fills everything with the colour.
    void clear(Color4F color);
    // Between begin() and end(): draws the node and its subtree; the node's own transform places it.
    void render(Node& node);
    // The canvas, between begin() and end() (nullptr otherwise).
    Canvas* canvas() const { return canvas_.get(); }
    // Ends drawing; the texture shows the result.
    void end();
    bool isDrawing() const { return canvas_ != nullptr; }

    // A copy of the pixels (what end() last delivered).
    PixelBuffer image() const { return texture_->pixels(); }

private:
    PixelBuffer working_;
    float scale_;
    std::unique_ptr<Canvas> canvas_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace fw

#pragma once
// A canvas that draws nothing: each image drawn on it is made ready in the TextureStore the way a
// RendererCanvas of the same target would first need it (its upload, what its region covers, its
// tinted copies), so that a later frame drawing it finds them made. The host draws what is about
// to scroll into view on it (fw::Director::drawAhead) in the time a frame has left.
//
// It asks the store what RendererCanvas::drawTexture would ask for the same draw, under the same
// placement arithmetic (PixelPlacement.h), so the copies it makes are the ones the frame uses (a
// faded sprite's are its full-opacity ones: the opacity is applied as the frame blends).
// A turned sprite inside a stencil clip gets the picture of its whole box (SpritePictures::
// pictureAhead): a band of clips whose pieces move cannot also paint every piece entering view in
// the frames that show them. Other turned sprites (a flake turning as it falls asks for a picture
// it will never ask for again), stretched copies (made for a size only the frames that show it
// know), vector pictures and the clips' composites are left to the frame that shows them.
//
// Once `deadline` (steady clock) has passed, nothing more is made: a draw that is not ready yet is
// made by a later frame's warming or by the frame that shows it. One draw already begun is finished.
#include <algorithm>
#include <chrono>
#include <vector>

#include "PixelPlacement.h"
#include "ShapePainter.h"
#include "TextureStore.h"
#include "fw/Canvas.h"

namespace render {

class WarmingCanvas final : public fw::Canvas {
public:
    using Clock = std::chrono::steady_clock;

    // A target of pixelsWide x pixelsHigh pixels at `scale` pixels per point; `modulationIsSlow`
    // as the target's RendererCanvas is told (SDL's software renderer).
    WarmingCanvas(TextureStore& store, int pixelsWide, int pixelsHigh, float scale, bool modulationIsSlow,
                  Clock::time_point deadline);

    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }

    void save() override;
    void restore() override;
    void setTransform(const fw::AffineTransform& nodeToPoints) override;
    void clipRect(const fw::Rect& rect) override;
    bool clipIsEmpty() const override;
    bool missesVisibleArea(const fw::AffineTransform& toPoints, const fw::Rect& rect) const override;

    void clear(fw::Color4F) override {}
    // The image's upload, unless it is drawn in parts (an unread image on the software renderer):
    // a large one over as many frames as it takes (TextureStore::uploadAhead).
    bool prepareTexture(const fw::Texture& texture) override;
    void drawTexture(const fw::Texture& texture, const fw::Rect& sourcePixels, const fw::Rect& destination,
                     fw::Color4F tint, bool flipX, bool flipY, fw::BlendMode blend) override;
    void fillRect(const fw::Rect&, fw::Color4F) override {}
    void fillGradient(const fw::Rect&, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override {}
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override {}
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override {}
    void drawDot(fw::Vec2, float, fw::Color4F) override {}
    void beginClippedContent() override { ++clipDepth_; }
    void beginStencil() override {}
    void endStencil(float, bool) override { clipDepth_ = std::max(0, clipDepth_ - 1); }

    // Draws prepared (most of them find everything made already), and draws passed over once the
    // deadline had passed.
    int prepared() const { return prepared_; }
    int leftOver() const { return leftOver_; }

private:
    struct State {
        Matrix m;
        bool degenerate = false;
        bool clipped = false;
        PixelBox clip;
    };
    PixelBox visible() const;
    // Makes the copies a draw of the region through imageToPixels needs.
    void prepare(const fw::Texture& texture, const PixelBox& region, const Matrix& imageToPixels, std::uint32_t tint,
                 std::uint8_t opacity);
    // Paints the picture a turned sprite inside a clip will be drawn from.
    void paintTurnedAhead(const fw::Texture& texture, const PixelBox& region, const Matrix& imageToPixels,
                          std::uint32_t tint, std::uint8_t opacity);

    TextureStore& store_;
    int width_;
    int height_;
    float scale_;
    bool modulationIsSlow_;
    Clock::time_point deadline_;
    State state_;
    std::vector<State> saved_;
    int prepared_ = 0;
    int leftOver_ = 0;
    int clipDepth_ = 0;  // clips begun and not ended
};

}  // namespace render

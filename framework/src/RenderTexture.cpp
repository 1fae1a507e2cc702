/*
 * Draws nodes into an offscreen pixel buffer that a child sprite shows. begin gets a canvas over
 * the working buffer from the installed backend, clear and render draw through it, and end drops
 * the canvas and copies the buffer into the sprite's texture. Between begin and end, calls do
 * nothing when no canvas could be had.
 */
#include "fw/RenderTexture.h"

#include <cmath>

#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "platform/Log.h"

namespace fw {
namespace {

// Rounds up to whole pixels while tolerating float error: 10 points at scale 1.5 give 15, and
// 15.0004 also stays 15 rather than 16. Zero, negative or non-finite results give 0.
int pixelExtent(float points, float scale) {
    const float pixels = std::ceil(points * scale - 1e-3f);
    return pixels > 0.0f && std::isfinite(pixels) ? static_cast<int>(pixels) : 0;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(Size points, float scale) {
    auto node = std::make_shared<RenderTexture>(points, scale);
    node->addChild(node->sprite_);
    return node;
}

RenderTexture::RenderTexture(Size points, float scale)
    : scale_(scale > 0.0f ? scale : Director::shared().contentScaleFactor()) {
    working_ = PixelBuffer(pixelExtent(points.width, scale_), pixelExtent(points.height, scale_));
    texture_ = Texture::create(working_, scale_);
    sprite_ = Sprite::createWithTexture(texture_);
    sprite_->setAnchorPoint({0.0f, 0.0f});
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(points);
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin() {
    if (canvas_) return;
    if (!hasRenderBackend()) {
        // Logged once per process, however many textures begin without a renderer.
        static bool reported = false;
        if (!reported) plat::logError("render texture: no renderer installed; nothing is drawn");
        reported = true;
        return;
    }
    if (working_.empty()) return;
    canvas_ = renderBackend().canvasFor(working_, scale_);
}

void RenderTexture::beginWithClear(Color4F color) {
    begin();
    clear(color);
}

void RenderTexture::clear(Color4F color) {
    if (canvas_) canvas_->clear(color);
}

void RenderTexture::render(Node& node) {
    if (canvas_) node.visit(*canvas_, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!canvas_) return;
    canvas_.reset();  // the pixels are final once the canvas is gone
    texture_->replacePixels(working_);
}

}  // namespace fw

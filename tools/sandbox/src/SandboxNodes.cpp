/*
 * Helpers that draw the sandbox's simple shapes and text. Captions and shape textures are rendered
 * through the render backend at the director's content scale factor, so their pixels match the
 * screen density while their content sizes stay in points. Every shape is filled or stroked in
 * white, so a node can tint it with its own colour. TextureNode stretches a whole texture over its
 * content size. DotNode and BoxNode paint a circle or a rectangle straight onto the canvas in
 * their displayed colour and opacity.
 */
#include "sandbox/SandboxNodes.h"

#include <cmath>
#include <numbers>

#include "fw/Canvas.h"
#include "fw/Director.h"

namespace sandbox {
namespace {

float viewScale() { return fw::Director::shared().contentScaleFactor(); }

fw::Color4F displayed(const fw::Node& node) {
    const fw::Color3B c = node.displayedColor();
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, node.displayedOpacity()};
}

std::shared_ptr<fw::Texture> textureFrom(fw::VectorContext& context) {
    return fw::Texture::create(context.image(), viewScale());
}

constexpr fw::Color4F kWhite{1, 1, 1, 1};

}  // namespace

// A width of 700 points or more doubles every layout measure: 768 gives 2, 375 gives 1.
float layoutUnit(fw::Size view) { return view.width >= 700.0f ? 2.0f : 1.0f; }

std::shared_ptr<TextureNode> TextureNode::create(std::shared_ptr<fw::Texture> texture) {
    return std::make_shared<TextureNode>(std::move(texture));
}

TextureNode::TextureNode(std::shared_ptr<fw::Texture> texture) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(std::move(texture));
}

void TextureNode::setTexture(std::shared_ptr<fw::Texture> texture) {
    texture_ = std::move(texture);
    // A null texture leaves a zero size, and draw then paints nothing.
    setContentSize(texture_ ? texture_->contentSize() : fw::Size());
}

void TextureNode::draw(fw::Canvas& canvas, const fw::AffineTransform&) {
    if (!texture_ || texture_->pixels().empty()) return;
    // The source rectangle covers every pixel, while the destination is the content size in
    // points, so a texture rendered at scale 2 is shown at its point size.
    const fw::Rect source(0, 0, static_cast<float>(texture_->pixelsWide()), static_cast<float>(texture_->pixelsHigh()));
    canvas.drawTexture(*texture_, source, fw::Rect(fw::Vec2(), contentSize()), displayed(*this), false, false,
                       fw::BlendMode::Normal);
}

std::shared_ptr<TextureNode> makeCaption(const std::string& text, const std::string& font, float size,
                                         fw::Color3B color, float boxWidth, fw::TextAlignment alignment) {
    fw::TextRequest request;
    request.text = text;
    request.fontName = font;
    request.fontSize = size;
    // Text is rasterised at the screen's pixel density; its colour is applied afterwards as the
    // node's tint.
    request.scale = viewScale();
    request.boxWidth = boxWidth;
    request.alignment = alignment;
    auto caption = TextureNode::create(fw::Texture::create(fw::renderBackend().renderText(request), viewScale()));
    caption->setColor(color);
    return caption;
}

std::shared_ptr<DotNode> DotNode::create(float radius, fw::Color3B color) {
    auto dot = std::make_shared<DotNode>();
    dot->setContentSize({2 * radius, 2 * radius});
    dot->setAnchorPoint({0.5f, 0.5f});
    dot->setColor(color);
    return dot;
}

void DotNode::draw(fw::Canvas& canvas, const fw::AffineTransform&) {
    const fw::Size size = contentSize();
    // Taking the smaller side keeps the shape a circle even if the content size has been set
    // non-square.
    canvas.drawDot({size.width / 2, size.height / 2}, std::min(size.width, size.height) / 2, displayed(*this));
}

std::shared_ptr<BoxNode> BoxNode::create(fw::Size size, fw::Color3B color) {
    auto box = std::make_shared<BoxNode>();
    box->setContentSize(size);
    box->setColor(color);
    return box;
}

void BoxNode::draw(fw::Canvas& canvas, const fw::AffineTransform&) {
    canvas.fillRect(fw::Rect(fw::Vec2(), contentSize()), displayed(*this));
}

std::shared_ptr<fw::Texture> circleTexture(float diameter) {
    auto context = fw::renderBackend().vectorContext({diameter, diameter}, viewScale());
    context->addEllipse(fw::Rect(0, 0, diameter, diameter));
    context->fill(kWhite);
    return textureFrom(*context);
}

std::shared_ptr<fw::Texture> roundedRectTexture(fw::Size size, float radius, unsigned cornerMask) {
    auto context = fw::renderBackend().vectorContext(size, viewScale());
    context->addRoundedRect(fw::Rect(fw::Vec2(), size), radius, cornerMask);
    context->fill(kWhite);
    return textureFrom(*context);
}

std::shared_ptr<fw::Texture> starTexture(float diameter, int points) {
    auto context = fw::renderBackend().vectorContext({diameter, diameter}, viewScale());
    // The inner vertices lie at 0.45 of the outer radius; both are measured from the texture's
    // centre at (outer, outer).
    const float outer = diameter / 2, inner = outer * 0.45f;
    // The outline alternates outer and inner vertices, π/points apart, starting at −π/2 on the
    // vertical axis through the centre. For 5 points this gives 10 vertices, 36° apart.
    for (int i = 0; i < 2 * points; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points) -
                            std::numbers::pi_v<float> / 2;
        const fw::Vec2 p{outer + radius * std::cos(angle), outer + radius * std::sin(angle)};
        if (i == 0) {
            context->moveTo(p);
        } else {
            context->lineTo(p);
        }
    }
    context->closePath();
    context->fill(kWhite);
    return textureFrom(*context);
}

std::shared_ptr<fw::Texture> ringTexture(float diameter, float lineWidth) {
    auto context = fw::renderBackend().vectorContext({diameter, diameter}, viewScale());
    const float r = diameter / 2;
    context->arc({r, r}, r - lineWidth / 2, 0.0f, 2 * std::numbers::pi_v<float>, true);
    context->stroke(kWhite, lineWidth);
    return textureFrom(*context);
}

}  // namespace sandbox

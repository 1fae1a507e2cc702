#pragma once
// Small drawing nodes of the sandbox: a texture with the node's colour and opacity, text, a dot,
// a filled rectangle and shape textures drawn with the renderer's vector context.
#include <memory>
#include <string>

#include "fw/Node.h"
#include "fw/RenderBackend.h"
#include "fw/Texture.h"

namespace sandbox {

// Sizes on the pages are phone points times this: 1 on phones, 2 on iPads.
float layoutUnit(fw::Size view);

// A texture drawn over the node's content size, tinted by the displayed colour and opacity.
class TextureNode : public fw::Node {
public:
    static std::shared_ptr<TextureNode> create(std::shared_ptr<fw::Texture> texture);
    explicit TextureNode(std::shared_ptr<fw::Texture> texture);

    void setTexture(std::shared_ptr<fw::Texture> texture);
    void draw(fw::Canvas& canvas, const fw::AffineTransform& nodeToWorld) override;

private:
    std::shared_ptr<fw::Texture> texture_;
};

// Text at the view's scale, anchored at its centre unless told otherwise.
std::shared_ptr<TextureNode> makeCaption(const std::string& text, const std::string& font, float size,
                                         fw::Color3B color = {255, 255, 255}, float boxWidth = 0.0f,
                                         fw::TextAlignment alignment = fw::TextAlignment::Center);

// A filled circle of the node's displayed colour and opacity, filling its content size.
class DotNode : public fw::Node {
public:
    static std::shared_ptr<DotNode> create(float radius, fw::Color3B color);
    void draw(fw::Canvas& canvas, const fw::AffineTransform& nodeToWorld) override;
};

// A filled rectangle of the node's displayed colour and opacity over its content size.
class BoxNode : public fw::Node {
public:
    static std::shared_ptr<BoxNode> create(fw::Size size, fw::Color3B color);
    void draw(fw::Canvas& canvas, const fw::AffineTransform& nodeToWorld) override;
};

// Shape textures at the view's scale, drawn white so that node colours tint them.
std::shared_ptr<fw::Texture> circleTexture(float diameter);
std::shared_ptr<fw::Texture> roundedRectTexture(fw::Size size, float radius, unsigned cornerMask);
std::shared_ptr<fw::Texture> starTexture(float diameter, int points);
std::shared_ptr<fw::Texture> ringTexture(float diameter, float lineWidth);

}  // namespace sandbox

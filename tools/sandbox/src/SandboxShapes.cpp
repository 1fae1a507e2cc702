/*
 * Shared helpers for sandbox pages. They place captions and call-to-action buttons, pick a layout
 * unit from the view width, name worlds and derive screenshot file names. They also draw plain
 * shapes as textures: each shape goes through the render backend's vector context at the
 * director's content scale and is filled or stroked white. The widgets page colours such sprites
 * with setColor.
 */
#include "sandbox/SandboxShapes.h"

#include <cmath>
#include <numbers>

#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/RenderBackend.h"
#include "sandbox/SandboxPalette.h"
#include "ui/KPCallToActionButton.h"

namespace sandbox {
namespace {

constexpr fw::Color4F kWhite{1, 1, 1, 1};

// The vector context and the texture both take this same factor, so the drawn pixels and the
// texture agree on scale.
float viewScale() { return fw::Director::shared().contentScaleFactor(); }

std::shared_ptr<fw::Texture> textureFrom(fw::VectorContext& context) {
    return fw::Texture::create(context.image(), viewScale());
}

}  // namespace

void addPageCaption(fw::Node& parent, const std::string& text, fw::Vec2 at, float unit) {
    auto label = fw::Label::create(text, "GothamMedium", 10 * unit);
    label->setColor(palette::kCaption);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(at);
    parent.addChild(label);
}

std::shared_ptr<zel::KPCallToActionButton> addPageButton(fw::Node& page, const std::string& title, fw::Vec2 at,
                                                         float width, float unit) {
    auto button = zel::KPCallToActionButton::create();
    // The width is given in units and scaled here; the height is fixed at 26 units, and the button
    // sits at z 2.
    button->initWithTitle(title, "GothamBook", 10 * unit, {width * unit, 26 * unit});
    button->setPosition(at);
    page.addChild(button, 2);
    return button;
}

// Views 700 or wider get unit 2, others 1: a 480-wide view lays out at 1, a 1024-wide one at 2.
float layoutUnit(fw::Size view) { return view.width >= 700.0f ? 2.0f : 1.0f; }

const char* worldName(int themeType) {
    static const char* const names[] = {"home base", "undersea", "antarctic", "fire forest", "desert", "space", "beyond", "beyond two"};
    // Indices outside the table, negatives included, give none: 2 gives antarctic, 8 gives none.
    return themeType >= 0 && themeType < static_cast<int>(std::size(names)) ? names[themeType] : "none";
}

std::string screenshotNamed(const std::string& screenshot, const std::string& stage) {
    // Cuts at the last dot and always appends .png: out.jpg with stage start gives out-start.png,
    // and a name with no dot keeps all of it, so shot gives shot-start.png.
    const auto dot = screenshot.rfind('.');
    const std::string stem = dot == std::string::npos ? screenshot : screenshot.substr(0, dot);
    return stem + "-" + stage + ".png";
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
    // Inner points sit at 45% of the outer radius, both measured from the centre at (outer,
    // outer).
    const float outer = diameter / 2, inner = outer * 0.45f;
    for (int i = 0; i < 2 * points; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        // Vertices alternate outer and inner, pi / points apart, starting from -pi / 2: with 5
        // points there are 10 vertices 36 degrees apart.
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

std::shared_ptr<fw::Texture> softSpotTexture(float diameter) {
    auto context = fw::renderBackend().vectorContext({diameter, diameter}, viewScale());
    constexpr int kRings = 8;
    for (int i = 0; i < kRings; ++i) {
        // Each ring is inset a further diameter / 16; with diameter 16 the insets run from 0 to 7,
        // and the last ellipse is 2 across.
        const float inset = static_cast<float>(i) * diameter / (2.0f * kRings);
        // A fresh path per ring makes each fill paint only its own ellipse, so the 0.18 alpha
        // layers build up toward the centre, where all eight overlap.
        context->newPath();
        context->addEllipse(fw::Rect(inset, inset, diameter - 2 * inset, diameter - 2 * inset));
        context->fill({1, 1, 1, 0.18f});
    }
    return textureFrom(*context);
}

}  // namespace sandbox

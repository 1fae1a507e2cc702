/*
 * Builds a demo page of the framework's nodes: a turning parent with spinning and pulsing
 * children, opacity and tint passed down from a parent, blink and spawned move-and-turn actions,
 * generated shape textures beside a gradient layer and a draw node, labels in several fonts and
 * wrapped alignments, and pictures loaded by file name. buildNodesPage places titled sections from
 * the top down, scaling every size by the layout unit of the view. Each helper adds its nodes
 * straight to the page and starts its own repeating actions. Only addLabels reports back: its
 * lowest point decides where the pictures go.
 */
#include <algorithm>
#include <string>

#include "fw/Actions.h"
#include "fw/DrawNode.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"
#include "fw/Sprite.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"

namespace sandbox {
namespace {

using namespace palette;


// Only creates and styles the label. Callers position it and add it.
std::shared_ptr<fw::Label> label(const std::string& text, const std::string& font, float size, fw::Color3B colour,
                                 fw::Vec2 anchor) {
    auto l = fw::Label::create(text, font, size);
    l->setColor(colour);
    l->setAnchorPoint(anchor);
    return l;
}

void addSectionTitle(fw::Scene& page, const std::string& text, fw::Vec2 at, float unit) {
    auto caption = label(text, "GothamMedium", 10 * unit, kMuted, {0.0f, 0.5f});
    caption->setPosition(at);
    page.addChild(caption);
}

// The square is a fully opaque LayerColor anchored at its centre, so positions name its middle.
std::shared_ptr<fw::LayerColor> square(float side, fw::Color3B colour) {
    auto box = fw::LayerColor::create(colour, 1.0f, {side, side});
    box->setAnchorPoint({0.5f, 0.5f});
    return box;
}

// A parent turning with its children, one of which spins the other way and one pulses.
void addHierarchy(fw::Scene& page, fw::Vec2 centre, float unit) {
    // The parent has no drawing of its own. Its children are placed around its position and turn
    // with it, one full turn every 6 s.
    auto parent = fw::Node::create();
    parent->setPosition(centre);
    page.addChild(parent);
    parent->runAction(fw::RepeatForever::create(fw::RotateBy::create(6.0, 360)));
    parent->addChild(square(16 * unit, kSun));
    const fw::Color3B colours[] = {kCoral, kMint, kSky, kLilac};
    // Offsets are in units, so the four children sit at the corners of a 60-unit square around the
    // centre square. At unit 1.5 they land at ±45.
    const fw::Vec2 offsets[] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
    for (int i = 0; i < 4; ++i) {
        auto child = square(14 * unit, colours[i]);
        child->setPosition(offsets[i].x * unit, offsets[i].y * unit);
        parent->addChild(child);
        // Child 1 turns -360° every 1.5 s (-240°/s) inside a parent turning +60°/s, so on screen
        // it turns backwards at 180°/s.
        if (i == 1) child->runAction(fw::RepeatForever::create(fw::RotateBy::create(1.5, -360)));
        if (i == 3) {
            // Child 3 grows to 1.6 times its size and back over 1.2 s, repeating.
            child->runAction(fw::RepeatForever::create(
                fw::Sequence::create(fw::ScaleTo::create(0.6, 1.6f), fw::ScaleTo::create(0.6, 1.0f))));
        }
    }
}

// A parent fading in and out takes its children along; its colour tints them too.
void addCascade(fw::Scene& page, fw::Vec2 origin, float unit) {
    auto parent = fw::Node::create();
    parent->setPosition(origin);
    page.addChild(parent);
    // One texture is shared by three sprites at x offsets 0, 24 and 48 units from the parent.
    const auto dot = circleTexture(18 * unit);
    for (int i = 0; i < 3; ++i) {
        auto sprite = fw::Sprite::createWithTexture(dot);
        sprite->setPosition(static_cast<float>(i) * 24 * unit, 0);
        parent->addChild(sprite);
    }
    // The fade (2 s) and tint (3.6 s) repeat independently on the same parent. Because their
    // periods differ, the pairing of opacity and colour keeps shifting.
    parent->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::FadeTo::create(1.0, 0.15f), fw::FadeTo::create(1.0, 1.0f))));
    parent->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::TintTo::create(1.2, kCoral), fw::TintTo::create(1.2, kSky), fw::TintTo::create(1.2, kMint))));
}

void addBlinkAndSpawn(fw::Scene& page, fw::Vec2 origin, float unit) {
    auto blinker = fw::Sprite::createWithTexture(circleTexture(16 * unit));
    blinker->setColor(kSun);
    blinker->setPosition(origin);
    page.addChild(blinker);
    // Four blinks every 2 s, forever.
    blinker->runAction(fw::RepeatForever::create(fw::Blink::create(2.0, 4)));

    auto mover = square(14 * unit, kLilac);
    mover->setPosition(origin.x + 30 * unit, origin.y);
    page.addChild(mover);
    // Each 2 s cycle moves 60 units right with a half turn, pauses, then undoes both and pauses
    // again. The mover ends each cycle where it began, so the repeat never drifts.
    mover->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::Spawn::create(fw::MoveBy::create(0.8, {60 * unit, 0}), fw::RotateBy::create(0.8, 180)),
        fw::DelayTime::create(0.2),
        fw::Spawn::create(fw::MoveBy::create(0.8, {-60 * unit, 0}), fw::RotateBy::create(0.8, -180)),
        fw::DelayTime::create(0.2))));
}

// Textures drawn with paths, a gradient layer and a draw node's dots, segments and polygons.
void addShapes(fw::Scene& page, float y, float unit) {
    // These corner bits are OR-ed together, so only the two named corners of the second texture
    // are rounded.
    constexpr unsigned kTopLeft = 1, kBottomRight = 8;
    const float size = 36 * unit;
    const std::shared_ptr<fw::Texture> textures[] = {
        circleTexture(size),
        roundedRectTexture({size, size * 0.75f}, 10 * unit, kTopLeft | kBottomRight),
        starTexture(size, 5),
        ringTexture(size, 4 * unit),
    };
    const fw::Color3B colours[] = {kCoral, kSky, kSun, kMint};
    // The width is cut into sixths. The four textures are centred at 0.5 to 3.5 steps, the
    // gradient at 4.5 and the draw node at 5.5.
    const float step = page.contentSize().width / 6;
    for (int i = 0; i < 4; ++i) {
        auto shape = fw::Sprite::createWithTexture(textures[i]);
        shape->setColor(colours[i]);
        shape->setPosition(step * (static_cast<float>(i) + 0.5f), y);
        page.addChild(shape);
    }

    auto gradient = fw::LayerGradient::create(kLilac, kSky);
    gradient->setContentSize({size * 0.8f, size});
    // The gradient is placed by its corner, so subtracting half its width (0.4 × size) and half
    // its height centres it on the same point as the sprites.
    gradient->setPosition(step * 4.5f - size * 0.4f, y - size / 2);
    page.addChild(gradient);

    auto drawing = fw::DrawNode::create();
    drawing->setPosition(step * 5.5f, y);
    const fw::Color4F white{1, 1, 1, 1};
    drawing->drawPolygon({{-14 * unit, -14 * unit}, {14 * unit, -14 * unit}, {0, 14 * unit}}, {1, 0.44f, 0.38f, 1},
                         1 * unit, white);
    drawing->drawSegment({-16 * unit, -18 * unit}, {16 * unit, -18 * unit}, 2 * unit, {0.97f, 0.86f, 0.44f, 1});
    drawing->drawDot({0, -2 * unit}, 4 * unit, white);
    page.addChild(drawing);
}

// Returns the lowest point the labels reach.
float addLabels(fw::Scene& page, float top, float unit) {
    // Each font label is anchored top-left, and the next one goes below it by its measured height
    // plus 2 units, so fonts of different heights stack without overlapping.
    const char* fonts[] = {"GothamBook", "GothamMedium", "Gotham-XLight", "Josefin Sans Bold"};
    float y = top;
    for (const char* font : fonts) {
        auto l = label(std::string(font) + " 14", font, 14 * unit, kText, {0.0f, 1.0f});
        l->setPosition(12 * unit, y);
        page.addChild(l);
        y -= l->contentSize().height + 2 * unit;
    }
    const fw::TextAlignment alignments[] = {fw::TextAlignment::Left, fw::TextAlignment::Center,
                                            fw::TextAlignment::Right};
    const char* names[] = {"left", "centre", "right"};
    // Three equal boxes share the width inside 12-unit margins. Each label wraps 6 units narrower
    // than its box, leaving a gap between neighbours.
    const float box = (page.contentSize().width - 24 * unit) / 3;
    float bottom = y;
    for (int i = 0; i < 3; ++i) {
        auto text = fw::Label::create(std::string("Lines wrap in a box, aligned ") + names[i] + ".\nNew line.",
                                      "GothamBook", 10 * unit, {box - 6 * unit, 0}, alignments[i]);
        text->setColor(kSun);
        text->setAnchorPoint({0.0f, 1.0f});
        text->setPosition(12 * unit + box * static_cast<float>(i), y - 4 * unit);
        page.addChild(text);
        // The three wrapped labels can differ in height, so bottom keeps the deepest of them.
        bottom = std::min(bottom, y - 4 * unit - text->contentSize().height);
    }
    return bottom;
}

// Pictures found in the assets folder by name, in the file made for the device class.
void addPictures(fw::Scene& page, float y, float unit) {
    const char* files[] = {"BombIcon.png", "Dynamite.png", "AnchorSmash.png", "BlockBreaker.png"};
    // Each picture is centred in its own quarter of the width.
    const float step = page.contentSize().width / static_cast<float>(std::size(files));
    for (std::size_t i = 0; i < std::size(files); ++i) {
        auto picture = fw::Sprite::create(files[i]);
        const fw::Size size = picture->contentSize();
        // The scale fits the larger side into 36 units and never enlarges. For a 72 × 48 image at
        // unit 1, fit is 0.5. The 1.0 floor keeps the divisor from being zero for an empty
        // picture.
        const float fit = 36 * unit / std::max({size.width, size.height, 1.0f});
        picture->setScale(std::min(1.0f, fit));
        picture->setPosition(step * (static_cast<float>(i) + 0.5f), y);
        page.addChild(picture);
        auto name = label(files[i], "GothamBook", 8 * unit, kMuted, {0.5f, 1.0f});
        // The name sits 23 units below centre, just under the 18-unit half-height of a fitted
        // picture.
        name->setPosition(step * (static_cast<float>(i) + 0.5f), y - 23 * unit);
        page.addChild(name);
    }
}

}  // namespace

void buildNodesPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    // Sections from the top at phone spacings; a taller view spreads the room left between them.
    const float needed = 430 * unit;
    // Spare is a quarter of the height beyond 430 units and is added after each of the first three
    // sections. At unit 1, a 600-high view gives 42.5.
    const float spare = std::max(0.0f, (view.height - needed) / 4);
    float y = view.height - 56 * unit;
    addSectionTitle(page, "Hierarchy, rotation, scale", {12 * unit, y}, unit);
    addHierarchy(page, {view.width * 0.25f, y - 54 * unit}, unit);
    // Cascade and blink share the column right of the hierarchy, at 0.56 of the width.
    addSectionTitle(page, "Cascade, blink, spawn", {view.width * 0.5f, y - 14 * unit}, unit);
    addCascade(page, {view.width * 0.56f, y - 40 * unit}, unit);
    addBlinkAndSpawn(page, {view.width * 0.56f, y - 78 * unit}, unit);
    y -= 108 * unit + spare;
    addSectionTitle(page, "Shape textures, gradient, draw node", {12 * unit, y}, unit);
    addShapes(page, y - 36 * unit, unit);
    y -= 72 * unit + spare;
    addSectionTitle(page, "Labels", {12 * unit, y}, unit);
    // addLabels returns its lowest point, so the last title goes 12 units plus spare below the
    // wrapped text, however tall it came out.
    y = addLabels(page, y - 10 * unit, unit) - 12 * unit - spare;
    addSectionTitle(page, "Pictures from the assets folder", {12 * unit, y}, unit);
    addPictures(page, y - 30 * unit, unit);
}

}  // namespace sandbox

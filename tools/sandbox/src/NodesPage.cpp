#include <string>

#include "fw/Actions.h"
#include "sandbox/SandboxNodes.h"
#include "sandbox/SandboxPages.h"

namespace sandbox {
namespace {

constexpr fw::Color3B kCoral{255, 111, 97};
constexpr fw::Color3B kMint{88, 214, 141};
constexpr fw::Color3B kSky{93, 173, 226};
constexpr fw::Color3B kSun{247, 220, 111};
constexpr fw::Color3B kLilac{187, 143, 206};
constexpr fw::Color3B kText{220, 224, 230};
constexpr fw::Color3B kMuted{140, 150, 165};

void addSectionTitle(fw::Scene& page, const std::string& text, fw::Vec2 at, float unit) {
    auto caption = makeCaption(text, "GothamMedium", 10 * unit, kMuted);
    caption->setAnchorPoint({0.0f, 0.5f});
    caption->setPosition(at);
    page.addChild(caption);
}

// A parent turning with its children, one of which spins the other way and one pulses.
void addHierarchy(fw::Scene& page, fw::Vec2 centre, float unit) {
    auto parent = fw::Node::create();
    parent->setPosition(centre);
    page.addChild(parent);
    parent->runAction(fw::RepeatForever::create(fw::RotateBy::create(6.0, 360)));
    auto hub = BoxNode::create({16 * unit, 16 * unit}, kSun);
    hub->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(hub);
    const fw::Color3B colours[] = {kCoral, kMint, kSky, kLilac};
    const fw::Vec2 offsets[] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
    for (int i = 0; i < 4; ++i) {
        auto child = BoxNode::create({14 * unit, 14 * unit}, colours[i]);
        child->setAnchorPoint({0.5f, 0.5f});
        child->setPosition(offsets[i].x * unit, offsets[i].y * unit);
        parent->addChild(child);
        if (i == 1) child->runAction(fw::RepeatForever::create(fw::RotateBy::create(1.5, -360)));
        if (i == 3) {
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
    for (int i = 0; i < 3; ++i) {
        auto dot = DotNode::create(9 * unit, kText);
        dot->setPosition(static_cast<float>(i) * 24 * unit, 0);
        parent->addChild(dot);
    }
    parent->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::FadeTo::create(1.0, 0.15f), fw::FadeTo::create(1.0, 1.0f))));
    parent->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::TintTo::create(1.2, kCoral), fw::TintTo::create(1.2, kSky), fw::TintTo::create(1.2, kMint))));
}

void addBlinkAndMove(fw::Scene& page, fw::Vec2 origin, float unit) {
    auto blinker = DotNode::create(8 * unit, kSun);
    blinker->setPosition(origin);
    page.addChild(blinker);
    blinker->runAction(fw::RepeatForever::create(fw::Blink::create(2.0, 4)));

    auto mover = BoxNode::create({14 * unit, 14 * unit}, kLilac);
    mover->setAnchorPoint({0.5f, 0.5f});
    mover->setPosition(origin.x + 30 * unit, origin.y);
    page.addChild(mover);
    mover->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::Spawn::create(fw::MoveBy::create(0.8, {60 * unit, 0}), fw::RotateBy::create(0.8, 180)),
        fw::DelayTime::create(0.2),
        fw::Spawn::create(fw::MoveBy::create(0.8, {-60 * unit, 0}), fw::RotateBy::create(0.8, -180)),
        fw::DelayTime::create(0.2))));
}

void addShapes(fw::Scene& page, float y, float unit) {
    constexpr unsigned kTopLeft = 1, kBottomRight = 8;
    const float size = 40 * unit;
    const std::shared_ptr<fw::Texture> textures[] = {
        circleTexture(size),
        roundedRectTexture({size, size * 0.75f}, 10 * unit, kTopLeft | kBottomRight),
        starTexture(size, 5),
        ringTexture(size, 4 * unit),
    };
    const fw::Color3B colours[] = {kCoral, kSky, kSun, kMint};
    const float step = page.contentSize().width / 4;
    for (int i = 0; i < 4; ++i) {
        auto shape = TextureNode::create(textures[i]);
        shape->setColor(colours[i]);
        shape->setPosition(step * (static_cast<float>(i) + 0.5f), y);
        page.addChild(shape);
    }
}

void addLabels(fw::Scene& page, float top, float unit) {
    const char* fonts[] = {"GothamBook", "GothamMedium", "Gotham-XLight", "Josefin Sans Bold"};
    float y = top;
    for (const char* font : fonts) {
        auto label = makeCaption(std::string(font) + " 14", font, 14 * unit, kText);
        label->setAnchorPoint({0.0f, 1.0f});
        label->setPosition(12 * unit, y);
        page.addChild(label);
        y -= label->contentSize().height + 2 * unit;
    }
    const fw::TextAlignment alignments[] = {fw::TextAlignment::Left, fw::TextAlignment::Center,
                                            fw::TextAlignment::Right};
    const char* names[] = {"left", "centre", "right"};
    const float box = (page.contentSize().width - 24 * unit) / 3;
    for (int i = 0; i < 3; ++i) {
        auto text = makeCaption(std::string("Lines wrap in a box, aligned ") + names[i] + ".\nNew line.", "GothamBook",
                                10 * unit, kSun, box - 6 * unit, alignments[i]);
        text->setAnchorPoint({0.0f, 1.0f});
        text->setPosition(12 * unit + box * static_cast<float>(i), y - 4 * unit);
        page.addChild(text);
    }
}

}  // namespace

void buildNodesPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    // Four bands below the title: transforms, cascade and actions, shapes, labels.
    const float band = (view.height - 50 * unit) / 4.2f;
    float y = view.height - 56 * unit;
    addSectionTitle(page, "Hierarchy, rotation, scale", {12 * unit, y}, unit);
    addHierarchy(page, {view.width * 0.25f, y - band * 0.6f}, unit);
    addSectionTitle(page, "Cascade, blink, spawn", {view.width * 0.5f, y - band * 0.15f}, unit);
    addCascade(page, {view.width * 0.56f, y - band * 0.45f}, unit);
    addBlinkAndMove(page, {view.width * 0.56f, y - band * 0.8f}, unit);
    y -= band * 1.2f;
    addSectionTitle(page, "Shape textures", {12 * unit, y}, unit);
    addShapes(page, y - band * 0.5f, unit);
    y -= band;
    addSectionTitle(page, "Labels", {12 * unit, y}, unit);
    addLabels(page, y - 10 * unit, unit);
}

}  // namespace sandbox

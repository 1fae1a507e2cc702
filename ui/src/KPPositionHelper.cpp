/*
 * Places nodes by the window size the director reports, read afresh at every call, and lays lists
 * of nodes out in columns or rows. Side codes pick a spot just inside a screen edge (absolute, or
 * offset from a parent's centre) or just outside it; codes not listed give the screen centre or
 * the origin. The align methods wrap the nodes in a new container node added to the parent. They
 * give a parent whose box is zero by zero the size of the run and a bottom-left anchor.
 */
#include "ui/KPPositionHelper.h"

#include <cmath>

#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/LabelBMFont.h"
#include "fw/Node.h"
#include "model/KPDeviceHelper.h"

namespace zel {
namespace {

// Phone and iPad margins of the map's visible band, in points.
constexpr float kPhoneBandMargin = 150.0f;
constexpr float kIPadBandMargin = 300.0f;
// A TrueType label's glyphs sit low in their box; a column raises them by this share of the font size.
constexpr float kLabelRaise = 0.05f;

fw::Size boxOf(const fw::Node& node) { return node.boundingBox().size; }

bool isTrueTypeLabel(const fw::Node& node) {
    return dynamic_cast<const fw::Label*>(&node) != nullptr && dynamic_cast<const fw::LabelBMFont*>(&node) == nullptr;
}

// Nodes past the end of a short or empty zOrders list get z-order 0.
int zOrderAt(const std::vector<int>& zOrders, std::size_t index) {
    return index < zOrders.size() ? zOrders[index] : 0;
}

bool hasEmptyBox(const fw::Node& node) {
    const fw::Size box = boxOf(node);
    return box.width == 0.0f && box.height == 0.0f;
}

}  // namespace

float KPPositionHelper::getScreenWidth() { return fw::Director::shared().winSize().width; }

float KPPositionHelper::getScreenHeight() { return fw::Director::shared().winSize().height; }

fw::Vec2 KPPositionHelper::getCenterPoint() { return {getScreenWidth() / 2.0f, getScreenHeight() / 2.0f}; }

// Offsets the centre by the scaled box and by the growth of the content under scale. At scale 1 it
// is half the screen minus half the box. At scale 2, with a 100-point box and content on a
// 320-wide screen, x is 160 + 50 - 100 = 110.
fw::Vec2 KPPositionHelper::getCenterPointWithObject(const fw::Node& node) {
    const double s = node.scale();
    const fw::Size content = node.contentSize();
    const fw::Size box = boxOf(node);
    const double x = getScreenWidth() / 2.0 + content.width * (s - 1.0) / 2.0 - box.width * s / 2.0;
    const double y = getScreenHeight() / 2.0 + content.height * (s - 1.0) / 2.0 - box.height * s / 2.0;
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Puts the box half its size in from the named edge and centres it along that edge; for example,
// top on a 480-high screen with a 40-high box gives y 460.
fw::Vec2 KPPositionHelper::getActivePosition(int side, const fw::Node& node) {
    const float w = getScreenWidth(), h = getScreenHeight();
    const fw::Size box = boxOf(node);
    switch (side) {
        case kScreenSideTop: return {w / 2.0f, h - box.height / 2.0f};
        case kScreenSideLeft: return {box.width / 2.0f, h / 2.0f};
        case kScreenSideBottom: return {w / 2.0f, box.height / 2.0f};
        case kScreenSideRight: return {w - box.width / 2.0f, h / 2.0f};
        default: return getCenterPoint();
    }
}

// The same edges measured from the parent's centre, so the result is an offset for a child;
// unknown sides give the origin.
fw::Vec2 KPPositionHelper::getActivePosition(int side, const fw::Node& node, const fw::Node& parent) {
    const fw::Size box = boxOf(node);
    const fw::Size outer = boxOf(parent);
    switch (side) {
        case kScreenSideTop: return {0.0f, outer.height / 2.0f - box.height / 2.0f};
        case kScreenSideLeft: return {box.width / 2.0f - outer.width / 2.0f, 0.0f};
        case kScreenSideBottom: return {0.0f, box.height / 2.0f - outer.height / 2.0f};
        case kScreenSideRight: return {outer.width / 2.0f - box.width / 2.0f, 0.0f};
        default: return {0.0f, 0.0f};
    }
}

// Mirrors the active positions outward, half the box beyond the edge, so a 40-high box below the
// bottom sits at y -20.
fw::Vec2 KPPositionHelper::getInactivePosition(int side, const fw::Node& node) {
    const float w = getScreenWidth(), h = getScreenHeight();
    const fw::Size box = boxOf(node);
    switch (side) {
        case kScreenSideAboveTop: return {w / 2.0f, h + box.height / 2.0f};
        case kScreenSideBeyondLeft: return {-box.width / 2.0f, h / 2.0f};
        case kScreenSideBelowBottom: return {w / 2.0f, -box.height / 2.0f};
        case kScreenSideBeyondRight: return {w + box.width / 2.0f, h / 2.0f};
        default: return getCenterPoint();
    }
}

// Stacks downward: each node's centre sits half its height below the height used so far plus the
// padding, which comes only between nodes. Heights 20 and 30 with padding 10 give y -10 and -45
// and a run of 60.
void KPPositionHelper::verticallyAlignSpritesFromArray(const std::vector<std::shared_ptr<fw::Node>>& nodes,
                                                       int padding, fw::Node& parent,
                                                       const std::vector<int>& zOrders) {
    auto container = fw::Node::create();
    float running = 0.0f, widest = 0.0f;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        fw::Node& node = *nodes[i];
        container->addChild(nodes[i], zOrderAt(zOrders, i));
        const float gap = i == 0 ? 0.0f : static_cast<float>(padding);
        const fw::Size box = boxOf(node);
        float y = -box.height / 2.0f - running - gap;
        // A 40-point TrueType label moves up 2 points.
        if (isTrueTypeLabel(node)) y += kLabelRaise * static_cast<const fw::Label&>(node).fontSize();
        node.setPosition(0.0f, y);
        running += gap + box.height;
        if (box.width > widest) widest = box.width;
    }
    if (hasEmptyBox(parent)) {
        // Sizes are truncated toward zero, so a run of 60.7 gives a height of 60; a parent that
        // already has a box keeps it and its anchor.
        parent.setContentSize({std::trunc(widest), std::trunc(running)});
        parent.setAnchorPoint({0.0f, 0.0f});
    }
    // Raising the container by half the run centres the column on it: the run of 60 above then
    // spans y 30 to -30 in the parent.
    container->setPosition(0.0f, std::trunc(running / 2.0f));
    parent.addChild(container);
}

void KPPositionHelper::horizontallyAlignSpritesFromArray(const std::vector<std::shared_ptr<fw::Node>>& nodes,
                                                         int padding, fw::Node& parent,
                                                         const std::vector<int>& zOrders) {
    auto container = fw::Node::create();
    float running = 0.0f, tallest = 0.0f;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        fw::Node& node = *nodes[i];
        container->addChild(nodes[i], zOrderAt(zOrders, i));
        const float gap = i == 0 ? 0.0f : static_cast<float>(padding);
        const fw::Size box = boxOf(node);
        // Each centre sits past the width used so far plus the padding, truncated; widths 40 and
        // 60 with padding 10 give x 20 and 80. Each node's y is left as it was.
        node.setPosition(std::trunc(running + box.width / 2.0f + gap), node.positionY());
        running += gap + box.width;
        if (box.height > tallest) tallest = box.height;
    }
    if (hasEmptyBox(parent)) {
        parent.setContentSize({std::trunc(running), std::trunc(tallest)});
        parent.setAnchorPoint({0.0f, 0.0f});
    }
    // Shifting left by half the run (55 for a run of 110) centres the row on the container.
    container->setPosition(-std::trunc(running / 2.0f), 0.0f);
    parent.addChild(container);
}

void KPPositionHelper::alignSpriteToTopAndRight(const std::shared_ptr<fw::Node>& sprite, float top, float right,
                                                fw::Node& parent) {
    const fw::Size outer = boxOf(parent);
    // Measured from the parent's centre: in a 200 by 100 parent, top 5 and right 10 give (90, 45).
    sprite->setPosition(outer.width / 2.0f - right, outer.height / 2.0f - top);
    parent.addChild(sprite);
}

void KPPositionHelper::alignSpriteToTopAndLeft(const std::shared_ptr<fw::Node>& sprite, float top, float left,
                                               fw::Node& parent) {
    // Measured from the parent's bottom-left instead: in a 100-high parent, top 5 and left 10 give
    // (10, 95).
    sprite->setPosition(left, boxOf(parent).height - top);
    parent.addChild(sprite);
}

// Read from the device in force at each call: a test process runs one director after another, at
// different device classes.
float KPPositionHelper::getScreenTopWithThreshold() {
    // A 480-high phone screen gives 630.
    return getScreenHeight() + (KPDeviceHelper::isiPad() ? kIPadBandMargin : kPhoneBandMargin);
}

float KPPositionHelper::getScreenBottomWithThreshold() {
    return KPDeviceHelper::isiPad() ? -kIPadBandMargin : -kPhoneBandMargin;
}

void KPPositionHelper::adjustAnchorAndPosition(int edge, fw::Node& node) {
    // Each edge picks the midpoint of that side of the node's box as its anchor; any other value
    // leaves the node as it is.
    switch (edge) {
        case kAnchorEdgeBottom: adjustAnchorAndPositionWithPoint({0.5f, 0.0f}, node); break;
        case kAnchorEdgeTop: adjustAnchorAndPositionWithPoint({0.5f, 1.0f}, node); break;
        case kAnchorEdgeLeft: adjustAnchorAndPositionWithPoint({0.0f, 0.5f}, node); break;
        case kAnchorEdgeRight: adjustAnchorAndPositionWithPoint({1.0f, 0.5f}, node); break;
        default: break;
    }
}

void KPPositionHelper::adjustAnchorAndPositionWithPoint(fw::Vec2 anchor, fw::Node& node) {
    const fw::Size content = node.contentSize();
    const fw::Vec2 at = node.position();
    node.setAnchorPoint(anchor);
    // Moves the position by the anchor's distance from the centre times the content size, so a
    // node that had a centre anchor stays put at scale 1. A 100-wide node anchored at x 0 moves 50
    // left.
    node.setPosition(at.x + (anchor.x - 0.5f) * content.width, at.y + (anchor.y - 0.5f) * content.height);
}

}  // namespace zel

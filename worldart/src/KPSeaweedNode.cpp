/*
 * Draws a swaying seaweed as a chain of leaf sprites, either tinted triangles or three realistic
 * leaves. Each chain ends in an empty sprite that serves as a tip. Every update places each leaf
 * on a travelling sine wave, stacked by leafSpacing, and turns the leaf below toward it. The tip
 * lets the top real leaf get a rotation. reachExtent bounds every place the leaves can swing to,
 * and updateIsResting asks OpaqueCovers whether something opaque hides all of it.
 */
#include "worldart/KPSeaweedNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fw/OpaqueCovers.h"
#include "fw/SpriteFrameCache.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kTriangleCount = 10;
constexpr int kRealisticCount = 3;
constexpr float kTriangleSpacing = 10.0f;  // phone points between triangle leaves
constexpr float kRealisticOverlapPhone = 5.0f;
constexpr float kRealisticOverlapPad = 12.0f;

float iPadFactor() { return KPDeviceHelper::isiPad() ? 2.4f : 1.0f; }

}  // namespace

std::string KPSeaweedNode::realisticLeafName(int type, int leaf) {
    // Types 0 to 3 map to a to d and anything else to e: type 1, leaf 2 gives
    // "sw_red_seaweed_b2.png".
    const char letter = type >= 0 && type <= 3 ? static_cast<char>('a' + type) : 'e';
    char name[40];
    std::snprintf(name, sizeof name, "sw_red_seaweed_%c%d.png", letter, leaf);
    return name;
}

void KPSeaweedNode::initData() {
    // The leaves are undersea frames, wherever the plant stands.
    fw::SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet);
    containerNode_ = fw::Node::create();
    addChild(containerNode_);
    scheduleUpdate();
}

void KPSeaweedNode::addLeaf(const std::shared_ptr<fw::Sprite>& leaf, fw::Vec2 at, int z) {
    leaf->setPosition(at);
    containerNode_->addChild(leaf, z);
    leaf->setAnchorPoint({0.5f, 0.0f});
    // The order of leavesArr_, from the foot up, is the chain order that update and reachExtent
    // walk.
    leavesArr_.push_back(leaf);
}

void KPSeaweedNode::drawSwayParameters(float f) {
    // Start phase 0 to 0.05 rad, sway radius 5 to 15 phone points, and phase step 0.005 to 0.015
    // rad per 60 Hz frame.
    inc_ = KPWorldRandom::unit() * 0.05f;
    radius_ = (KPWorldRandom::unit() * 10.0f + 5.0f) * f;
    incStep_ = KPWorldRandom::unit() * 0.01f + 0.005f;
}

std::shared_ptr<KPSeaweedNode> KPSeaweedNode::createWithTriangles(fw::Color3B color) {
    auto plant = std::make_shared<KPSeaweedNode>();
    plant->isTriangleType_ = true;
    plant->initData();
    const float f = iPadFactor();
    // Retina phones show the standard-resolution iPad art, shrunk; the spacing stays in points.
    const float hdRate = KPDeviceHelper::isHDPhone() ? KPDeviceHelper::iPadSDToiPhoneHDConversionRate() : 1.0f;
    for (int k = 0; k < kTriangleCount; ++k) {
        auto leaf = fw::Sprite::createWithSpriteFrameName(kTriangleLeaf);
        if (hdRate != 1.0f) leaf->setScale(leaf->scaleX() * hdRate, leaf->scaleY() * hdRate);
        // The leaves sit 10 phone points apart; this matches leafSpacing, so the first update
        // keeps them in place.
        plant->addLeaf(leaf, {0.0f, kTriangleSpacing * static_cast<float>(k) * f}, 0);
        leaf->setColor(color);
    }
    // The first update moves the tip to ten spacings, 100 phone points.
    plant->addLeaf(fw::Sprite::create(), {0.0f, 110.0f * f}, 0);
    plant->drawSwayParameters(f);
    // π/4 of phase between neighbouring leaves.
    plant->xIncrement_ = 0.7853982f;
    return plant;
}

std::shared_ptr<KPSeaweedNode> KPSeaweedNode::createAsRealistic(int type) {
    auto plant = std::make_shared<KPSeaweedNode>();
    plant->isTriangleType_ = false;
    plant->initData();
    const float f = iPadFactor();
    const float overlap = KPDeviceHelper::isiPad() ? kRealisticOverlapPad : kRealisticOverlapPhone;
    for (int i = 1; i <= kRealisticCount; ++i) {
        auto leaf = fw::Sprite::createWithSpriteFrameName(realisticLeafName(type, i));
        // Each leaf is drawn over the one above it. The first sway step places it for good.
        plant->addLeaf(leaf, {0.0f, leaf->contentSize().height - overlap}, 10 - i);
    }
    plant->addLeaf(fw::Sprite::create(), {0.0f, (10.0f * kRealisticCount + 10.0f) * f}, 0);
    plant->drawSwayParameters(f);
    // 2π/5 of phase between neighbouring leaves.
    plant->xIncrement_ = 1.2566371f;
    return plant;
}

float KPSeaweedNode::leafSpacing(std::size_t below) const {
    if (isTriangleType_) return kTriangleSpacing * iPadFactor();
    const float overlap = KPDeviceHelper::isiPad() ? kRealisticOverlapPad : kRealisticOverlapPhone;
    // For a leaf 60 points tall on a phone, the next leaf stands 55 points above it.
    return leavesArr_[below]->contentSize().height - overlap;
}

fw::DrawExtent KPSeaweedNode::reachExtent() const {
    fw::DrawExtent reach = fw::DrawExtent::nothing();
    // A leaf's x is r·sin(…) − r·sin(inc_), so it never goes more than 2|r| from the foot.
    const float swing = 2.0f * std::abs(radius_);
    float swayY = 0.0f;
    for (std::size_t i = 0; i < leavesArr_.size(); ++i) {
        const fw::Sprite& leaf = *leavesArr_[i];
        // y is built up with the same spacings as update, so it is where the leaf will be placed.
        if (i > 0) swayY += leafSpacing(i - 1);
        const fw::Size size = leaf.contentSize();
        // The empty tip sprite has no size and adds nothing.
        if (size.width <= 0.0f || size.height <= 0.0f) continue;
        // The leaf turns about its foot (anchor bottom centre): its farthest corner.
        const float scale = std::max(std::abs(leaf.scaleX()), std::abs(leaf.scaleY()));
        const float arm = std::hypot(size.width / 2.0f, size.height) * scale;
        // This covers both the leaf's current y and the y the sway gives it.
        const float low = std::min(leaf.positionY(), swayY) - arm;
        const float high = std::max(leaf.positionY(), swayY) + arm;
        reach.add(fw::DrawExtent::of(fw::Rect(-swing - arm, low, 2.0f * (swing + arm), high - low)));
    }
    // The leaves live in the container's points, so their box is carried into this node's points
    // before its own subtree is added.
    reach = reach.through(containerNode_->nodeToParentTransform());
    reach.add(subtreeExtent());
    return reach;
}

bool KPSeaweedNode::updateIsResting() const { return fw::OpaqueCovers::hide(*this, reachExtent()); }

void KPSeaweedNode::update(double dt) {
    // The step is per 60 Hz frame.
    inc_ += static_cast<float>(incStep_ * dt * 60.0);
    const float footSwing = std::sin(inc_);
    const float r = radius_;
    float x = 0.0f;
    float y = 0.0f;
    for (std::size_t i = 0; i < leavesArr_.size(); ++i) {
        const float previousX = x;
        const float previousY = y;
        // For leaf 0 the two sines cancel, so the foot stays at x 0.
        x = r * std::sin(static_cast<float>(i) * xIncrement_ + inc_) - r * footSwing;
        if (i > 0) y += leafSpacing(i - 1);
        leavesArr_[i]->setPosition(x, y);
        // The angle from the leaf below to this one, in degrees, points the lower leaf at the
        // upper one.
        if (i > 0) leavesArr_[i - 1]->setRotation(std::atan2(x - previousX, y - previousY) * kDegreesPerRadian);
    }
    // After 2π the phase restarts at 0.
    if (inc_ > kTwoPi) inc_ = 0.0f;
}

}  // namespace zel

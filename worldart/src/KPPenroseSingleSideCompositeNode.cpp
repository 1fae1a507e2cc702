/*
 * Builds one segment of a Penrose beam from two tinted sprites. A vertically flipped base shape
 * sits in front at z 1. Behind it at z 0, an extra shape swings about its bottom-left corner.
 * animateExtraShape plays the swing from its start angle, and jumpExtraShapeToEnd shows it already
 * finished.
 */
#include "worldart/KPPenroseSingleSideCompositeNode.h"

#include "fw/Actions.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"

namespace zel {
namespace {

// Phone points from the segment's origin: where the extra shape's bottom-left corner sits.
constexpr fw::Vec2 kExtraShapeCorner{-111.54465f, -11.6648f};

float forDevice(float phone) { return KPDeviceHelper::isiPad() ? phone * 2.4f : phone; }

// Retina phones show the standard-resolution iPad art, shrunk by this rate.
void scaleForRetina(fw::Sprite& sprite) {
    if (!KPDeviceHelper::isHDPhone()) return;
    const float rate = KPDeviceHelper::iPadSDToiPhoneHDConversionRate();
    // Multiplying the current scales keeps the sign, so the base shape's flip survives.
    sprite.setScale(sprite.scaleX() * rate, sprite.scaleY() * rate);
}

}  // namespace

std::shared_ptr<KPPenroseSingleSideCompositeNode> KPPenroseSingleSideCompositeNode::initSingleSideCompositeNodeWithColor(
    fw::Color3B color) {
    auto segment = std::make_shared<KPPenroseSingleSideCompositeNode>();
    segment->build(color);
    return segment;
}

void KPPenroseSingleSideCompositeNode::build(fw::Color3B color) {
    baseShape_ = fw::Sprite::createWithSpriteFrameName("bw2_penroseBaseShape.png");
    // A negative y scale flips the shape top to bottom, and this must come before scaleForRetina
    // multiplies it.
    baseShape_->setScaleY(-baseShape_->scaleY());
    baseShape_->setColor(color);
    scaleForRetina(*baseShape_);
    addChild(baseShape_, 1);

    penroseExtraShape_ = fw::Sprite::createWithSpriteFrameName("bw2_penroseExtraShape.png");
    penroseExtraShape_->setColor(color);
    // A bottom-left anchor puts that corner at kExtraShapeCorner and makes it the pivot of the
    // swing.
    penroseExtraShape_->setAnchorPoint({0.0f, 0.0f});
    penroseExtraShape_->setPosition(forDevice(kExtraShapeCorner.x), forDevice(kExtraShapeCorner.y));
    scaleForRetina(*penroseExtraShape_);
    addChild(penroseExtraShape_, 0);
}

void KPPenroseSingleSideCompositeNode::animateExtraShape() {
    // Stopping a swing still running lets the next one start cleanly from the start angle.
    penroseExtraShape_->stopAllActions();
    penroseExtraShape_->setRotation(kSwingStartDegrees);
    penroseExtraShape_->runAction(
        fw::EaseIn::create(fw::RotateTo::create(kSwingSeconds, kSwingEndDegrees), kSwingEaseRate));
}

void KPPenroseSingleSideCompositeNode::jumpExtraShapeToEnd() {
    penroseExtraShape_->stopAllActions();
    // A segment leaving mid-swing is shown at the swing's end.
    penroseExtraShape_->setRotation(kSwingEndDegrees);
}

}  // namespace zel

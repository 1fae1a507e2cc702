#include "worldart/KPEscalatorPartNode.h"

#include "fw/Actions.h"
#include "fw/ClippingNode.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"

namespace zel {

std::shared_ptr<KPEscalatorPartNode> KPEscalatorPartNode::initWithDirection(int direction) {
    auto part = std::make_shared<KPEscalatorPartNode>();
    part->build();
    if (KPDeviceHelper::isHDPhone()) part->setScale(KPDeviceHelper::iPadSDToiPhoneHDConversionRate());
    if (direction != kDirectionStill) part->startMoving(direction);
    return part;
}

void KPEscalatorPartNode::build() {
    stairs_ = fw::Sprite::createWithSpriteFrameName("bw2_stairs.png");
    auto mask = fw::Sprite::createWithSpriteFrameName("bw2_stairsMask.png");
    mask->setPosition(0.0f, 0.0f);
    clipping_ = fw::ClippingNode::create(std::move(mask));
    clipping_->setAlphaThreshold(kStencilAlphaThreshold);
    // The stairs glide by parts of a pixel under a turned part: on whole pixels their turned
    // picture is painted once.
    stairs_->setDrawnOnWholePixels(true);
    clipping_->addChild(stairs_);
    addChild(clipping_);
}

void KPEscalatorPartNode::startMoving(int direction) {
    // Any code but up moves down.
    const float sign = direction == kDirectionUp ? 1.0f : -1.0f;
    double start = -sign * kStartHeight;
    double travel = sign * kTravel;
    if (KPDeviceHelper::isiPad()) {
        start *= 2.4;
        travel *= 2.4;
    }
    if (KPDeviceHelper::isHDPhone()) {
        // The part's own scale shrinks them again: on screen they measure the phone values.
        start /= KPDeviceHelper::iPadSDToiPhoneHDConversionRate();
        travel /= KPDeviceHelper::iPadSDToiPhoneHDConversionRate();
    }
    const auto startY = static_cast<float>(start);
    stairs_->setPosition(stairs_->positionX(), startY);
    std::weak_ptr<fw::Sprite> weakStairs = stairs_;
    auto backToStart = fw::CallFunc::create([weakStairs, startY] {
        if (const auto stairs = weakStairs.lock()) stairs->setPosition(stairs->positionX(), startY);
    });
    stairs_->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::MoveBy::create(kStepSeconds, {0.0f, static_cast<float>(travel)}), std::move(backToStart))));
}

}  // namespace zel

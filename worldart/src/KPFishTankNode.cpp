#include "worldart/KPFishTankNode.h"

#include "fw/ClippingNode.h"
#include "fw/Sprite.h"
#include "ui/KPDeviceHelper.h"

namespace zel {
namespace {

// The frame sits a little left of the glass, phone points.
constexpr float kFrameOffsetX = -3.5f;

float forDevice(float phone) { return KPDeviceHelper::isiPad() ? phone * 2.4f : phone; }

}  // namespace

std::shared_ptr<KPFishTankNode> KPFishTankNode::create() {
    auto tank = std::make_shared<KPFishTankNode>();
    tank->initFishTankNode();
    return tank;
}

void KPFishTankNode::initFishTankNode() {
    scene_ = fw::ClippingNode::create(fw::Sprite::createWithSpriteFrameName("hb_fishtank_scene_mask.png"));
    scene_->setAlphaThreshold(kMaskAlphaThreshold);
    scene_->addChild(fw::Sprite::createWithSpriteFrameName("hb_fishtank_scene.png"));
    addChild(scene_);
    auto frame = fw::Sprite::createWithSpriteFrameName("hb_fishtank_frame.png");
    frame->setPosition(forDevice(kFrameOffsetX), 0.0f);
    addChild(frame);
    if (KPDeviceHelper::isHDPhone()) {
        const float rate = KPDeviceHelper::iPadSDToiPhoneHDConversionRate();
        scene_->setScale(rate);
        frame->setScale(rate);
    }
}

}  // namespace zel

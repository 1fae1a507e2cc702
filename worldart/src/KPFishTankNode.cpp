/*
 * Builds a fish tank picture from a masked scene and a frame. Inside the mask, two seaweeds stand
 * over the scene picture and are cut off at its edges, and the frame is laid over the masked
 * scene. Distances are phone points grown for the iPad. On HD phones the scene and the frame are
 * shrunk by the conversion rate.
 */
#include "worldart/KPFishTankNode.h"

#include <cstdint>

#include "fw/ClippingNode.h"
#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPSeaweedNode.h"

namespace zel {
namespace {

// The frame sits a little left of the glass, phone points.
constexpr float kFrameOffsetX = -3.5f;
// Both seaweeds stand at one foot in the glass, leaning at two angles (degrees).
constexpr float kSeaweedX = 70.0f;
constexpr float kSeaweedY = -50.0f;
constexpr float kSeaweedTurns[] = {-40.0f, -60.0f};
// Passed through colorFromHex and applied as the triangle leaves' tint.
constexpr std::uint32_t kSeaweedColor = 0xF3515A;

// An iPad gets 2.4 times the phone value, so -50 becomes -120.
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
    // Added first, so the seaweeds added after it are drawn over it.
    scene_->addChild(fw::Sprite::createWithSpriteFrameName("hb_fishtank_scene.png"));
    for (const float turn : kSeaweedTurns) {
        auto seaweed = KPSeaweedNode::createWithTriangles(colorFromHex(kSeaweedColor).toColor3B());
        seaweed->setPosition(forDevice(kSeaweedX), forDevice(kSeaweedY));
        seaweed->setRotation(turn);
        // Inside the clipping node, so leaves swaying past the mask's edge are cut off.
        scene_->addChild(seaweed);
    }
    addChild(scene_);
    auto frame = fw::Sprite::createWithSpriteFrameName("hb_fishtank_frame.png");
    frame->setPosition(forDevice(kFrameOffsetX), 0.0f);
    // Added after the scene, so the frame covers the glass edges.
    addChild(frame);
    if (KPDeviceHelper::isHDPhone()) {
        const float rate = KPDeviceHelper::iPadSDToiPhoneHDConversionRate();
        // Only these two children are scaled, and the frame's offset is not.
        scene_->setScale(rate);
        frame->setScale(rate);
    }
}

}  // namespace zel

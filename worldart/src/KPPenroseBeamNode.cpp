#include "worldart/KPPenroseBeamNode.h"

#include "fw/Actions.h"
#include "fw/ClippingNode.h"
#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPPenroseSingleSideCompositeNode.h"

namespace zel {
namespace {

// The conveyor's colours, front to back; the fourth repeats the first for the hand-over at home.
constexpr std::uint32_t kSegmentColors[4] = {0x7F8070, 0xB4B49D, 0xCFD3B4, 0x7F8070};

fw::Vec2 forDevice(fw::Vec2 phone) {
    return KPDeviceHelper::isiPad() ? fw::Vec2{phone.x * 2.4f, phone.y * 2.4f} : phone;
}

}  // namespace

fw::Vec2 KPPenroseBeamNode::step() { return forDevice(kStep); }
fw::Vec2 KPPenroseBeamNode::home() { return forDevice(kHome); }

std::shared_ptr<KPPenroseBeamNode> KPPenroseBeamNode::initPenroseBeamNodeWithStartingSideNid(int sideId) {
    auto beam = std::make_shared<KPPenroseBeamNode>();
    beam->build();
    beam->startAnimationWithSide(sideId);
    return beam;
}

void KPPenroseBeamNode::build() {
    sidesContainerNode_ = fw::Node::create();
    sidesContainerNode_->setPosition(home());
    const fw::Vec2 back{-step().x, -step().y};
    for (int k = 0; k < 4; ++k) {
        auto segment = KPPenroseSingleSideCompositeNode::initSingleSideCompositeNodeWithColor(
            colorFromHex(kSegmentColors[k]).toColor3B());
        // Segment k + 1 waits k steps back along the beam.
        segment->setPosition(back.x * static_cast<float>(k), back.y * static_cast<float>(k));
        sidesContainerNode_->addChild(segment);
        composites_[k] = std::move(segment);
    }
    auto stencil = fw::Sprite::createWithSpriteFrameName("bw2_penroseBaseShape.png");
    if (KPDeviceHelper::isHDPhone()) stencil->setScale(KPDeviceHelper::iPadSDToiPhoneHDConversionRate());
    clipping_ = fw::ClippingNode::create(std::move(stencil));
    clipping_->setAlphaThreshold(kStencilAlphaThreshold);
    // The segments glide along the turned beam by parts of a pixel: on whole pixels their
    // turned pictures are painted once (all but the swinging shape's).
    sidesContainerNode_->setDrawnOnWholePixels(true);
    clipping_->addChild(sidesContainerNode_);
    addChild(clipping_);
}

void KPPenroseBeamNode::appendStep(int k, std::vector<fw::FiniteTimeActionPtr>& actions) const {
    std::weak_ptr<KPPenroseSingleSideCompositeNode> leaving = composites_[k - 1];
    std::weak_ptr<KPPenroseSingleSideCompositeNode> arriving = composites_[k];
    actions.push_back(fw::CallFunc::create([leaving, arriving] {
        if (const auto segment = leaving.lock()) segment->jumpExtraShapeToEnd();
        if (const auto segment = arriving.lock()) segment->animateExtraShape();
    }));
    actions.push_back(fw::EaseInOut::create(fw::MoveBy::create(kMoveSeconds, step()), kMoveEaseRate));
    actions.push_back(fw::DelayTime::create(kWaitSeconds));
}

fw::FiniteTimeActionPtr KPPenroseBeamNode::resetCall() const {
    std::weak_ptr<fw::Node> container = sidesContainerNode_;
    const fw::Vec2 at = home();
    return fw::CallFunc::create([container, at] {
        if (const auto node = container.lock()) node->setPosition(at);
    });
}

void KPPenroseBeamNode::startAnimationWithSide(int sideId) {
    // Steps already taken before the cycle is entered: 0 for side 1, 1 for side 2, else 2.
    const int stepsTaken = sideId == 1 ? 0 : sideId == 2 ? 1 : 2;
    const fw::Vec2 s = step();
    const fw::Vec2 h = home();
    sidesContainerNode_->setPosition(h.x + s.x * static_cast<float>(stepsTaken),
                                     h.y + s.y * static_cast<float>(stepsTaken));
    std::vector<fw::FiniteTimeActionPtr> actions;
    for (int i = 0; i < 4; ++i) {
        // Four places in the cycle: steps 1 to 3 and the reset, entered at stepsTaken.
        const int place = (stepsTaken + i) % 4;
        if (place == 3) {
            actions.push_back(resetCall());
        } else {
            appendStep(place + 1, actions);
        }
    }
    sidesContainerNode_->runAction(fw::RepeatForever::create(fw::Sequence::create(std::move(actions))));
}

}  // namespace zel

/*
 * Makes one tinted dial line that runs a single pass and then removes itself. After its start
 * delay it glides elastically to its mid point while growing to full size, rests, then shoots with
 * an ease-in to its end point while shrinking back. It then snaps back to its start and leaves its
 * parent. The style variant picks the three distances along the line's own x axis and the start
 * delay.
 */
#include "worldart/KPDialLineNode.h"

#include "fw/Actions.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPWorldBeyondNode.h"

namespace zel {
namespace {

constexpr double kGlideSeconds = 6.0;
constexpr double kRestSeconds = 2.0;
constexpr double kShootSeconds = 1.0;
constexpr double kShootEaseRate = 4.0;
constexpr double kDelayStep = 0.1;

struct Travel {
    float start, mid, end;
};

Travel travelOf(int variant) {
    switch (variant) {
        case 0: return {250.0f, 100.0f, 50.0f};
        case 1: return {30.0f, 70.0f, 100.0f};
        // Any variant other than 0 or 1, such as 3, takes these distances.
        default: return {150.0f, 120.0f, 150.0f};
    }
}

}  // namespace

std::shared_ptr<KPDialLineNode> KPDialLineNode::create(int nid, int styleVariant) {
    auto line = std::make_shared<KPDialLineNode>();
    line->nid_ = nid;
    line->dialLineSprite_ = fw::Sprite::createWithSpriteFrameName("bw_dial_line.png");
    KPWorldBeyondNode::tintARandomColor(*line->dialLineSprite_, KPWorldBeyondNode::kExcludeNoColor);
    line->addChild(line->dialLineSprite_);
    line->setPrefabVarient(styleVariant);
    line->dialLineSprite_->setScale(kRestScale);
    line->dialLineSprite_->setPosition(line->startPos_);
    line->runActionShootingInwardWithInitialDelay(static_cast<float>(initialDelay(nid, styleVariant)));
    return line;
}

void KPDialLineNode::setPrefabVarient(int variant) {
    const Travel travel = travelOf(variant);
    // On an iPad the distances grow by 2.4, so 250 becomes 600.
    const float factor = KPDeviceHelper::isiPad() ? 2.4f : 1.0f;
    startPos_ = {travel.start * factor, 0.0f};
    midPos_ = {travel.mid * factor, 0.0f};
    endPos_ = {travel.end * factor, 0.0f};
}

double KPDialLineNode::initialDelay(int nid, int variant) { return (nid % (variant + 1)) * kDelayStep; }

void KPDialLineNode::runActionShootingInwardWithInitialDelay(float delay) {
    // shared_from_this needs the line already owned by a shared_ptr, which create does before it
    // calls this.
    const std::weak_ptr<fw::Node> weakLine = shared_from_this();
    auto glide = fw::EaseElasticInOut::create(
        fw::Spawn::create(fw::MoveTo::create(kGlideSeconds, midPos_), fw::ScaleTo::create(kGlideSeconds, 1.0f)));
    auto shoot = fw::EaseIn::create(
        fw::Spawn::create(fw::MoveTo::create(kShootSeconds, endPos_), fw::ScaleTo::create(kShootSeconds, kRestScale)),
        kShootEaseRate);
    auto leave = fw::CallFunc::create([weakLine] {
        // The call holds the line weakly, so the sprite's queued actions never keep the line
        // alive, and a line already gone is left alone.
        if (const auto line = weakLine.lock()) line->removeFromParent(true);
    });
    dialLineSprite_->runAction(fw::Sequence::create(fw::DelayTime::create(delay), glide,
                                                    fw::DelayTime::create(kRestSeconds),
                                                    shoot, fw::MoveTo::create(0.0, startPos_), leave));
}

void KPDialLineNode::stopSequence() {
    stopAllActions();
    removeFromParent(true);
}

}  // namespace zel

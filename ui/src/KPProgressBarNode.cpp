/*
 * Shows a row of small dots that each grow in, step right, tint from white to grey and shrink
 * away. Each dot's loop starts one move-and-stop time after the dot before it. Hiding the node
 * pauses the dots' actions and showing it resumes them. Entering the scene resumes them all, so a
 * hidden node pauses them again there.
 */
#include "ui/KPProgressBarNode.h"

#include "fw/Actions.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"

namespace zel {
namespace {

constexpr float kPhoneDiameter = 8.0f;
constexpr float kPhoneStep = 12.0f;
constexpr float kPhoneStart = -24.0f;
constexpr float kVanishedScale = 0.01f;
constexpr unsigned kStartColour = 0xFFFFFF;
constexpr unsigned kEndColour = 0x939BA3;

}  // namespace

std::shared_ptr<KPProgressBarNode> KPProgressBarNode::initWithProgressBarNode() {
    auto node = std::make_shared<KPProgressBarNode>();
    // Dot i waits i times a move plus a stop before its loop starts; with a move of 0.3 and a stop
    // of 0.2, the dots start at 0.5, 1.0 and 1.5 seconds.
    for (int i = 1; i <= node->totalZezuNum_; ++i) {
        node->addChild(node->createAnimatedCircleWithInitialDelay(static_cast<float>(i) *
                                                                  (node->stopTime_ + node->moveTime_)));
    }
    return node;
}

void KPProgressBarNode::setVisible(bool visible) {
    const bool wasVisible = isVisible();
    fw::Node::setVisible(visible);
    // Off-scene nodes and unchanged visibility leave the dots alone; onEnter catches up when the
    // node enters.
    if (!isRunning() || wasVisible == visible) return;
    for (const auto& dot : children()) {
        if (visible) {
            dot->resumeSchedulerAndActions();
        } else {
            dot->pauseSchedulerAndActions();
        }
    }
}

void KPProgressBarNode::onEnter() {
    fw::Node::onEnter();  // resumes every zezu
    pauseZezuWhileHidden();
}

void KPProgressBarNode::pauseZezuWhileHidden() {
    if (isVisible()) return;
    for (const auto& dot : children()) dot->pauseSchedulerAndActions();
}

std::shared_ptr<fw::Sprite> KPProgressBarNode::createAnimatedCircleWithInitialDelay(float delay) const {
    const float scale = KPDeviceHelper::isiPad() ? 2.0f : 1.0f;
    const float diameter = kPhoneDiameter * scale;
    const fw::Vec2 step{kPhoneStep * scale, 0.0f};
    const fw::Vec2 start{kPhoneStart * scale, 0.0f};
    const double move = moveTime_, pause = stopTime_;
    const double cycle = totalZezuNum_ * (move + pause);

    auto dot = fw::Sprite::createWithTexture(KPPolyTexture::makeCircleOfSize({diameter, diameter}, 0.0f));
    // Scale 0 keeps the dot unseen until its delayed loop first resets it.
    dot->setScale(0.0f);
    // The actions hold the dot only weakly, so they do nothing once it is gone.
    std::weak_ptr<fw::Sprite> weak = dot;

    auto reset = fw::CallFunc::create([weak, start] {
        if (const auto alive = weak.lock()) {
            alive->setPosition(start);
            tintNode(*alive, colorFromHex(kStartColour));
            alive->setScale(kVanishedScale);
        }
    });
    // Four moves of one step each: on a phone a dot goes from x -24 to 24 in steps of 12, growing
    // on the first move and shrinking on the last.
    auto steps = fw::Sequence::create(
        fw::Spawn::create(fw::EaseBackOut::create(fw::ScaleTo::create(move, 1.0f)), fw::MoveBy::create(move, step)),
        fw::DelayTime::create(pause), fw::MoveBy::create(move, step),
        fw::DelayTime::create(pause), fw::MoveBy::create(move, step),
        fw::DelayTime::create(pause),
        fw::Spawn::create(fw::EaseBackIn::create(fw::ScaleTo::create(move, kVanishedScale)),
                          fw::MoveBy::create(move, step)),
        fw::DelayTime::create(pause));
    const fw::Color3B grey = toColor3B(colorFromHex(kEndColour));
    auto oneCycle = fw::Sequence::create(reset, fw::Spawn::create(fw::TintTo::create(cycle, grey), steps));
    auto forever = fw::RepeatForever::create(oneCycle);

    // Clearing the delay's own sequence before the loop runs leaves only the loop on the dot.
    dot->runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::CallFunc::create([weak, forever] {
        if (const auto alive = weak.lock()) {
            alive->stopAllActions();
            alive->runAction(forever);
        }
    })));
    return dot;
}

}  // namespace zel

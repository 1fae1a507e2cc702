/*
 * A KPWorldSprite whose child parts (pupils, eyebrows, sunglasses and two arms of three joints
 * each) are found by initializeYeti and anchored at their joints. playRandomSequence starts
 * eyebrow and pupil motion and a loop that reschedules itself and plays the next of five arm
 * routines each kLoopSeconds. stopSequence cancels that loop. mapScrolled adds to the base
 * handling by holding the yeti still whenever neither its body nor any arm's full reach could
 * appear on screen. Call initializeYeti before playing, and deinitializeYeti to drop the part
 * pointers; because initializeYeti uses shared_from_this, the yeti must be owned by a shared_ptr,
 * as create provides.
 */
#include "worldart/KPYetiNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "fw/Actions.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "ui/EaseElasticOutKel.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"

namespace zel {
namespace {

// Kel wraps a turn in EaseElasticOutKel, Elastic in EaseElasticOut with period 0.3, Out4 and In4
// in ease-out and ease-in with rate 4, and None leaves the rotation plain.
enum class Ease { Kel, Elastic, Out4, In4, None };

struct Turn {
    float angle;
    double seconds;
    Ease ease;
};

// RotateTo sets an absolute angle, so each routine starts from wherever the previous one left the
// joint.
fw::FiniteTimeActionPtr turnAction(const Turn& turn) {
    auto rotate = fw::RotateTo::create(turn.seconds, turn.angle);
    switch (turn.ease) {
        case Ease::Kel: return EaseElasticOutKel::create(rotate);
        case Ease::Elastic: return fw::EaseElasticOut::create(rotate, 0.3);
        case Ease::Out4: return fw::EaseOut::create(rotate, 4.0);
        case Ease::In4: return fw::EaseIn::create(rotate, 4.0);
        case Ease::None: break;
    }
    return rotate;
}

// Runs the turns one after another as a single sequence on the joint; a missing joint or an empty
// list does nothing.
void runTurns(fw::Node* joint, const std::vector<Turn>& turns) {
    if (!joint || turns.empty()) return;
    std::vector<fw::FiniteTimeActionPtr> steps;
    for (const Turn& turn : turns) steps.push_back(turnAction(turn));
    joint->runAction(fw::Sequence::create(std::move(steps)));
}

// Per joint, in the order left arm, forearm, palm, right arm, forearm, palm.
struct Pair {
    // The two angles a routine moves the joint between.
    float a;
    float b;
};

// Phone points to device points; the factor is 2.4 when isiPad holds.
float byDevice(float phone) { return KPDeviceHelper::isiPad() ? phone * 2.4f : phone; }

}  // namespace

std::shared_ptr<KPYetiNode> KPYetiNode::create(const std::string& imageName) {
    auto yeti = std::make_shared<KPYetiNode>();
    yeti->showImageNamed(imageName);
    return yeti;
}

// The formula reduces to 0.5 + point / size. A phone palm offset of (0, 15) on a part 30 high
// gives anchor y = 1.0, its top edge. A zero-sized or null part is skipped.
void KPYetiNode::setAnchorForSprite(fw::Vec2 point, fw::Node* sprite) {
    if (!sprite) return;
    const fw::Size size = sprite->contentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    const double ax = 0.5 + (point.x * 0.5) / (size.width * 0.5);
    const double ay = 0.5 + (point.y * 0.5) / (size.height * 0.5);
    KPPositionHelper::adjustAnchorAndPositionWithPoint({static_cast<float>(ax), static_cast<float>(ay)}, *sprite);
}

void KPYetiNode::initializeYeti() {
    // Returns null when the holder is null, so a missing arm also leaves its forearm and palm
    // null.
    const auto in = [](const std::shared_ptr<fw::Node>& holder, const char* uid) -> std::shared_ptr<fw::Node> {
        return holder ? holder->getChildByName(uid) : nullptr;
    };
    const auto self = std::static_pointer_cast<fw::Node>(shared_from_this());
    rightPupil_ = in(self, "iw_yeti_pupil_1");
    leftPupil_ = in(self, "iw_yeti_pupil_2");
    rightEyebrow_ = in(self, "iw_yeti_eyebrow_1");
    leftEyebrow_ = in(self, "iw_yeti_eyebrow_2");
    sunGlasses_ = in(self, "iw_yeti_sunglasses_1");
    leftArm_ = in(self, "iw_yeti_left_arm_1");
    leftForeArm_ = in(leftArm_, "iw_yeti_left_forearm_1");
    leftPalm_ = in(leftForeArm_, "iw_yeti_left_palm_1");
    rightArm_ = in(self, "iw_yeti_right_arm_1");
    rightForeArm_ = in(rightArm_, "iw_yeti_right_forearm_1");
    rightPalm_ = in(rightForeArm_, "iw_yeti_right_palm_1");

    const bool pad = KPDeviceHelper::isiPad();
    // Anchors go on each side's palm first, then forearm, then arm, with larger offsets when
    // isiPad holds.
    setAnchorForSprite(pad ? fw::Vec2{0.0f, 36.0f} : fw::Vec2{0.0f, 15.0f}, rightPalm_.get());
    setAnchorForSprite(pad ? fw::Vec2{0.0f, 91.2f} : fw::Vec2{0.0f, 38.0f}, rightForeArm_.get());
    setAnchorForSprite(pad ? fw::Vec2{20.64f, 111.96f} : fw::Vec2{8.6f, 46.65f}, rightArm_.get());
    setAnchorForSprite(pad ? fw::Vec2{0.0f, 36.0f} : fw::Vec2{0.0f, 15.0f}, leftPalm_.get());
    setAnchorForSprite(pad ? fw::Vec2{0.0f, 96.0f} : fw::Vec2{0.0f, 40.0f}, leftForeArm_.get());
    setAnchorForSprite(pad ? fw::Vec2{-26.76f, 109.56f} : fw::Vec2{-11.15f, 45.65f}, leftArm_.get());

    // Once progress reaches kSunglassesOffProgress, the sunglasses come off the yeti. sunGlasses_
    // still points at the removed node.
    const int progress = KivoPuzzlePlayerManager::sharedManager().playerMe()->getProgress();
    if (progress >= kSunglassesOffProgress && sunGlasses_) sunGlasses_->removeFromParent(true);
}

// The base goes first, so isVisible reflects this scroll's hide check before the hold decision is
// made.
void KPYetiNode::mapScrolled() {
    KPWorldSprite::mapScrolled();
    // Held, the loop and every part wait where they are; nothing they could do would show (a
    // hidden body hides every part with it).
    setHeldStill(!isVisible() || !couldShowBetween(0.0f, KPPositionHelper::getScreenHeight()));
}

// The body spans the world y of its content's bottom and top. Each arm widens that span to its
// shoulder y plus or minus its full reach. The result is true when the span overlaps the range
// from bottom to top.
bool KPYetiNode::couldShowBetween(float bottom, float top) const {
    const fw::Size size = contentSize();
    float lowest = std::min(convertToWorldSpace({0.0f, 0.0f}).y, convertToWorldSpace({0.0f, size.height}).y);
    float highest = std::max(convertToWorldSpace({0.0f, 0.0f}).y, convertToWorldSpace({0.0f, size.height}).y);
    for (const auto& arm : {std::array{leftArm_.get(), leftForeArm_.get(), leftPalm_.get()},
                            std::array{rightArm_.get(), rightForeArm_.get(), rightPalm_.get()}}) {
        // A side whose upper arm is missing adds no reach, even if lower parts exist.
        if (!arm[0]) continue;
        // Arm, forearm and palm end to end, in world points: more than any pose stretches them.
        float reach = 0.0f;
        for (const fw::Node* part : arm) {
            if (!part) continue;
            const fw::Vec2 foot = part->convertToWorldSpace({0.0f, 0.0f});
            const fw::Vec2 head = part->convertToWorldSpace({0.0f, part->contentSize().height});
            // Lengths are measured after conversion to world space, so they include any scaling or
            // rotation from the parents.
            reach += std::hypot(head.x - foot.x, head.y - foot.y);
        }
        // The shoulder is the arm's position, given in the yeti's own space, converted to world y.
        const float shoulder = convertToWorldSpace(arm[0]->position()).y;
        lowest = std::min(lowest, shoulder - reach);
        highest = std::max(highest, shoulder + reach);
    }
    return lowest <= top && highest >= bottom;
}

// Only the pointers are cleared; running actions and pending calls are not touched here.
void KPYetiNode::deinitializeYeti() {
    for (auto* part : {&rightPupil_, &leftPupil_, &rightEyebrow_, &leftEyebrow_, &sunGlasses_, &leftArm_,
                       &leftForeArm_, &leftPalm_, &rightArm_, &rightForeArm_, &rightPalm_}) {
        part->reset();
    }
}

// Sets the rest pose at once, with no animation.
void KPYetiNode::playStatic() {
    const std::pair<fw::Node*, float> pose[] = {{leftArm_.get(), -31.7f},  {leftForeArm_.get(), 31.7f},
                                                {leftPalm_.get(), 1.0f},    {rightArm_.get(), 31.2f},
                                                {rightForeArm_.get(), -31.2f}, {rightPalm_.get(), 0.0f}};
    for (const auto& [joint, angle] : pose) {
        if (joint) joint->setRotation(angle);
    }
}

// Resets the counter so the loop always begins with dusting. The eyebrows move in opposite
// directions.
void KPYetiNode::playRandomSequence() {
    animationCounter_ = 0;
    loopAnimationRandomly();
    if (rightEyebrow_) runActionUpAndDown(*rightEyebrow_, byDevice(1.0f), true);
    if (leftEyebrow_) runActionUpAndDown(*leftEyebrow_, -byDevice(1.0f), true);
    if (rightPupil_) runActionShakeShake(*rightPupil_, byDevice(3.0f), true);
    if (leftPupil_) runActionShakeShake(*leftPupil_, byDevice(3.0f), true);
}

// Pending calls are cancelled first, so loopAnimationRandomly cannot queue the next round.
void KPYetiNode::stopSequence() {
    pendingCalls_.cancelAll(*this);
    stopAllActions();
    animationCounter_ = 0;
}

// The call is queued on pendingCalls_, so cancelAll can drop it; step is called on this yeti.
void KPYetiNode::later(double seconds, void (KPYetiNode::*step)()) {
    pendingCalls_.later(*this, seconds, [this, step] { (this->*step)(); });
}

// Plays a routine now and queues itself again after kLoopSeconds, so one routine starts per loop
// period.
void KPYetiNode::loopAnimationRandomly() {
    later(0.0, &KPYetiNode::randomAnimation);
    later(kLoopSeconds, &KPYetiNode::loopAnimationRandomly);
}

// Plays the routines in a fixed order: dusting, OXOX, wobblo, hang, heartbeat. The counter then
// wraps after 5.
void KPYetiNode::randomAnimation() {
    switch (animationCounter_) {
        case 0: playDusting(); break;
        case 1: playOXOX(); break;
        case 2: playWobblo(); break;
        case 3: playHang(); break;
        default: playHeartBeat(); break;
    }
    animationCounter_ = (animationCounter_ + 1) % 5;
}

// Always six entries in the Pair order; null parts pass through and runTurns skips them.
std::vector<fw::Node*> KPYetiNode::joints() const {
    return {leftArm_.get(), leftForeArm_.get(), leftPalm_.get(), rightArm_.get(), rightForeArm_.get(), rightPalm_.get()};
}

// Each joint moves a → b → a → b, four turns of 0.78125 s each, 3.125 s in all.
void KPYetiNode::playHeartBeat() {
    constexpr Pair kPairs[] = {{-42.6f, -13.8f}, {88.6f, 79.7f}, {42.3f, -67.8f},
                               {-48.7f, -26.7f}, {-97.2f, -96.0f}, {45.8f, -54.6f}};
    const auto parts = joints();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Pair p = kPairs[i];
        runTurns(parts[i], {{p.a, 0.78125, Ease::Kel}, {p.b, 0.78125, Ease::Kel}, {p.a, 0.78125, Ease::Kel},
                            {p.b, 0.78125, Ease::Kel}});
    }
}

void KPYetiNode::playDusting() {
    constexpr float kAngles[] = {-42.6f, 88.6f, 42.3f, -48.7f, -97.2f};
    const auto parts = joints();
    for (std::size_t i = 0; i < 5; ++i) runTurns(parts[i], {{kAngles[i], 0.78125, Ease::Kel}});
    std::vector<Turn> palm{{45.8f, 0.78125, Ease::Kel}};
    for (int i = 0; i < 3; ++i) {
        palm.push_back({-70.0f, 0.078125, Ease::Out4});
        palm.push_back({45.8f, 0.15625, Ease::In4});
    }
    runTurns(parts[5], palm);
}

// One 0.78125 s turn, then four 0.390625 s swings, 2.34375 s per joint; each elastic return eases
// only the swing back to a.
void KPYetiNode::playWobblo() {
    constexpr Pair kPairs[] = {{-13.8f, -20.0f}, {79.7f, 126.0f}, {-67.8f, -106.0f},
                               {-26.7f, 36.2f},  {-96.0f, -143.6f}, {-54.6f, -73.1f}};
    const auto parts = joints();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Pair p = kPairs[i];
        runTurns(parts[i], {{p.a, 0.78125, Ease::Kel}, {p.b, 0.390625, Ease::None}, {p.a, 0.390625, Ease::Elastic},
                            {p.b, 0.390625, Ease::None}, {p.a, 0.390625, Ease::Elastic}});
    }
}

// The upper arms and palms take one pose. Each forearm first straightens to 0, then swings to ±90
// over 2.265625 s, 3.046875 s in all.
void KPYetiNode::playHang() {
    runTurns(leftArm_.get(), {{-88.7f, 0.78125, Ease::Kel}});
    runTurns(leftForeArm_.get(), {{0.0f, 0.78125, Ease::Kel}, {90.0f, 2.265625, Ease::Elastic}});
    runTurns(leftPalm_.get(), {{-1.1f, 0.78125, Ease::Kel}});
    runTurns(rightArm_.get(), {{91.1f, 0.78125, Ease::Kel}});
    runTurns(rightForeArm_.get(), {{0.0f, 0.78125, Ease::Kel}, {-90.0f, 2.265625, Ease::Elastic}});
    runTurns(rightPalm_.get(), {{0.4f, 0.78125, Ease::Kel}});
}

void KPYetiNode::playOXOX() {
    constexpr Pair kPairs[] = {{-42.6f, 45.0f}, {98.8f, 0.0f},   {-55.3f, 0.0f},
                               {43.1f, -40.9f}, {-100.5f, 0.0f}, {57.1f, 0.0f}};
    const auto parts = joints();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Pair p = kPairs[i];
        // Three 0.78125 s turns and a shorter final 0.703125 s one, 3.046875 s per joint.
        runTurns(parts[i], {{p.a, 0.78125, Ease::Kel}, {p.b, 0.78125, Ease::Kel}, {p.a, 0.78125, Ease::Kel},
                            {p.b, 0.703125, Ease::Kel}});
    }
}

}  // namespace zel

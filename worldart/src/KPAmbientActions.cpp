/*
 * Runs the ambient loops of the world decoration. Each runAction… function builds a list of timed
 * steps and chains them with runSteps into one sequence, which plays once or forever on the node
 * given. Random choices come from KPWorldRandom::unit and are drawn once, when the action is
 * built, so a forever loop repeats the same values every round. Fixed distances are phone points
 * scaled by byDevice, and several scale targets use retinaRate. One process-wide toggle makes
 * runActionBlownAwayAndJumpBack alternate between its two halves across every node that calls it.
 */
#include "worldart/KPAmbientActions.h"

#include <cmath>
#include <vector>

#include "fw/Actions.h"
#include "fw/Node.h"
#include "model/KPDeviceHelper.h"
#include "ui/EaseElasticOutKel.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

using fw::FiniteTimeActionPtr;

// u: uniform in [0, 1], single precision (the largest draws round to exactly 1).
float unit() { return KPWorldRandom::unit(); }

// Phone points times 2.4 on an iPad, so 39.75 becomes 95.4.
float byDevice(float phone) { return KPDeviceHelper::isiPad() ? phone * 2.4f : phone; }

// The rest scale on an HD phone is the iPad-SD-to-HD conversion rate; elsewhere it is 1. The
// squash, pulse and jump actions return to this value.
float retinaRate() { return KPDeviceHelper::isHDPhone() ? KPDeviceHelper::iPadSDToiPhoneHDConversionRate() : 1.0f; }

std::shared_ptr<fw::ActionInterval> kel(std::shared_ptr<fw::ActionInterval> inner) {
    return EaseElasticOutKel::create(std::move(inner));
}

// RepeatForever replays the same built sequence, so values drawn while building do not change
// between rounds.
void runSteps(fw::Node& node, std::vector<FiniteTimeActionPtr> steps, bool forever) {
    auto sequence = fw::Sequence::create(std::move(steps));
    if (forever) {
        node.runAction(fw::RepeatForever::create(sequence));
    } else {
        node.runAction(sequence);
    }
}

// A function-local static shared by all callers; it starts true, so the first call is blown away.
bool& blownAwayToggle() {
    static bool blownAway = true;
    return blownAway;
}

// Steps of the random walker and the dancer: three wanders, then home to rest.
void runWander(fw::Node& node, const float durations[4], float turn, float reachX, float reachY) {
    // The origin is taken at build time. Every wander aims around it, and the last step goes back
    // there at rotation 0, so the loop cannot drift.
    const fw::Vec2 origin = node.position();
    std::vector<FiniteTimeActionPtr> steps;
    for (int i = 0; i < 3; ++i) {
        // Each of the three wanders gets an angle in [-turn, turn] and offsets in [-reach, reach].
        const float angle = getRand(turn);
        const float dx = getRand(reachX);
        const float dy = getRand(reachY);
        steps.push_back(fw::Spawn::create(
            fw::RotateTo::create(durations[i], angle),
            fw::EaseInOut::create(fw::MoveTo::create(durations[i], {origin.x + dx, origin.y + dy}), 2.0)));
    }
    steps.push_back(fw::Spawn::create(fw::RotateTo::create(durations[3], 0.0f),
                                      fw::EaseInOut::create(fw::MoveTo::create(durations[3], origin), 2.0)));
    runSteps(node, std::move(steps), true);
}

}  // namespace

// Maps u onto [-x, x]: u = 0 gives -x, u = 0.5 gives 0, u = 1 gives x.
float getRand(float x) { return 2.0f * x * unit() - x; }

bool blownAwayComesNext() { return blownAwayToggle(); }
void setBlownAwayComesNext(bool blownAway) { blownAwayToggle() = blownAway; }

void runActionWavy(fw::Node& node, bool flip) {
    // The node squashes to zero height and back over 0.78125 s while moving d sideways, then jumps
    // back by -d in zero time, so it loops in place; flip reverses the direction.
    const float d = flip ? -byDevice(39.75f) : byDevice(39.75f);
    const float r = retinaRate();
    auto squash = fw::Sequence::create(fw::ScaleTo::create(0.390625, 1.0f, 0.0f), fw::ScaleTo::create(0.390625, 1.0f, r));
    runSteps(node, {fw::Spawn::create(squash, fw::MoveBy::create(0.78125, {d, 0.0f})), fw::MoveBy::create(0.0, {-d, 0.0f})},
             true);
}

void runActionRandomRotation(fw::Node& node, float spread) {
    float angles[4];
    // Four angles, each in [-spread/2, spread/2]; with spread 20 they lie within ±10. They are
    // then undone in the same order, so each loop ends at its starting angle.
    for (float& a : angles) a = spread * unit() - spread / 2.0f;
    std::vector<FiniteTimeActionPtr> steps;
    for (float a : angles) steps.push_back(kel(fw::RotateBy::create(0.78125, a)));
    for (float a : angles) steps.push_back(kel(fw::RotateBy::create(0.78125, -a)));
    runSteps(node, std::move(steps), true);
}

void runActionContinusRotation(fw::Node& node, float duration, float rotationPerLoop) {
    // The zero-time step takes back the turn, so the angle never builds up across loops.
    runSteps(node, {fw::RotateBy::create(duration, rotationPerLoop), fw::RotateBy::create(0.0, -rotationPerLoop)}, true);
}

void runActionBoomBoomWithRepeat(fw::Node& node, bool repeat) {
    const float r = retinaRate();
    // The node dips to 90% of r over 0.703125 s and snaps back in 0.078125 s.
    runSteps(node, {fw::ScaleTo::create(0.703125, 0.9f * r), fw::ScaleTo::create(0.078125, r)}, repeat);
}

void runActionBoomBoomWithRepeat(fw::Node& node, bool repeat, float targetScale) {
    runSteps(node, {fw::ScaleTo::create(1.8, 0.9f * targetScale), fw::ScaleTo::create(0.2, targetScale)}, repeat);
}

void runActionShakeShake(fw::Node& node, float distance, bool repeat) {
    runSteps(node,
             {kel(fw::MoveBy::create(0.78125, {distance, 0.0f})), kel(fw::MoveBy::create(0.78125, {-distance, 0.0f})),
              kel(fw::MoveBy::create(0.78125, {-distance, 0.0f})), kel(fw::MoveBy::create(0.78125, {distance, 0.0f}))},
             repeat);
}

void runActionUpAndDown(fw::Node& node, float distance, bool repeat) {
    const fw::Vec2 at = node.position();
    runSteps(node,
             {fw::EaseBackOut::create(fw::MoveTo::create(0.78125, {at.x, at.y + distance})),
              fw::EaseBackIn::create(fw::MoveTo::create(0.78125, {at.x, at.y - distance}))},
             repeat);
}

void runActionJump(fw::Node& node) {
    const float r = retinaRate();
    // ceil(4u) gives 1 to 4 for u in (0, 1]; u = 0.3 gives ceil(1.2) = 2. A draw of exactly 0
    // gives 0, which falls to the default case.
    const int variant = static_cast<int>(std::ceil(4.0f * unit()));
    const auto swell = [r](double up, float peak, double down) -> std::vector<FiniteTimeActionPtr> {
        return {fw::ScaleTo::create(up, peak * r), fw::ScaleTo::create(down, r)};
    };
    std::vector<FiniteTimeActionPtr> steps;
    const auto append = [&steps](std::vector<FiniteTimeActionPtr> more) {
        steps.insert(steps.end(), more.begin(), more.end());
    };
    // The cycles last 6.25 s (cases 1 and 2, e.g. 5.46875 + 0.78125) or 12.5 s (case 3 and
    // default, e.g. 8.59375 + 0.78125 + 3.125).
    switch (variant) {
        case 1:
            steps.push_back(fw::DelayTime::create(5.46875));
            append(swell(0.0390625, 1.05f, 0.7421875));
            break;
        case 2:
            steps.push_back(fw::DelayTime::create(2.34375));
            append(swell(0.0390625, 1.05f, 0.7421875));
            steps.push_back(fw::DelayTime::create(3.125));
            break;
        case 3:
            steps.push_back(fw::DelayTime::create(5.46875));
            append(swell(0.0390625, 1.05f, 0.7421875));
            steps.push_back(fw::DelayTime::create(6.25));
            break;
        default:
            steps.push_back(fw::DelayTime::create(8.59375));
            append(swell(0.078125, 1.1f, 0.703125));
            steps.push_back(fw::DelayTime::create(3.125));
            break;
    }
    runSteps(node, std::move(steps), true);
}

void runActionCloudFadeOut(fw::Node& node) {
    const fw::Vec2 at = node.position();
    const float screenWidth = KPPositionHelper::getScreenWidth();
    const float halfWidth = node.contentSize().width / 2.0f;
    // The direction has even odds. The target lies a screen width, plus half the node's width,
    // plus up to half a screen more away. This carries the node fully off screen. It runs once and
    // never comes back.
    const bool toTheRight = unit() < 0.5f;
    const float extra = unit() * screenWidth / 2.0f;
    const float targetX = toTheRight ? at.x + screenWidth + halfWidth + extra : at.x - screenWidth - halfWidth - extra;
    // A wait under 0.5 s and a travel time of 0.5 to 2.5 s keep the clouds from moving in step.
    const float wait = unit() * 0.5f;
    const float duration = 0.5f + 2.0f * unit();
    runSteps(node,
             {fw::DelayTime::create(wait), fw::EaseInOut::create(fw::MoveTo::create(duration, {targetX, at.y}), 4.0)},
             false);
}

void runActionNod(fw::Node& node) {
    const fw::Vec2 at = node.position();
    const float h = byDevice(5.0f);
    const auto turn = [](double duration, float angle) {
        return fw::EaseElasticInOut::create(fw::RotateTo::create(duration, angle));
    };
    // The targets are absolute from the build-time y. After the first round the node rises from
    // at.y - h to at.y + h, wobbles back to angle 0, pauses, then sinks to -0.75h and settles
    // elastically at -h.
    runSteps(node,
             {fw::EaseInOut::create(fw::MoveTo::create(3.125, {at.x, at.y + h}), 3.0), turn(0.78125, 10.0f),
              turn(0.78125, -14.0f), turn(0.5208333, 7.0f), turn(0.5208333, -3.5f), turn(0.5208333, 0.0f),
              fw::DelayTime::create(3.125), fw::EaseIn::create(fw::MoveTo::create(2.34375, {at.x, at.y - 0.75f * h}), 3.0),
              fw::EaseElasticOut::create(fw::MoveTo::create(0.78125, {at.x, at.y - h}))},
             true);
}

void runActionBlownAwayAndJumpBack(fw::Node& node, float distance, bool repeat) {
    // Reads the toggle and flips it, so consecutive calls alternate. One node moves out by
    // distance, and the next hops back by -distance.
    const bool blownAway = blownAwayToggle();
    blownAwayToggle() = !blownAway;
    if (blownAway) {
        runSteps(node, {fw::EaseOut::create(fw::MoveBy::create(0.78125, {distance, 0.0f}), 4.0)}, repeat);
        return;
    }
    const float h = byDevice(25.0f);
    // With h = 25 on a phone, the hops run 31.25 up and down, then 25 three times, then 12.5, and
    // sum to zero. Eight hops of 0.1953125 s take 1.5625 s, the length of the sideways move back.
    const float hops[8] = {h / 0.8f, -h / 0.8f, h, -h, h, -h, h / 2.0f, -h / 2.0f};
    std::vector<FiniteTimeActionPtr> hopSteps;
    for (int i = 0; i < 8; ++i) {
        auto hop = fw::MoveBy::create(0.1953125, {0.0f, hops[i]});
        hopSteps.push_back(i % 2 == 0 ? FiniteTimeActionPtr(fw::EaseOut::create(hop, 4.0))
                                      : FiniteTimeActionPtr(fw::EaseIn::create(hop, 4.0)));
    }
    // The trailing pause is zero when the action does not repeat.
    runSteps(node,
             {fw::Spawn::create(fw::Sequence::create(std::move(hopSteps)), fw::MoveBy::create(1.5625, {-distance, 0.0f})),
              fw::DelayTime::create(repeat ? 1.5625 : 0.0)},
             repeat);
}

void runActionBlownAndBounceBack(fw::Node& node) {
    // The node tilts by -15 degrees over 6.25 s, waits, then springs back by +15, so the net turn
    // per loop is zero.
    runSteps(node,
             {fw::EaseInOut::create(fw::RotateBy::create(6.25, -15.0f), 4.0), fw::DelayTime::create(1.5625),
              fw::EaseElasticInOut::create(fw::RotateBy::create(3.125, 15.0f)), fw::DelayTime::create(1.5625)},
             true);
}

void runActionStarBlink(fw::Node& node, float scale) {
    // The pause and the regrow time are each in [0, 1.2] s. The star shrinks to 0.01, not zero,
    // before regrowing to scale.
    const float wait = 1.2f * unit();
    const float grow = 1.2f * unit();
    runSteps(node,
             {fw::EaseInOut::create(fw::ScaleTo::create(1.5625, 0.01f), 4.0), fw::DelayTime::create(wait),
              fw::EaseElasticOut::create(fw::ScaleTo::create(grow, scale))},
             true);
}

void runActionContinusStretch(fw::Node& node) {
    runSteps(node,
             {fw::EaseOut::create(fw::ScaleTo::create(0.78125, 1.1f, 0.9f), 4.0),
              fw::EaseIn::create(fw::ScaleTo::create(0.78125, 1.0f, 1.0f), 4.0)},
             true);
}

void runActionContinusShootingStar(fw::Node& node, float duration) {
    const fw::Vec2 at = node.position();
    // Moves by (-500, -285) phone points, then jumps back to the position held at build time.
    runSteps(node,
             {fw::EaseInOut::create(fw::MoveBy::create(duration, {byDevice(-500.0f), byDevice(-285.0f)}), 4.0),
              fw::MoveTo::create(0.0, at)},
             true);
}

void runActionAsRandomWalker(fw::Node& node) {
    float durations[4];
    // Each of the four step times lies in [1, 4] s.
    for (float& t : durations) t = 1.0f + 3.0f * unit();
    const float reach = byDevice(5.0f);
    runWander(node, durations, 15.0f, reach, reach);
}

void runActionAsDancingInSpace(fw::Node& node) {
    const float durations[4] = {2.0f, 2.0f, 2.0f, 2.0f};
    runWander(node, durations, 45.0f, byDevice(50.0f), byDevice(70.0f));
}

void runActionAsCuriousLadder(fw::Node& node, bool direction) {
    const fw::Vec2 at = node.position();
    // The node eases out to at.x - 2s, then steps to -s, 0 and +s. The next round travels from +s
    // back to -2s over 6 s.
    const float s = direction ? byDevice(70.0f) : -byDevice(70.0f);
    runSteps(node,
             {fw::EaseOut::create(fw::MoveTo::create(6.0, {at.x - 2.0f * s, at.y}), 2.0),
              kel(fw::MoveTo::create(2.0, {at.x - s, at.y})), kel(fw::MoveTo::create(2.0, at)),
              kel(fw::MoveTo::create(2.0, {at.x + s, at.y}))},
             true);
}

void runActionAsBlinkingLight(fw::Node& node, float pauseUnit) {
    // One cycle is 1.0 s of blinking plus five times pauseUnit of pauses.
    runSteps(node,
             {fw::Blink::create(0.4, 2), fw::DelayTime::create(pauseUnit / 2.0f), fw::Blink::create(0.3, 2),
              fw::DelayTime::create(2.0f * pauseUnit), fw::Blink::create(0.2, 2), fw::DelayTime::create(pauseUnit),
              fw::Blink::create(0.1, 1), fw::DelayTime::create(1.5f * pauseUnit)},
             true);
}

}  // namespace zel

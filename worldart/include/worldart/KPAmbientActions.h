#pragma once
// Ready-made ambient animations for any node of the world art: waves, wobbles, twinkles, walks,
// blinking lights. Each call builds one action tree from its arguments, the node's state at the
// call, the device class and random numbers drawn once at the call (so a loop repeats the same
// pattern), and runs it on the node at once. The actions end when the node stops its actions or
// is removed with cleanup.
//
// Units: seconds, points and degrees (clockwise). Distances written phone / iPad below grow by
// 2.4 on an iPad; r is the retina-phone art factor (0.8333333 on a retina phone, else 1), which
// brings a decoration sprite back to its resting scale. Random numbers come from the seeded
// source (plat::rand), as u = rand / 2^31 in single precision, in [0, 1].
namespace fw {
class Node;
}

namespace zel {

// A random float in [-x, x].
float getRand(float x);

// Sideways roll by 39.75 / 95.4 (to the left when flip) with a vertical squash, for ever.
void runActionWavy(fw::Node& node, bool flip);
// Four random turns within +-spread/2 and back, for ever.
void runActionRandomRotation(fw::Node& node, float spread);
void runActionContinusRotation(fw::Node& node, float duration, float rotationPerLoop);
// A beat to 0.9 x r and back to r.
void runActionBoomBoomWithRepeat(fw::Node& node, bool repeat);
// A slow beat to 0.9 x scale and back to scale (no retina factor).
void runActionBoomBoomWithRepeat(fw::Node& node, bool repeat, float targetScale);
void runActionShakeShake(fw::Node& node, float distance, bool repeat);
// Swings between y + distance and y - distance around the position at the call.
void runActionUpAndDown(fw::Node& node, float distance, bool repeat);
void runActionJump(fw::Node& node);
// Slides off screen to a random side, once.
void runActionCloudFadeOut(fw::Node& node);
void runActionNod(fw::Node& node);
// Blown away and jumping back alternate, by one toggle shared by every node of the process.
void runActionBlownAwayAndJumpBack(fw::Node& node, float distance, bool repeat);
void runActionBlownAndBounceBack(fw::Node& node);
void runActionStarBlink(fw::Node& node, float scale);
void runActionContinusStretch(fw::Node& node);
void runActionContinusShootingStar(fw::Node& node, float duration);
void runActionAsRandomWalker(fw::Node& node);
void runActionAsDancingInSpace(fw::Node& node);
void runActionAsCuriousLadder(fw::Node& node, bool direction);
// Blinks with pauses in units of pauseUnit: a loop of 1.0 + 5 x pauseUnit seconds.
void runActionAsBlinkingLight(fw::Node& node, float pauseUnit);

// The shared toggle of runActionBlownAwayAndJumpBack (tests): true means the next call blows away.
bool blownAwayComesNext();
void setBlownAwayComesNext(bool blownAway);

}  // namespace zel

#pragma once
// One of the game's two animated characters: a sprite on the frames of its three sheets
// ("<Name>_Blink.plist", "<Name>_Idle.plist", "<Name>_Look.plist", frames "<Name>_Idle_%02d.png"
// ...), hats ("<Name>Hat.png") and a loop of animations that schedules itself with delayed calls
// on the character's own scheduler (so the loop waits while the character is off stage or held
// still out of view). The full character (the home scene's) blinks, looks and idles at random;
// the blink-only one (the home world's) loads and plays only its blink. Only the sheet of the
// first frame is decoded when the character is made; the others are registered and decoded when
// their motion first plays (seconds later, after the scene's first frames).
//
// The node's content size is one frame's; the picture sits on it with its lower-left corner at the
// origin. Delayed calls end with the character.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/Node.h"
#include "worldart/KPPendingCalls.h"

namespace fw {
class Sprite;
class SpriteFrame;
}  // namespace fw

namespace zel {

class KPCharacter : public fw::Node {
public:
    static constexpr int kBlinkFrames = 10;
    static constexpr double kFrameSeconds = 0.04;

    // The name prefixes the sheets and frames; idle and look have `motionFrames` frames each.
    KPCharacter(std::string name, int motionFrames);

    // Adds a hat at the middle of the character when `skip` is false (each such call adds one);
    // true adds nothing.
    void addHat(bool skip);
    bool hasHat() const { return hatCount_ > 0; }
    int hatCount() const { return hatCount_; }

    void playBlink();
    void playIdle();
    void playLook();
    // The random loop: every 4 to 8 seconds a step, whose animation (blink 60 %, look 20 %, idle
    // 20 %) starts 1 to 5 seconds into it. Starting again without a stop runs a second loop.
    void playRandomSequence();
    // The same timing with blinks only.
    void playBlinkSequence();
    // Cancels every pending step and animation call; a running animation plays to its end.
    void stopSequence();
    bool isPlayingSequence() const { return !pendingCalls_.empty(); }
    // The animations begun since the node was made (tests).
    int animationsStarted() const { return animationsStarted_; }
    int motionFrames() const { return motionFrames_; }
    bool isBlinkOnly() const { return blinkOnly_; }

    const std::string& characterName() const { return name_; }

    // Drops the frame lists and the character's sheets and textures from the caches.
    void onExit() override;

protected:
    // Loads the idle sheet, registers the other two and puts up the first idle frame; subclasses
    // run it from create().
    void initCharacter();
    // Loads only the blink sheet and puts up the first blink frame.
    void initWithBlinkingAbilityOnly();

private:
    enum class Loop { Random, Blink };
    enum class Motion { Blink, Idle, Look };
    void loopAnimation(Loop loop);
    void animateAndGoOn(Loop loop);
    // Seconds from a loop step's start to its animation: 1 to 5, drawn.
    static double drawStepStart();
    void randomAnimation();
    void play(Motion motion);
    // The motion's frames, taken from the frame cache (which decodes their sheet) at first use.
    const std::vector<std::shared_ptr<fw::SpriteFrame>>& framesFor(Motion motion);
    // Runs fn after `seconds` of the character's scheduler time while it lives.
    void later(double seconds, std::function<void(KPCharacter&)> fn);
    void showFirstFrame(const std::string& motion);
    std::vector<std::shared_ptr<fw::SpriteFrame>> framesOf(const std::string& motion, int count) const;

    std::string name_;
    int motionFrames_;
    std::shared_ptr<fw::Sprite> body_;
    // Per Motion; empty until the motion first plays.
    std::vector<std::shared_ptr<fw::SpriteFrame>> frames_[3];
    bool blinkOnly_ = false;
    KPPendingCalls pendingCalls_{"character loop"};
    int hatCount_ = 0;
    int animationsStarted_ = 0;
};

}  // namespace zel

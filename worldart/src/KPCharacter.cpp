/*
 * Builds an animated character node from per-motion sprite sheets named after the character, and
 * plays the Blink, Idle and Look motions as frame animations on one body sprite. Either
 * initCharacter or initWithBlinkingAbilityOnly must run first: both create the body that play
 * needs, and the blink-only form turns every other motion into a no-op. Each motion's frames are
 * fetched from the shared frame cache on first use and kept in frames_. Timed loops reschedule
 * themselves through pendingCalls_ until stopSequence cancels them. onExit drops the cached frames
 * and unloads the sheets and textures.
 */
#include "worldart/KPCharacter.h"

#include <algorithm>
#include <cstdio>

#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/ResourceLocator.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "platform/Random.h"

namespace zel {
namespace {

// Every sheet onExit unloads, even for a blink-only character that loaded just one.
constexpr const char* kMotions[] = {"Blink", "Idle", "Look"};

// For name "Kid", motion "Idle" and index 3 this gives "Kid_Idle_03.png"; indices start at 0.
std::string frameName(const std::string& name, const std::string& motion, int index) {
    char text[24];  // room for any int
    std::snprintf(text, sizeof text, "_%02d.png", index);
    return name + "_" + motion + text;
}

std::string sheetName(const std::string& name, const std::string& motion) { return name + "_" + motion + ".plist"; }

}  // namespace

KPCharacter::KPCharacter(std::string name, int motionFrames) : name_(std::move(name)), motionFrames_(motionFrames) {}

std::vector<std::shared_ptr<fw::SpriteFrame>> KPCharacter::framesOf(const std::string& motion, int count) const {
    std::vector<std::shared_ptr<fw::SpriteFrame>> frames;
    auto& cache = fw::SpriteFrameCache::shared();
    for (int i = 0; i < count; ++i) {
        // A frame missing from the cache is skipped, so the result can be shorter than count and
        // still play.
        if (auto frame = cache.spriteFrameByName(frameName(name_, motion, i))) frames.push_back(std::move(frame));
    }
    return frames;
}

void KPCharacter::showFirstFrame(const std::string& motion) {
    body_ = fw::Sprite::createWithSpriteFrameName(frameName(name_, motion, 0));
    // With a zero anchor the body fills the node's content box from its origin, which the next
    // line sizes to the first frame.
    body_->setAnchorPoint({0.0f, 0.0f});
    setContentSize(body_->contentSize());
    // Fading the character then fades the body and any hat with it.
    setCascadeOpacityEnabled(true);
    addChild(body_);
}

void KPCharacter::initCharacter() {
    auto& frames = fw::SpriteFrameCache::shared();
    // Idle is loaded at once because showFirstFrame needs its frame 0 right away.
    frames.addSpriteFramesWithFile(sheetName(name_, "Idle"));
    frames.addSpriteFramesWithFileWhenNeeded(sheetName(name_, "Blink"));
    frames.addSpriteFramesWithFileWhenNeeded(sheetName(name_, "Look"));
    showFirstFrame("Idle");
}

void KPCharacter::initWithBlinkingAbilityOnly() {
    blinkOnly_ = true;
    fw::SpriteFrameCache::shared().addSpriteFramesWithFile(sheetName(name_, "Blink"));
    showFirstFrame("Blink");
}

// Returns a reference into frames_ or a shared empty vector; the reference stays valid until
// onExit clears the lists.
const std::vector<std::shared_ptr<fw::SpriteFrame>>& KPCharacter::framesFor(Motion motion) {
    static const std::vector<std::shared_ptr<fw::SpriteFrame>> kNone;
    if (blinkOnly_ && motion != Motion::Blink) return kNone;
    auto& frames = frames_[static_cast<int>(motion)];
    // An empty list counts as not yet fetched, so a motion with no frames in the cache is looked
    // up again on every call.
    if (!frames.empty()) return frames;
    switch (motion) {
        // Blink has its own fixed length; Idle and Look use the count given to the constructor.
        case Motion::Blink: frames = framesOf("Blink", kBlinkFrames); break;
        case Motion::Idle: frames = framesOf("Idle", motionFrames_); break;
        case Motion::Look: frames = framesOf("Look", motionFrames_); break;
    }
    return frames;
}

void KPCharacter::addHat(bool skip) {
    if (skip) return;
    auto hat = fw::Sprite::create(name_ + "Hat.png");
    hat->setPosition(contentSize().width / 2.0f, contentSize().height / 2.0f);
    // Added at z 1, so the hat is drawn over the body at the default z.
    addChild(hat, 1);
    ++hatCount_;
}

// The first picture shows at once, in the frame the animation is due: the action shows its next
// picture kFrameSeconds on, and nothing runs a frame in between.
void KPCharacter::play(Motion motion) {
    // Without an init call there is no body, so playing does nothing.
    if (!body_) return;
    const auto& frames = framesFor(motion);
    // No frames means no animation, and animationsStarted_ counts only animations that really
    // started.
    if (frames.empty()) return;
    ++animationsStarted_;
    body_->setDisplayFrame(frames.front());
    body_->runAction(fw::Animate::create(fw::Animation::create(frames, kFrameSeconds)));
}

void KPCharacter::playBlink() { play(Motion::Blink); }
void KPCharacter::playIdle() { play(Motion::Idle); }
void KPCharacter::playLook() { play(Motion::Look); }

void KPCharacter::playRandomSequence() { loopAnimation(Loop::Random); }
void KPCharacter::playBlinkSequence() { loopAnimation(Loop::Blink); }

void KPCharacter::stopSequence() { pendingCalls_.cancelAll(*this); }

void KPCharacter::later(double seconds, std::function<void(KPCharacter&)> fn) {
    // Each call gets a key of its own in pendingCalls_, so stopSequence can cancel every call
    // still waiting.
    pendingCalls_.later(*this, seconds, [this, fn = std::move(fn)] { fn(*this); });
}

// A step of the loop is k + 4 seconds long (k drawn from 0..4) and its animation starts k + 1
// seconds into it. Only the animations wake the character: each one draws the next step's k and
// waits the rest of its own step and the next one's k + 1 seconds (the draws come in the same
// order as one per step would).
void KPCharacter::loopAnimation(Loop loop) { later(drawStepStart(), [loop](KPCharacter& self) { self.animateAndGoOn(loop); }); }

// arc4random_uniform(5) gives 0 to 4, so this is 1 to 5 seconds.
double KPCharacter::drawStepStart() { return static_cast<double>(plat::arc4random_uniform(5)) + 1.0; }

void KPCharacter::animateAndGoOn(Loop loop) {
    if (loop == Loop::Random) {
        randomAnimation();
    } else {
        playBlink();
    }
    // The wait is 4 to 8 seconds; if the next draw is 2, the next animation comes 3 + 3 = 6
    // seconds after this one.
    later(3.0 + drawStepStart(), [loop](KPCharacter& self) { self.animateAndGoOn(loop); });
}

void KPCharacter::randomAnimation() {
    // n runs from 1 to 10: 1 to 6 blink (60%), 7 to 8 look (20%), 9 to 10 idle (20%).
    const auto n = plat::arc4random_uniform(10) + 1;
    if (n <= 6) {
        playBlink();
    } else if (n <= 8) {
        playLook();
    } else {
        playIdle();
    }
}

void KPCharacter::onExit() {
    // Cleared first, so the next framesFor fetches again instead of returning frames whose sheets
    // are unloaded next.
    for (auto& frames : frames_) frames.clear();
    auto& frames = fw::SpriteFrameCache::shared();
    auto& textures = fw::TextureCache::shared();
    for (const char* motion : kMotions) {
        frames.removeSpriteFramesFromFile(sheetName(name_, motion));
        // The texture key is the name the locator resolves the picture to, not the bare file name.
        if (const auto texture = fw::ResourceLocator::shared().resolve(name_ + "_" + motion + ".png")) {
            textures.removeTextureForKey(texture->name);
        }
    }
    textures.removeTextureForKey(name_ + "Hat.png");
    // The base onExit runs last, after this node's resources are released.
    fw::Node::onExit();
}

}  // namespace zel

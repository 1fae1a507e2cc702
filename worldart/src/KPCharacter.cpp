#include "worldart/KPCharacter.h"

#include <cstdio>
#include <vector>

#include "fw/Actions.h"
#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "platform/Random.h"

namespace zel {
namespace {

struct Motion {
    const char* suffix;
    int frames;
};

constexpr Motion kMotions[] = {{"Blink", KPCharacter::kBlinkFrames},
                               {"Idle", KPCharacter::kIdleFrames},
                               {"Look", KPCharacter::kLookFrames}};

std::string frameName(const std::string& name, const char* motion, int index) {
    char text[16];
    std::snprintf(text, sizeof text, "_%02d.png", index);
    return name + "_" + motion + text;
}

}  // namespace

KPCharacter::KPCharacter(std::string name) : name_(std::move(name)) {}

void KPCharacter::initCharacter() {
    auto& frames = fw::SpriteFrameCache::shared();
    for (const auto& motion : kMotions) frames.addSpriteFramesWithFile(name_ + "_" + motion.suffix + ".plist");
    body_ = fw::Sprite::createWithSpriteFrameName(frameName(name_, "Idle", 0));
    body_->setAnchorPoint({0.0f, 0.0f});
    setContentSize(body_->contentSize());
    setCascadeOpacityEnabled(true);
    addChild(body_);
}

void KPCharacter::addHat(bool hat) {
    if (!hat) {
        if (hat_) hat_->removeFromParent();
        hat_.reset();
        return;
    }
    if (hat_) return;
    hat_ = fw::Sprite::create(name_ + "Hat.png");
    hat_->setAnchorPoint({0.5f, 0.0f});
    hat_->setPosition(contentSize().width / 2.0f, contentSize().height * 0.85f);
    addChild(hat_, 1);
}

void KPCharacter::playRandomSequence() {
    stopSequence();
    playing_ = true;
    playNext(generation_);
}

void KPCharacter::stopSequence() {
    ++generation_;
    playing_ = false;
    if (body_) {
        body_->stopAllActions();
        body_->setDisplayFrameWithName(frameName(name_, "Idle", 0));
    }
}

void KPCharacter::playNext(unsigned generation) {
    if (!body_ || generation != generation_) return;
    const Motion& motion = kMotions[plat::arc4random_uniform(3)];
    std::vector<std::string> names;
    for (int i = 0; i < motion.frames; ++i) names.push_back(frameName(name_, motion.suffix, i));
    ++animationsStarted_;
    const double rest =
        kShortestRest + (kLongestRest - kShortestRest) * (plat::arc4random_uniform(1001) / 1000.0);
    std::weak_ptr<fw::Node> weak = weak_from_this();
    body_->runAction(fw::Sequence::create(
        fw::Animate::create(fw::Animation::createWithFrameNames(names, kFrameSeconds)), fw::DelayTime::create(rest),
        fw::CallFunc::create([weak, generation] {
            if (const auto self = std::static_pointer_cast<KPCharacter>(weak.lock())) self->playNext(generation);
        })));
}

}  // namespace zel

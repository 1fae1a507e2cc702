/*
 * Plays an Animation on a Sprite by mapping progress to a frame index and setting the display
 * frame only when that index changes. A target that is not a sprite just takes the action's
 * duration. Starting records the sprite weakly and, when the animation asks for it, the sprite's
 * original frame, which stop puts back. secondsUntilChangeAt tells how long until the shown
 * picture next differs, so nothing needs drawing before then.
 */
#include "fw/Animate.h"

#include <algorithm>
#include <cmath>

#include "fw/Node.h"
#include "fw/Sprite.h"

namespace fw {
namespace {

// Frame boundaries fall on sums of frame steps; a hair of slack keeps them from landing a frame short.
constexpr double kFrameSlack = 1e-6;

// A null animation becomes an empty one, so animation_ is never null.
std::shared_ptr<Animation> orEmpty(std::shared_ptr<Animation> animation) {
    return animation ? std::move(animation) : Animation::create();
}

}  // namespace

Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(orEmpty(animation)->duration()), animation_(orEmpty(std::move(animation))) {}

std::shared_ptr<Action> Animate::clone() const { return create(animation_); }

// The reversed animation has the frames in reverse order with the same delay, loop count and
// restore setting.
std::shared_ptr<FiniteTimeAction> Animate::reverse() const {
    std::vector<std::shared_ptr<SpriteFrame>> frames(animation_->frames().rbegin(), animation_->frames().rend());
    auto reversed = Animation::create(std::move(frames), animation_->delayPerUnit(), animation_->loops());
    reversed->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return create(std::move(reversed));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_.reset();
    originalFrame_.reset();
    // An index of -1 means no frame has been set, so the first update always sets one.
    shownIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite == nullptr) return;
    sprite_ = sprite->weak_from_this();
    if (animation_->restoreOriginalFrame()) originalFrame_ = sprite->displayFrame();
    // A sprite that shows the first picture already has nothing to change until the second.
    const auto& frames = animation_->frames();
    const auto shown = sprite->displayFrame();
    if (!frames.empty() && shown && shown->showsSamePictureAs(*frames.front())) shownIndex_ = 0;
}

int Animate::frameIndexAt(double t) const {
    const auto count = static_cast<long long>(animation_->frames().size());
    if (count == 0) return -1;
    // Each loop repeats all frames, and 0 loops counts as 1. With 4 frames and 2 loops there are 8
    // units: t = 0.6 gives floor(4.8) = unit 4, index 0, and t = 1 gives unit 8, clamped to 7,
    // index 3.
    const long long units = count * std::max(1u, animation_->loops());
    const auto unit = static_cast<long long>(std::floor(t * static_cast<double>(units) + kFrameSlack));
    return static_cast<int>(std::clamp(unit, 0LL, units - 1) % count);
}

double Animate::secondsUntilChangeAt(double elapsed) const {
    const auto node = sprite_.lock();
    if (!node) return kNoChangeDue;  // not a sprite (or gone): it only takes its time
    const int index = frameIndexAt(fractionAt(elapsed));
    if (index < 0) return kNoChangeDue;
    // A frame that is due but not yet shown is a change due now.
    if (index != shownIndex_) return 0.0;
    const auto& frames = animation_->frames();
    const auto count = static_cast<long long>(frames.size());
    const long long units = count * std::max(1u, animation_->loops());
    const double unitSeconds = duration() / static_cast<double>(units);
    const auto shown = frames[static_cast<std::size_t>(index)];
    // The unit showing now, as frameIndexAt finds it; its successors until one shows another picture.
    const long long now = std::clamp(
        static_cast<long long>(std::floor(fractionAt(elapsed) * static_cast<double>(units) + kFrameSlack)), 0LL, units - 1);
    // Scans later units for the first one that shows another picture. With a duration of 0.8 and 8
    // units each unit is 0.1 s; at elapsed 0.25 (unit 2), if unit 3 differs the answer is 0.3 -
    // 0.25 = 0.05.
    for (long long unit = now + 1; unit < units; ++unit) {
        if (!frames[static_cast<std::size_t>(unit % count)]->showsSamePictureAs(*shown)) {
            return std::max(0.0, static_cast<double>(unit) * unitSeconds - elapsed);
        }
    }
    // If no later unit differs, the only change left is restoring the original frame at the end,
    // and only when it shows a different picture.
    const bool restores = originalFrame_ && !originalFrame_->showsSamePictureAs(*shown);
    return restores ? std::max(0.0, duration() - elapsed) : kNoChangeDue;
}

void Animate::update(double t) {
    const int index = frameIndexAt(t);
    if (index < 0 || index == shownIndex_) return;
    auto node = sprite_.lock();
    if (!node) return;
    // The static_cast holds because sprite_ is only ever set from a Sprite in startWithTarget.
    static_cast<Sprite&>(*node).setDisplayFrame(animation_->frames()[static_cast<std::size_t>(index)]);
    shownIndex_ = index;
}

void Animate::stop() {
    // Puts back the frame saved at start, then drops the saved frame and the sprite so that only a
    // new start sets them again.
    if (originalFrame_) {
        if (auto node = sprite_.lock()) static_cast<Sprite&>(*node).setDisplayFrame(originalFrame_);
    }
    originalFrame_.reset();
    sprite_.reset();
    ActionInterval::stop();
}

}  // namespace fw

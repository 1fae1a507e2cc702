#pragma once
// Plays an Animation on a sprite: frame k shows from k * delay seconds on (counted over all loops),
// and the last frame stays at the end unless the animation restores the original frame.
// On a node that is not a Sprite the action only takes its time.
#include <memory>

#include "fw/ActionInterval.h"
#include "fw/Animation.h"

namespace fw {

class Sprite;

class Animate : public ActionInterval {
public:
    explicit Animate(std::shared_ptr<Animation> animation);
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation) {
        return std::make_shared<Animate>(std::move(animation));
    }

    const std::shared_ptr<Animation>& animation() const { return animation_; }

    std::shared_ptr<Action> clone() const override;
    // The same frames backwards.
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

    // The frame index shown at fraction t, or -1 when the animation has no frames.
    int frameIndexAt(double t) const;
    // Until the next unit whose picture is not the one shown (the same picture twice in a row, or
    // two frames naming one place of a sheet, is no change); after the last, until the end when the
    // original frame comes back then, else never.
    double secondsUntilChangeAt(double elapsed) const override;

private:
    std::shared_ptr<Animation> animation_;
    std::weak_ptr<Node> sprite_;  // weak: stop() may run while the sprite is being destroyed
    std::shared_ptr<SpriteFrame> originalFrame_;
    int shownIndex_ = -1;
};

}  // namespace fw

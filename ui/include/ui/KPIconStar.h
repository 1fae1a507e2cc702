#pragma once
// The stars of the star bars. A big star and a star ball show only their locked state (nothing, or
// a grey disc) until unlockStarIcon grows the picture to full size with a bounce.
#include <memory>

#include "ui/KPIcon.h"

namespace zel {

class KPIconStar : public KPIcon {
public:
    enum StarSize : int { kBigStar = 0, kSmallStar = 1 };
    static constexpr double kUnlockSeconds = 0.65;

    // The small star for 1, the big star for any other value.
    static std::shared_ptr<KPIconStar> iconWithStarSize(int size);
    static std::shared_ptr<KPIconStar> iconWithSmallStar();
    static std::shared_ptr<KPIconStar> iconWithBigStar();
    // A grey disc that a white disc with a yellow star covers once unlocked (12 points, 24 on iPad).
    static std::shared_ptr<KPIconStar> iconWithStarBall();

    void unlockStarIcon();

    const std::shared_ptr<fw::Sprite>& lockedIcon() const { return lockedIcon_; }
    void setLockedIcon(std::shared_ptr<fw::Sprite> icon) { lockedIcon_ = std::move(icon); }
    int size() const { return size_; }
    void setSize(int size) { size_ = size; }

private:
    std::shared_ptr<fw::Sprite> lockedIcon_;
    int size_ = kBigStar;
};

}  // namespace zel

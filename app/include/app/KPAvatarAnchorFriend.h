#pragma once
// One friend's pin: a pin image centred on the node's origin with the friend's round picture
// behind it. In a stack it rests at 0.65 of its size at its inactive position.
#include <memory>
#include <optional>
#include <string>

#include "fw/Node.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPAvatarAnchorFriend : public fw::Node {
public:
    static constexpr const char* kPinImage = "mapAnchorFriend.png";

    static std::shared_ptr<KPAvatarAnchorFriend> initAvatarAnchorWithURL(const std::optional<std::string>& url);

    void showWithDelay(float delay, float maxScale);

    fw::Vec2 inactivePosition() const { return inactivePosition_; }
    void setInactivePosition(fw::Vec2 position) { inactivePosition_ = position; }
    const std::shared_ptr<fw::Sprite>& avatar() const { return avatar_; }
    // What the pin image and the picture cover, in the pin's own coordinates (its scale left out).
    fw::Rect extent() const;

private:
    std::shared_ptr<fw::Sprite> anchorSprite_;
    std::shared_ptr<fw::Sprite> avatar_;
    fw::Vec2 inactivePosition_;
};

}  // namespace zel

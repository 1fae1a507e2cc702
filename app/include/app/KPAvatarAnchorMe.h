#pragma once
// The player's own pin on the map: the pin image with the round picture (or the placeholder)
// behind it, showing through the window in the pin's head and scaled to it, its bottom edge (the
// point) on the node's origin. It pops in when the map opens and, after a won
// level, walks to the newly unlocked level; the end of the walk tells the player record that the
// walk is over, so the next map starts the pin at the new level.
#include <memory>
#include <optional>
#include <string>

#include "fw/Node.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPAvatarAnchorMe : public fw::Node {
public:
    static constexpr const char* kPinImage = "mapAnchorMe.png";
    static constexpr double kWalkSeconds = 1.5;
    static constexpr double kWalkEaseRate = 4.0;

    static std::shared_ptr<KPAvatarAnchorMe> initAvatarAnchorWithURL(const std::optional<std::string>& url);
    static std::shared_ptr<KPAvatarAnchorMe> initAvatarAnchorAsDummy();

    // At once to scale 0.01, then after `delay` an elastic spring to `maxScale` over 1.2 s.
    void showWithDelay(float delay, float maxScale);
    // Starts at once (the delay has no effect): a straight move in 1.5 s, then showParticleEffect.
    void progressToPosition(fw::Vec2 position, float delay);
    // The end of the walk: shows nothing and clears the player's in-progress flag.
    void showParticleEffect();
    // Turns the pin and the picture the other way, so the picture stays upright. Hides the node's
    // own setRotation: call it on the pin.
    void setRotation(float degrees);

    const std::shared_ptr<fw::Sprite>& anchorSprite() const { return anchorSprite_; }
    const std::shared_ptr<fw::Sprite>& avatar() const { return avatar_; }

private:
    static std::shared_ptr<KPAvatarAnchorMe> withAvatar(std::shared_ptr<fw::Sprite> avatar);

    std::shared_ptr<fw::Sprite> anchorSprite_;
    std::shared_ptr<fw::Sprite> avatar_;
};

}  // namespace zel

/*
 * Creates avatar sprites that start from the placeholder frame. A URL avatar only records the URL
 * and keeps showing the placeholder, and the dummy avatar adds a ring child on top of the
 * placeholder.
 */
#include "services/KivoPlayerAvatar.h"

#include "ui/KPSpriteFrames.h"

namespace zel {

std::shared_ptr<KivoPlayerAvatar> KivoPlayerAvatar::placeholder() {
    auto avatar = std::make_shared<KivoPlayerAvatar>();
    avatar->setDisplayFrame(spriteFrameNamed(kPlaceholderImage));
    return avatar;
}

std::shared_ptr<KivoPlayerAvatar> KivoPlayerAvatar::spriteWithURL(const std::optional<std::string>& url, bool /*masked*/,
                                                                   bool /*showRing*/) {
    auto avatar = placeholder();
    avatar->url_ = url;
    return avatar;
}

std::shared_ptr<KivoPlayerAvatar> KivoPlayerAvatar::spriteAsDummy() {
    auto avatar = placeholder();
    avatar->addRing();
    return avatar;
}

void KivoPlayerAvatar::addRing() {
    auto ring = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kRingImage));
    // A bottom-left anchor puts the ring's corner at the avatar's local origin.
    ring->setAnchorPoint({0.0f, 0.0f});
    addChild(ring, kRingZOrder);
}

}  // namespace zel

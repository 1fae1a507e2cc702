/*
 * Builds a friend's map pin, with the pin sprite drawn above the friend's avatar picture, both as
 * children of the returned node. extent() joins the two children's bounding boxes so callers can
 * tell how much the pin covers, and showWithDelay passes the node to popInPin.
 */
#include "app/KPAvatarAnchorFriend.h"

#include "PinPopIn.h"
#include "fw/DrawExtent.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/KPSpriteFrames.h"

namespace zel {

std::shared_ptr<KPAvatarAnchorFriend> KPAvatarAnchorFriend::initAvatarAnchorWithURL(
    const std::optional<std::string>& url) {
    auto pin = std::make_shared<KPAvatarAnchorFriend>();
    pin->anchorSprite_ = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kPinImage));
    pin->addChild(pin->anchorSprite_, 2);
    pin->avatar_ = KivoPlayerAvatar::spriteWithURL(url, true, false);
    // Lifts the picture 1 point (2 on iPad) to line it up inside the pin.
    pin->avatar_->setPosition(0.0f, KPDeviceHelper::isiPad() ? 2.0f : 1.0f);
    pin->addChild(pin->avatar_, 1);
    return pin;
}

fw::Rect KPAvatarAnchorFriend::extent() const {
    auto covered = fw::DrawExtent::of(anchorSprite_->boundingBox());
    covered.add(fw::DrawExtent::of(avatar_->boundingBox()));
    return covered.rect();
}

void KPAvatarAnchorFriend::showWithDelay(float delay, float maxScale) { popInPin(*this, delay, maxScale); }

}  // namespace zel

/*
 * Builds the player's own map pin from an avatar sprite, a URL, or a placeholder, scaling the
 * picture so it fits the pin's head window. progressToPosition walks the pin to a new spot with an
 * eased move and then reports to the player manager that the move to the new level has finished.
 * setRotation turns the pin but turns the picture back the other way so it stays upright.
 */
#include "app/KPAvatarAnchorMe.h"

#include "PinPopIn.h"
#include "fw/Actions.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/KPSpriteFrames.h"

namespace zel {
namespace {
constexpr float kPictureRise = 6.0f;  // points above the pin's middle (12 on iPad)
// The picture shows through the window in the pin's head, which is as wide as the pin; this share
// of the pin's width reaches under the window's rim, so no gap shows round the picture.
constexpr float kPictureShareOfPinWidth = 0.8f;
}  // namespace

std::shared_ptr<KPAvatarAnchorMe> KPAvatarAnchorMe::withAvatar(std::shared_ptr<fw::Sprite> avatar) {
    auto pin = std::make_shared<KPAvatarAnchorMe>();
    pin->anchorSprite_ = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kPinImage));
    const float height = pin->anchorSprite_->contentSize().height;
    // Lifts the pin by half its height; the picture is placed from the same half height plus the
    // rise.
    pin->anchorSprite_->setPosition(0.0f, height / 2.0f);
    pin->addChild(pin->anchorSprite_, 2);
    pin->avatar_ = std::move(avatar);
    const float rise = KPDeviceHelper::isiPad() ? kPictureRise * 2.0f : kPictureRise;
    pin->avatar_->setPosition(0.0f, height / 2.0f + rise);
    const float pictureWidth = pin->avatar_->contentSize().width;
    // Skips scaling when the picture has no width, which avoids a division by zero. Example: a pin
    // 40 wide and a picture 64 wide give a scale of 40 × 0.8 / 64 = 0.5.
    if (pictureWidth > 0.0f) {
        pin->avatar_->setScale(pin->anchorSprite_->contentSize().width * kPictureShareOfPinWidth / pictureWidth);
    }
    pin->addChild(pin->avatar_, 1);
    return pin;
}

std::shared_ptr<KPAvatarAnchorMe> KPAvatarAnchorMe::initAvatarAnchorWithURL(const std::optional<std::string>& url) {
    return withAvatar(KivoPlayerAvatar::spriteWithURL(url, true, false));
}

std::shared_ptr<KPAvatarAnchorMe> KPAvatarAnchorMe::initAvatarAnchorAsDummy() {
    return withAvatar(KivoPlayerAvatar::spriteAsDummy());
}

void KPAvatarAnchorMe::showWithDelay(float delay, float maxScale) { popInPin(*this, delay, maxScale); }

void KPAvatarAnchorMe::progressToPosition(fw::Vec2 position, float /*delay*/) {
    // A weak pointer keeps the callback inside this node's own action from owning the node; if the
    // pin is destroyed before the walk ends, the callback does nothing.
    std::weak_ptr<fw::Node> weak = shared_from_this();
    runAction(fw::Sequence::create({
        fw::EaseInOut::create(fw::MoveTo::create(kWalkSeconds, position), kWalkEaseRate),
        fw::CallFunc::create([weak] {
            if (auto alive = std::static_pointer_cast<KPAvatarAnchorMe>(weak.lock())) alive->showParticleEffect();
        }),
    }));
}

// Only tells the player manager that the move to the new level has finished; nothing is drawn
// here.
void KPAvatarAnchorMe::showParticleEffect() {
    KivoPuzzlePlayerManager::sharedManager().playerMe()->finishedProgressingToNewLevel();
}

void KPAvatarAnchorMe::setRotation(float degrees) {
    fw::Node::setRotation(degrees);
    // Turning the picture by the opposite angle cancels the pin's turn, so the face stays level.
    avatar_->setRotation(-degrees);
}

}  // namespace zel

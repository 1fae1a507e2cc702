/*
 * Icon node whose content size follows its picture. The picture sprite is centred in it, and
 * tinting goes to that sprite.
 */
#include "ui/KPIcon.h"

#include "ui/KPColor.h"
#include "ui/KPSpriteFrames.h"

namespace zel {

void KPIcon::setColorToRGBA(fw::Color4F color) {
    if (iconSprite_) tintNode(*iconSprite_, color);
}

void KPIcon::showPicture(const std::string& pictureName) {
    // Each call adds a new sprite. An earlier one stays a child but is no longer the one that gets
    // tinted.
    iconSprite_ = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(pictureName));
    const fw::Size size = iconSprite_->contentSize();
    setContentSize(size);
    iconSprite_->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(iconSprite_);
}

}  // namespace zel

/*
 * Builds star icons in three forms: a small star, a big star, and a ball with a locked grey disc
 * under an earned star group. The big and ball forms start the earned sprite at scale 0.
 * unlockStarIcon bounces whichever sprite is the icon sprite up to full size over kUnlockSeconds.
 */
#include "ui/KPIconStar.h"

#include "fw/Actions.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {
constexpr float kPhoneBallDiameter = 12.0f;
}  // namespace

std::shared_ptr<KPIconStar> KPIconStar::iconWithStarSize(int size) {
    // Any size other than kSmallStar gives a big star.
    return size == kSmallStar ? iconWithSmallStar() : iconWithBigStar();
}

std::shared_ptr<KPIconStar> KPIconStar::iconWithSmallStar() {
    auto star = plainIcon<KPIconStar>("smallStarIcon.png");
    star->size_ = kSmallStar;
    return star;
}

std::shared_ptr<KPIconStar> KPIconStar::iconWithBigStar() {
    auto star = plainIcon<KPIconStar>("starBig.png");
    star->size_ = kBigStar;
    // At scale 0 the big star is invisible until it is unlocked.
    star->iconSprite()->setScale(0.0f);
    return star;
}

std::shared_ptr<KPIconStar> KPIconStar::iconWithStarBall() {
    // The ball is 12 points across on phone and 24 on iPad.
    const float diameter = KPDeviceHelper::isiPad() ? kPhoneBallDiameter * 2.0f : kPhoneBallDiameter;
    const auto disc = KPPolyTexture::makeCircleOfSize({diameter, diameter}, 0.0f);
    KPThemeManager& themes = KPThemeManager::sharedManager();

    auto star = std::make_shared<KPIconStar>();
    star->size_ = kSmallStar;
    // The grey disc stays visible beneath the earned group, which shares its centre.
    star->lockedIcon_ = fw::Sprite::createWithTexture(disc);
    tintNode(*star->lockedIcon_, themes.currentTheme()->labelMediumGrey);
    const fw::Size lockedSize = star->lockedIcon_->contentSize();
    const fw::Vec2 middle{lockedSize.width / 2.0f, lockedSize.height / 2.0f};
    star->lockedIcon_->setPosition(middle);
    star->addChild(star->lockedIcon_);

    // The earned group is a white disc with the yellow star drawn over it. It is held at scale 0
    // until unlocked.
    auto earned = fw::Sprite::create();
    auto whiteDisc = fw::Sprite::createWithTexture(disc);
    tintNode(*whiteDisc, themes.currentTheme()->labelWhiteColor);
    earned->addChild(whiteDisc);
    auto yellowStar = fw::Sprite::createWithSpriteFrame(spriteFrameNamed("starBall.png"));
    tintNode(*yellowStar, themes.defaultTheme()->dotYellowColor);
    earned->addChild(yellowStar);
    earned->setPosition(middle);
    earned->setScale(0.0f);
    star->addChild(earned);
    // Setting the group as the icon sprite makes unlockStarIcon and tinting act on the whole
    // group.
    star->setIconSprite(earned);

    // The content size is that of the disc, so the star in the earned group doesn't widen the
    // icon.
    star->setContentSize(lockedSize);
    return star;
}

void KPIconStar::unlockStarIcon() {
    if (iconSprite()) iconSprite()->runAction(fw::EaseBounceOut::create(fw::ScaleTo::create(kUnlockSeconds, 1.0f)));
}

}  // namespace zel

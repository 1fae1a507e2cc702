/*
 * Builds the quest card in three bands: a title with a quest icon, a middle plate, and a reward
 * subtitle. An incomplete quest shows its HUD goal, title and message. A complete quest shows one
 * crate icon per reward unit, starting at scale 0, and schedules a staggered reveal during init.
 * In that reveal, each crate plays the lift sound, grows, rises and lands, tilts and spins, and
 * gets a badge and a flash underneath. With three crates, the middle one gets the full reveal and
 * the outer two only scale in over their badges.
 */
#include "game/PopUpQuest.h"

#include <cstdio>

#include "fw/Actions.h"
#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "fw/RotateTo.h"
#include "fw/Sprite.h"
#include "game/KivoHUDQuestGoal.h"
#include "model/ColorFromHex.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleGoal.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values.
constexpr fw::Size kCardSize{232.0f, 280.0f};
constexpr float kTitleBandHeight = 46.0f;
constexpr float kMiddleBandHeight = 188.0f;
constexpr float kSubtitleBandHeight = 46.0f;
constexpr float kQuestIconInset = 12.0f;
constexpr float kTitleFontSize = 18.0f;
constexpr float kQuestTitleFontSize = 14.0f;
constexpr float kMessageFontSize = 10.0f;
constexpr float kSubtitleFontSize = 8.0f;
constexpr float kTextGap = 3.0f;
constexpr float kCrateGap = 10.0f;
constexpr float kCrateRowToTextGap = 16.0f;
constexpr float kSideCratePull = 25.0f;
constexpr float kLift = 35.0f;
constexpr float kBadgeDiameter = 75.0f;
constexpr float kBadgeStroke = 2.0f;
constexpr std::uint32_t kBadgeStrokeColor = 0xAFB8C4;
constexpr const char* kTitleFont = "GothamBook";
constexpr const char* kTextFont = "GothamMedium";

// Reveal steps, seconds.
constexpr double kStep = 0.2;
constexpr double kTiltAt = 0.4;
constexpr double kLandAt = 0.6;
constexpr double kLandSeconds = 0.33;
constexpr double kFlashHold = 0.5;
constexpr float kTilt = -35.0f;
constexpr float kSpin = 395.0f;

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

void playLift() { fw::audioEngine().playEffect(PopUpQuest::kLiftSound, PopUpQuest::kLiftVolume, 1.0f, 0.5f, false); }

// This wraps an action so that it starts after the given number of seconds.
fw::FiniteTimeActionPtr after(double seconds, fw::FiniteTimeActionPtr action) {
    return fw::Sequence::create(fw::DelayTime::create(seconds), std::move(action));
}

}  // namespace

std::shared_ptr<PopUpQuest> PopUpQuest::popUpWithQuest(std::shared_ptr<KPQuest> quest) {
    auto popUp = std::make_shared<PopUpQuest>();
    popUp->initWithQuest(std::move(quest));
    return popUp;
}

// A quest with no goal counts as incomplete. Current ≥ target counts as complete, so 5 of 5 is
// complete.
bool PopUpQuest::isQuestComplete(const KPQuest& quest) {
    const auto& goal = quest.questGoal();
    return goal && goal->currentAmount() >= goal->targetAmount();
}

// For example, an incomplete quest with reward 1 gives "QUEST REWARD – 1 SUPPLY CRATE", and a
// complete one with reward 3 gives "3 SUPPLY CRATES EARNED". A reward of 0 also uses the singular,
// since the test is reward < 2.
std::string PopUpQuest::subtitleText(const KPQuest& quest) {
    const int reward = quest.rewardQuantity();
    const std::string crates = plat::localized(reward < 2 ? "SUPPLY CRATE" : "SUPPLY CRATES");
    if (isQuestComplete(quest)) return std::to_string(reward) + " " + crates + " " + plat::localized("EARNED");
    return plat::localized("QUEST REWARD") + " \u2013 " + std::to_string(reward) + " " + crates;
}

// Three crates use a fixed order, so the middle one (0.5) goes first, then left (1.25), then right
// (1.5). One or two crates start at 0.5 and step by 0.25, so two crates get 0.5 and 0.75. Any
// other count gets no delays and no animation.
std::vector<double> PopUpQuest::revealDelays(int count) {
    if (count == 3) return {1.25, 0.5, 1.5};
    std::vector<double> delays;
    if (count < 1 || count > 3) return delays;
    for (int i = 0; i < count; ++i) delays.push_back(0.5 + 0.25 * i);
    return delays;
}

void PopUpQuest::initWithQuest(std::shared_ptr<KPQuest> quest) {
    PopUp::init();
    quest_ = std::move(quest);
    if (!quest_) {
        // The scenes never pass none; an empty card is better than none at all.
        plat::logError("Quest card built without a quest; it shows an empty card");
        quest_ = std::make_shared<KPQuest>();
    }
    // complete_ picks the title, the middle content, and whether the reveal runs.
    complete_ = isQuestComplete(*quest_);
    setPopUpSizeToSmallWithHeight(sized(kCardSize.height));
    addRoundedBackgroundOfSize(contentSize(), kBandRadius, kAllCorners, themeColorOrWhite(theme().hudDarkGrey));

    addPopUpTitle(plat::localized(complete_ ? "Quest Reward" : "Daily Quest"));
    auto middle = addBand(sized(kMiddleBandHeight));
    auto plate = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(middle->contentSize(), 0.0f));
    tintNode(*plate, theme().hudLightGrey);
    middle->addChild(plate);
    if (complete_) {
        addMiddleContentForCompleteQuest(*middle);
    } else {
        addMiddleContentForIncompleteQuest(*middle);
    }
    addPopUpSubtitle();
    if (complete_) supplyCrateAnimation();

    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    setActivePosition(centre);
    // The waiting position is the card's height above the top of the screen.
    setInactivePosition({centre.x, KPPositionHelper::getScreenHeight() + contentSize().height});
}

std::shared_ptr<fw::Label> PopUpQuest::textLabel(const std::string& text, float phoneSize) {
    auto label = fw::Label::create(text, kTextFont, sized(phoneSize));
    tintNode(*label, theme().labelDarkGrey);
    return label;
}

void PopUpQuest::addPopUpTitle(const std::string& title) {
    auto band = addBand(sized(kTitleBandHeight));
    auto icon = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kQuestIcon));
    const fw::Vec2 left = KPPositionHelper::getActivePosition(kScreenSideLeft, *icon, *band);
    icon->setPosition(left.x + sized(kQuestIconInset), left.y);
    band->addChild(icon);
    titleLabel_ = fw::Label::create(title, kTitleFont, sized(kTitleFontSize));
    tintNode(*titleLabel_, theme().labelWhiteColor);
    band->addChild(titleLabel_);
}

void PopUpQuest::addMiddleContentForIncompleteQuest(fw::Node& band) {
    hudGoal_ = KivoHUDQuestGoal::goalWithGoal(quest_->questGoal(), 1, false);
    KPPositionHelper::verticallyAlignSpritesFromArray(
        {hudGoal_, textLabel(quest_->questTitle(), kQuestTitleFontSize),
         textLabel(quest_->getQuestMessaging(), kMessageFontSize)},
        static_cast<int>(sized(kTextGap)), band);
}

void PopUpQuest::addMiddleContentForCompleteQuest(fw::Node& band) {
    std::vector<std::shared_ptr<fw::Node>> crates;
    // A reward of 0 or less creates no icons and leaves the row empty.
    for (int i = 0; i < quest_->rewardQuantity(); ++i) {
        auto icon = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kCrateIcon));
        supplyCrateIcons_.push_back(icon);
        crates.push_back(icon);
    }
    auto row = fw::Node::create();
    KPPositionHelper::horizontallyAlignSpritesFromArray(crates, static_cast<int>(sized(kCrateGap)), *row);
    auto text = fw::Node::create();
    KPPositionHelper::verticallyAlignSpritesFromArray(
        {textLabel(quest_->questTitle(), kQuestTitleFontSize),
         textLabel(quest_->getQuestCompletedMessaging(), kMessageFontSize)},
        static_cast<int>(sized(kTextGap)), *text);
    KPPositionHelper::verticallyAlignSpritesFromArray({row, text}, static_cast<int>(sized(kCrateRowToTextGap)), band);
    // Icons are scaled to 0 only after they are laid out, so the layout uses their full size while
    // they still start hidden.
    for (const auto& icon : supplyCrateIcons_) icon->setScale(0.0f);
}

void PopUpQuest::addPopUpSubtitle() {
    auto band = addBand(sized(kSubtitleBandHeight));
    subtitleLabel_ = fw::Label::create(subtitleText(*quest_), kTextFont, sized(kSubtitleFontSize));
    tintNode(*subtitleLabel_, theme().labelWhiteColor);
    band->addChild(subtitleLabel_);
}

void PopUpQuest::supplyCrateAnimation() {
    const auto delays = revealDelays(static_cast<int>(supplyCrateIcons_.size()));
    if (delays.empty()) return;
    if (supplyCrateIcons_.size() == 3) {
        auto& leftCrate = *supplyCrateIcons_[0];
        auto& rightCrate = *supplyCrateIcons_[2];
        // With three crates, the outer two are pulled 25 (scaled) toward the centre before their
        // badge-only reveal.
        leftCrate.setPositionX(leftCrate.position().x + sized(kSideCratePull));
        rightCrate.setPositionX(rightCrate.position().x - sized(kSideCratePull));
        unlockSupplyCrateIcon(*supplyCrateIcons_[1], delays[1]);
        unlockSupplyCrateIconOnSides(leftCrate, delays[0]);
        unlockSupplyCrateIconOnSides(rightCrate, delays[2]);
        return;
    }
    for (std::size_t i = 0; i < delays.size(); ++i) unlockSupplyCrateIcon(*supplyCrateIcons_[i], delays[i]);
}

// The badge goes at the icon's x and y 0, under the icon by zBelow in the same parent, and starts
// at scale 0. The icon must already have a parent.
std::shared_ptr<fw::Sprite> PopUpQuest::addBadgeUnder(fw::Sprite& icon, int zBelow) {
    const float diameter = sized(kBadgeDiameter);
    auto badge = fw::Sprite::createWithTexture(
        KPPolyTexture::makeCircleOfSize({diameter, diameter}, kBadgeStroke, colorFromHex(kBadgeStrokeColor)));
    tintNode(*badge, theme().hudMediumGrey);
    badge->setPosition(icon.position().x, 0.0f);
    badge->setScale(0.0f);
    icon.parent()->addChild(badge, icon.zOrder() - zBelow);
    return badge;
}

void PopUpQuest::unlockSupplyCrateIcon(fw::Sprite& icon, double delay) {
    const float x = icon.position().x;
    const float lift = sized(kLift);
    // The crate starts one lift below its resting y so that it can rise through it.
    icon.setPosition(x, -lift);

    // Timeline for a delay of 0.5: the sound plays at 0.5, the crate grows to 1 by 0.7, then eases
    // to the revealed scale by 0.9.
    icon.runAction(after(delay, fw::Sequence::create(fw::CallFunc::create(playLift),
                                                     fw::EaseSineInOut::create(fw::ScaleTo::create(kStep, 1.0f)),
                                                     fw::EaseSineInOut::create(fw::ScaleTo::create(kStep, kRevealedCrateScale)))));
    // The crate rises to +lift by 0.7, waits 0.4 (0.6 − 0.2) until 1.1, then lands at 0 by 1.43.
    // Its badge and flash start as the landing begins.
    icon.runAction(after(delay, fw::Sequence::create(fw::EaseSineOut::create(fw::MoveTo::create(kStep, {x, lift})),
                                                     fw::DelayTime::create(kLandAt - kStep),
                                                     fw::EaseBackOut::create(fw::MoveTo::create(kLandSeconds, {x, 0.0f})))));
    // Starting at delay + 0.4, the crate tilts to −35 in 0.2 s, then spins 395 more, ending at
    // 360, which is upright.
    icon.runAction(after(delay + kTiltAt, fw::Sequence::create(fw::EaseSineInOut::create(fw::RotateTo::create(kStep, kTilt)),
                                                               fw::EaseSineInOut::create(fw::RotateBy::create(kStep, kSpin)))));

    // The badge sits two below the crate and the flash one below, so the flash is drawn between
    // them.
    auto badge = addBadgeUnder(icon, 2);
    badge->runAction(after(delay + kLandAt, fw::EaseBackOut::create(fw::ScaleTo::create(kStep, 1.0f))));

    auto flash = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(fw::frameName(kFlashFrameFormat, 0)));
    flash->setPosition(badge->position());
    flash->setOpacity(0.0f);
    icon.parent()->addChild(flash, icon.zOrder() - 1);
    auto frames = fw::Animation::createWithFrameNames(fw::numberedFrameNames(kFlashFrameFormat, 0, kFlashFrames - 1),
                                                      kFlashFrameSeconds);
    // The flash becomes fully opaque at once, plays its frames, stays for 0.5 s, then removes
    // itself.
    flash->runAction(after(delay + kLandAt,
                           fw::Sequence::create(fw::FadeTo::create(0.0, 1.0f), fw::Animate::create(frames),
                                                fw::DelayTime::create(kFlashHold), fw::RemoveSelf::create())));
}

void PopUpQuest::unlockSupplyCrateIconOnSides(fw::Sprite& icon, double delay) {
    // Side crates get no lift, tilt or flash. Their badge (four below) and the crate both scale to
    // the revealed scale at the same delay, with the sound at the start.
    auto badge = addBadgeUnder(icon, 4);
    badge->runAction(after(delay, fw::Sequence::create(fw::CallFunc::create(playLift),
                                                       fw::EaseBackOut::create(fw::ScaleTo::create(kStep, kRevealedCrateScale)))));
    icon.runAction(after(delay, fw::EaseBackOut::create(fw::ScaleTo::create(kStep, kRevealedCrateScale))));
}

}  // namespace zel

/*
 * Builds three kinds of bar: a row of heart segments tracking player lives, a star progress line
 * for play, and three big stars for end of level. Each segment from getProgressBarBackOfWidth
 * pairs a grey back with a coloured front whose x scale shows progress. The fronts are appended to
 * barsList_ in creation order, so updates address them by index. The small hearts bar subscribes
 * to the lives countdown notification and redraws on each post; animateHeartProgressForLifeLoss
 * plays the loss of one heart. Sizes pass through sized, which doubles on iPad.
 */
#include "ui/ProgressBar.h"

#include <cmath>

#include "fw/Actions.h"
#include "fw/Label.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoStarScore.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/KPColor.h"
#include "ui/KPIconHeart.h"
#include "ui/KPIconStar.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "ui/KPThemeManager.h"

namespace zel {

// Holds the per-variant look for a hearts row: icon size, segment size, row and text gaps,
// placeholder text and its font size and colour.
struct ProgressBar::HeartsLook {
    bool big;
    fw::Size segment;
    int rowGap;
    int textGap;
    const char* text;
    float fontSize;
    fw::Color3B textColour;
};

namespace {

constexpr fw::Size kHeartsBarSize{220.0f, 50.0f};
constexpr float kEndOfLevelBarWidth = 220.0f;
constexpr float kIconLift = 1.0f;
constexpr float kEndOfLevelStarLift = 8.0f;
constexpr float kStarSegmentHeight = 1.0f;
constexpr int kSegmentZ = 1;
constexpr int kStarZ = 10;
constexpr const char* kHeartsFont = "GothamMedium";
constexpr const char* kUntilNextLife = "%@ UNTIL YOUR NEXT LIFE";
constexpr const char* kFullOfLife = "FULL OF LIFE";

const KPTheme& currentTheme() { return *KPThemeManager::sharedManager().currentTheme(); }
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }

// Replaces only the first "%@". For example, "%@ UNTIL YOUR NEXT LIFE" with "4:59" becomes "4:59
// UNTIL YOUR NEXT LIFE"; text without the placeholder is returned unchanged.
std::string withCountDown(const std::string& format, const std::string& countDown) {
    std::string text = format;
    const auto at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, countDown);
    return text;
}

// Runs `fn` on the node if it still exists when the step comes.
template <class T, class Fn>
fw::FiniteTimeActionPtr weakly(const std::shared_ptr<T>& node, Fn fn) {
    // The step holds only a weak pointer, so a pending action never keeps the node alive.
    std::weak_ptr<T> weak = node;
    return fw::CallFunc::create([weak, fn] {
        if (const auto alive = weak.lock()) fn(*alive);
    });
}

// An icon of the bars sits a little above the row's middle.
template <class Icon>
std::shared_ptr<Icon> lifted(std::shared_ptr<Icon> icon) {
    icon->setPosition(0.0f, KPDeviceHelper::isiPad() ? 2.0f * kIconLift : kIconLift);
    return icon;
}

template <class Icon>
std::shared_ptr<Icon> greyed(std::shared_ptr<Icon> icon) {
    // Icons start in the current theme's mid grey and are recoloured as progress fills.
    icon->setColorToRGBA(themeColorOrWhite(currentTheme().labelMediumGrey));
    return icon;
}

}  // namespace

// For example, 18 stays 18 on phone and becomes 36 on iPad.
float ProgressBar::sized(float phoneValue) { return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue; }

std::shared_ptr<ProgressBar> ProgressBar::progressBarWithPlayerLives(std::shared_ptr<KivoPuzzleLives> lives,
                                                                     bool big) {
    auto bar = std::make_shared<ProgressBar>();
    bar->init();
    bar->setAnchorPoint({0.0f, 0.0f});
    bar->setContentSize({sized(kHeartsBarSize.width), sized(kHeartsBarSize.height)});
    bar->lives_ = std::move(lives);
    // Only the small bar fills its progress and subscribes to updates. The big bar keeps empty
    // grey segments until animateHeartProgressForLifeLoss runs.
    if (big) {
        bar->addBigHeartsToProgressBar();
    } else {
        bar->addSmallHeartsToProgressBar();
        bar->updateHeartProgress();
        bar->triggerHeartProgress();
    }
    return bar;
}

std::shared_ptr<ProgressBar> ProgressBar::progressBarWithStarScore(std::shared_ptr<KivoStarScore> starScore) {
    auto bar = std::make_shared<ProgressBar>();
    bar->init();
    bar->setAnchorPoint({0.0f, 0.0f});
    bar->starScore_ = std::move(starScore);
    // The height comes from a throwaway small star icon, truncated, and the bar spans the full
    // screen width.
    const float height = std::trunc(bar->getSmallStarIcon()->contentSize().height);
    bar->setContentSize({KPPositionHelper::getScreenWidth(), height});
    bar->addStarsToProgressBar();
    bar->updateStarProgress();
    return bar;
}

std::shared_ptr<ProgressBar> ProgressBar::progressBarWithStarScoreForEOG(std::shared_ptr<KivoStarScore> starScore) {
    auto bar = std::make_shared<ProgressBar>();
    bar->init();
    bar->setAnchorPoint({0.0f, 0.0f});
    bar->starScore_ = std::move(starScore);
    const float height = std::trunc(bar->getBigStarIcon()->contentSize().height);
    // The end-of-level bar gets no progress segments, so updateStarProgress would return early on
    // it.
    bar->setContentSize({sized(kEndOfLevelBarWidth), height});
    bar->addStarsToProgressBarForEOG();
    return bar;
}

void ProgressBar::addSmallHeartsToProgressBar() {
    addHearts({false, {sized(18), sized(2)}, static_cast<int>(sized(2)), static_cast<int>(sized(4)),
               "LOADING LIVES...", sized(8), {137, 144, 154}});
}

void ProgressBar::addBigHeartsToProgressBar() {
    // The segment height is 5 on iPad and 2 on phone rather than passing through sized.
    addHearts({true, {sized(26), KPDeviceHelper::isiPad() ? 5.0f : 2.0f}, static_cast<int>(sized(6)),
               static_cast<int>(sized(10)), "Ack! You lost a life!", sized(10), {255, 255, 255}});
}

void ProgressBar::addHearts(const HeartsLook& look) {
    // Both lists are cleared so segment k and heart k share index k.
    barsList_.clear();
    heartsList_.clear();
    std::vector<std::shared_ptr<fw::Node>> row;
    // With no lives object the row is empty and the container height becomes 0.
    const int count = lives_ ? lives_->maximumNumberOfLives() : 0;
    for (int k = 0; k < count; ++k) {
        row.push_back(getProgressBarBackOfWidth(look.segment.width, look.segment.height));
        auto heart = look.big ? getBigHeartIcon() : getSmallHeartIcon();
        heartsList_.push_back(heart);
        row.push_back(heart);
    }
    auto rowContainer = fw::Sprite::create();
    rowContainer->setAnchorPoint({0.0f, 0.0f});
    const float heartHeight = heartsList_.empty() ? 0.0f : heartsList_.front()->contentSize().height;
    rowContainer->setContentSize({contentSize().width, heartHeight});
    KPPositionHelper::horizontallyAlignSpritesFromArray(row, look.rowGap, *rowContainer);

    countDownLabel_ = fw::Label::create(plat::localized(look.text), kHeartsFont, look.fontSize);
    countDownLabel_->setColor(look.textColour);
    // Stacks the countdown label and the heart row in that order inside this bar, separated by
    // textGap.
    KPPositionHelper::verticallyAlignSpritesFromArray({countDownLabel_, rowContainer}, look.textGap, *this);
}

void ProgressBar::triggerHeartProgress() {
    countDownObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationPlayerLivesCountDownUpdated, [this](const plat::Notification&) { updateHeartProgress(); });
}

void ProgressBar::updateHeartProgress() {
    if (!lives_) return;
    const fw::Color4F red = themeColorOrWhite(defaultTheme().dotRedColor);
    const fw::Color4F grey = themeColorOrWhite(currentTheme().labelMediumGrey);
    for (std::size_t k = 0; k < barsList_.size(); ++k) {
        // The label takes the countdown text only while the countdown string is non-empty.
        if (!lives_->countDown().empty() && countDownLabel_) {
            countDownLabel_->setString(withCountDown(plat::localized(kUntilNextLife), lives_->countDown()));
        }
        const float fill = lives_->getHeartProgressWithIndex(static_cast<int>(k));
        barsList_[k]->setScaleX(fill);
        // A heart is red only when its segment is exactly full (fill == 1); otherwise it is grey.
        if (k < heartsList_.size()) heartsList_[k]->setColorToRGBA(fill == 1.0f ? red : grey);
    }
    // Full lives override any countdown text with the full-of-life message.
    if (countDownLabel_ && lives_->currentNumberOfLives() == lives_->maximumNumberOfLives()) {
        countDownLabel_->setString(plat::localized(kFullOfLife));
    }
}

void ProgressBar::animateHeartProgressForLifeLoss() {
    if (!lives_) return;
    // The current count after the loss equals the index of the heart just lost. For example, with
    // 2 lives left, hearts 0 through 2 are set full and red, then heart 2 breaks.
    const int lost = lives_->currentNumberOfLives();
    if (lost < 0) return;
    const auto index = static_cast<std::size_t>(lost);
    const fw::Color4F red = themeColorOrWhite(defaultTheme().dotRedColor);
    // Includes the lost heart, so it starts full before draining.
    for (std::size_t k = 0; k <= index; ++k) {
        if (k < barsList_.size()) barsList_[k]->setScaleX(1.0f);
        if (k < heartsList_.size()) heartsList_[k]->setColorToRGBA(red);
    }
    if (index < heartsList_.size()) {
        const std::shared_ptr<KPIconHeart> heart = heartsList_[index];
        const fw::Color4F grey = themeColorOrWhite(currentTheme().labelMediumGrey);
        // The timeline runs as follows. At 0.5 s the heart shrinks to half over 0.1 s, then turns
        // grey, returns to scale 1 and hides its sprite. At 0.6 s the broken heart bounces in over
        // 0.3 s. At 1.5 s the heart sprite fades back in over 0.4 s while the broken one fades out
        // and is removed.
        heart->runAction(fw::Sequence::create(fw::DelayTime::create(0.5), fw::ScaleTo::create(0.1, 0.5f),
                                              weakly(heart, [grey](KPIconHeart& alive) {
                                                  alive.setColorToRGBA(grey);
                                                  alive.setScale(1.0f);
                                                  alive.iconSprite()->setOpacity(0.0f);
                                              })));
        auto broken = KPIconHeart::iconWithBigBrokenHeart();
        broken->setScale(0.0f);
        broken->setPosition(heart->position());
        broken->setColorToRGBA(red);
        // The broken heart joins the same row container at the heart's position, so it covers the
        // heart.
        if (fw::Node* row = heart->parent()) row->addChild(broken);
        broken->runAction(fw::Sequence::create(fw::DelayTime::create(0.6),
                                               fw::EaseBounceOut::create(fw::ScaleTo::create(0.3, 1.0f))));
        heart->iconSprite()->runAction(fw::Sequence::create(fw::DelayTime::create(1.5), fw::FadeIn::create(0.4)));
        broken->iconSprite()->runAction(fw::Sequence::create(
            fw::DelayTime::create(1.5), fw::FadeOut::create(0.4),
            weakly(broken, [](KPIconHeart& alive) { alive.removeFromParent(true); })));
    }
    if (index < barsList_.size()) {
        barsList_[index]->runAction(
            fw::Sequence::create(fw::DelayTime::create(1.5), fw::ScaleTo::create(1.5, 0.0f, 1.0f)));
    }
}

void ProgressBar::addStarsToProgressBar() {
    barsList_.clear();
    starIcon1_ = getStarBallIcon();
    starIcon2_ = getStarBallIcon();
    starIcon3_ = getStarBallIcon();
    const float star = std::trunc(starIcon1_->contentSize().width);
    // For width 320 and star 20, quarter = trunc(80 − 20) = 60 and middle = 70. Then 60 + 70 + 70
    // + 60 + 3 × 20 = 320, so the row fills the width before truncation losses.
    const float quarter = std::trunc(contentSize().width / 4.0f - star);
    const float middle = quarter + star / 2.0f;
    const float height = sized(kStarSegmentHeight);
    // Only the four segments push fronts into barsList_, left to right; the star icons add
    // nothing.
    starList_ = {getProgressBarBackOfWidth(quarter, height), starIcon1_,
                 getProgressBarBackOfWidth(middle, height),  starIcon2_,
                 getProgressBarBackOfWidth(middle, height),  starIcon3_,
                 getProgressBarBackOfWidth(quarter, height)};
    // The z orders put the stars above the segments they overlap.
    KPPositionHelper::horizontallyAlignSpritesFromArray(starList_, 0, *this,
                                                        {kSegmentZ, kStarZ, kSegmentZ, kStarZ, kSegmentZ, kStarZ,
                                                         kSegmentZ});
}

void ProgressBar::updateStarProgress() {
    // Requires exactly four segments, which only addStarsToProgressBar produces.
    if (barsList_.size() != 4 || !starScore_) return;
    const auto score = static_cast<float>(starScore_->currentScore());
    barsList_[0]->setScaleX(starScore_->getProgressForStar1(score));
    barsList_[1]->setScaleX(starScore_->getProgressForStar2(score));
    barsList_[2]->setScaleX(starScore_->getProgressForStar3(score));
    barsList_[3]->setScaleX(starScore_->getProgressForStar4(score));
}

void ProgressBar::addStarsToProgressBarForEOG() {
    // The three stars share one spot, lifted by kEndOfLevelStarLift on top of the icon lift;
    // unlockStarForEOGPopup fans them out.
    for (auto* slot : {&starIcon1_, &starIcon2_, &starIcon3_}) {
        *slot = getBigStarIcon();
        (*slot)->setPositionY((*slot)->positionY() + sized(kEndOfLevelStarLift));
        addChild(*slot);
    }
}

void ProgressBar::unlockStar(KPIconStar& star) {
    star.setColorToRGBA(themeColorOrWhite(defaultTheme().dotYellowColor));
    star.unlockStarIcon();
}

void ProgressBar::unlockStarForEOGPopup(KPIconStar& star) {
    auto eased = [](fw::ActionIntervalPtr action) { return fw::EaseBounceOut::create(std::move(action)); };
    const float unit = sized(1.0f);
    // Unlocking star 2 sends star 1 left 13 units, rotated −20° and scaled 0.8, while star 2 jumps
    // to the mirrored pose. Unlocking star 3 moves stars 1 and 2 down 9 and apart 15, tilted ±15°,
    // with star 3 left in the middle. Star 1 triggers no movement.
    if (starIcon2_ && &star == starIcon2_.get() && starIcon1_) {
        starIcon1_->runAction(eased(fw::MoveBy::create(kStarFanSeconds, {-13.0f * unit, 0.0f})));
        starIcon1_->runAction(eased(fw::RotateBy::create(kStarFanSeconds, -20.0f)));
        starIcon1_->runAction(eased(fw::ScaleBy::create(kStarFanSeconds, 0.8f)));
        starIcon2_->setPositionX(starIcon2_->positionX() + 13.0f * unit);
        starIcon2_->setRotation(20.0f);
        starIcon2_->setScale(0.8f);
    } else if (starIcon3_ && &star == starIcon3_.get() && starIcon1_ && starIcon2_) {
        starIcon1_->runAction(eased(fw::MoveBy::create(kStarFanSeconds, {-15.0f * unit, -9.0f * unit})));
        starIcon1_->runAction(eased(fw::RotateBy::create(kStarFanSeconds, -15.0f)));
        starIcon2_->runAction(eased(fw::MoveBy::create(kStarFanSeconds, {15.0f * unit, -9.0f * unit})));
        starIcon2_->runAction(eased(fw::RotateBy::create(kStarFanSeconds, 15.0f)));
    }
    unlockStar(star);
}

std::shared_ptr<fw::Sprite> ProgressBar::getProgressBarBackOfWidth(float width, float height) {
    auto segment = fw::Sprite::create();
    segment->setContentSize({width, height});
    segment->setAnchorPoint({0.0f, 0.0f});
    // The back is added before the front, so the front draws over it.
    segment->addChild(addProgressBarBackOfWidth(width, height));
    auto front = addProgressBarFrontOfWidth(width, height);
    segment->addChild(front);
    // Every segment registers its front here; this is the only place barsList_ grows.
    barsList_.push_back(front);
    return segment;
}

std::shared_ptr<KPRect> ProgressBar::addProgressBarBackOfWidth(float width, float height) {
    auto back = KPRect::kpRect({width, height}, 0.0f);
    back->setColorToRGBA(themeColorOrWhite(currentTheme().labelMediumGrey));
    return back;
}

std::shared_ptr<KPRect> ProgressBar::addProgressBarFrontOfWidth(float width, float height) {
    auto front = KPRect::kpRect({width, height}, 0.0f);
    front->setAnchorPoint({0.0f, 0.5f});
    // The left-middle anchor makes setScaleX grow and shrink the front from its left edge.
    front->setPosition(-width / 2.0f, 0.0f);
    const KPTheme& theme = defaultTheme();
    // Red for a lives bar, yellow for stars. The colour depends on lives_ already being set, which
    // the hearts factory does before adding hearts.
    front->setColorToRGBA(themeColorOrWhite(lives_ ? theme.dotRedColor : theme.dotYellowColor));
    // Each front starts empty until an update or animation scales it.
    front->setScaleX(0.0f);
    return front;
}

std::shared_ptr<KPIconHeart> ProgressBar::getSmallHeartIcon() const {
    return lifted(greyed(KPIconHeart::iconWithSmallHeart()));
}

std::shared_ptr<KPIconHeart> ProgressBar::getBigHeartIcon() const {
    return lifted(greyed(KPIconHeart::iconWithBigHeart()));
}

std::shared_ptr<KPIconHeart> ProgressBar::getBigBrokenHeartIcon() const {
    return lifted(greyed(KPIconHeart::iconWithBigBrokenHeart()));
}

std::shared_ptr<KPIconStar> ProgressBar::getSmallStarIcon() const {
    return lifted(greyed(KPIconStar::iconWithSmallStar()));
}

// The big star is lifted but not greyed, and the star ball is neither lifted nor greyed.
std::shared_ptr<KPIconStar> ProgressBar::getBigStarIcon() const { return lifted(KPIconStar::iconWithBigStar()); }

std::shared_ptr<KPIconStar> ProgressBar::getStarBallIcon() const { return KPIconStar::iconWithStarBall(); }

}  // namespace zel

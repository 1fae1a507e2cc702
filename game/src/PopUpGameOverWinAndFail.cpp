/*
 * Builds the end-of-game card for a won or a failed puzzle. The factory with a medal builds the
 * win layout: level, score badge and praise, a review-or-Facebook strip, next and replay buttons,
 * and a share button. The factory without one builds the fail layout: a message, a lives bar, and
 * replay or back buttons. initWithPuzzle draws the shared background and, for players who have had
 * a first quest, a quest strip that the card's position leaves room for. The strip shows the
 * current quest, or a countdown driven by KPQuestManager notifications that issues a new quest and
 * rebuilds the strip when it runs out.
 */
#include "game/PopUpGameOverWinAndFail.h"

#include <cstdio>

#include "DeviceSized.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "game/KPCurrentScoreBadge.h"
#include "game/KivoHUDQuestGoal.h"
#include "model/ColorFromHex.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/PlayerServices.h"
#include "platform/AppInfo.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"
#include "services/GCManager.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPShareManager.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/HUD.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"
#include "ui/ProgressBar.h"

namespace zel {
namespace {

using detail::deviceSized;

// Phone values.
// The card is the pop-up's large size, 300 x 400; its corners keep a radius of 15 on an iPad too.
constexpr float kCardRadius = 15.0f;
// Phone heights; addBlock passes each through deviceSized.
constexpr float kTopBlockHeight = 240.0f;
constexpr float kStripHeight = 80.0f;
constexpr float kTextFontSize = 14.0f;
constexpr float kWinStatsGap = 16.0f;
constexpr float kFailMessageGap = 20.0f;
constexpr float kQuestStripHeight = 44.0f;
constexpr float kQuestTitleFontSize = 10.0f;
constexpr float kQuestMessageFontSize = 8.0f;
constexpr float kQuestTextOffsetY = 6.0f;
constexpr float kReviewFontSize = 13.0f;
constexpr float kReviewButtonWidth = 200.0f;
constexpr float kReviewButtonHeight = 40.0f;
constexpr float kReviewButtonWidthIpad = 300.0f;
constexpr float kReviewButtonHeightIpad = 70.0f;
constexpr float kReviewButtonBelowCentre = 8.0f;
constexpr float kReviewMessageGap = 16.0f;

// Picked with rand() % 5, which matches the five entries.
constexpr const char* kPraiseLines[] = {"Brilliant Victory", "Exceptional Triumph", "Stunning Success",
                                        "Knockout Performance", "Impeccable Execution"};

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }

// A plain rectangle of the colour, centred on its parent's origin.
std::shared_ptr<KPRect> plainRectangle(fw::Size size, fw::Color4F color) {
    // Theme colours are in 0..1 and are scaled to the 0..255 range the background takes.
    return HUD::getBackgroundOfWidth(size.width, size.height, color.r * 255.0f, color.g * 255.0f, color.b * 255.0f);
}

std::string levelText(const KivoPuzzle& puzzle) {
    // Puzzle index 12 gives "Level 12", localised.
    return plat::localized("Level") + " " + std::to_string(puzzle.puzzleIndex());
}

}  // namespace

std::shared_ptr<PopUpGameOverWinAndFail> PopUpGameOverWinAndFail::popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle,
                                                                                 int medal) {
    auto card = std::make_shared<PopUpGameOverWinAndFail>();
    // Set before initWithPuzzle so the flag already holds during the rest of construction.
    card->isWinCard_ = true;
    card->initWithPuzzle(std::move(puzzle));
    card->addWinStatsForEOGwithMedal(medal);
    card->addReviewOrFacebookButton();
    const auto green = themeColorOrWhite(defaultTheme().dotGreenColor);
    // On a win the large green button is next and the small one is replay, read back right after
    // they exist.
    card->addLargeBottomRoundedRectButtonWithIconURL("nextLarge.png", green, "replayLarge.png");
    card->replayButton_ = card->smallRoundedRectButton();
    card->nextButton_ = card->largeRoundedRectButton();
    card->addShareButton();
    return card;
}

std::shared_ptr<PopUpGameOverWinAndFail> PopUpGameOverWinAndFail::popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto card = std::make_shared<PopUpGameOverWinAndFail>();
    card->initWithPuzzle(std::move(puzzle));
    card->addChildrenForFail();
    return card;
}

// Stops the countdown so the quest manager's timer and the observer do not outlive the card.
PopUpGameOverWinAndFail::~PopUpGameOverWinAndFail() { stopQuestCountdown(); }

void PopUpGameOverWinAndFail::initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    PopUp::init();
    puzzle_ = std::move(puzzle);
    setPopUpSizeToLarge();
    addRoundedBackgroundOfSize(contentSize(), kCardRadius, kAllCorners, themeColorOrWhite(theme().hudLightGrey));
    float lowered = 0.0f;
    if (KivoPuzzlePlayerManager::sharedManager().playerMe()->gotFirstQuest()) {
        attemptToAddQuestInfo();
        // The card drops by half the strip's height, for example 22 points for a 44-point strip,
        // leaving room for the strip above it.
        lowered = deviceSized(kQuestStripHeight) / 2;
    }
    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    setActivePosition({centre.x, centre.y - lowered});
    setInactivePosition({KPPositionHelper::getScreenWidth() + contentSize().width / 2, centre.y - lowered});
}

std::shared_ptr<fw::Label> PopUpGameOverWinAndFail::textLabel(const std::string& text) const {
    auto label = fw::Label::create(text, kTextFont, deviceSized(kTextFontSize));
    tintNode(*label, theme().labelDarkGrey);
    return label;
}

std::shared_ptr<fw::Sprite> PopUpGameOverWinAndFail::addBlock(float phoneHeight) { return addBand(deviceSized(phoneHeight)); }

// ---- win ------------------------------------------------------------------------------------------

void PopUpGameOverWinAndFail::addWinStatsForEOGwithMedal(int medal) {
    auto block = addBlock(kTopBlockHeight);
    headerLabel_ = textLabel(levelText(*puzzle_));
    scoreBadge_ = KPCurrentScoreBadge::initWithPuzzle(puzzle_, medal);
    // The same pseudo-random source as the board's refill.
    praiseLabel_ = textLabel(plat::localized(kPraiseLines[plat::rand() % 5]));
    KPPositionHelper::verticallyAlignSpritesFromArray({headerLabel_, scoreBadge_, praiseLabel_},
                                                      static_cast<int>(deviceSized(kWinStatsGap)), *block);
}

// Review wins only when player services are not connected, the review flag is on and the app has
// not been reviewed. The flag is then stored as the opposite of the choice, so a card that showed
// the review button turns it off for the next one, and one that did not turns it back on.
bool PopUpGameOverWinAndFail::decideReviewOverSocial() {
    const bool review = !playerServices()->isConnected() && KPDefaultHelper::showUserReviewButton() &&
                        !KPDefaultHelper::userHasReviewedApp();
    KPDefaultHelper::setShowUserReviewButton(!review);
    return review;
}

void PopUpGameOverWinAndFail::addReviewOrFacebookButton() {
    auto strip = addBlock(kStripHeight);
    // A strip of kReviewStripColor fills the block behind whichever content follows.
    strip->addChild(plainRectangle(strip->contentSize(), colorFromHex(kReviewStripColor)));
    fbOrReviewButtonHolder_ = strip;
    if (decideReviewOverSocial()) {
        addReviewButton();
    } else {
        addFacebookModule();
    }
}

void PopUpGameOverWinAndFail::addReviewButton() {
    reviewButton_ = KPCallToActionButton::create();
    // Explicit iPad sizes are used here instead of a scaled phone size.
    const fw::Size background = isIpad() ? fw::Size{kReviewButtonWidthIpad, kReviewButtonHeightIpad}
                                         : fw::Size{kReviewButtonWidth, kReviewButtonHeight};
    reviewButton_->initWithTitle(plat::localized("Leave Us A Review"), kTextFont, deviceSized(kReviewFontSize),
                                 background);
    const auto darkGrey = themeColorOrWhite(theme().hudDarkGrey);
    reviewButton_->setToColor(colorFromHex(0xFFFFFF), darkGrey);
    reviewButton_->setColor(toColor3B(darkGrey));
    // The button sits a little below the strip's centre, and the message sits above it: on a
    // phone, -8 + 40 / 2 + 16 gives y = 28.
    reviewButton_->setPosition(0.0f, -deviceSized(kReviewButtonBelowCentre));
    // Weak, so the button's target does not keep the card alive.
    std::weak_ptr<PopUpGameOverWinAndFail> weak = std::static_pointer_cast<PopUpGameOverWinAndFail>(shared_from_this());
    reviewButton_->setTarget([weak](fw::Button&) {
        if (auto card = weak.lock()) card->reviewApp();
    });
    fbOrReviewButtonHolder_->addChild(reviewButton_);

    auto message = fw::Label::create(plat::localized("We hope you are enjoying the game! "), kTextFont,
                                     deviceSized(kTextFontSize));
    message->setPosition(0.0f, reviewButton_->positionY() + background.height / 2 + deviceSized(kReviewMessageGap));
    fbOrReviewButtonHolder_->addChild(message);
}

void PopUpGameOverWinAndFail::addFacebookModule() {
    facebookModule_ = KPFacebookConnectModule::initFacebookConnectModuleAsShowLeaderboard(
        puzzle_->puzzleIndex(), fbOrReviewButtonHolder_->contentSize(), kFriendsOnScreen, kFriendsAutoScrollStyle);
    fbOrReviewButtonHolder_->addChild(facebookModule_);
}

void PopUpGameOverWinAndFail::reviewApp() {
    // Marked as reviewed before anything opens. With an authenticated Game Center player the
    // achievements view opens instead of the store page.
    KPDefaultHelper::setUserHasReviewedApp(true);
    if (GCManager::sharedManager().isLocalPlayerAuthenticated()) {
        GCManager::sharedManager().showAchievementsViewController();
        return;
    }
    plat::openURL(plat::appStorePageURL());
}

void PopUpGameOverWinAndFail::addShareButton() {
    const auto icon = spriteFrameNamed("shareIcon.png");
    shareButton_ = fw::Button::buttonWithTitle("", icon, icon, icon);
    shareButton_->setBackgroundColor(themeColorOrWhite(theme().labelMediumGrey), fw::Button::State::Normal);
    shareButton_->setBackgroundColor(themeColorOrWhite(theme().labelDarkGrey), fw::Button::State::Highlighted);
    shareButton_->setAnchorPoint({1.0f, 1.0f});
    // With anchor (1, 1) at half the card's size, the button's top-right corner sits on the card's
    // top-right corner, given that the card's children are placed around its centre.
    shareButton_->setPosition(contentSize().width / 2, contentSize().height / 2);
    std::weak_ptr<PopUpGameOverWinAndFail> weak = std::static_pointer_cast<PopUpGameOverWinAndFail>(shared_from_this());
    shareButton_->setTarget([weak](fw::Button&) {
        if (auto card = weak.lock()) card->shareButtonPressed();
    });
    addChild(shareButton_);
}

void PopUpGameOverWinAndFail::shareButtonPressed() {
    // The share sheet's point is worked out from the share button's position and converted to
    // world coordinates.
    const fw::Vec2 point = convertToWorldSpace(
        {shareButton_->positionX(), shareButton_->positionY() + shareButton_->contentSize().height / 2});
    KPShareManager::sharedManager().shareCurrentScreenWithText(plat::localized(kShareText), point,
                                                               [](const std::string& activityType) {
        // Each completed share is tagged with the share method that was used.
        LocalyticsEventsManager::sharedManager().tagEventScoreSharedWithShareMethod(activityType);
    });
}

// ---- fail -----------------------------------------------------------------------------------------

void PopUpGameOverWinAndFail::addChildrenForFail() {
    addFailMessage();
    addLivesProgressBar();
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    // With at least one life left the large green button is replay and the small one is back; with
    // none, only a back button on red remains.
    const bool lifeLeft = me && me->lives() && me->lives()->currentNumberOfLives() >= 1;
    if (lifeLeft) {
        addLargeBottomRoundedRectButtonWithIconURL("replayLarge.png", themeColorOrWhite(defaultTheme().dotGreenColor),
                                                   "nextLarge.png");
        backButton_ = smallRoundedRectButton();
        replayButton_ = largeRoundedRectButton();
    } else {
        addBottomRoundedRectButtonWithIconURL("nextLarge.png", themeColorOrWhite(defaultTheme().dotRedColor));
        backButton_ = largeRoundedRectButton();
    }
    // The arrow points back.
    if (backButton_ && backButton_->icon()) backButton_->icon()->setScaleX(-1.0f);
}

void PopUpGameOverWinAndFail::addFailMessage() {
    auto block = addBlock(kTopBlockHeight);
    headerLabel_ = textLabel(levelText(*puzzle_) + " " + plat::localized("Failed"));
    auto nerys = fw::Sprite::createWithSpriteFrame(spriteFrameNamed("NerysFail.png"));
    auto setback = textLabel(plat::localized("Only A Minor Setback"));
    KPPositionHelper::verticallyAlignSpritesFromArray({headerLabel_, nerys, setback},
                                                      static_cast<int>(deviceSized(kFailMessageGap)), *block);
}

void PopUpGameOverWinAndFail::addLivesProgressBar() {
    auto strip = addBlock(kStripHeight);
    strip->addChild(plainRectangle(strip->contentSize(), themeColorOrWhite(theme().hudDarkGrey)));
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    progressBar_ = ProgressBar::progressBarWithPlayerLives(me ? me->lives() : nullptr, true);
    // The bar lays its text and hearts around its origin: the strip's centre.
    progressBar_->setPosition(0.0f, 0.0f);
    strip->addChild(progressBar_);
    // The heart animation starts as soon as the bar is added.
    progressBar_->animateHeartProgressForLifeLoss();
}

// ---- buttons --------------------------------------------------------------------------------------

void PopUpGameOverWinAndFail::setButtonsEnabled(bool enabled) {
    if (shareButton_) shareButton_->setEnabled(enabled);
    // Null buttons are skipped, since each layout creates only some of them.
    for (const auto* button : {&nextButton_, &backButton_, &replayButton_}) {
        if (*button) (*button)->setEnabled(enabled);
    }
}

// ---- quest strip ----------------------------------------------------------------------------------

void PopUpGameOverWinAndFail::attemptToAddQuestInfo() {
    // The strip is a child at z -1, behind the card, starting at the card's top;
    // transitionOnQuestInfoWithDelay later moves it up to y = h/2 + strip height/2, so it sits
    // just above the card.
    const float width = contentSize().width;
    const float height = deviceSized(kQuestStripHeight);
    questInfoNode_ = fw::Node::create();
    questInfoNode_->setContentSize({width, height});
    questInfoNode_->setPosition(0.0f, contentSize().height / 2 - height / 2);
    addChild(questInfoNode_, -1);

    const auto overBackground = theme().labelOverBackground;
    auto icon = fw::Sprite::createWithSpriteFrame(spriteFrameNamed("questIcon.png"));
    tintNode(*icon, overBackground);
    questInfoNode_->addChild(icon);
    const auto leftLabel = [this, &overBackground](const std::string& text, float phoneSize, float x, float phoneY) {
        auto label = fw::Label::create(text, kTextFont, deviceSized(phoneSize));
        tintNode(*label, overBackground);
        label->setAnchorPoint({0.0f, 0.5f});
        label->setPosition(x, deviceSized(phoneY));
        questInfoNode_->addChild(label);
        return label;
    };

    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    const auto quest = me ? me->currentQuest() : nullptr;
    const float iconWidth = icon->contentSize().width;
    // With a current quest the strip shows its title, its message and its goal on the right.
    // Without one it shows a countdown and starts the quest manager's timer.
    if (quest) {
        icon->setPosition(-width / 2 + deviceSized(14.0f) + iconWidth / 2, 0.0f);
        const float textX = icon->positionX() + iconWidth / 2 + deviceSized(8.0f);
        leftLabel(quest->questTitle(), kQuestTitleFontSize, textX, kQuestTextOffsetY);
        leftLabel(quest->getQuestMessaging(), kQuestMessageFontSize, textX, -kQuestTextOffsetY);
        auto goal = KivoHUDQuestGoal::goalWithGoal(quest->questGoal(), 0, true);
        goal->setName(kQuestGoalName);
        goal->setPosition(width / 2 - deviceSized(16.0f) - goal->contentSize().width / 2, 0.0f);
        questInfoNode_->addChild(goal);
        return;
    }
    icon->setPosition(-width / 2 + deviceSized(12.0f) + iconWidth / 2, 0.0f);
    const float textX = icon->positionX() + iconWidth / 2 + deviceSized(12.0f);
    // A space holds the line until the first timer notification supplies a time.
    questTimer_ = leftLabel(" ", kQuestTitleFontSize, textX, kQuestTextOffsetY);
    leftLabel(plat::localized("UNTIL YOUR NEW QUEST BEGINS"), kQuestMessageFontSize, textX, -kQuestTextOffsetY);
    KPQuestManager::sharedManager().startTimer();
    std::weak_ptr<PopUpGameOverWinAndFail> weak = std::static_pointer_cast<PopUpGameOverWinAndFail>(shared_from_this());
    questTimerObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationQuestNextQuestTimerUpdated, [weak](const plat::Notification& note) {
            auto card = weak.lock();
            // Notifications without a map, or without a time stamp, are ignored.
            if (!card || !note.userInfo.isMap()) return;
            const auto* stamp = note.userInfo.find(plat::kNotificationKeyTimeStamp);
            if (stamp) card->updateTimerLabel(stamp->asString());
        });
}

void PopUpGameOverWinAndFail::stopQuestCountdown() {
    // Acts only in the countdown variant, where the timer label exists.
    if (!questTimer_) return;
    KPQuestManager::sharedManager().stopTimer();
    questTimerObserver_.reset();
}

void PopUpGameOverWinAndFail::removeQuestInfo() {
    stopQuestCountdown();
    questTimer_.reset();
    if (questInfoNode_) questInfoNode_->removeFromParent();
    questInfoNode_.reset();
}

void PopUpGameOverWinAndFail::updateTimerLabel(const std::string& timeStamp) {
    if (!questTimer_) return;
    // Any stamp other than "00:00" that has no '-' is shown as it is. "00:00", or a negative time,
    // stops the countdown, issues a daily quest, rebuilds the strip and slides it on at once.
    if (timeStamp != "00:00" && timeStamp.find('-') == std::string::npos) {
        questTimer_->setString(timeStamp);
        return;
    }
    stopQuestCountdown();
    KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    removeQuestInfo();
    attemptToAddQuestInfo();
    transitionOnQuestInfoWithDelay(0.0f);
}

void PopUpGameOverWinAndFail::transitionOnScreenWithDelay(float delay) {
    PopUp::transitionOnScreenWithDelay(delay);
    // The strip follows the card after kQuestStripDelay.
    transitionOnQuestInfoWithDelay(delay + static_cast<float>(kQuestStripDelay));
}

void PopUpGameOverWinAndFail::transitionOnQuestInfoWithDelay(float delay) {
    if (!questInfoNode_) return;
    // The goal exists only in the quest variant, found by its name; its amount animation waits a
    // further kQuestStripDelay after the strip starts moving.
    if (auto goal = std::dynamic_pointer_cast<KivoHUDQuestGoal>(questInfoNode_->getChildByName(kQuestGoalName))) {
        goal->animateAmountUpdateWithDelay(delay + static_cast<float>(kQuestStripDelay));
    }
    const float height = questInfoNode_->contentSize().height;
    KPTransitionHelper::transitionNode(*questInfoNode_, {0.0f, contentSize().height / 2 + height / 2}, delay);
}

}  // namespace zel

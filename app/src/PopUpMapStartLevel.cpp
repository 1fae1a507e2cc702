/*
 * The level-start card shows the level number and goals row, a friends leaderboard band when
 * Facebook is connected, and a Start Game button. The connection state read at build time sets
 * both the card height and one of the button colours. The card comes on screen with no delay
 * whatever delay is asked for. On leaving, it slides down below the screen and removes itself from
 * its parent.
 */
#include "app/PopUpMapStartLevel.h"

#include <string>

#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "game/GoalTargetsRow.h"
#include "game/KivoHUDGameGoal.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPFacebookManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values.
constexpr float kLevelBandHeight = 118.0f;
constexpr float kFriendsBandHeight = 80.0f;
constexpr float kRowGap = 4.0f;
constexpr float kLevelFontSize = 18.0f;
constexpr float kExitBelow = 20.0f;
constexpr double kExitEaseRate = 3.0;
constexpr const char* kLevelFont = "GothamBook";

// The current theme colours the card. defaultTheme supplies the Start button's green, so that
// colour is the same whichever theme is active.
const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }

}  // namespace

std::shared_ptr<PopUpMapStartLevel> PopUpMapStartLevel::popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto popUp = std::make_shared<PopUpMapStartLevel>();
    popUp->initWithPuzzleInfo(std::move(puzzle));
    return popUp;
}

float PopUpMapStartLevel::goalPadding() const {
    // Goal spacing depends on how many goals there are, and counts zero goals when there is no
    // puzzle.
    return GoalTargetsRow::spacingFor(puzzle_ ? puzzle_->goalsList().size() : 0);
}

void PopUpMapStartLevel::initWithPuzzleInfo(std::shared_ptr<KivoPuzzle> puzzle) {
    PopUp::init();
    puzzle_ = std::move(puzzle);
    if (!puzzle_) {
        // The map always passes a level; an empty card is better than none.
        plat::logError("Level card built without a level; it shows no goals");
        // A default KivoPuzzle stands in, so every later step can dereference puzzle_ without
        // checking it.
        puzzle_ = std::make_shared<KivoPuzzle>();
    }
    const bool connected = KPFacebookManager::sharedManager().isConnected();
    // The size must be set before the background, which is drawn at contentSize().
    setPopUpSizeToSmallWithHeight(sized(connected ? kConnectedHeight : kNotConnectedHeight));
    addRoundedBackgroundOfSize(contentSize(), kBandRadius, kAllCorners, themeColorOrWhite(theme().hudLightGrey));
    addLevelLabelAndGoals();
    if (connected) addFacebookModule();
    addActionButtonWithString(plat::localized("Start Game"), themeColorOrWhite(theme().labelWhiteColor),
                              themeColorOrWhite(defaultTheme().dotGreenColor),
                              themeColorOrWhite(connected ? theme().hudLightGrey : theme().hudDarkGrey));
    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    setActivePosition(centre);
    // Above the screen by one card height. For example, with a screen height of 568 and a card
    // height of 300, y is 868.
    setInactivePosition({centre.x, KPPositionHelper::getScreenHeight() + contentSize().height});
}

void PopUpMapStartLevel::addLevelLabelAndGoals() {
    auto band = addBand(sized(kLevelBandHeight));
    // For example "Level 12", with the word "Level" localised.
    levelLabel_ = fw::Label::create(plat::localized("Level") + " " + std::to_string(puzzle_->puzzleIndex()), kLevelFont,
                                    sized(kLevelFontSize));
    tintNode(*levelLabel_, theme().labelDarkGrey);

    // Each goal's target is shown as a plain number.
    auto goals = GoalTargetsRow::rowWithGoals(puzzle_->goalsList(), [](int target) { return std::to_string(target); });
    // The goal views are kept after the row's layout.
    goalsHUDList_ = std::move(goals.views);

    // The label and goals row are stacked in the level band with a gap of 4 (phone), truncated to
    // whole points.
    KPPositionHelper::verticallyAlignSpritesFromArray({levelLabel_, goals.row}, static_cast<int>(sized(kRowGap)), *band);
}

void PopUpMapStartLevel::addFacebookModule() {
    auto band = fw::Sprite::create();
    band->setContentSize({contentSize().width, sized(kFriendsBandHeight)});
    band->setAnchorPoint({0.0f, 0.0f});
    addChild(band, kFriendsBandZ);
    positionElementToTopOfHUD(*band);
    auto plate = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(band->contentSize(), 0.0f));
    tintNode(*plate, theme().hudDarkGrey);
    band->addChild(plate);
    // The band shows this level's leaderboard, sized to the band, with kFriendsOnScreen entries
    // visible.
    facebookModule_ = KPFacebookConnectModule::initFacebookConnectModuleAsShowLeaderboard(
        puzzle_->puzzleIndex(), band->contentSize(), kFriendsOnScreen, 0);
    band->addChild(facebookModule_);
}

// The caller's delay is ignored: the card always comes in at once.
void PopUpMapStartLevel::transitionOnScreenWithDelay(float /*delay*/) { PopUp::transitionOnScreenWithDelay(0.0f); }

void PopUpMapStartLevel::transitionOffScreenWithDelay(float delay) {
    // Stopping running actions keeps a slide-in that is still under way from fighting the
    // slide-out.
    stopAllActions();
    setIsShowing(false);
    // The weak pointer keeps the pending sequence from keeping the card alive; removal happens
    // only if the card still exists when the move ends.
    std::weak_ptr<PopUpMapStartLevel> weak = std::static_pointer_cast<PopUpMapStartLevel>(shared_from_this());
    // The target y puts the card's height plus a 20-point margin below zero. For example, a height
    // of 300 at scale 1 gives -320.
    const float below = -kExitBelow - contentSize().height * scaleY();
    runAction(fw::Sequence::create(
        fw::DelayTime::create(delay),
        fw::EaseOut::create(fw::MoveTo::create(kExitSeconds, {position().x, below}), kExitEaseRate),
        fw::CallFunc::create([weak] {
            if (const auto popUp = weak.lock()) popUp->removeFromParentAndCleanup(true);
        })));
}

}  // namespace zel

// The end card, its score badge and the postcard card: the count-up on the frame clock with its
// stars, the medal after a sync, the review and social alternation, the fail card's buttons by
// lives, the quest strip and its countdown, and what the share buttons hand the share sheet.
#include <memory>
#include <string>

#include "SceneTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/KPCurrentScoreBadge.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "game/PopUpPostcard.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/PlayerServices.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UrlOpener.h"
#include "services/GCManager.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPShareManager.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPIconHeart.h"
#include "ui/KPMedal.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"
#include "ui/ProgressBar.h"

namespace zeltest {
namespace {

using zel::KPCurrentScoreBadge;
using zel::PopUpGameOverWinAndFail;

// Player services that always report the player as connected. Installing them with
// setPlayerServices makes the badge and card take their connected branches.
class ConnectedServices : public zel::PlayerServices {
public:
    bool isConnected() override { return true; }
};

class EndCardTest : public SceneTest {
protected:
    // Members are initialised before this body runs, so `page` already exists when it becomes the
    // running scene; badges and cards a test adds to it are then updated as the harness steps.
    EndCardTest() { harness.runScene(page); }
    // Some tests install connected player services or a share sheet whose lambda refers to that
    // test's locals, so both are cleared here and nothing carries into the next test.
    ~EndCardTest() override {
        zel::setPlayerServices(nullptr);
        zel::KPShareManager::setShareSheet(nullptr);
    }

    // A won level: stars at 100, 200 and 300 points, `score` points reached.
    static std::shared_ptr<zel::KivoPuzzle> wonLevel(int score, int index = 12) {
        // The level call sets the first star at 100 points. The next two stars are set here, and
        // updateStarScore fixes the score the badge counts toward.
        auto puzzle = level(zel::kMoves, 0, {"P B"}, 0, 100, index);
        puzzle->stars()->setStarValue2(200);
        puzzle->stars()->setStarValue3(300);
        puzzle->stars()->updateStarScore(score);
        return puzzle;
    }

    // The node's content box in world points.
    static fw::Rect worldBox(const fw::Node& node) {
        // Both corners are converted separately, and the box's size is their difference in world
        // points.
        const fw::Vec2 low = node.convertToWorldSpace({0.0f, 0.0f});
        const fw::Vec2 high = node.convertToWorldSpace({node.contentSize().width, node.contentSize().height});
        return {low, {high.x - low.x, high.y - low.y}};
    }
    // Edges count as inside, so a child flush with the strip's border still passes.
    static bool contains(const fw::Rect& outer, const fw::Rect& inner) {
        return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
               inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
               inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
    }

    // The one shared player that every card and badge reads its lives, medals and quests from.
    static zel::KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }

    std::shared_ptr<fw::Scene> page = fw::Scene::create();
};

// The cases expect the floor of score × elapsed / 1.3, held at the score from 1.3 s on. For
// example, 0.012 s of 100 gives 0.92, so 0. 0.013 s gives 1.0, so 1. 1.0 s of 100000 gives
// 76923.08, so 76923. 0.65 s of 3 gives 1.5, so 1.
TEST_F(EndCardTest, CountAtTimeIsTheLastStepDueOverOnePointThreeSeconds) {
    const struct {
        double elapsed;
        int score;
        int count;
    } kCases[] = {
        {0.0, 100, 0}, {0.012, 100, 0}, {0.013, 100, 1}, {0.65, 100, 50}, {1.299, 100, 99},
        {1.3, 100, 100}, {5.0, 100, 100}, {0.5, 0, 0},   {0.65, 3, 1},    {1.0, 100000, 76923},
    };
    for (const auto& c : kCases) {
        // Labels each case, so a failing row names its elapsed time and score.
        SCOPED_TRACE(std::to_string(c.elapsed) + " s of " + std::to_string(c.score));
        EXPECT_EQ(KPCurrentScoreBadge::countAtTime(c.elapsed, c.score), c.count);
    }
}

// A run of 250 against stars at 100, 200 and 300 earns the first two stars but not the third.
TEST_F(EndCardTest, TheBadgeCountsUpOnTheFrameClockAndLightsOnlyTheStarsOfTheRun) {
    auto puzzle = wonLevel(250);
    auto badge = KPCurrentScoreBadge::initWithPuzzle(puzzle, zel::kMedalNone);
    page->addChild(badge);
    // The label starts at zero, padded with a space on each side. The count-up sound is played
    // once when counting begins, not once per step.
    EXPECT_EQ(badge->puzzleScoreLabel()->string(), " 0 ");
    EXPECT_EQ(effectsNamed(KPCurrentScoreBadge::kCountUpSound), 1);
    const auto& bar = *badge->progressBar();
    int countWhenFirstLit = -1;
    int countWhenSecondLit = -1;
    // 90 frames of 1/60 s are 1.5 s, which is past the 1.3 s count-up, so the count has finished
    // by the end.
    for (int frame = 0; frame < 90; ++frame) {
        harness.step();
        // currentScoreForEOG is the value counted so far, not the final score. Each star's
        // lighting is checked against it.
        const int counted = puzzle->stars()->currentScoreForEOG();
        if (bar.starAchieved1() && countWhenFirstLit < 0) countWhenFirstLit = counted;
        if (bar.starAchieved2() && countWhenSecondLit < 0) countWhenSecondLit = counted;
    }
    EXPECT_EQ(badge->puzzleScoreLabel()->string(), " 250 ");
    EXPECT_FALSE(badge->isCountingUp());
    EXPECT_GE(countWhenFirstLit, 100);
    // The 1.3 s count-up runs over 78 frames, so 250 points rise by about 3.2 per frame, or 250/78
    // = 3 in integers. A star lit on the frame the count crossed 100 therefore shows at most 103.
    EXPECT_LT(countWhenFirstLit, 100 + 250 / 78 + 1) << "lit on the frame the count reached 100";
    EXPECT_GE(countWhenSecondLit, 200);
    EXPECT_LT(countWhenSecondLit, 200 + 250 / 78 + 1);
    // The third star needs 300, above the run's 250.
    EXPECT_FALSE(bar.starAchieved3()) << "a star the run did not earn never lights";
}

TEST_F(EndCardTest, AScoreOfZeroShowsZeroAndLightsNothing) {
    auto puzzle = wonLevel(0);
    auto badge = KPCurrentScoreBadge::initWithPuzzle(puzzle, zel::kMedalNone);
    page->addChild(badge);
    // Two seconds is well past the count-up, so any star that could light would have done so.
    harness.advance(2.0);
    EXPECT_EQ(badge->puzzleScoreLabel()->string(), " 0 ");
    EXPECT_FALSE(badge->progressBar()->starAchieved1());
}

TEST_F(EndCardTest, TheMedalShowsWhenConnectedAndASyncReadsThePlayersMedalForTheLevel) {
    {
        SCOPED_TRACE("not connected: no medal whatever the code");
        // No player services are installed yet, so the player is not connected and even a gold
        // code shows no medal.
        auto badge = KPCurrentScoreBadge::initWithPuzzle(wonLevel(150), zel::kMedalGold);
        EXPECT_FALSE(badge->medal());
    }
    zel::setPlayerServices(std::make_shared<ConnectedServices>());
    {
        SCOPED_TRACE("connected with a medal: shown from the start");
        auto badge = KPCurrentScoreBadge::initWithPuzzle(wonLevel(150), zel::kMedalSilver);
        ASSERT_TRUE(badge->medal());
        EXPECT_EQ(badge->medalType(), zel::kMedalSilver);
        // A negative y puts the medal below the badge's origin.
        EXPECT_LT(badge->medal()->positionY(), 0.0f) << "the medal sits at the bottom of the circle";
    }
    SCOPED_TRACE("connected without a medal: a sync brings the player's medal for the level");
    // Index 12 matches the level receiveMedal is given below, so the sync finds the medal for this
    // badge's level.
    auto badge = KPCurrentScoreBadge::initWithPuzzle(wonLevel(150, 12), zel::kMedalNone);
    page->addChild(badge);
    // Each post of the data-processed notification makes the badge read the player's medal for its
    // level again.
    const auto post = [] {
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
    };
    // At this point the player holds no medal for level 12, so the sync adds nothing.
    post();
    EXPECT_FALSE(badge->medal()) << "still no medal on the level";
    me().receiveMedal(zel::kMedalBronze, 12);
    post();
    ASSERT_TRUE(badge->medal());
    EXPECT_EQ(badge->medalType(), zel::kMedalBronze);
    // A later sync replaces the shown medal with the player's current one.
    me().receiveMedal(zel::kMedalGold, 12);
    post();
    EXPECT_EQ(badge->medalType(), zel::kMedalGold);
    // Adding or swapping the medal leaves the score label and the progress bar as the badge's own
    // children.
    EXPECT_EQ(badge->puzzleScoreLabel()->parent(), badge.get());
    EXPECT_EQ(badge->progressBar()->parent(), badge.get());
}

TEST_F(EndCardTest, ReviewAndSocialAlternateForAPlayerWhoIsNotConnected) {
    // Builds one card per win and records R for a review button or S for the social module, so the
    // string shows the order across successive cards.
    const auto strips = [](int wins) {
        std::string shown;
        for (int win = 0; win < wins; ++win) {
            auto card = PopUpGameOverWinAndFail::popUpWithPuzzle(wonLevel(150, 12), zel::kMedalNone);
            // Exactly one of the two fills the holder on every card.
            EXPECT_NE(static_cast<bool>(card->reviewButton()), static_cast<bool>(card->facebookModule()));
            if (const auto& module = card->facebookModule()) {
                // The friends' scores of this level, filling the strip.
                EXPECT_EQ(module->displayType(), zel::KPFacebookConnectModule::kLeaderboardMode);
                // The module shows the scores of the level the card is for, index 12 here.
                EXPECT_EQ(module->puzzleIndex(), 12);
                EXPECT_EQ(module->maxNumOnScreen(), 4u);
                EXPECT_EQ(module->autoScrollStyle(), 1);
                EXPECT_EQ(module->parent(), card->fbOrReviewButtonHolder().get());
                EXPECT_EQ(module->contentSize(), card->fbOrReviewButtonHolder()->contentSize());
                EXPECT_EQ(module->contentSize(), (fw::Size{300.0f, 80.0f}));
            }
            shown += card->reviewButton() ? "R" : "S";
        }
        return shown;
    };
    // For a player who is not connected and has not reviewed, the cards start with the social
    // module and then alternate.
    EXPECT_EQ(strips(4), "SRSR");
    // Once the app is marked reviewed, the alternation stops.
    zel::KPDefaultHelper::setUserHasReviewedApp(true);
    EXPECT_EQ(strips(3), "SSS") << "once reviewed, the social module every time";
    zel::KPDefaultHelper::setUserHasReviewedApp(false);
    // The reviewed flag is cleared again, so only the connected state explains the result below.
    zel::setPlayerServices(std::make_shared<ConnectedServices>());
    EXPECT_EQ(strips(3), "SSS") << "a connected player always sees the social module";
}

TEST_F(EndCardTest, TheReviewButtonMarksThisVersionReviewedAndOpensTheStorePage) {
    std::vector<std::string> opened;
    // Records every URL the game asks to open and reports success, so nothing is really opened.
    plat::setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // With this flag set, the card built next holds the review button rather than the social
    // module.
    zel::KPDefaultHelper::setShowUserReviewButton(true);
    auto card = PopUpGameOverWinAndFail::popUpWithPuzzle(wonLevel(150), zel::kMedalNone);
    page->addChild(card);
    // The card is moved to where it shows, and one step is taken, so the tap below lands on the
    // button at its shown position.
    card->placeToActivePosition();
    harness.step();
    ASSERT_TRUE(card->reviewButton());
    // The count is taken before the tap, so the check below shows that the tap added no
    // achievements screen.
    const int achievementScreens = zel::GCManager::sharedManager().achievementsScreensShown();
    const fw::Size size = card->reviewButton()->contentSize();
    // A tap at the centre of the button, converted into world points.
    harness.tap(card->reviewButton()->convertToWorldSpace({size.width / 2, size.height / 2}));
    harness.step();
    // Cleared before the checks, because the opener's lambda refers to the local vector `opened`.
    plat::setUrlOpener(nullptr);
    EXPECT_TRUE(zel::KPDefaultHelper::userHasReviewedApp());
    // No Game Center sign-in on the desktop: the store page instead of the achievements.
    EXPECT_EQ(opened, std::vector<std::string>{plat::appStorePageURL()});
    EXPECT_EQ(zel::GCManager::sharedManager().achievementsScreensShown(), achievementScreens);
}

// For 2, 1 and 0 lives left, the card offers Replay only while a life remains. With none left,
// Back alone fills the row in red.
TEST_F(EndCardTest, TheFailCardOffersReplayOnlyWhileALifeIsLeft) {
    auto& lives = *me().lives();
    for (const int left : {2, 1, 0}) {
        SCOPED_TRACE(std::to_string(left) + " lives left");
        // Refill first, then drop lives one by one, so each case starts from exactly `left` lives
        // whatever the last case left.
        lives.refillLivesToMaximum();
        while (lives.currentNumberOfLives() > left) lives.decreaseLife();
        // A score of 0 stays below the first star at 100, so this is a fail card.
        auto card = PopUpGameOverWinAndFail::popUpWithPuzzle(wonLevel(0));
        EXPECT_FALSE(card->isWinCard());
        ASSERT_TRUE(card->backButton());
        EXPECT_EQ(static_cast<bool>(card->replayButton()), left > 0);
        EXPECT_FALSE(card->nextButton());
        EXPECT_FALSE(card->shareButton());
        // wonLevel's default index of 12 gives the level number in the header.
        EXPECT_EQ(card->headerLabel()->string(), "Level 12 Failed");
        const float fullWidth = card->contentSize().width;
        // Back spans the card's full width only when it is the sole button, that is, with no lives
        // left.
        EXPECT_EQ(card->backButton()->contentSize().width == fullWidth, left == 0) << "alone, Back fills the row";
        const auto& colours = *zel::KPThemeManager::sharedManager().defaultTheme();
        const auto normal = fw::Button::State::Normal;
        if (left == 0) {
            EXPECT_EQ(card->backButton()->backgroundColor(normal), zel::themeColorOrWhite(colours.dotRedColor));
        } else {
            EXPECT_EQ(card->replayButton()->backgroundColor(normal), zel::themeColorOrWhite(colours.dotGreenColor));
        }
        EXPECT_FLOAT_EQ(card->backButton()->icon()->scaleX(), -1.0f) << "the Back arrow points back";

        // The hearts bar, its text and its hearts, lies inside the dark lives strip.
        const auto& bar = card->progressBar();
        ASSERT_TRUE(bar);
        // The strip's plate is taken as the first child of the bar's parent.
        const auto& plate = bar->parent()->children().front();
        const fw::Rect strip = worldBox(*plate);
        ASSERT_EQ(strip.size, (fw::Size{300.0f, 80.0f}));
        ASSERT_EQ(bar->heartsList().size(), 5u);
        // Each of the five hearts, and the countdown label below, must lie wholly within the 300 ×
        // 80 strip.
        for (const auto& heart : bar->heartsList()) EXPECT_TRUE(contains(strip, worldBox(*heart)));
        EXPECT_TRUE(contains(strip, worldBox(*bar->countDownLabel())));
    }
}

TEST_F(EndCardTest, TheQuestStripLowersTheCardAndItsCountdownBringsTheNextQuest) {
    const float centreY = zel::KPPositionHelper::getCenterPoint().y;
    auto without = PopUpGameOverWinAndFail::popUpWithPuzzle(wonLevel(150), zel::kMedalNone);
    EXPECT_FALSE(without->questInfoNode());
    // Without a first quest given, the card sits at the screen's centre height.
    EXPECT_FLOAT_EQ(without->activePosition().y, centreY);

    // Once the player has been given a first quest, the card carries a quest strip and sits 22
    // points lower.
    zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->markFirstQuestGiven();
    auto card = PopUpGameOverWinAndFail::popUpWithPuzzle(wonLevel(150), zel::kMedalNone);
    ASSERT_TRUE(card->questInfoNode());
    EXPECT_FLOAT_EQ(card->activePosition().y, centreY - 22.0f);
    // There is no current quest yet, so the strip holds the next-quest countdown label.
    ASSERT_TRUE(card->questTimer()) << "no current quest: the countdown";
    // The countdown label copies the "timeStamp" string from the timer notification as it stands.
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationQuestNextQuestTimerUpdated, nullptr,
                                                   plat::Value::Map{{"timeStamp", "01:02:03"}});
    EXPECT_EQ(card->questTimer()->string(), "01:02:03");

    // A current quest now exists, so rebuilding the strip gives the quest's own strip rather than
    // a countdown.
    me().setCurrentQuest(zel::KPQuest::questWithTitle("Quest", zel::kGoalAnyZezu, 50, 2, 1));
    // Held, so the new strip cannot be given the address of the one it replaces.
    const std::shared_ptr<fw::Node> oldStrip = card->questInfoNode();
    // The countdown reaching "00:00" makes the card replace its strip.
    card->updateTimerLabel("00:00");
    ASSERT_TRUE(card->questInfoNode());
    EXPECT_NE(card->questInfoNode(), oldStrip);
    EXPECT_FALSE(oldStrip->parent()) << "the countdown's strip leaves the card";
    EXPECT_FALSE(card->questTimer()) << "the current quest's strip instead of the countdown";
    EXPECT_TRUE(card->questInfoNode()->getChildByName(PopUpGameOverWinAndFail::kQuestGoalName));
}

TEST_F(EndCardTest, SharesHandTheSheetTheirItemsAndReportCompletedShares) {
    zel::KPShareManager::ShareItems offered;
    // The sheet records the items it is handed and at once reports a finished share through the
    // Mail activity, which the analytics event below records as "Email".
    zel::KPShareManager::setShareSheet(
        [&offered](const zel::KPShareManager::ShareItems& items, fw::Vec2, const zel::KPShareManager::Completion& done) {
            offered = items;
            done("com.apple.UIKit.activity.Mail");
        });
    auto& analytics = zel::LocalyticsEventsManager::sharedManager();

    auto card = PopUpGameOverWinAndFail::popUpWithPuzzle(wonLevel(150), zel::kMedalNone);
    ASSERT_TRUE(card->shareButton());
    // Pressing share on a score card hands the sheet the fixed share text together with a
    // screenshot.
    card->shareButtonPressed();
    EXPECT_EQ(offered.text, PopUpGameOverWinAndFail::kShareText);
    EXPECT_TRUE(offered.screenshot);
    EXPECT_EQ(analytics.events().back().name, "Content Shared");
    EXPECT_EQ(analytics.events().back().attributes.at("Type").asString(), "Score");
    EXPECT_EQ(analytics.events().back().attributes.at("Method").asString(), "Email");

    // An unseen postcard's on-card text carries the "New Postcard - " prefix.
    auto postcard = zel::KivoPuzzlePostcard::postcardForPuzzlePackIndex(1);
    auto postcardCard = zel::PopUpPostcard::popUpWithPostcard(postcard);
    EXPECT_EQ(postcardCard->textCopyLabel()->string(), "New Postcard - " + postcard->textCopy());
    postcardCard->share(*postcardCard->shareButton());
    // The shared text is the postcard's own copy plus the hashtag line, without the on-card
    // prefix.
    EXPECT_EQ(offered.text, postcard->textCopy() + zel::KPShareManager::kHashtagLine) << "never the on-card prefix";
    EXPECT_EQ(offered.imageName, postcard->shareImageName());
    EXPECT_EQ(analytics.events().back().attributes.at("Type").asString(), "Postcard");

    // Once the postcard is seen, its card shows the copy without the prefix.
    postcard->setIsSeen(true);
    EXPECT_EQ(zel::PopUpPostcard::popUpWithPostcard(postcard)->textCopyLabel()->string(), postcard->textCopy());
}

TEST_F(EndCardTest, ThePostcardCardRisesFromBelowTheScreen) {
    auto card = zel::PopUpPostcard::popUpWithPostcard(zel::KivoPuzzlePostcard::postcardForPuzzlePackIndex(0));
    const auto centre = zel::KPPositionHelper::getCenterPoint();
    EXPECT_FLOAT_EQ(card->activePosition().x, centre.x);
    EXPECT_FLOAT_EQ(card->activePosition().y, centre.y);
    // The card's inactive centre sits half a screen height below the zero line, and it slides up
    // from there to the centre.
    EXPECT_FLOAT_EQ(card->inactivePosition().y, -zel::KPPositionHelper::getScreenHeight() / 2);
    EXPECT_FLOAT_EQ(card->contentSize().width, 280.0f);
    EXPECT_FLOAT_EQ(card->bottomAccentSprite()->positionY(), 30.0f - 200.0f) << "the band on the bottom edge";
    // The share button sits at the same point as the bottom accent band.
    EXPECT_EQ(card->shareButton()->position(), card->bottomAccentSprite()->position());
}

}  // namespace
}  // namespace zeltest

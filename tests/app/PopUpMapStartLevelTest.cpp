// The map's level-start card: its level number and goal targets, its height and bands by the
// social connection, the friends strip, and how it enters and leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/GameViewTestSupport.h"
#include "../services/SocialTestSupport.h"
#include "app/PopUpMapStartLevel.h"
#include "fw/Label.h"
#include "game/KivoHUDGameGoal.h"
#include "model/KivoPuzzlePackFactory.h"
#include "services/KPFacebookConnectModule.h"
#include "services/KPScrollableLeaderBoardNode.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

// Builds count goal specs that cycle through five goal kinds starting at kGoalPurple, via k % 5,
// each with a target of 40 + k; three goals therefore carry 40, 41 and 42, which the level test
// reads back from the goal views' amount labels.
std::vector<zeltest::ViewGoal> goals(int count) {
    std::vector<zeltest::ViewGoal> specs;
    for (int k = 0; k < count; ++k) specs.push_back({kGoalPurple + k % 5, 12, 40 + k});
    return specs;
}

class PopUpMapStartLevelTest : public zeltest::SocialFixture {
protected:
    // The card is built for the puzzle, then put on stage by the fixture, so tests can read its
    // world-space layout.
    std::shared_ptr<PopUpMapStartLevel> show(const std::shared_ptr<KivoPuzzle>& puzzle) {
        return onStage(PopUpMapStartLevel::popUpWithPuzzle(puzzle));
    }
    static std::shared_ptr<KivoPuzzle> levelWithGoals(int count, int index = 7) {
        auto puzzle = zeltest::makePuzzle(kMoves, 20, goals(count));
        puzzle->setPuzzleIndex(index);
        return puzzle;
    }
    // The world-space space between the first goal view's right edge and the second view's left
    // edge. It needs at least two goal views, and it is negative when they overlap, as the
    // paddings below expect.
    static float goalGap(const PopUpMapStartLevel& card) {
        const auto& views = card.goalsHUDList();
        return views[1]->convertToWorldSpace({}).x - views[0]->convertToWorldSpace({}).x - views[0]->boundingBox().size.width;
    }
};

TEST_F(PopUpMapStartLevelTest, TheConnectionDecidesTheHeightTheFriendsBandAndTheButtonsBand) {
    // Each pass builds a fresh card, and the connected pass connects before building it, because
    // the connection fixes the height at build time: 180 unconnected, 180 + the 80-point friends
    // band = 260 connected.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        if (connected) connectWithReply(replyWithScores(7, {0}, 0));
        auto card = show(levelWithGoals(2));
        EXPECT_EQ(card->contentSize(), (fw::Size{232.0f, connected ? 260.0f : 180.0f}));
        EXPECT_EQ(card->facebookModule() != nullptr, connected);
        ASSERT_NE(card->startButton(), nullptr);
        EXPECT_EQ(card->startButton()->title(), " Start Game ");
        const KPTheme& theme = *KPThemeManager::sharedManager().currentTheme();
        // The first child of the start button's parent is taken as the buttons band's plate. Its
        // colour is the dark grey without a connection and the light grey with one.
        const auto& bandPlate = card->startButton()->parent()->children().front();
        EXPECT_EQ(bandPlate->color(), toColor3B(themeColorOrWhite(connected ? theme.hudLightGrey : theme.hudDarkGrey)));
        if (connected) {
            const auto* band = card->facebookModule()->parent();
            EXPECT_EQ(band->zOrder(), PopUpMapStartLevel::kFriendsBandZ);
            EXPECT_EQ(band->contentSize(), (fw::Size{232.0f, 80.0f}));
            // Nobody has scored on the level: the strip asks to be the first.
            ASSERT_NE(card->facebookModule()->socialLeaderboard(), nullptr);
            EXPECT_EQ(card->facebookModule()->socialLeaderboard()->usersNum(), 0);
            EXPECT_EQ(card->facebookModule()->socialLeaderboard()->maxNumOnScreen(), 3u);
        }
        // The card is removed so the next pass's card is the only one on stage.
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(PopUpMapStartLevelTest, ItNamesTheLevelByItsGlobalNumberAndShowsTargetsOnly) {
    // Pack 1, puzzle 0 reads "Level 11", so the label shows the level's global number, not its
    // index within the pack.
    const auto undersea = KivoPuzzlePackFactory::sharedFactory().getPuzzleByPackIndex(1, 0);
    ASSERT_NE(undersea, nullptr);
    auto first = show(undersea);
    EXPECT_EQ(first->levelLabel()->string(), "Level 11");
    EXPECT_EQ(first->levelLabel()->fontSize(), 18.0f);

    auto card = show(levelWithGoals(3));
    ASSERT_EQ(card->goalsHUDList().size(), 3u);
    EXPECT_EQ(card->goalsHUDList()[0]->amountLabel()->string(), "40");
    EXPECT_EQ(card->goalsHUDList()[2]->amountLabel()->string(), "42");
    // The level label sits above the goals.
    EXPECT_GT(card->levelLabel()->convertToWorldSpace({}).y, card->goalsHUDList()[0]->convertToWorldSpace({}).y);
}

TEST_F(PopUpMapStartLevelTest, FiveGoalsOrMoreSitCloser) {
    struct Case {
        int goals;
        float padding;
    };
    // Four goals keep a padding of -4, while five or six close up to -8. The measured gap must
    // match the reported padding to within 0.01.
    for (const Case c : {Case{4, -4.0f}, Case{5, -8.0f}, Case{6, -8.0f}}) {
        SCOPED_TRACE(std::to_string(c.goals) + " goals");
        auto card = show(levelWithGoals(c.goals));
        EXPECT_EQ(card->goalPadding(), c.padding);
        EXPECT_NEAR(goalGap(*card), c.padding, 0.01f);
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(PopUpMapStartLevelTest, ItDropsInAtOnceAndLeavesDownwardsRemovingItself) {
    auto card = show(levelWithGoals(1));
    const fw::Vec2 centre = KPPositionHelper::getCenterPoint();
    // Before any transition the card waits off screen, horizontally centred, 180 points above the
    // screen's height.
    EXPECT_EQ(card->position(), (fw::Vec2{centre.x, KPPositionHelper::getScreenHeight() + 180.0f}));
    // Although a 5-second delay is asked for, the card is at the centre 1.6 s later, so its entry
    // does not wait out that delay.
    card->transitionOnScreenWithDelay(5.0f);
    harness->advance(1.6);
    EXPECT_NEAR(card->position().y, centre.y, 0.5f);

    // Leaving: after 0.7 s the card is lower but still has a parent; by 0.85 s it has removed
    // itself.
    card->transitionOffScreenWithDelay(0.2f);
    harness->advance(0.7);
    EXPECT_NE(card->parent(), nullptr);
    EXPECT_LT(card->position().y, centre.y);
    harness->advance(0.15);
    EXPECT_EQ(card->parent(), nullptr);
}

class PopUpMapStartLevelPadTest : public zeltest::SocialFixture {
protected:
    // The fixture is built for the Pad device class, where the card's sizes double: 232×180
    // becomes 464×360, the padding -8 becomes -16, and the connected height 260 becomes 520.
    PopUpMapStartLevelPadTest() : SocialFixture(plat::DeviceClass::Pad) {}
};

TEST_F(PopUpMapStartLevelPadTest, AnIPadDoublesTheCard) {
    auto puzzle = zeltest::makePuzzle(kMoves, 20, goals(5));
    auto card = PopUpMapStartLevel::popUpWithPuzzle(puzzle);
    EXPECT_EQ(card->contentSize(), (fw::Size{464.0f, 360.0f}));
    EXPECT_EQ(card->goalPadding(), -16.0f);
    // Connecting changes only cards built afterwards, so a second card is built to read the
    // connected height.
    connectWithReply(replyWithScores(7, {0}, 0));
    EXPECT_EQ(PopUpMapStartLevel::popUpWithPuzzle(puzzle)->contentSize(), (fw::Size{464.0f, 520.0f}));
}

}  // namespace
}  // namespace zel

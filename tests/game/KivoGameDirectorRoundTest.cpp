// The gameplay scene's round: the start of a round and its timings, restore mode, the shuffle
// after a settle with no move, and delayed steps that outlive their scene.
#include <memory>

#include "SceneTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/PopUpGameStartGoals.h"
#include "game/SideButtonForHUD.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RunLoop.h"

namespace zeltest {
namespace {

using zel::KivoGameDirector;
using zel::kMoves;
using zel::kTimed;

// Same colours only diagonally next to each other: no move, but a shuffle can make one.
const std::vector<std::string> kStuck = {"P B P", "B P B", "P B P"};
// A 3 x 3 board with a red row on top: one move at least.
const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};

TEST_F(SceneTest, TapStartsTheRoundWithTheBoardAtHalfASecondAndTheClockAtPointEight) {
    open(level(kTimed, 30, kPlayable));
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound()) << "the start pop-up comes 0.25 s after entering";
    harness.advance(0.3);
    ASSERT_TRUE(scene->isWaitingForTouchToStartRound());
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());

    tapScene();
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());
    harness.advance(0.45);
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());
    harness.advance(0.1);
    EXPECT_EQ(scene->gameBoard()->zezu().size(), 9u) << "built 0.5 s after the tap";
    EXPECT_EQ(scene->gameMode()->modeTimer(), nullptr);
    harness.advance(0.3);
    EXPECT_NE(scene->gameMode()->modeTimer(), nullptr) << "round started 0.8 s after the tap";

    tapScene();  // a second tap starts nothing more
    harness.advance(1.0);
    EXPECT_EQ(scene->gameBoard()->zezu().size(), 9u);
}

// The card shows while the scene waits for the tap and drops off the screen after it; the top bar's
// limiter follows the moves, and its menu button is dead until the round is under way.
TEST_F(SceneTest, CardLeavesOnTheTapAndTheTopBarFollowsTheLimiter) {
    auto puzzle = level(kMoves, 5, kPlayable);
    open(puzzle);
    harness.advance(0.3);
    const auto card = scene->startOfGameGoalPopUp();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->parent(), scene.get());
    EXPECT_TRUE(card->isShowing());
    const auto& top = scene->topHUD();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->parent(), scene->mainContentContainer().get());
    EXPECT_FALSE(top->menuButton()->bgButton()->isEnabled()) << "no menu while the card waits";

    tapScene();
    harness.advance(1.0);
    EXPECT_LT(card->position().y + card->contentSize().height * card->scale(), 0.0f) << "the card left the screen";
    EXPECT_TRUE(top->menuButton()->bgButton()->isEnabled());

    dragCells({{2, 0}, {2, 1}, {2, 2}});
    EXPECT_EQ(puzzle->limiterAmount(), 4);
    EXPECT_NE(top->gameLimiter()->limiterNumberLabel()->string().find('4'), std::string::npos);
    EXPECT_GE(top->goalsList().size(), 1u);
}

TEST_F(SceneTest, RestoredLevelSkipsTheCardAndCountsAsStarted) {
    open(level(kTimed, 30, kPlayable), true);
    EXPECT_TRUE(scene->isFirstMoveMade());
    harness.advance(0.45);
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());
    harness.advance(0.1);
    EXPECT_EQ(scene->gameBoard()->zezu().size(), 9u);
    EXPECT_EQ(scene->gameMode()->modeTimer(), nullptr);
    harness.advance(0.1);
    EXPECT_NE(scene->gameMode()->modeTimer(), nullptr) << "round started 0.65 s after entering";
}

TEST_F(SceneTest, FreshStuckBoardShowsTheShuffleMessageAndShufflesOnce) {
    open(level(kMoves, 10, kStuck));
    harness.advance(0.3);
    tapScene();
    harness.advance(0.45);
    EXPECT_FALSE(scene->isShuffleMessageShowing()) << "no board yet";
    // The fresh board's own settle, or the check 0.5 s after the build, finds it stuck.
    int frames = 0;
    while (!scene->isShuffleMessageShowing() && frames < 40) {
        harness.step();
        ++frames;
    }
    ASSERT_TRUE(scene->isShuffleMessageShowing()) << "the message comes at the latest 0.5 s after the build";
    ASSERT_TRUE(scene->messagePopup());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    const auto stuck = boardColours();

    harness.advance(1.4);
    EXPECT_TRUE(scene->isShuffleMessageShowing()) << "the later check does not shuffle early";
    EXPECT_EQ(boardColours(), stuck);
    harness.advance(0.15);
    EXPECT_FALSE(scene->isShuffleMessageShowing()) << "shuffled 1.5 s after the message";
    harness.advance(2.0);
    EXPECT_FALSE(scene->gameBoard()->noMoreMoves());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
    EXPECT_FALSE(scene->gameMode()->gameIsOver());
}

TEST_F(SceneTest, TapDuringTheShuffleMessageShufflesAtOnceAndOnlyOnce) {
    open(level(kMoves, 10, kStuck));
    harness.advance(0.3);
    tapScene();
    harness.advance(1.1);
    ASSERT_TRUE(scene->isShuffleMessageShowing());
    tapScene();
    EXPECT_FALSE(scene->isShuffleMessageShowing());
    harness.advance(1.0);  // the shuffle 0.4 s after the tap, and its fall
    EXPECT_FALSE(scene->gameBoard()->noMoreMoves());
    const auto shuffled = boardColours();
    harness.advance(2.0);  // past the timed step of the message
    EXPECT_EQ(boardColours(), shuffled) << "the timed step shuffles nothing more";
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
}

TEST_F(SceneTest, FastExitBeforeTheBoardIsBuiltCallsNothingOnTheGoneScene) {
    open(level(kTimed, 30, kPlayable));
    harness.advance(0.3);
    tapScene();
    std::weak_ptr<KivoGameDirector> weak = scene;
    harness.runScene(fw::Scene::create());
    scene.reset();
    harness.step();
    EXPECT_TRUE(weak.expired());
    harness.advance(2.0);  // the board build and round start come due and find no scene
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
}

TEST_F(SceneTest, LeavingSceneBuildsNoBoard) {
    open(level(kMoves, 10, kPlayable));
    harness.advance(0.3);
    tapScene();
    scene->transitionOffScreenWithNewScene(fw::Scene::create());
    harness.advance(0.6);
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());
}

}  // namespace
}  // namespace zeltest

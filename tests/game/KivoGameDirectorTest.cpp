// The gameplay scene: the start of a round and its timings, restore mode, the settle checks
// (shuffle, dead boards, the end of a round shown once), moves on the limiter, the side menu,
// colour-blind switching and delayed steps that outlive their scene.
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
using zel::kFixed;
using zel::kMoves;
using zel::kTimed;

// Five colours on one row: no two zezu share a colour.
const std::vector<std::string> kDeadRow = {"P B R G Y"};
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

TEST_F(SceneTest, DeadBoardEndsTheRoundOnceAsLost) {
    open(level(kMoves, 10, kDeadRow));
    harness.advance(0.3);
    tapScene();
    harness.advance(0.45);
    EXPECT_FALSE(scene->gameMode()->gameIsOver()) << "no board yet";
    harness.advance(0.6);
    EXPECT_TRUE(scene->gameMode()->gameIsOver()) << "found at the latest 0.5 s after the board is built";
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled()) << "touches go off when the round is set over";
    harness.advance(0.3);
    EXPECT_EQ(scene->endSequencesShown(), 1) << "the end of a lost round 0.25 s after the settle";
    // Later settles show nothing more.
    scene->gameBoardDoneAnimating();
    scene->gameBoardDoneAnimating();
    harness.advance(2.0);
    EXPECT_EQ(scene->endSequencesShown(), 1);
    EXPECT_EQ(effectsNamed("cheesy.caf"), 1);
    EXPECT_EQ(effectsNamed("congrats.caf"), 0);
    EXPECT_TRUE(scene->isFirstMoveMade());
}

TEST_F(SceneTest, WinOnADeadBoardGoesThroughTheEndWithItsSoundAndBonus) {
    // Goal and first star already met: the level is won as it stands.
    auto puzzle = level(kMoves, 3, kDeadRow, 0, 0);
    puzzle->stars()->checkForStarUnlock();
    ASSERT_TRUE(puzzle->checkForPuzzleWin());
    open(puzzle);
    harness.advance(0.3);
    tapScene();
    harness.advance(1.05);
    EXPECT_TRUE(scene->gameMode()->gameIsOver());
    EXPECT_EQ(effectsNamed("congrats.caf"), 1);
    EXPECT_TRUE(scene->gameBoard()->isAnimatingForEOG()) << "three moves left become bombs";
    EXPECT_EQ(scene->gameMode()->scoreMultiplier(), 1);
    harness.advance(1.6);
    EXPECT_EQ(scene->gameMode()->scoreMultiplier(), 2) << "the bombs start 1.5 s after the praise word";
    harness.advance(6.0);
    EXPECT_FALSE(scene->gameBoard()->isAnimatingForEOG());
    EXPECT_EQ(scene->puzzle()->limiterAmount(), 0);
    harness.advance(1.5);
    EXPECT_EQ(scene->endSequencesShown(), 1);
    EXPECT_EQ(effectsNamed("congrats.caf"), 1);
    EXPECT_EQ(effectsNamed("cheesy.caf"), 0);
}

TEST_F(SceneTest, MovesCountDownAndTheLastOneEndsTheRoundAtItsSettle) {
    auto puzzle = level(kMoves, 2, kPlayable);
    openAndStart(puzzle);
    ASSERT_TRUE(scene->gameBoard()->touchesEnabled());
    dragCells({{2, 0}, {2, 1}, {2, 2}});
    EXPECT_TRUE(scene->isFirstMoveMade());
    EXPECT_EQ(puzzle->limiterAmount(), 1);
    ASSERT_TRUE(waitForPlayableBoard());
    ASSERT_FALSE(scene->gameMode()->gameIsWaitingToBeOver());
    EXPECT_GE(puzzle->stars()->currentScore(), 3);
    ASSERT_TRUE(scene->bottomHUD());
    EXPECT_EQ(scene->bottomHUD()->parent(), scene->mainContentContainer().get());
    EXPECT_NE(scene->bottomHUD()->scoreLabel()->string().find(std::to_string(puzzle->stars()->currentScore())),
              std::string::npos) << "the bottom bar shows the score";
    EXPECT_GE(puzzle->goalsList()[0]->currentAmount(), 3);

    // Any move on the refilled board: find two neighbours of one colour.
    const auto& board = scene->gameBoard();
    bool moved = false;
    for (int row = 0; row < 3 && !moved; ++row) {
        for (int col = 0; col < 3 && !moved; ++col) {
            const auto a = board->getDotViaRow(row, col);
            const auto right = col + 1 < 3 ? board->getDotViaRow(row, col + 1) : nullptr;
            const auto up = row + 1 < 3 ? board->getDotViaRow(row + 1, col) : nullptr;
            if (right && a->colorIndex() == right->colorIndex()) {
                dragCells({{row, col}, {row, col + 1}});
                moved = true;
            } else if (up && a->colorIndex() == up->colorIndex()) {
                dragCells({{row, col}, {row + 1, col}});
                moved = true;
            }
        }
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(puzzle->limiterAmount(), 0);
    EXPECT_TRUE(scene->gameMode()->gameIsWaitingToBeOver());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    harness.advance(2.0);
    EXPECT_TRUE(scene->gameMode()->gameIsOver());
    EXPECT_EQ(scene->endSequencesShown(), 1);
    EXPECT_EQ(effectsNamed("cheesy.caf"), 1);
}

TEST_F(SceneTest, TimeRunningOutOnABoardAtRestEndsTheRoundOnce) {
    openAndStart(level(kTimed, 3, kPlayable));
    ASSERT_FALSE(scene->gameMode()->gameIsOver());
    harness.advance(2.0);  // 3.2 s after the round started
    EXPECT_EQ(scene->puzzle()->limiterAmount(), 0);
    EXPECT_TRUE(scene->gameMode()->gameIsOver()) << "the scene ran the settle checks itself";
    harness.advance(1.0);
    EXPECT_EQ(scene->endSequencesShown(), 1);
    EXPECT_EQ(effectsNamed("cheesy.caf"), 1) << "the failure is reported once";
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
}

TEST_F(SceneTest, SideMenuPausesTheClockAndSlidesTheBoardUntilATapOnTheBoard) {
    openAndStart(level(kTimed, 30, kPlayable));
    const int secondsBefore = scene->puzzle()->limiterAmount();
    scene->onTopBarMenuClicked();
    EXPECT_TRUE(scene->isMenuShowing());
    EXPECT_TRUE(scene->gameMode()->gameIsPaused());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    harness.advance(3.0);
    EXPECT_EQ(scene->puzzle()->limiterAmount(), secondsBefore);
    EXPECT_NEAR(scene->gameBoard()->position().x, 50.0f - 320.0f, 0.5f);
    EXPECT_NEAR(scene->mainContentContainer()->position().x, 50.0f - 320.0f, 0.5f);

    tapScene({20.0f, 240.0f});  // on the strip of board still in view
    EXPECT_FALSE(scene->isMenuShowing());
    EXPECT_FALSE(scene->gameMode()->gameIsPaused());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
    harness.advance(2.0);
    EXPECT_NEAR(scene->gameBoard()->position().x, 0.0f, 0.5f);
    EXPECT_EQ(scene->puzzle()->limiterAmount(), secondsBefore - 2);
}

// The menu's slides of the board and the bars' container add up with other moves of those nodes;
// one started before the last came to rest must still land exactly where the menu puts them.
TEST_F(SceneTest, SideMenuClosedOrReopenedMidSlideLandsExactlyOnItsTarget) {
    openAndStart(level(kMoves, 10, kPlayable));
    const float aside = 50.0f - 320.0f;
    const struct {
        const char* name;
        int clicks;
        float landsAt;
    } cases[] = {{"closed mid-slide", 2, 0.0f}, {"closed and opened again mid-slide", 3, aside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double gap : {0.1, 0.3, 0.6}) {
            SCOPED_TRACE(gap);
            for (int click = 0; click < c.clicks; ++click) {
                scene->onTopBarMenuClicked();
                harness.advance(gap);
            }
            harness.advance(kSlideSettle);
            EXPECT_EQ(scene->gameBoard()->position().x, c.landsAt);
            EXPECT_EQ(scene->mainContentContainer()->position().x, c.landsAt);
            if (scene->isMenuShowing()) scene->onTopBarMenuClicked();
            harness.advance(kSlideSettle);
        }
    }
}

// A settle that finds no possible move while the side menu pauses a timed round: the shuffle
// message closes the menu, and the round it gives the board back to runs its clock.
TEST_F(SceneTest, ShuffleThatClosesTheMenuResumesThePausedRoundWithItsClock) {
    open(level(kTimed, 30, kStuck));
    harness.advance(0.3);
    tapScene();
    harness.advance(0.2);
    scene->onTopBarMenuClicked();
    ASSERT_TRUE(scene->gameMode()->gameIsPaused());
    for (int frame = 0; frame < 120 && !scene->isShuffleMessageShowing(); ++frame) harness.step();
    ASSERT_TRUE(scene->isShuffleMessageShowing());
    EXPECT_FALSE(scene->isMenuShowing()) << "the message closes the menu";

    ASSERT_TRUE(waitForPlayableBoard());
    EXPECT_FALSE(scene->gameMode()->gameIsPaused());
    EXPECT_NE(scene->gameMode()->modeTimer(), nullptr);
    const int seconds = scene->puzzle()->limiterAmount();
    harness.advance(2.0);
    EXPECT_LT(scene->puzzle()->limiterAmount(), seconds) << "the clock runs while the board takes moves";
}

// A fire freeze whose last turn is the level's last move ends its effect after the round is
// decided; that end must not give the board or the top bar back under the out-of-moves card.
TEST_F(SceneTest, FireFreezeEndingOnTheLastMoveGivesNoTouchesBack) {
    auto puzzle = level(kMoves, 1, kPlayable);
    openAndStart(puzzle);
    auto freeze = zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpFireFreeze);
    freeze->setQuantity(0);
    scene->setPowerUp(freeze);
    scene->gameBoard()->getPowerUp(freeze);
    harness.advance(0.5);
    ASSERT_TRUE(scene->gameBoard()->touchesEnabled());

    dragCells({{2, 0}, {2, 1}, {2, 2}});
    ASSERT_EQ(puzzle->limiterAmount(), 0);
    EXPECT_FALSE(scene->powerUp()) << "the freeze ran out with the move";
    for (int frame = 0; frame < 240; ++frame) {
        harness.step();
        ASSERT_FALSE(scene->gameBoard()->touchesEnabled()) << "frame " << frame;
        ASSERT_FALSE(scene->topHUD()->menuButton()->bgButton()->isEnabled()) << "frame " << frame;
    }
    EXPECT_TRUE(scene->gameMode()->gameIsOver());
}

TEST_F(SceneTest, MenuOnAnEndedRoundDoesNotWakeTheBoard) {
    openAndStart(level(kMoves, 10, kDeadRow));
    ASSERT_TRUE(scene->gameMode()->gameIsOver());
    scene->onTopBarMenuClicked();
    scene->onTopBarMenuClicked();
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    EXPECT_EQ(scene->gameMode()->modeTimer(), nullptr);
}

TEST_F(SceneTest, ColourBlindSwitchRemovesAndBringsBackTheUnderseaPicture) {
    setColorBlind(false);
    open(level(kMoves, 10, kPlayable, 100, 1, 11));
    ASSERT_TRUE(scene->imageBackground());
    EXPECT_TRUE(scene->imageBackground()->parent());

    setColorBlind(true);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationColorBlindToggleSwitched);
    EXPECT_FALSE(scene->imageBackground() && scene->imageBackground()->parent());

    setColorBlind(false);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationColorBlindToggleSwitched);
    ASSERT_TRUE(scene->imageBackground());
    EXPECT_TRUE(scene->imageBackground()->parent());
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

TEST_F(SceneTest, ClearedFixedBoardEndsAsWon) {
    // Two purple zezu: one move clears the board.
    auto puzzle = level(kFixed, 0, {"P P"});
    puzzle->setGoalsList({});
    puzzle->setDotIndexList({0});
    openAndStart(puzzle);
    ASSERT_FALSE(scene->gameMode()->gameIsWaitingToBeOver()) << "a fixed board counts no limiter";
    dragCells({{0, 0}, {0, 1}});
    harness.advance(2.0);
    EXPECT_TRUE(scene->gameMode()->gameIsOver());
    EXPECT_TRUE(puzzle->checkForPuzzleWin());
    EXPECT_EQ(effectsNamed("congrats.caf"), 1);
    EXPECT_EQ(scene->endSequencesShown(), 1);
}

}  // namespace
}  // namespace zeltest

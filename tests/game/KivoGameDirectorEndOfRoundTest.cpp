// The gameplay scene's end of a round: dead boards, wins on them, the last move and the clock
// deciding the round once, and nothing given back under the end's cards.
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

using zel::kFixed;
using zel::kMoves;
using zel::kTimed;

// Five colours on one row: no two zezu share a colour.
const std::vector<std::string> kDeadRow = {"P B R G Y"};
// A 3 x 3 board with a red row on top: one move at least.
const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};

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

// A round that can no longer change ends, as a stuck or cleared fixed board ends or as a dead
// board, and never runs on for ever.
TEST_F(SceneTest, AFixedBoardStuckAtRestBeforeAnyMoveEndsAsAStuckFixedBoard) {
    // The anchor sinks once the board is laid and the dot above it falls into its cell. The level
    // check lets both boards through: the anchor's fall may open a move.
    struct Case {
        const char* what;
        std::vector<std::string> board;
        bool stuck;
    };
    const Case cases[] = {
        {"green falls: no two neighbours share a colour, though two colours stand twice", {"B G P", "P A B"}, true},
        {"purple falls beside the other purple", {"B P G", "P A B"}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const int failuresBefore = effectsNamed("cheesy.caf");
        auto puzzle = level(kFixed, 0, each.board);
        openAndStart(puzzle);
        harness.advance(2.0);
        EXPECT_EQ(scene->gameBoard()->zezu().size(), 5u) << "the anchor sank, and no move was made";
        EXPECT_EQ(scene->gameMode()->gameIsOver(), each.stuck);
        EXPECT_EQ(scene->endSequencesShown(), each.stuck ? 1 : 0);
        EXPECT_EQ(effectsNamed("cheesy.caf") - failuresBefore, each.stuck ? 1 : 0) << "a lost round";
        if (each.stuck) continue;
        dragCells({{0, 0}, {0, 1}});
        harness.advance(2.0);
        EXPECT_EQ(scene->gameBoard()->zezu().size(), 3u) << "the pair was played";
    }
}

TEST_F(SceneTest, ARestoredBoardLeftWithoutZezuEnds) {
    for (const int type : {kMoves, kFixed}) {
        SCOPED_TRACE(type);
        auto puzzle = level(type, 10, kPlayable);
        // Saved with every cell empty; the level's own board is sound, so the check lets it through.
        puzzle->setDotLayout(zel::makeLayout(layoutTopFirst({". . .", ". . .", ". . ."})));
        open(puzzle, true);
        harness.advance(2.0);
        EXPECT_TRUE(scene->gameMode()->gameIsOver()) << "nothing refills an empty board before a move";
        EXPECT_EQ(scene->endSequencesShown(), 1);
    }
}

}  // namespace
}  // namespace zeltest

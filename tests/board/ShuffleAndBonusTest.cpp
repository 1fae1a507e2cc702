// The shuffle and the end-of-level bombs on a live board, on the virtual clock.
#include <algorithm>
#include <map>

#include "PipelineTestSupport.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace zeltest {
namespace {

using zel::DotKind;

// Logs each end-of-level bonus move as a "bonus" event together with the clock time, so tests can
// check both how many came and how they are spaced.
class BonusDelegate : public PipelineDelegate {
public:
    std::vector<double> bonusTimes;
    void madeOneBonusMoveForEOGInGameBoard() override {
        events.push_back("bonus");
        bonusTimes.push_back(plat::now());
    }
};

class ShuffleAndBonusTest : public PipelineTest {
protected:
    // The bonus recorder is installed as the fixture's delegate in the constructor, before any
    // board is made.
    ShuffleAndBonusTest() { delegate = bonus; }

    // Clears the events after laying, so counts cover only what the test triggers on the laid
    // board.
    void layBoard(const std::vector<std::string>& dots, int puzzleType = 0) {
        makeBoard(puzzleType);
        lay(dots);
        bonus->events.clear();
    }

    // Shared, so the fixture keeps reading the same recorder the board reports to.
    std::shared_ptr<BonusDelegate> bonus = std::make_shared<BonusDelegate>();
};

TEST_F(ShuffleAndBonusTest, AShuffleKeepsAnchorsAndFireAndEndsWithAMove) {
    // Fixes the global sequence so the shuffle's arrangement repeats from run to run.
    plat::srandom(5);
    layBoard({"R B A", "B F G", "Y R B", "G Y R"});
    // Anchors and fire are recorded by pointer with their cells; after the shuffle each must stand
    // where it stood.
    std::map<zel::Dot*, std::pair<int, int>> fixed;
    // A multiset of colours: the shuffle may only move dots, so the colours before and after must
    // match, repeats included.
    std::multiset<int> colours;
    for (const auto& dot : board->zezu()) {
        if (dot->kind() == DotKind::Anchor || dot->kind() == DotKind::Fire) fixed[dot.get()] = {dot->row(), dot->col()};
        colours.insert(dot->colorIndex());
    }
    board->shuffleAllZezuOnBoard();
    // Touches stay off while the shuffle animates.
    EXPECT_FALSE(board->touchesEnabled());
    // More than zero steps means the shuffle had something to animate before rest.
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(bonus->count("done"), 1);
    for (const auto& dot : board->zezu()) {
        if (fixed.count(dot.get())) {
            EXPECT_EQ(fixed[dot.get()], (std::pair<int, int>{dot->row(), dot->col()}));
        }
    }
    std::multiset<int> after;
    for (const auto& dot : board->zezu()) after.insert(dot->colorIndex());
    EXPECT_EQ(after, colours);
    EXPECT_EQ(board->zezu().size(), 12u);
    // The new arrangement must leave at least one move.
    EXPECT_FALSE(board->noMoreMoves());
}

TEST_F(ShuffleAndBonusTest, ABoardNoShuffleCanSaveIsDead) {
    // R and B beside an anchor: no arrangement gives a move, so a shuffle cannot help.
    layBoard({"R B A"});
    EXPECT_TRUE(board->noMoreMoves());
    // Before the shuffle a place for a chain is still reported; only the failed shuffle turns this
    // true.
    EXPECT_FALSE(board->noMorePositionsForConnection());
    board->shuffleAllZezuOnBoard();
    // One step is enough because nothing moves.
    harness.step();
    // Nothing moved, rest is reported, and the board now counts as having no place for a chain.
    EXPECT_EQ(bonus->count("done"), 1);
    EXPECT_TRUE(board->touchesEnabled());
    EXPECT_TRUE(board->noMorePositionsForConnection());
    // A reset forgets it (an empty board never wants a shuffle).
    board->reset();
    EXPECT_FALSE(board->isNoPossibleMoves());
}

TEST_F(ShuffleAndBonusTest, DeadBoardTestsOnTheLiveBoard) {
    // Puzzle type 0 with R and B alternating: there is no move, yet both colours repeat and have
    // room, so the board wants a shuffle.
    layBoard({"R B R", "B R B"}, 0);
    EXPECT_TRUE(board->noMoreMoves());
    EXPECT_FALSE(board->noMoreZezuOfTheSameColor());
    EXPECT_FALSE(board->noMorePositionsForConnection());
    EXPECT_TRUE(board->isNoPossibleMoves());
    board->setIsAnimatingForEOG(true);
    // During the end-of-level bombs the same board is not treated as stuck.
    EXPECT_FALSE(board->isNoPossibleMoves());
}

TEST_F(ShuffleAndBonusTest, AFixedBoardNeverWantsAShuffle) {
    // Puzzle type 2 is a fixed board; the same stuck layout never asks for a shuffle.
    layBoard({"R B R", "B R B"}, 2);
    EXPECT_FALSE(board->isNoPossibleMoves());
}

TEST_F(ShuffleAndBonusTest, ThreeBonusBombsDropATenthApartAndTheFirstExplodesAtFiftyFive) {
    layBoard({"R B G Y", "B G Y P", "G Y P R", "Y P R B", "P R B G"});
    const double start = plat::now();
    board->setIsAnimatingForEOG(true);
    board->performAnimationForEOGWithNumber(3);
    // 0.52 s covers the three drops a tenth of a second apart but stops before the first
    // explosion.
    harness.advance(0.52);
    ASSERT_EQ(bonus->bonusTimes.size(), 3u);
    EXPECT_NEAR(bonus->bonusTimes[0] - start, 0.1, 0.02);
    EXPECT_NEAR(bonus->bonusTimes[1] - start, 0.2, 0.02);
    EXPECT_NEAR(bonus->bonusTimes[2] - start, 0.3, 0.02);
    EXPECT_EQ(board->numberOfEOGBombs(), 3);
    // At 0.57 s the first bomb, due at 0.55 s, has gone off.
    harness.advance(0.05);
    EXPECT_EQ(board->numberOfEOGBombs(), 2);
    // Long enough for every bomb and the fall after it.
    harness.advance(10.0);
    EXPECT_EQ(board->numberOfEOGBombs(), 0);
    EXPECT_FALSE(board->isAnimatingForEOG());
    EXPECT_EQ(bonus->count("bonus"), 3);
    EXPECT_EQ(bonus->count("done"), 1);
}

TEST_F(ShuffleAndBonusTest, SevenBonusBombsComeAsFiveThenTwo) {
    layBoard({"R B G Y P", "B G Y P R", "G Y P R B", "Y P R B G", "P R B G Y", "R B G Y P"});
    const double start = plat::now();
    board->setIsAnimatingForEOG(true);
    board->performAnimationForEOGWithNumber(7);
    // Within 0.6 s only five of the seven have dropped; the rest wait for a later batch.
    harness.advance(0.6);
    EXPECT_EQ(bonus->count("bonus"), 5);
    harness.advance(20.0);
    ASSERT_EQ(bonus->count("bonus"), 7);
    // The last two come after the first five have exploded, one per fall.
    EXPECT_GT(bonus->bonusTimes[5] - start, 1.5);
    EXPECT_EQ(bonus->count("done"), 1);
    // Done comes after the last bonus event, never before it.
    EXPECT_EQ(bonus->events.back(), "done");
    EXPECT_FALSE(board->isAnimatingForEOG());
}

TEST_F(ShuffleAndBonusTest, NoBonusBombsChangeNothing) {
    layBoard({"R B", "B R"});
    // Zero bombs: no event at all, not even done, and the flag that was never set stays off.
    board->performAnimationForEOGWithNumber(0);
    harness.advance(2.0);
    EXPECT_TRUE(bonus->events.empty());
    EXPECT_FALSE(board->isAnimatingForEOG());
}

TEST_F(ShuffleAndBonusTest, ABonusThatCanPlaceNoBombEndsAndReportsEveryMove) {
    // Puzzle type 2 with every cell empty: no bomb has a dot to land on, yet all seven moves are
    // still reported before done.
    layBoard({". .", ". ."}, 2);
    board->setIsAnimatingForEOG(true);
    board->performAnimationForEOGWithNumber(7);
    harness.advance(3.0);
    EXPECT_EQ(bonus->count("bonus"), 7);
    EXPECT_EQ(bonus->count("done"), 1);
    EXPECT_EQ(bonus->events.back(), "done");
    EXPECT_FALSE(board->isAnimatingForEOG());
}

struct PartialBonusCase {
    const char* name;
    std::vector<std::string> dots;
    int bombs;
};

TEST_F(ShuffleAndBonusTest, ABatchThatPlacesOnlySomeBombsStillReportsExactlyTheBonus) {
    // Fixed boards, so no refill brings new zezu: some bombs of a batch find no dot.
    const PartialBonusCase cases[] = {
        {"two zezu, three bombs", {"R B"}, 3},
        {"four zezu, seven bombs", {"R B", "G Y"}, 7},
    };
    for (const PartialBonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        layBoard(c.dots, 2);
        board->setIsAnimatingForEOG(true);
        board->performAnimationForEOGWithNumber(c.bombs);
        harness.advance(10.0);
        EXPECT_EQ(bonus->count("bonus"), c.bombs);
        EXPECT_EQ(bonus->count("done"), 1);
        ASSERT_FALSE(bonus->events.empty());
        EXPECT_EQ(bonus->events.back(), "done");
        EXPECT_FALSE(board->isAnimatingForEOG());
        // Detaches and drops the board and clears the times so the next case's layBoard starts
        // from nothing; layBoard clears the events itself.
        board->removeFromParent();
        board.reset();
        bonus->bonusTimes.clear();
    }
}

}  // namespace
}  // namespace zeltest

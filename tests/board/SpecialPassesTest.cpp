// The special passes on a live grid: bombs going off with their lasers and the delayed removal,
// facing magnets before sunk anchors, anchors leaving from their bottom row, fire spreading (or
// frozen), and the bombs a back-track takes back.
#include <algorithm>

#include "PipelineTestSupport.h"
#include "board/DotSuperBomb.h"

namespace zeltest {
namespace {

using zel::DotKind;
using zel::DotPtr;

class SpecialPassesTest : public PipelineTest {
protected:
    int countOf(DotKind kind) const {
        return static_cast<int>(std::count_if(board->zezu().begin(), board->zezu().end(),
                                              [kind](const DotPtr& d) { return d->kind() == kind; }));
    }
    bool onBoard(const DotPtr& dot) const {
        return std::find(board->zezu().begin(), board->zezu().end(), dot) != board->zezu().end();
    }
    // A bomb put on a cell once the board is at rest, as a power-up or a crate puts it (a bomb of the
    // layout goes off when the starting fill has landed).
    DotPtr placeBomb(int row, int col) {
        const DotPtr bomb = zel::Dot::dotViaIndex(17);
        board->superZezuHelper()->placeABomb(bomb, dotAt(row, col));
        return bomb;
    }
};

// A grid holding a power-up, as the power-up effects will hand it over.
class GridWithPowerUp : public zel::KivoGameBoardGrid {
public:
    std::optional<PowerUpAtWork> held;
    std::optional<PowerUpAtWork> powerUpAtWork() const override { return held; }
};

TEST_F(SpecialPassesTest, ABombGoesOffAfterTheMoveClearingItsNeighboursAThirdOfASecondLater) {
    makeBoard(2);  // fixed: nothing refills, so what is left shows what went
    lay({"G B Y R", "P B G R", "B Y P G"});
    const DotPtr bomb = placeBomb(1, 1);
    const DotPtr farAway = dotAt(1, 3);
    delegate->events.clear();
    move({{2, 3}, {1, 3}});  // the red pair in the right column
    harness.step();
    EXPECT_TRUE(onBoard(bomb)) << "the lasers run first";
    EXPECT_GE(bomb->childrenCount(), 1u);
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("bombSuction.caf")), 1);
    harness.advance(0.2);
    EXPECT_TRUE(onBoard(bomb));
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_FALSE(onBoard(bomb));
    EXPECT_FALSE(onBoard(farAway));
    EXPECT_EQ(board->zezu().size(), 1u) << "only the dot out of the bomb's reach is left";
    EXPECT_TRUE(dotAt(0, 3));
    EXPECT_EQ(delegate->count("done"), 1);
}

TEST_F(SpecialPassesTest, ABombBreaksThePlainBlocksAroundItAndLeavesOneSidedBlocks) {
    makeBoard(2);
    // A block above the bomb, one right of it, and a block open on the left beside it.
    lay({"R . G", ". B .", "B Y Y", "P P G"}, {"8 9 8", "28 8 9", "8 8 8", "8 8 8"});
    placeBomb(2, 1);
    const auto sided = board->getTileViaRow(2, 0);
    move({{0, 2}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(board->getTileViaRow(3, 1), nullptr);
    EXPECT_EQ(board->getTileViaRow(2, 2), nullptr);
    EXPECT_EQ(board->getTileViaRow(2, 0), sided);
}

TEST_F(SpecialPassesTest, AnAnchorOnItsBottomRowLeavesAndCountsAsRemoved) {
    makeBoard(2);
    lay({"A G", "R B", "R Y"});
    const DotPtr anchor = dotAt(2, 0);
    delegate->events.clear();
    move({{0, 0}, {1, 0}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_FALSE(onBoard(anchor));
    EXPECT_EQ(std::count(delegate->removed.begin(), delegate->removed.end(), anchor), 1);
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("anchorSplash.caf")), 1);
    EXPECT_EQ(delegate->count("done"), 1);
}

TEST_F(SpecialPassesTest, FacingMagnetsGoFirstAndSunkAnchorsOnTheNextPass) {
    makeBoard(2);
    lay({"12 A", "R R", "10 B"});
    const DotPtr upper = dotAt(2, 0);
    const DotPtr lower = dotAt(0, 0);
    const DotPtr anchor = dotAt(2, 1);
    delegate->events.clear();
    move({{1, 0}, {1, 1}, {0, 1}});  // the upper magnet lands on the lower, the anchor on its bottom row
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_FALSE(onBoard(upper));
    EXPECT_FALSE(onBoard(lower));
    EXPECT_FALSE(onBoard(anchor));
    const auto at = [this](const DotPtr& d) {
        return std::find(delegate->removed.begin(), delegate->removed.end(), d) - delegate->removed.begin();
    };
    EXPECT_LT(at(upper), at(anchor));
    EXPECT_LT(at(lower), at(anchor));
    EXPECT_EQ(static_cast<long>(audio->timesPlayed("blockBreak.caf")), 1);
    EXPECT_EQ(delegate->count("done"), 1);
}

TEST_F(SpecialPassesTest, OnlyTheFireGroupTheMoveDidNotReachSpreads) {
    makeBoard(2);
    lay({"F G B G F",
         "R R P B Y",
         "G Y B Y G"});
    drag({{1, 0}, {1, 1}});  // the red pair under the left fire
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(dotAt(2, 0), nullptr) << "the left fire went out with the red dot below it";
    EXPECT_EQ(countOf(DotKind::Fire), 2) << "the right fire caught one dot beside it";
    EXPECT_EQ(audio->timesPlayed("fireSpreading1.caf") + audio->timesPlayed("fireSpreading2.caf"), 1u);
}

TEST_F(SpecialPassesTest, AHeldFireFreezeStopsTheSpread) {
    auto grid = makeBoard<GridWithPowerUp>(2);
    grid->held = zel::KivoGameBoard::PowerUpAtWork{8, 1};
    lay({"F R", "G Y", "P B"});
    move({{0, 0}, {0, 1}});
    ASSERT_GT(stepUntilAtRest(), 0);
    EXPECT_EQ(countOf(DotKind::Fire), 1);
    EXPECT_FALSE(board->superZezuHelper()->fireClusters().has_value()) << "the clusters are dropped anyway";
}

TEST_F(SpecialPassesTest, ABackTrackRevertsOnlyThePreviewBombs) {
    lay({"R R R P",
         "R G R B",
         "R R R Y"});
    const DotPtr crateBomb = placeBomb(2, 3);
    press({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}});
    EXPECT_EQ(dotAt(1, 1)->kind(), DotKind::Bomb);
    press({{1, 0}});  // back to the second to last: the square opens again
    EXPECT_EQ(dotAt(1, 1)->kind(), DotKind::Plain);
    EXPECT_EQ(dotAt(1, 1)->colorIndex(), 3);
    EXPECT_EQ(dotAt(2, 3), crateBomb) << "a bomb the square did not place stays a bomb";
}

TEST_F(SpecialPassesTest, ReplacingKeepsTheBlankCountTrue) {
    lay({"W R", "G W"});
    ASSERT_EQ(board->numberOfBlankZezu(), 2);
    board->replaceDot(dotAt(1, 0), zel::Dot::dotViaIndex(0));
    EXPECT_EQ(board->numberOfBlankZezu(), 1);
    board->replaceDot(dotAt(1, 1), zel::Dot::dotViaIndex(6));
    EXPECT_EQ(board->numberOfBlankZezu(), 2);
}

TEST_F(SpecialPassesTest, ARandomBombOnABoardOfBombsEnds) {
    lay({"R G", "B Y"});
    for (int i = 0; i < 5; ++i) board->superZezuHelper()->makeRandomBomb();
    EXPECT_EQ(countOf(DotKind::Bomb), 4);
}

}  // namespace
}  // namespace zeltest

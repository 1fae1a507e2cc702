// The rules' snapshot of the grid: one per board state, taken again after any change the rules
// read (a dot's cell, colour, touchability or readiness, a dot replaced or removed, the spawn list),
// and always the same as a view taken afresh.
#include <functional>
#include <utility>
#include <vector>

#include "GridTestSupport.h"
#include "board/GridBoardView.h"

namespace zeltest {
namespace {

// Compares dots pairwise in order, field by field. Tiles are compared by count only, along with
// the spawn lists. ASSERT_EQ on the counts stops the check before it indexes past the shorter
// list.
void expectSameView(const zel::BoardView& kept, const zel::BoardView& fresh) {
    ASSERT_EQ(kept.dots().size(), fresh.dots().size());
    for (std::size_t i = 0; i < fresh.dots().size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "dot " << i);
        const zel::ViewDot& a = kept.dots()[i];
        const zel::ViewDot& b = fresh.dots()[i];
        EXPECT_EQ(a.cell.row, b.cell.row);
        EXPECT_EQ(a.cell.col, b.cell.col);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.colorIndex, b.colorIndex);
        EXPECT_EQ(a.touchable, b.touchable);
        EXPECT_EQ(a.readyToBeCleared, b.readyToBeCleared);
        EXPECT_EQ(a.previousCode, b.previousCode);
    }
    EXPECT_EQ(kept.tiles().size(), fresh.tiles().size());
    EXPECT_EQ(kept.dotIndexList(), fresh.dotIndexList());
}

TEST_F(GridTest, TheSnapshotStandsUntilTheBoardChanges) {
    lay({"R G B", "G B R"});
    const auto taken = board->snapshot();
    // Equality here is identity of the snapshot handle, so an unchanged board hands back the same
    // object.
    EXPECT_EQ(board->snapshot(), taken) << "nothing changed";
    dotAt(0, 0)->setColorIndex(dotAt(0, 0)->colorIndex());
    EXPECT_EQ(board->snapshot(), taken) << "a value set again is no change";
}

// Each change runs on a freshly laid board. It must yield a new snapshot that matches a view built
// afresh from the grid.
TEST_F(GridTest, EveryChangeTheRulesReadTakesANewSnapshot) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a dot moves a row", [&] { dotAt(0, 0)->setRow(1); }},
        {"a dot moves a column", [&] { dotAt(0, 0)->setCol(2); }},
        {"a dot changes colour", [&] { dotAt(0, 1)->setColorIndex(4); }},
        {"a dot turns untouchable", [&] { dotAt(1, 1)->setIsTouchable(!dotAt(1, 1)->isTouchable()); }},
        {"a dot's readiness to clear", [&] { dotAt(1, 2)->setIsReadyToBeCleared(!dotAt(1, 2)->isReadyToBeCleared()); }},
        {"a dot's code", [&] { dotAt(0, 2)->setClassIndex(3); }},
        {"a dot replaced", [&] { board->replaceDot(dotAt(1, 0), zel::Dot::dotViaIndex(4)); }},
        {"a dot removed", [&] { board->removeDot(dotAt(0, 1)); }},
        {"the spawn list", [&] { board->setDotIndexList({1, 2}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // This drops the fixture's handle rather than calling the grid's reset. Clearing the scene
        // then takes the old grid off stage before a new one is laid.
        board.reset();
        scene->removeAllChildren();
        lay({"R G B", "G B R"});
        const auto before = board->snapshot();
        // A copy of the dots, to check later that the earlier snapshot was left as it was.
        const std::vector<zel::ViewDot> seenBefore = before->view().dots();
        change();
        const auto after = board->snapshot();
        EXPECT_NE(after, before);
        expectSameView(after->view(), zel::GridBoardView(*board).view());
        // Even after dot removals and replacements, the old snapshot keeps its original dot count.
        EXPECT_EQ(before->view().dots().size(), seenBefore.size()) << "a holder keeps the one it got";
    }
}

}  // namespace
}  // namespace zeltest

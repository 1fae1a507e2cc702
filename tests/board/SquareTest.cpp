// Squares: closing a loop, the preview (bombs made and reported at once, ripples, sound and
// vibration), backing out of it, and what a released square clears.
#include <algorithm>

#include "GridTestSupport.h"

namespace zeltest {
namespace {

using zel::DotKind;

// Each test lays a small board, drags a path of {row, column} cells with row 0 at the bottom, and
// checks the chain, sounds, bombs and delegate reports while the finger is still down. It then
// lifts to see what the released square cleared. A closed loop repeats its first cell at the end.
// kTwoByTwo is the smallest loop, four dots in five entries, and kRing walks the eight border
// cells of a 3×3 block so that its centre is enclosed.
const std::vector<Cell> kTwoByTwo = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
const std::vector<Cell> kRing = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};

// Collects the board's dots of one colour index in the board's own order. It is taken before
// release because released dots no longer sit on the board to be found.
std::vector<zel::DotPtr> dotsOfColour(const zel::KivoGameBoardGrid& grid, int colour) {
    std::vector<zel::DotPtr> found;
    for (const auto& dot : grid.zezu()) {
        if (dot->colorIndex() == colour) found.push_back(dot);
    }
    return found;
}

// Compares the lists as multisets: both copies are sorted by pointer value, so the order of
// removal reports does not matter, while a dot reported twice still makes the lists differ.
bool sameDots(std::vector<zel::DotPtr> a, std::vector<zel::DotPtr> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

TEST_F(GridTest, ClosingTheSmallestSquareVibratesPlaysItsSoundAndEnclosesNothing) {
    setDefault("vibrateEnabled", true);
    // Rows are given top first, so the four reds of rows 0 and 1 close kTwoByTwo and the R at
    // (2,2) is the lone red off the loop.
    lay({"B B R",
         "R R B",
         "R R B"});
    press(kTwoByTwo);
    const auto chain = board->connections().front();
    EXPECT_TRUE(chain->containsSquare());
    EXPECT_EQ(chain->dotJoiner(), dotAt(0, 0));
    // The square sound's number is one less than the chain's entries: five entries give gs_4 here,
    // nine give gs_8 for the ring, two give gs_1 with dynamite.
    EXPECT_EQ(audio->effectNamesPlayed().back(), "gs_4.caf");
    EXPECT_EQ(audio->vibrations(), 1);
    EXPECT_EQ(delegate->count("bomb"), 0);
    // Red is colour index 2 in the text layouts, so the closed square keeps red out of the colours
    // picked next.
    EXPECT_EQ(board->dontPickThisColorIndexes(), std::optional<std::vector<int>>(std::vector<int>{2}));
    EXPECT_TRUE(dotAt(2, 2)->radius()->isVisible()) << "every dot the square clears ripples";
    EXPECT_FALSE(dotAt(2, 0)->radius()->isVisible());

    const auto red = dotsOfColour(*board, 2);
    // Clearing the events here leaves only what release reports, so front() and back() below are
    // the first and last of those.
    delegate->events.clear();
    lift({0, 0});
    ASSERT_EQ(delegate->squares.size(), 1u);
    const auto& square = *delegate->squares.front();
    EXPECT_EQ(square.width(), 2);
    EXPECT_EQ(square.height(), 2);
    EXPECT_EQ(square.colorIndex(), 2);
    EXPECT_EQ(square.scoreValue(), 0);
    EXPECT_EQ(square.goalTypes(), (std::vector<int>{1, 9}));
    EXPECT_EQ(delegate->events.front(), "square");
    EXPECT_EQ(delegate->events.back(), "move");
    EXPECT_TRUE(sameDots(delegate->removed, red)) << "every red dot, the lone one too";
}

TEST_F(GridTest, NoVibrationWhenTheSettingIsOff) {
    setDefault("vibrateEnabled", false);
    lay({"R R", "R R"});
    press(kTwoByTwo);
    EXPECT_EQ(audio->effectNamesPlayed().back(), "gs_4.caf");
    EXPECT_EQ(audio->vibrations(), 0);
}

TEST_F(GridTest, EnclosedZezuBecomeBombsAtOnceAndComeBackOnBackTrack) {
    lay({"R R R",
         "R G R",
         "R R R"});
    // The centre is held before pressing because closing the ring takes it off the board and puts
    // a new bomb dot on its cell.
    const auto centre = dotAt(1, 1);
    press(kRing);
    const auto bomb = dotAt(1, 1);
    ASSERT_EQ(bomb->kind(), DotKind::Bomb);
    ASSERT_EQ(delegate->bombs.size(), 1u);
    EXPECT_EQ(delegate->bombs.front(), bomb) << "reported when the square closes, before release";
    EXPECT_FALSE(centre->parent());
    EXPECT_EQ(std::find(board->zezu().begin(), board->zezu().end(), centre), board->zezu().end());
    EXPECT_EQ(audio->effectNamesPlayed().back(), "bombBeanstalk.caf");
    EXPECT_EQ(audio->effectNamesPlayed().rbegin()[1], "gs_8.caf") << "the square sound, then the bomb's";

    harness.touchMoved(pointOf({1, 0}));  // back to the second-to-last dot
    harness.step();
    EXPECT_FALSE(board->connections().front()->containsSquare());
    // Backing out re-opens the loop and puts a plain dot of the centre's old colour, G at index 3,
    // back on (1,1).
    const auto back = dotAt(1, 1);
    EXPECT_EQ(back->kind(), DotKind::Plain);
    EXPECT_EQ(back->colorIndex(), 3);
    EXPECT_EQ(audio->effectNamesPlayed().back(), "09.caf") << "the sound of the shortened chain (8 entries)";

    harness.touchMoved(pointOf({0, 0}));  // closing again makes and reports a new bomb
    harness.step();
    EXPECT_EQ(dotAt(1, 1)->kind(), DotKind::Bomb);
    EXPECT_EQ(delegate->bombs.size(), 2u);
    lift({0, 0});
    EXPECT_EQ(delegate->bombs.size(), 2u) << "release does not report the bombs again";
    EXPECT_EQ(delegate->removed.size(), 8u) << "the bomb waits for its explosion";
    EXPECT_EQ(dotAt(1, 1)->kind(), DotKind::Bomb);
}

TEST_F(GridTest, AfterASquareClosesNoDotIsAddedButTheSecondToLastBackTracks) {
    lay({"R R R", "R R R"});
    press(kTwoByTwo);
    harness.touchMoved(pointOf({0, 2}));
    harness.step();
    EXPECT_EQ(board->connections().front()->count(), 5u);
    EXPECT_TRUE(board->connections().front()->containsSquare());
    // (1,0) is the second-to-last entry of kTwoByTwo, so moving there drops the closing (0,0) and
    // the square with it, and five entries become four.
    harness.touchMoved(pointOf({1, 0}));
    harness.step();
    EXPECT_EQ(board->connections().front()->count(), 4u);
    EXPECT_FALSE(board->connections().front()->containsSquare());
}

TEST_F(GridTest, ARedLoopEnclosesByRowAndColumnEvenWhereItIsNotConvex) {
    // The loop (R) leaves a bent bay open to the top edge at column 2; the bay's end, (2,3) and
    // (2,4), has loop zezu above, below, left and right of it in its own row and column and so
    // becomes a bomb with the two cells truly inside, (4,4) and (4,5). The lone red dot at (3,2)
    // is outside: it is cleared for its colour, not enclosed.
    lay({"R R B R R R R",
         "R R B R B B R",
         "R R R R R R R",
         "R R B B B R R",
         "R R R R R R R",
         "R R R R R R R"});
    const std::vector<Cell> loop = {
        {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6},
        {5, 5}, {5, 4}, {5, 3}, {4, 3}, {3, 3}, {3, 4}, {3, 5}, {2, 5}, {1, 5}, {1, 4}, {1, 3}, {1, 2},
        {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
    const auto loneRed = dotAt(3, 2);
    press(loop);
    // The closing (0,0) is its own entry, so the chain holds 35 entries for 34 distinct dots.
    ASSERT_EQ(board->connections().front()->count(), loop.size());
    EXPECT_GE(audio->timesPlayed("gs_20.caf"), 1u)
        << "34 loop zezu; the number stops at 20";
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{2, 3}, {2, 4}, {4, 4}, {4, 5}}) {
        EXPECT_EQ(dotAt(row, col)->kind(), DotKind::Bomb) << row << "," << col;
    }
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{2, 2}, {4, 2}, {5, 2}}) {
        EXPECT_EQ(dotAt(row, col)->kind(), DotKind::Plain) << row << "," << col;
    }
    // Only the four enclosed cells checked above became bombs, and each was reported once.
    EXPECT_EQ(delegate->bombs.size(), 4u);
    lift({0, 0});
    EXPECT_EQ(delegate->removed.size(), 35u) << "the 34 loop zezu and the lone red one";
    EXPECT_NE(std::find(delegate->removed.begin(), delegate->removed.end(), loneRed), delegate->removed.end());
    ASSERT_EQ(delegate->squares.size(), 1u);
    // The size spans the loop's bounding box, columns 0 to 6 and rows 0 to 5.
    EXPECT_EQ(delegate->squares.front()->width(), 7);
    EXPECT_EQ(delegate->squares.front()->height(), 6);
}

TEST_F(GridTest, ABombAlreadyInsideASquareStaysAndIsNotReported) {
    lay({"R R R",
         "R B R",
         "R R R"});
    // Bombs of a layout go off once the starting fill lands, so this one is placed afterwards.
    board->superZezuHelper()->placeABomb(zel::Dot::dotViaIndex(17), dotAt(1, 1));
    const auto bomb = dotAt(1, 1);
    press(kRing);
    // The same pointer shows the enclosed bomb was neither replaced nor made anew.
    EXPECT_EQ(dotAt(1, 1), bomb);
    EXPECT_EQ(delegate->count("bomb"), 0);
    lift({0, 0});
    EXPECT_EQ(dotAt(1, 1), bomb);
    EXPECT_EQ(delegate->count("bomb"), 0);
    // Only the eight ring dots are removed; the placed bomb is left on its cell.
    EXPECT_EQ(delegate->removed.size(), 8u);
}

TEST_F(GridTest, ABlankOnlyLoopClearsEveryDotButFire) {
    makeBoard(2);  // a fixed board: nothing refills the cleared cells
    lay({"G . F",
         "B . .",
         "W W P",
         "W W Y"});
    // The blanks W, colour index 6, form the loop in the bottom-left 2×2. Every other dot on the
    // board is cleared too, which leaves only the fire at (3,2).
    const auto fire = dotAt(3, 2);
    press(kTwoByTwo);
    EXPECT_EQ(audio->effectNamesPlayed().back(), "gs_4.caf");
    lift({0, 0});
    EXPECT_EQ(delegate->removed.size(), 8u);
    EXPECT_EQ(board->zezu(), std::vector<zel::DotPtr>{fire});
    ASSERT_EQ(delegate->squares.size(), 1u);
    EXPECT_EQ(delegate->squares.front()->goalTypes(), std::vector<int>{1}) << "a square of no colour";
    // Blank's index 6 is now the colour kept out, as red's 2 was in the first test.
    EXPECT_EQ(board->dontPickThisColorIndexes(), std::optional<std::vector<int>>(std::vector<int>{6}));
}

TEST_F(GridTest, ATailLeadingIntoALoopIsClearedButOnlyTheLoopEncloses) {
    lay({"R R R B",
         "R G R B",
         "R R R R"});
    // Tail (0,3) -> (0,2), then the ring from (0,2) round and back to (0,2).
    const std::vector<Cell> path = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}};
    // The tail dot is a chain entry outside the loop, so it is removed on release, while the ring
    // alone encloses the G at (1,1).
    const auto tail = dotAt(0, 3);
    press(path);
    EXPECT_TRUE(board->connections().front()->containsSquare());
    EXPECT_EQ(dotAt(1, 1)->kind(), DotKind::Bomb);
    EXPECT_EQ(delegate->count("bomb"), 1);
    lift({0, 2});
    EXPECT_NE(std::find(delegate->removed.begin(), delegate->removed.end(), tail), delegate->removed.end());
    EXPECT_EQ(delegate->squares.front()->width(), 4) << "the span counts the tail";
}

TEST_F(GridTest, DynamiteMakesAnyChainOfTwoASquare) {
    lay({"32 R R", "B B B"});
    // 32 is read as a number code; the path joins that piece at (1,0) with the R beside it in the
    // top row, leaving the blues of row 0 untouched.
    press({{1, 0}, {1, 1}});
    const auto chain = board->connections().front();
    EXPECT_TRUE(chain->containsSquare());
    // No loop closed, so no joining dot is recorded.
    EXPECT_FALSE(chain->dotJoiner());
    EXPECT_EQ(audio->effectNamesPlayed().back(), "gs_1.caf");
    harness.touchMoved(pointOf({1, 2}));
    harness.step();
    EXPECT_EQ(chain->count(), 2u) << "nothing is added after a square";
}

TEST_F(GridTest, AShuffleDotJoinsAnyChain) {
    // S has colour index 16, yet the reds on either side join through it into one chain of three.
    lay({"R S R"});
    press({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(board->connections().front()->count(), 3u);
}

}  // namespace
}  // namespace zeltest

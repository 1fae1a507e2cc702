// The random dots of a board: drawn by list position from the seeded sequence, anchors and magnets
// drawn again, the blank throttle, the colours a square excludes, and draws that can never be
// accepted ending anyway.
#include <algorithm>
#include <map>

#include "GridTestSupport.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace zeltest {
namespace {

using zel::DotKind;

// Flattens the board row by row into each cell's class index, writing -100 where a cell holds no
// dot, so whole boards compare as one vector and an empty cell still keeps its place.
std::vector<int> colourIndexesByCell(const zel::KivoGameBoardGrid& grid) {
    std::vector<int> colours;
    for (int r = 0; r < grid.numberOfRows(); ++r) {
        for (int c = 0; c < grid.numberOfColumns(); ++c) {
            const auto dot = grid.getDotViaIdealRow(r, c);
            colours.push_back(dot ? dot->classIndex() : -100);
        }
    }
    return colours;
}

// Four rows of five unknown cells; ABoardOfHostileSpawnListLaysEveryCell shows all twenty get a
// dot, so every cell here comes from the random draw.
const std::vector<std::string> kRandomBoard = {"? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?", "? ? ? ? ?"};

TEST_F(GridTest, TheSameSeedLaysTheSameBoard) {
    auto first = zel::KivoGameBoardGrid::create();
    auto second = zel::KivoGameBoardGrid::create();
    auto third = zel::KivoGameBoardGrid::create();
    ASSERT_TRUE(first->initializeGridWithLayout(layoutTopFirst(kRandomBoard), 4242));
    plat::srandom(1);  // other draws in between do not matter: the board seeds the sequence itself
    // Same seed 4242 after the global sequence was disturbed: equal boards show the layout depends
    // only on the seed passed in.
    ASSERT_TRUE(second->initializeGridWithLayout(layoutTopFirst(kRandomBoard), 4242));
    // 4243 differs by one and the boards must differ, so the seed really feeds the draws rather
    // than merely being accepted.
    ASSERT_TRUE(third->initializeGridWithLayout(layoutTopFirst(kRandomBoard), 4243));
    EXPECT_EQ(colourIndexesByCell(*first), colourIndexesByCell(*second));
    EXPECT_NE(colourIndexesByCell(*first), colourIndexesByCell(*third));
}

TEST_F(GridTest, TheSeedComesFromTheNonRepeatingSourceBelowOneHundredThousand) {
    // Seeding the source with 99 and taking one value modulo 100000 predicts the salt; reseeding
    // with 99 before creating the grid replays that value, so the grid takes exactly its first
    // draw from this source and keeps it within 0..99999.
    plat::seedArc4random(99);
    const int expected = static_cast<int>(plat::arc4random() % 100000u);
    plat::seedArc4random(99);
    auto grid = zel::KivoGameBoardGrid::create();
    // No seed is passed here, so the grid must pick its own salt.
    ASSERT_TRUE(grid->initializeGridWithLayout(layoutTopFirst({"? ?"})));
    EXPECT_EQ(grid->initialSalt(), expected);
}

TEST_F(GridTest, DotsAreDrawnByListPositionSoRepeatsWeighTheDraw) {
    auto grid = zel::KivoGameBoardGrid::create();
    // Duplicates are kept: colour 0 fills two of the three positions and so comes out about twice
    // as often as colour 1.
    grid->setDotIndexList({0, 0, 1});
    plat::srandom(5);
    std::vector<int> expected;
    // The expected draw is reproduced by hand: rand() % 3 picks a position, so a value of 7 gives
    // position 1 (colour 0) and 8 gives position 2 (colour 1).
    for (int i = 0; i < 50; ++i) expected.push_back(std::vector<int>{0, 0, 1}[static_cast<unsigned>(plat::rand()) % 3u]);
    plat::srandom(5);
    std::vector<int> drawn;
    // Reseeded with 5, so the draws match only if each getRandomDotClass call consumes exactly one
    // rand() value for this list.
    for (int i = 0; i < 50; ++i) drawn.push_back(grid->getRandomDotClass()->colorIndex());
    EXPECT_EQ(drawn, expected);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 0), std::count(drawn.begin(), drawn.end(), 1));
}

TEST_F(GridTest, AnchorsAndMagnetsInTheSpawnListAreDrawnAgain) {
    auto grid = zel::KivoGameBoardGrid::create();
    // Four of the five positions hold the anchor and magnet codes, which are rejected and drawn
    // again; a rejected pick never ends the draw, so all 40 results are plain colour 3.
    grid->setDotIndexList({7, 10, 3, 7, 10});
    for (int i = 0; i < 40; ++i) {
        const auto dot = grid->getRandomDotClass();
        EXPECT_EQ(dot->kind(), DotKind::Plain);
        EXPECT_EQ(dot->colorIndex(), 3);
    }
}

TEST_F(GridTest, TheFirstBlankIsAlwaysGrantedAndNoneAboveTwenty) {
    auto grid = zel::KivoGameBoardGrid::create();
    grid->setNumberOfBlankZezu(0);
    // With no blank on the board the request is granted without chance, and the grant itself
    // raises the count to 1.
    EXPECT_TRUE(grid->shouldSpawnBlankDot());
    EXPECT_EQ(grid->numberOfBlankZezu(), 1);
    grid->setNumberOfBlankZezu(21);
    // Above twenty the throttle stays shut, and a refusal leaves the count unchanged.
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(grid->shouldSpawnBlankDot());
    EXPECT_EQ(grid->numberOfBlankZezu(), 21);
    grid->setNumberOfBlankZezu(20);
    bool granted = false;
    // Twenty still allows a grant, but only by chance, so up to 200 tries are made; the loop stops
    // on the first grant because that grant lifts the count to 21 and shuts the throttle.
    for (int i = 0; i < 200 && !granted; ++i) granted = grid->shouldSpawnBlankDot();
    EXPECT_TRUE(granted) << "twenty on the board still allows one more";
}

TEST_F(GridTest, TheBlankThrottleDividesByTheBlanksOnTheBoard) {
    // base 6 for a list of fewer than six codes, 4 otherwise; the divisor by blanks on the board.
    const std::map<int, int> divisorForShortList = {{1, 6}, {6, 6}, {7, 8}, {9, 8}, {10, 6}, {11, 11},
                                                    {14, 11}, {15, 6}, {16, 16}, {19, 16}, {20, 6}};
    auto grid = zel::KivoGameBoardGrid::create();
    // Each pair reseeds with the blank count, records 30 expected outcomes of rand() % divisor ==
    // 0, then reseeds and asks the grid; at 7 blanks, for example, a call grants only when rand()
    // is a multiple of 8.
    for (const auto& [blanks, divisor] : divisorForShortList) {
        SCOPED_TRACE(blanks);
        plat::srandom(static_cast<unsigned>(blanks));
        std::vector<bool> expected;
        for (int i = 0; i < 30; ++i) expected.push_back(plat::rand() % divisor == 0);
        plat::srandom(static_cast<unsigned>(blanks));
        for (int i = 0; i < 30; ++i) {
            // Reset before every call, because a grant increments the count and would move it to
            // another divisor.
            grid->setNumberOfBlankZezu(blanks);
            EXPECT_EQ(grid->shouldSpawnBlankDot(), expected[static_cast<std::size_t>(i)]);
        }
    }
    // Six codes leave the short-list rule: 8 blanks, which used divisor 8 above, now uses 6.
    grid->setDotIndexList({0, 1, 2, 3, 4, 6});
    plat::srandom(3);
    std::vector<bool> expected;
    for (int i = 0; i < 30; ++i) expected.push_back(plat::rand() % 6 == 0);
    plat::srandom(3);
    for (int i = 0; i < 30; ++i) {
        grid->setNumberOfBlankZezu(8);
        EXPECT_EQ(grid->shouldSpawnBlankDot(), expected[static_cast<std::size_t>(i)]) << "base 4 + 2";
    }
}

TEST_F(GridTest, AvoidingAColourAvoidsItsBigAndDynamiteKinds) {
    auto grid = zel::KivoGameBoardGrid::create();
    grid->setDotIndexList({2, 22, 32, 42, 1});
    // Excluding colour 2 rejects every other code in the list as well, so each of the 60 draws
    // settles on class index 1.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(grid->getRandomDotThatIsntOneOfTheColors({2})->classIndex(), 1);
}

// A spawn list that no ordinary draw accepts, with the dot the fallback must still return and the
// text its log must contain.
struct HostileListCase {
    const char* name;
    std::vector<int> spawnList;
    std::vector<int> excluded;
    int blanksOnBoard;
    DotKind kind;
    int colorIndex;
    const char* logged;
};

TEST_F(GridTest, DrawsThatCanNeverBeAcceptedStillEnd) {
    const std::vector<HostileListCase> cases = {
        {"only the excluded colour", {2}, {2}, 0, DotKind::Plain, 2, "ignoring the excluded colours"},
        {"only blanks, throttle shut", {6}, {}, 21, DotKind::Blank, 6, "ignoring the blank limit"},
        {"excluded blanks, throttle shut", {6, 6}, {6}, 25, DotKind::Blank, 6, "ignoring the blank limit"},
        {"anchors and magnets only", {7, 10}, {}, 0, DotKind::Plain, 0, "first plain colour"},
        {"codes that make no dot", {5, 3, 99}, {}, 0, DotKind::Plain, 3, ""},
        {"nothing usable but a colour far down", {5, 7, 10, 4}, {4}, 0, DotKind::Plain, 4, "ignoring the excluded"},
        {"empty list", {}, {}, 0, DotKind::Plain, 0, "first plain colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto grid = zel::KivoGameBoardGrid::create();
        grid->setDotIndexList(c.spawnList);
        grid->setNumberOfBlankZezu(c.blanksOnBoard);
        plat::LogCapture log;
        // Cases with excluded colours go through the excluding draw and the rest through the plain
        // draw, so both fallbacks are exercised.
        const auto dot = c.excluded.empty() ? grid->getRandomDotClass() : grid->getRandomDotThatIsntOneOfTheColors(c.excluded);
        // The result is dereferenced below, so a null dot must stop this case.
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->kind(), c.kind);
        EXPECT_EQ(dot->colorIndex(), c.colorIndex);
        // Cases without an expected message, such as codes that make no dot, skip the log check.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

TEST_F(GridTest, ABoardOfHostileSpawnListLaysEveryCell) {
    makeBoard();
    // Only blank codes, so every refused blank request falls back to a blank anyway.
    board->setDotIndexList({6});
    lay(kRandomBoard);
    EXPECT_EQ(board->zezu().size(), 20u);
    // All twenty cells became blanks, and the blank count tracked each one.
    EXPECT_EQ(board->numberOfBlankZezu(), 20);
}

}  // namespace
}  // namespace zeltest

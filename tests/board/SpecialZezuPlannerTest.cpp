// The special-dot rules on boards drawn as text: explosions, sunk anchors, facing magnets, fire
// clusters and their spread, spawn questions, and the tiles a cleared dot hits.
#include <gtest/gtest.h>

#include "TextBoardView.h"
#include "board/SpecialZezuPlanner.h"

namespace zeltest {
namespace {

using zel::BoardView;
using zel::SpecialZezuPlanner;

// Cells of a list of dot positions, as (row, col) pairs, for readable expectations.
std::vector<std::pair<int, int>> cellsOf(const BoardView& view, const std::vector<int>& dots) {
    // Maps dot positions to their cells in the given order, so expectations also check the order
    // of the planner's lists.
    std::vector<std::pair<int, int>> cells;
    for (const int d : dots) cells.push_back({view.dot(d).cell.row, view.dot(d).cell.col});
    return cells;
}

// ---- bombs --------------------------------------------------------------------------------------

struct ExplosionCase {
    // Text lines run from the top of the board down, so the last line is row 0: in
    // CornerBombHitsThree the X on the third line sits at (0, 0).
    const char* name;
    std::vector<std::string> dots;
    std::vector<std::string> tiles;
    std::vector<std::pair<int, int>> bombs;    // the listed bombs' cells
    std::vector<std::pair<int, int>> cleared;  // cells cleared, in the order met
    // How many tiles the plan breaks.
    std::size_t blocksBroken;
};

class ExplosionTest : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(ExplosionTest, ClearsTheBombsAndWhatSurroundsThemOnce) {
    const ExplosionCase& c = GetParam();
    const BoardView view = textBoardView(c.dots, c.tiles);
    std::vector<int> bombs;
    // Bomb cells are turned into dot positions, the form planExplosion takes.
    for (const auto& [r, col] : c.bombs) bombs.push_back(dotOn(view, r, col));
    const auto plan = SpecialZezuPlanner(view).planExplosion(bombs);
    // Compared in order: each listed bomb comes first, then its neighbours row by row and column
    // by column, with cells already cleared skipped.
    EXPECT_EQ(cellsOf(view, plan.zezuToClear), c.cleared);
    EXPECT_EQ(plan.tilesToBreak.size(), c.blocksBroken);
}

// In CommonNeighbourIsClearedOnce, bombs at (0,0) and (0,2) both touch (0,1) and (1,1); these
// appear once, under the first bomb, and the second adds only (0,2), (0,3), (1,2) and (1,3). In
// UnlistedBombBesideIsUntouched the X at (0,1) is neither cleared nor set off. In
// PlainBlocksBreakOneSidedBlocksDoNot the two # tiles, at (2,1) and (1,2), count and the one-sided
// tile at (1,0) does not.
INSTANTIATE_TEST_SUITE_P(
    Bombs, ExplosionTest,
    ::testing::Values(
        ExplosionCase{"CornerBombHitsThree", {"RGB", "YPR", "XBG"}, {}, {{0, 0}}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, 0},
        ExplosionCase{"MiddleBombHitsEight",
                      {"RGB", "YXR", "PBG"},
                      {},
                      {{1, 1}},
                      {{1, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},
                      0},
        ExplosionCase{"CommonNeighbourIsClearedOnce",
                      {"RGBY", "XPXR"},
                      {},
                      {{0, 0}, {0, 2}},
                      {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}},
                      0},
        ExplosionCase{"UnlistedBombBesideIsUntouched", {"RGB", "XXY"}, {}, {{0, 0}}, {{0, 0}, {1, 0}, {1, 1}}, 0},
        ExplosionCase{"AnchorMagnetAndFireBesideAreCleared", {"A^F", "RXG"}, {}, {{0, 1}},
                      {{0, 1}, {0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}, 0},
        ExplosionCase{"PlainBlocksBreakOneSidedBlocksDoNot", {"R.G", ".X.", "B.Y"}, {".#.", "t.#", "..."}, {{1, 1}},
                      {{1, 1}, {0, 0}, {0, 2}, {2, 0}, {2, 2}}, 2},
        ExplosionCase{"NoBombListedNothingGoesOff", {"RG", "XB"}, {}, {}, {}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(BombTest, TwoListedBombsShareABlockAndTheFirstHitsIt) {
    const BoardView view = textBoardView({"X.X"}, {".#."});
    // A single block at (0,1) lies beside both bombs.
    const auto plan = SpecialZezuPlanner(view).planExplosion({dotOn(view, 0, 0), dotOn(view, 0, 2)});
    ASSERT_EQ(plan.blasts.size(), 2u);
    // The first listed blast records the hit, the second finds it taken, and the break is planned
    // once.
    EXPECT_EQ(plan.blasts[0].hitBlocks.size(), 1u);
    EXPECT_TRUE(plan.blasts[1].hitBlocks.empty());
    EXPECT_EQ(plan.tilesToBreak.size(), 1u);
}

TEST(BombTest, ActiveBombsAreTheReadyBombsInListOrder) {
    BoardView view = textBoardView({"XR", "GX"});
    // The top line's X is (1,0) and the bottom line's is (0,1); the answer lists (0,1) first, so
    // the dot list runs from the bottom row up.
    EXPECT_EQ(cellsOf(view, SpecialZezuPlanner(view).activeBombs()), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
}

TEST(BombTest, ARandomBombDrawSkipsBombsAndEndsWhenEveryDotIsABomb) {
    const BoardView mixed = textBoardView({"XR"});
    ScriptedDraws draws({2, 5});  // 2 % 2 -> the bomb, drawn again; 5 % 2 -> the red dot
    EXPECT_EQ(SpecialZezuPlanner(mixed).randomBombTarget(draws.draw()), dotOn(mixed, 0, 1));
    // Two draws: the rejected bomb costs one.
    EXPECT_EQ(draws.taken(), 2u);

    const BoardView allBombs = textBoardView({"XX"});
    ScriptedDraws none({});
    // With only bombs, or with no dots, there is nothing to target, and the planner returns none
    // without drawing.
    EXPECT_EQ(SpecialZezuPlanner(allBombs).randomBombTarget(none.draw()), std::nullopt);
    EXPECT_EQ(SpecialZezuPlanner(textBoardView({".."})).randomBombTarget(none.draw()), std::nullopt);
    EXPECT_EQ(none.taken(), 0u);
}

// ---- anchors ------------------------------------------------------------------------------------

TEST(AnchorTest, AnchorsOnTheirBottomRowsSinkOthersStay) {
    // Column 1's bottom row is row 1 (a block below).
    const BoardView view = textBoardView({"RAR", "GAB", "A.R"}, {"...", "...", ".#."});
    // Column 0's anchor at (0,0) is on the floor and column 1's at (1,1) rests on the block; the
    // anchor at (2,1) stands on another anchor and stays.
    EXPECT_EQ(cellsOf(view, SpecialZezuPlanner(view).anchorsOnTheBottom()),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
}

TEST(AnchorTest, UnderAPortalExitTheAnchorsStackedOnASunkAnchorGoWithIt) {
    // With these tiles in column 0, the anchors at (1,0) and (2,0), stacked on the sunk one, leave
    // with it; the same dots without tiles sink only (0,0).
    const BoardView view = textBoardView({"R.", "A.", "A.", "A."}, {"..", "A.", "..", "a."});
    EXPECT_EQ(cellsOf(view, SpecialZezuPlanner(view).anchorsOnTheBottom()),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    const BoardView plain = textBoardView({"R.", "A.", "A.", "A."});
    EXPECT_EQ(cellsOf(plain, SpecialZezuPlanner(plain).anchorsOnTheBottom()),
              (std::vector<std::pair<int, int>>{{0, 0}}));
}

// One call to shouldSpawnAnchor: the board, the flags handed in and the scripted draws, with the
// answer, draw count and force flag expected afterwards.
struct AnchorSpawnCase {
    const char* name;
    std::vector<std::string> dots;
    bool anchorsSpawn;            // 7 in the spawn list
    zel::AnchorSpawnFlags flags;  // before the ask
    std::vector<int> draws;
    bool answer;
    std::size_t drawsTaken;
    bool forceArmed;  // shouldForceAnchorSpawn after the ask
};

class AnchorSpawnTest : public ::testing::TestWithParam<AnchorSpawnCase> {};

TEST_P(AnchorSpawnTest, AnswersAndDrawsAsTheRuleSays) {
    const AnchorSpawnCase& c = GetParam();
    BoardView view = textBoardView(c.dots);
    if (c.anchorsSpawn) view.setDotIndexList({0, 1, 2, 7});
    ScriptedDraws draws(c.draws);
    zel::AnchorSpawnFlags flags = c.flags;
    // The flags are passed by reference, so the call can arm or keep the force for a later call.
    EXPECT_EQ(SpecialZezuPlanner(view).shouldSpawnAnchor(flags, draws.draw()), c.answer);
    EXPECT_EQ(draws.taken(), c.drawsTaken);
    EXPECT_EQ(flags.shouldForceAnchorSpawn, c.forceArmed);
}

// With one anchor on the board a single draw decides: 30 % 15 == 0 gives yes and 31 gives no, and
// the force flag is neither used nor cleared. With none on the board two draws are taken: a first
// draw divisible by 15 or an even second draw gives yes, an odd second draw arms the force, and a
// force already set means yes. Three anchors on the board, or none in the spawn list, take no draw
// and answer no.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorSpawnTest,
    ::testing::Values(
        AnchorSpawnCase{"NoAnchorsInTheSpawnListNoDraw", {"RG"}, false, {}, {}, false, 0, false},
        AnchorSpawnCase{"ThreeAnchorsNoDraw", {"AAA"}, true, {}, {}, false, 0, false},
        AnchorSpawnCase{"OneAnchorYesWhenDivisibleByFifteen", {"AR"}, true, {}, {30}, true, 1, false},
        AnchorSpawnCase{"OneAnchorNoOtherwise", {"AR"}, true, {}, {31}, false, 1, false},
        AnchorSpawnCase{"OneAnchorIgnoresTheForce", {"AR"}, true, {true, true}, {31}, false, 1, true},
        AnchorSpawnCase{"NoAnchorEvenSecondDrawYes", {"GR"}, true, {}, {1, 4}, true, 2, false},
        AnchorSpawnCase{"NoAnchorOddSecondDrawArmsTheForce", {"GR"}, true, {}, {1, 3}, false, 2, true},
        AnchorSpawnCase{"NoAnchorOddSecondDrawStillYesOnFifteen", {"GR"}, true, {}, {45, 3}, true, 2, true},
        AnchorSpawnCase{"TheForceReadyMeansYes", {"GR"}, true, {true, true}, {1, 3}, true, 2, true}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- magnets ------------------------------------------------------------------------------------

struct MagnetCase {
    const char* name;
    std::vector<std::string> dots;
    std::size_t facing;
};

class FacingMagnetTest : public ::testing::TestWithParam<MagnetCase> {};

TEST_P(FacingMagnetTest, FindsThePairsThatPointAtEachOther) {
    const BoardView view = textBoardView(GetParam().dots);
    EXPECT_EQ(SpecialZezuPlanner(view).facingMagnets().size(), GetParam().facing);
}

// The top text line is the higher row: in DownAboveUp the down magnet sits directly over the up
// one and they face; a dot between them, or the reverse order, breaks that. TwoPairs holds a
// vertical pair in column 0 and a horizontal pair on the top line.
INSTANTIATE_TEST_SUITE_P(
    Magnets, FacingMagnetTest,
    ::testing::Values(MagnetCase{"DownAboveUp", {"v", "^"}, 2}, MagnetCase{"UpAboveDown", {"^", "v"}, 0},
                      MagnetCase{"DownAboveUpWithADotBetween", {"v", "R", "^"}, 0},
                      MagnetCase{"LeftRightOfRight", {"><"}, 2}, MagnetCase{"RightRightOfLeft", {"<>"}, 0},
                      MagnetCase{"TwoPairs", {"v><", "^RR"}, 4}, MagnetCase{"SameDirection", {"^", "^"}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MagnetSpawnTest, APairComesInOneColumnFirstUpThenDown) {
    BoardView none = textBoardView({"RG"});
    none.setDotIndexList({0, 1, 10});
    // One script serves the next three calls, each reading on from where the last one stopped.
    ScriptedDraws even({2, 2, 3});
    EXPECT_EQ(SpecialZezuPlanner(none).shouldSpawnMagnet(1, even.draw()), 10);
    BoardView one = textBoardView({"R^"});
    one.setDotIndexList({0, 1, 10});
    // With one magnet already on the board, the answer moves from 10 to 12.
    EXPECT_EQ(SpecialZezuPlanner(one).shouldSpawnMagnet(1, even.draw()), 12);
    EXPECT_EQ(SpecialZezuPlanner(one).shouldSpawnMagnet(0, even.draw()), 0) << "an odd draw";
    BoardView two = textBoardView({"^v"});
    two.setDotIndexList({0, 1, 10});
    ScriptedDraws noDraw({});
    // With a full pair on the board, or no magnet code in the spawn list, the answer is 0 and no
    // draw is taken.
    EXPECT_EQ(SpecialZezuPlanner(two).shouldSpawnMagnet(0, noDraw.draw()), 0);
    EXPECT_EQ(SpecialZezuPlanner(textBoardView({"RG"})).shouldSpawnMagnet(0, noDraw.draw()), 0);
    EXPECT_EQ(noDraw.taken(), 0u);
}

// ---- fire ---------------------------------------------------------------------------------------

TEST(FireTest, ClustersAreTheTouchingGroupsSeededFromTheEndOfTheList) {
    // The top line is row 2, so the clusters are (2,3) with (1,3), (2,0) with (2,1), and (0,0)
    // alone; the last fire in the list, (2,3), seeds the first cluster, and each cluster lists its
    // seed first.
    const BoardView view = textBoardView({"FF.F", "R.RF", "FRRR"});
    const auto clusters = SpecialZezuPlanner(view).fireClusters();
    ASSERT_EQ(clusters.size(), 3u);
    EXPECT_EQ(cellsOf(view, clusters[0]), (std::vector<std::pair<int, int>>{{2, 3}, {1, 3}}));
    EXPECT_EQ(cellsOf(view, clusters[1]), (std::vector<std::pair<int, int>>{{2, 1}, {2, 0}}));
    EXPECT_EQ(cellsOf(view, clusters[2]), (std::vector<std::pair<int, int>>{{0, 0}}));
    // A board without fire gives no clusters.
    EXPECT_TRUE(SpecialZezuPlanner(textBoardView({"RG"})).fireClusters().empty());
}

TEST(FireTest, ThreeFreeClustersMakeThreeNewFiresAndOneSound) {
    const BoardView view = textBoardView({"F.F.F", "RRRRR"});
    const auto clusters = SpecialZezuPlanner(view).fireClusters();
    bool soundPlayed = false;
    // Each of the three lone fires sits over a red dot; four draws are scripted, one source pick
    // per cluster plus one for the sound.
    ScriptedDraws draws({0, 1, 0, 0});
    const auto plan = SpecialZezuPlanner(view).planFireSpread(clusters, soundPlayed, draws.draw());
    ASSERT_EQ(plan.spreads.size(), 3u);
    for (const auto& spread : plan.spreads) EXPECT_EQ(view.dot(spread.target).kind, zel::DotKind::Plain);
    EXPECT_EQ(plan.soundNumber, 2);
    // The flag is set so the next call in the same move plays no sound, as the next test shows.
    EXPECT_TRUE(soundPlayed);
    EXPECT_EQ(draws.taken(), 4u) << "a source per cluster and one sound";
}

TEST(FireTest, TheSoundPlaysOnlyOncePerMove) {
    const BoardView view = textBoardView({"FR"});
    // The sound was already played this move: the fire still spreads, but no sound number is
    // planned.
    bool soundPlayed = true;
    ScriptedDraws draws({0});
    const auto plan = SpecialZezuPlanner(view).planFireSpread(SpecialZezuPlanner(view).fireClusters(), soundPlayed,
                                                              draws.draw());
    EXPECT_EQ(plan.spreads.size(), 1u);
    EXPECT_EQ(plan.soundNumber, std::nullopt);
}

TEST(FireTest, ACornerFireWithOnlyFireBesideItHandsTheSpreadToAnother) {
    // The corner fire (top left) has fire right and below; the next pick spreads from there.
    const BoardView view = textBoardView({"FF", "FR"});
    const auto clusters = SpecialZezuPlanner(view).fireClusters();
    ASSERT_EQ(clusters.size(), 1u);
    // dotOn(1, 0) is the top-left fire.
    const int corner = dotOn(view, 1, 0);
    const auto at = std::find(clusters[0].begin(), clusters[0].end(), corner) - clusters[0].begin();
    bool soundPlayed = true;
    // The first draw is the corner's own position in the cluster, so the corner is picked as the
    // source first; the second draw, 0, picks the next source.
    ScriptedDraws draws({static_cast<int>(at), 0});
    const auto plan = SpecialZezuPlanner(view).planFireSpread(clusters, soundPlayed, draws.draw());
    ASSERT_EQ(plan.spreads.size(), 1u);
    // The spread reaches the only dot that is not fire, the red at (0,1).
    EXPECT_EQ(cellsOf(view, {plan.spreads[0].target}), (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(FireTest, ALoneFireWithNothingAroundSpreadsNothing) {
    const BoardView view = textBoardView({"F.", ".R"});
    // The red touches the fire only diagonally.
    bool soundPlayed = false;
    ScriptedDraws draws({0});
    const auto plan = SpecialZezuPlanner(view).planFireSpread(SpecialZezuPlanner(view).fireClusters(), soundPlayed,
                                                              draws.draw());
    EXPECT_TRUE(plan.spreads.empty());
    // Nothing spread, so the sound flag stays unset.
    EXPECT_FALSE(soundPlayed);
}

TEST(FireTest, TwoClustersNeverCatchTheSameDot) {
    // Two lone fires have the red between them.
    const BoardView view = textBoardView({"FRF"});
    bool soundPlayed = true;
    // Both draws are 0: the first cluster catches the red, which leaves the second cluster nothing
    // to catch.
    ScriptedDraws draws({0, 0});
    const auto plan = SpecialZezuPlanner(view).planFireSpread(SpecialZezuPlanner(view).fireClusters(), soundPlayed,
                                                              draws.draw());
    EXPECT_EQ(plan.spreads.size(), 1u) << "the second cluster finds only fire beside it";
}

// ---- tiles a cleared dot hits -------------------------------------------------------------------

struct TileHitCase {
    const char* name;
    std::vector<std::string> dots;
    std::vector<std::string> tiles;
    std::pair<int, int> cleared;
    std::vector<zel::TileHit::What> hits;
};

class TileHitTest : public ::testing::TestWithParam<TileHitCase> {};

TEST_P(TileHitTest, HitsTheIceUnderAndTheBlocksBeside) {
    const TileHitCase& c = GetParam();
    const BoardView view = textBoardView(c.dots, c.tiles);
    std::vector<zel::TileHit::What> hits;
    // Order is kept, so the ice under the dot must come before the blocks beside it.
    for (const auto& hit : SpecialZezuPlanner(view).tileHitsOfClearedDot(dotOn(view, c.cleared.first, c.cleared.second))) {
        hits.push_back(hit.what);
    }
    EXPECT_EQ(hits, c.hits);
}

using W = zel::TileHit::What;
// Vertical cases follow the top-line-is-higher rule: in OpenTopFromAboveBreaks the R is on row 1,
// above the t tile on row 0, and in OpenTopFromBelowFlashes it is below it. An anchor hits only
// the ice, fire hits nothing, and a block that is only diagonal to the dot is not hit.
INSTANTIATE_TEST_SUITE_P(
    Tiles, TileHitTest,
    ::testing::Values(TileHitCase{"IceUnderThenBlockBeside", {"R."}, {"i#"}, {0, 0}, {W::Ice, W::Block}},
                      TileHitCase{"OpenTopFromAboveBreaks", {"R", "."}, {".", "t"}, {1, 0}, {W::SidedBlockBreak}},
                      TileHitCase{"OpenTopFromBelowFlashes", {".", "R"}, {"t", "."}, {0, 0}, {W::SidedBlockFlash}},
                      TileHitCase{"OpenBottomFromBelowBreaks", {".", "R"}, {"b", "."}, {0, 0}, {W::SidedBlockBreak}},
                      TileHitCase{"OpenRightFromTheRightBreaks", {".R"}, {"r."}, {0, 1}, {W::SidedBlockBreak}},
                      TileHitCase{"OpenLeftFromTheRightFlashes", {".R"}, {"l."}, {0, 1}, {W::SidedBlockFlash}},
                      TileHitCase{"OpenLeftFromTheLeftBreaks", {"R."}, {".l"}, {0, 0}, {W::SidedBlockBreak}},
                      TileHitCase{"AnAnchorHitsOnlyTheIce", {"A."}, {"i#"}, {0, 0}, {W::Ice}},
                      TileHitCase{"FireBreaksNoBlock", {"F."}, {".#"}, {0, 0}, {}},
                      TileHitCase{"DiagonalBlocksAreNotHit", {"R.", ".."}, {"..", ".#"}, {1, 0}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TileHitTest, ABreakingOneSidedBlockFlashesNoMore) {
    // The same layout as OpenTopFromBelowFlashes, which flashes.
    BoardView view = textBoardView({".", "R"}, {"t", "."});
    zel::ViewTile breaking = view.tile(0);
    breaking.breaking = true;
    // Builds a second view from the same dots plus the copy of the tile marked breaking.
    BoardView again(view.numberOfRows(), view.numberOfColumns());
    for (const auto& d : view.dots()) again.addDot(d);
    again.addTile(breaking);
    // Dot position 0 is the lone R; once its one-sided tile is breaking, no hit is planned.
    EXPECT_TRUE(SpecialZezuPlanner(again).tileHitsOfClearedDot(0).empty());
}

}  // namespace
}  // namespace zeltest

// Lookups of the grid by cell, direction, neighbourhood, colour and class; the special-dot helper's
// portal and ice rules; and the removal rules that the move relies on.
#include <algorithm>
#include <cmath>

#include "GridTestSupport.h"
#include "board/KivoIceTile.h"
#include "board/KivoPortalTile.h"
#include "ui/ColorFromHex.h"

namespace zeltest {
namespace {

using zel::DotKind;
using zel::TileKind;

// Clamps each channel to [0,1], scales it by 255 and rounds to nearest; for example 0.5 gives
// 127.5, which becomes 128.
fw::Color3B toColor3B(fw::Color4F c) {
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

TEST_F(GridTest, PlainCellsAndCellsOffTheBoardHaveNoTile) {
    // Top-first: block 9 at (1,1), gap 7 at (0,0), and a plain cell at (1,0).
    lay({"R R", "R R"}, {"8 9", "7 8"});
    EXPECT_FALSE(board->getTileViaRow(1, 0));
    EXPECT_FALSE(board->getTileViaRow(-1, 0));
    EXPECT_FALSE(board->getTileViaRow(0, 5));
    // Cells off the board are neither jumpable nor blocked.
    EXPECT_FALSE(board->isBoardTileJumpableAtRow(5, 5));
    EXPECT_FALSE(board->isBoardTileBlockedAtRow(-1, 1));
    EXPECT_TRUE(board->isBoardTileBlockedAtRow(1, 1));
    EXPECT_TRUE(board->isBoardTileJumpableAtRow(0, 0));
    EXPECT_FALSE(board->isBoardTileJumpableAtRow(1, 1));
}

TEST_F(GridTest, DotsAreFoundByCurrentAndTargetCell) {
    lay({"R .", "B G"});
    EXPECT_FALSE(dotAt(1, 1));
    EXPECT_EQ(dotAt(0, 1)->colorIndex(), 3);
    const auto blue = dotAt(0, 0);
    const auto red = dotAt(1, 0);
    // Blue now targets red's cell (1,0) while still sitting at row 0, so two dots share a target.
    blue->setIdealRow(1);
    EXPECT_EQ(board->getDotViaIdealRow(1, 0), red) << "of two, the last met in the column list wins";
    EXPECT_EQ(board->getDotViaRow(0, 0), blue);
}

TEST_F(GridTest, DirectionsAndNeighbourhoods) {
    lay({"R B G",
         "Y P R",
         "G B Y"});
    const auto centre = dotAt(1, 1);
    // The centre has all eight cells around it filled, four of them orthogonal. The corner (0,0)
    // has three around it, two orthogonal.
    EXPECT_EQ(board->getSurroundingZezuFromDot(*centre).size(), 8u);
    EXPECT_EQ(board->getNeighboringZezuFromDot(*centre).size(), 4u);
    EXPECT_EQ(board->getSurroundingZezuFromDot(*dotAt(0, 0)).size(), 3u);
    EXPECT_EQ(board->getNeighboringZezuFromDot(*dotAt(0, 0)).size(), 2u);
    // North means higher rows: above (0,1) are rows 1 and 2. South of the bottom row there is
    // nothing.
    EXPECT_EQ(board->getZezuNorthOfDot(*dotAt(0, 1)).size(), 2u);
    EXPECT_EQ(board->getZezuSouthOfDot(*dotAt(0, 1)).size(), 0u);
    EXPECT_EQ(board->getZezuEastOfDot(*dotAt(1, 0)).size(), 2u);
    EXPECT_EQ(board->getZezuWestOfDot(*dotAt(1, 0)).size(), 0u);
    EXPECT_EQ(board->getZezuInRow(2).size(), 3u);
    EXPECT_EQ(board->getZezuInColumn(1).size(), 3u);
    for (const auto& dot : board->getZezuSouthOfDot(*dotAt(2, 2))) EXPECT_EQ(dot->col(), 2);
}

TEST_F(GridTest, ColourLookupsSkipFireAndTakeEveryDotForBlankOrShuffle) {
    lay({"R F W", "S B R"});
    // Bombs of a layout go off once the starting fill lands, so this one is placed afterwards.
    board->superZezuHelper()->placeABomb(zel::Dot::dotViaIndex(17), dotAt(0, 1));
    EXPECT_EQ(board->getZezuOfThisColorIndex(2).size(), 2u);
    EXPECT_EQ(board->getZezuOfThisColorIndex(9).size(), 0u) << "fire is never found by colour";
    // Of six dots, lookups by 6 and by 16 both return every dot except the fire, which makes five.
    EXPECT_EQ(board->getZezuOfThisColorIndex(6).size(), 5u);
    EXPECT_EQ(board->getZezuOfThisColorIndex(16).size(), 5u);
    EXPECT_EQ(board->getSuperZezuOfClass(DotKind::Fire).size(), 1u);
    EXPECT_EQ(board->getSuperZezuOfClass(DotKind::Bomb).size(), 1u);
}

TEST_F(GridTest, TileLookupsByCodeClassAndNeighbourhood) {
    // Top-first: ice 1 at (2,0) and (2,2), ice 2 at (1,1), block 9 at (2,1), gap 7 at (0,0), and
    // 25 at (0,2).
    lay({"R R R", "R R R", "R R R"}, {"1 9 1", "8 2 8", "7 8 25"});
    const auto ice = board->getAllTilesOfClass(TileKind::Ice);
    ASSERT_EQ(ice.size(), 3u);
    EXPECT_EQ(ice[0]->row(), 1) << "row-major, bottom row first";
    EXPECT_EQ(ice[1]->row(), 2);
    EXPECT_EQ(ice[1]->col(), 0);
    EXPECT_EQ(board->getAllTilesOfClassIndex(1).size(), 2u);
    EXPECT_EQ(board->getAllTilesOfClass(TileKind::Block).size(), 1u) << "a one-sided block is a kind of its own";
    const auto middle = board->getTileViaRow(1, 1);
    // All five non-plain tiles around the middle count as surrounding. Orthogonally only the block
    // above is a tile.
    EXPECT_EQ(board->getSurroundingBoardTiles(*middle).size(), 5u);
    EXPECT_EQ(board->getNeighboringBoardTiles(*middle).size(), 1u);
    EXPECT_EQ(board->getNeighboringBoardTiles(*dotAt(2, 0)).size(), 1u) << "the block; the plain cell below is none";
    // Both tiles of code 1 are found relative to the middle tile.
    EXPECT_EQ(board->getTilesOfClassIndex(1, *middle).size(), 2u);
}

TEST_F(GridTest, PortalLookups) {
    // Top-first: exit 40 at (2,0), exit 41 at (1,1), entrances 30 at (0,0) and 31 at (0,1).
    lay({"R R", "R R", "R R"}, {"40 8", "8 41", "30 31"});
    const auto& helper = *board->superZezuHelper();
    const auto exits = helper.getExitsPortalTiles();
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(exits[0]->classIndex(), 41) << "reverse tile-list order (tiles are laid column by column)";
    EXPECT_EQ(helper.getEntrancesPortalTiles().size(), 2u);
    // Looking down column 0 from row 2 finds entrance 30 at row 0.
    const auto entrance = helper.getPortalEntranceBelowRow(2, 0);
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->classIndex(), 30);
    EXPECT_FALSE(helper.getPortalEntranceBelowRow(-1, 0));
    EXPECT_EQ(helper.getPortalExitOverRow(0, 1)->classIndex(), 41);
    EXPECT_EQ(helper.getOtherSideOfPortal(*entrance)->classIndex(), 40);
    // A portal tile made alone, not on the board, has no other side.
    const auto lone = zel::KivoBoardTile::tileViaIndex(35);
    EXPECT_FALSE(helper.getOtherSideOfPortal(static_cast<const zel::KivoPortalTile&>(*lone)));
}

TEST_F(GridTest, IceTakesTheColourOfTheDotAboveItAndEmptyIceTheEmptyColour) {
    lay({"R .", "B G"}, {"1 1", "8 8"});
    // Extra time lets the ice tiles take their tint after the dots land.
    harness.advance(1.0);
    const auto underRed = std::static_pointer_cast<zel::KivoIceTile>(board->getTileViaRow(1, 0));
    const auto empty = std::static_pointer_cast<zel::KivoIceTile>(board->getTileViaRow(1, 1));
    EXPECT_EQ(underRed->colorSprite()->color(), toColor3B(*zel::KivoBoardTile::getDotColorFromIndex(2)));
    const auto& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    const fw::Color4F background = *theme.backgroundColor;
    const fw::Color4F grey = zel::colorFromHex(0xCCCCCC);
    // The expected colour lies a quarter of the way from the theme background to grey 0xCCCCCC,
    // per channel: bg + (grey − bg) × 0.25.
    const fw::Color4F expected{background.r + (grey.r - background.r) * 0.25f, background.g + (grey.g - background.g) * 0.25f,
                               background.b + (grey.b - background.b) * 0.25f, 1.0f};
    EXPECT_EQ(empty->colorSprite()->color(), toColor3B(expected));
}

TEST_F(GridTest, RemovalKeepsBlankCountsShuffleFlagsAndBigZezu) {
    // Top-first: blank W at (1,0), shuffle S at (1,1), big dot 22 at (1,2).
    lay({"W S 22", "R R R"});
    ASSERT_EQ(board->numberOfBlankZezu(), 1);
    board->removeDot(dotAt(1, 0));
    // The second call finds the blank already gone.
    board->removeDot(dotAt(1, 0));
    EXPECT_EQ(board->numberOfBlankZezu(), 0) << "counted down once, never below 0";
    board->removeDot(dotAt(1, 1));
    EXPECT_TRUE(board->moveParams().isShuffleDotCleared());
    const auto big = dotAt(1, 2);
    board->removeDot(big);
    EXPECT_EQ(dotAt(1, 2), big) << "a big dot survives its first clearing";
    EXPECT_TRUE(big->isReadyToBeCleared());
    board->removeDot(big);
    EXPECT_FALSE(dotAt(1, 2));
    // Across five removal calls, the delegate hears "removed" three times.
    EXPECT_EQ(delegate->count("removed"), 3);
}

TEST_F(GridTest, ClearingDynamitePlaysItsRelease) {
    lay({"32 R"});
    board->removeDot(dotAt(0, 0));
    EXPECT_EQ(audio->effectNamesPlayed().back(), "DynamiteRelease_02.caf");
}

}  // namespace
}  // namespace zeltest

// Where the board stacks its children: the draw layer at the bottom; gap, block and portal tiles
// under the chain; fire under the other zezu; every other tile on top. Kinds are told apart
// exactly, so a one-sided block stacks with the other tiles, not with the blocks.
#include "GridTestSupport.h"
#include "board/DotConnection.h"

namespace zeltest {
namespace {

TEST_F(GridTest, EveryPieceKindStacksAtItsLayer) {
    makeBoard();
    struct Case {
        int code;
        int z;
    };
    const Case dots[] = {{0, 100}, {-1, 100}, {6, 100}, {7, 100}, {8, 100}, {9, 99}, {10, 100},
                         {16, 100}, {17, 100}, {20, 100}, {30, 100}};
    for (const Case c : dots) {
        const auto dot = zel::Dot::dotViaIndex(c.code);
        board->addDot(dot);
        EXPECT_EQ(dot->parent(), board.get());
        EXPECT_EQ(dot->zOrder(), c.z) << "dot code " << c.code;
    }
    const Case tiles[] = {{7, 97},   {9, 97},   {30, 97},  {40, 97},  {8, 101},  {1, 101},
                          {3, 101},  {10, 101}, {15, 101}, {18, 101}, {25, 101}, {28, 101}};
    for (const Case c : tiles) {
        const auto tile = zel::KivoBoardTile::tileViaIndex(c.code);
        board->addBoardTile(tile);
        EXPECT_EQ(tile->parent(), board.get());
        EXPECT_EQ(tile->zOrder(), c.z) << "tile code " << c.code;
    }
    EXPECT_EQ(board->drawNode()->zOrder(), 0);
}

TEST_F(GridTest, TheChainLiesBetweenTheLowTilesAndTheZezu) {
    lay({"R R R"});
    press({{0, 0}, {0, 1}});
    ASSERT_FALSE(board->connections().empty());
    EXPECT_EQ(board->connections().front()->zOrder(), 98);
}

}  // namespace
}  // namespace zeltest

// What the tiles do after they are made: ice hits and breaks, blocks break, one-sided blocks
// flash, gap shadows from the neighbour table, fades and theme changes.
#include <algorithm>
#include <ostream>

#include "PieceTestSupport.h"
#include "board/KivoBlockTile.h"
#include "board/KivoBoardTile.h"
#include "board/KivoColorChangerTile.h"
#include "board/KivoGapTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoRampTile.h"
#include "board/KivoSidedBlockTile.h"
#include "fw/ParticleSystem.h"

namespace zel {
namespace {

// Tests board tiles after they are made: each is built from its numeric code and laid on a board
// node inside a holder node inside the scene, then driven by direct calls and by advancing the
// harness clock. Removal shows through parent(), since a tile whose shrink or fade has finished is
// detached from board_. Ice tests trace the class index rising per hit until the tile is ready,
// and block tests time blinks and flashes. A parameter table checks which shadow picture each
// quarter of a gap gets, and the last tests cover fades and empty base hooks. theme() is read
// again after setColorBlind, so expected colours follow the switch.
class TileBehaviourTest : public zeltest::PieceTest {
protected:
    // A board node inside a holder node, as the gameplay scene lays them.
    TileBehaviourTest() {
        // The holder sits between scene and board as in gameplay; tiles go on board_, so comparing
        // parent() with board_.get() tells whether one is still laid.
        scene_->addChild(holder_);
        holder_->addChild(board_);
    }
    template <class T>
    std::shared_ptr<T> laid(int code) {
        // Makes the tile for the code, casts it to the type the test expects and lays it on board_
        // before returning it.
        auto tile = exactCast<T>(KivoBoardTile::tileViaIndex(code));
        board_->addChild(tile);
        return tile;
    }
    // Counts direct children that are particle systems; deeper descendants are not searched.
    static std::size_t emitters(const fw::Node& node) {
        return static_cast<std::size_t>(std::count_if(node.children().begin(), node.children().end(), [](const auto& c) {
            return dynamic_cast<fw::ParticleSystem*>(c.get()) != nullptr;
        }));
    }

    std::shared_ptr<fw::Node> holder_ = fw::Node::create();
    std::shared_ptr<fw::Node> board_ = fw::Node::create();
};

TEST_F(TileBehaviourTest, IceTakesOneHitMoreThanItsCracksLeft) {
    struct Case { int code; int hitsToBreak; };
    // The hits needed fall as the code rises: code 1 goes to class 2 and then 3 on its first two
    // hits and is ready on the third, while code 3 is ready on its first.
    for (const Case c : {Case{1, 3}, Case{2, 2}, Case{3, 1}}) {
        auto ice = laid<KivoIceTile>(c.code);
        for (int hit = 1; hit < c.hitsToBreak; ++hit) {
            ice->shrinkAndRemove();
            EXPECT_FALSE(ice->isReadyToBeCleared()) << c.code << " hit " << hit;
            EXPECT_EQ(ice->classIndex(), c.code + hit);
        }
        ice->shrinkAndRemove();
        EXPECT_TRUE(ice->isReadyToBeCleared()) << c.code;
        // 0.3 s is enough for the break to finish and detach the tile.
        harness_.advance(0.3);
        EXPECT_EQ(ice->parent(), nullptr) << c.code;
    }
}

TEST_F(TileBehaviourTest, IceCracksShowTheHits) {
    auto ice = laid<KivoIceTile>(2);
    const float crack = theme().iceTileCrackOpacity;
    EXPECT_FLOAT_EQ(ice->crackSpriteA()->opacity(), crack);
    // One hit on code 2 moves it to class 3, hiding crack sprite A and showing B at the theme's
    // crack opacity.
    ice->shrinkAndRemove();
    EXPECT_EQ(ice->classIndex(), 3);
    EXPECT_FLOAT_EQ(ice->crackSpriteA()->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(ice->crackSpriteB()->opacity(), crack);
    harness_.advance(0.3);
    EXPECT_EQ(ice->parent(), board_.get());  // a hit that leaves it is not a removal
}

TEST_F(TileBehaviourTest, IceOfAnOddCodeIsReadyOnItsFirstHit) {
    auto ice = laid<KivoIceTile>(1);
    // Class 7 lies past the codes stepped through above, and a single hit readies it.
    ice->setClassIndex(7);
    ice->tileHit();
    EXPECT_TRUE(ice->isReadyToBeCleared());
}

TEST_F(TileBehaviourTest, BlockBreaksOnItsFirstRemovalAndStaysReady) {
    auto block = laid<KivoBlockTile>(9);
    block->shrinkAndRemove();
    EXPECT_TRUE(block->isReadyToBeCleared());
    // The break takes between 0.2 and 0.3 s: still laid at 0.2, gone 0.1 s later.
    harness_.advance(0.2);
    EXPECT_EQ(block->parent(), board_.get());
    harness_.advance(0.1);
    EXPECT_EQ(block->parent(), nullptr);
}

TEST_F(TileBehaviourTest, BlockBlinkReadsTheThemeAgain) {
    auto block = laid<KivoBlockTile>(9);
    block->blinkBlack();
    EXPECT_EQ(block->color(), (fw::Color3B{0, 0, 0}));
    // The blink ends on the theme read when it ends, not the colour held when it began, so a
    // switch mid-blink shows the colour-blind block colour.
    setColorBlind(true);  // the theme changes during the blink
    harness_.advance(0.1);
    EXPECT_EQ(block->color(), color3B(theme().blockTileColor));
}

TEST_F(TileBehaviourTest, SidedBlockFlashesAClosedSideAfterTheDelay) {
    auto block = laid<KivoSidedBlockTile>(27);
    const auto left = block->leftSprite();
    const auto blockColor = color3B(theme().blockTileColor);
    block->flashProtectedLeft();
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
    // The flash waits: none runs right after the call, one runs after 0.05 s and a step, the
    // colour has changed 0.04 s later, and by 0.69 s the block colour is back with no action left.
    harness_.advance(0.05);
    harness_.step();
    EXPECT_EQ(left->numberOfRunningActions(), 1u);
    harness_.advance(0.04);
    EXPECT_NE(left->color(), blockColor);
    harness_.advance(0.6);
    EXPECT_EQ(left->color(), blockColor);
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
}

TEST_F(TileBehaviourTest, SidedBlockDropsAFlashOnceBreaking) {
    auto block = laid<KivoSidedBlockTile>(28);
    block->flashProtectedTop();
    // Marking the block as breaking drops the flash queued just before, so the top side keeps the
    // block colour.
    block->setIsBreaking(true);
    harness_.advance(0.2);
    EXPECT_EQ(block->topSprite()->numberOfRunningActions(), 0u);
    EXPECT_EQ(block->topSprite()->color(), color3B(theme().blockTileColor));
}

TEST_F(TileBehaviourTest, FlashOfAGoneBlockDoesNothing) {
    std::weak_ptr<KivoSidedBlockTile> weak;
    {
        auto block = laid<KivoSidedBlockTile>(25);
        weak = block;
        block->flashProtectedBottom();
        // Removing the tile inside the scope leaves only the weak pointer, so expired() proves
        // nothing else held it, and the delayed flash must then run with no tile.
        block->removeFromParent();
    }
    EXPECT_TRUE(weak.expired());
    harness_.advance(0.2);  // the delayed flash finds nothing
}

TEST_F(TileBehaviourTest, SidedBlockOpenSides) {
    // Code 26 leaves only the bottom open.
    auto block = laid<KivoSidedBlockTile>(26);
    EXPECT_TRUE(block->isOpenSide(BlockSide::Bottom));
    for (BlockSide closed : {BlockSide::Top, BlockSide::Left, BlockSide::Right}) EXPECT_FALSE(block->isOpenSide(closed));
}

TEST_F(TileBehaviourTest, ColourBlindSwitchResetsTheLook) {
    auto ice = laid<KivoIceTile>(3);
    auto block = laid<KivoBlockTile>(9);
    auto sided = laid<KivoSidedBlockTile>(25);
    auto ramp = laid<KivoRampTile>(15);
    auto gap = laid<KivoGapTile>(7);
    auto changer = laid<KivoColorChangerTile>(12);
    // One step passes before the changer's colour and the side sprite's colour are recorded for
    // comparison after the switch.
    harness_.step();
    const auto changerColor = changer->color();
    const auto sideColor = sided->leftSprite()->color();
    gap->createShadowWithNeighboringGaps({});
    setColorBlind(true);
    // resetParameters is called by hand after the switch, so each look below is re-read from the
    // colour-blind theme, except the side sprites and the changer, which keep theirs.
    for (const auto& t : std::vector<KivoBoardTilePtr>{ice, block, sided, ramp, gap, changer}) t->resetParameters();
    const KPTheme& t = theme();
    EXPECT_FLOAT_EQ(ice->opacity(), t.iceTileOpacity);
    EXPECT_FLOAT_EQ(ice->crackSpriteB()->opacity(), t.iceTileCrackOpacity);
    EXPECT_EQ(block->color(), color3B(t.blockTileColor));
    EXPECT_EQ(sided->color(), color3B(t.blockTileColor));
    EXPECT_EQ(sided->leftSprite()->color(), sideColor);  // the sides keep their colour
    EXPECT_EQ(ramp->color(), color3B(t.rampOuterColor));
    EXPECT_EQ(ramp->innerTile()->color(), color3B(t.rampInnerColor));
    EXPECT_FLOAT_EQ(gap->gapBackground()->opacity(), t.gapTileOpacity);
    EXPECT_FLOAT_EQ(gap->topLeftShadow()->opacity(), t.gapTileShadowOpacity);
    EXPECT_EQ(changer->color(), changerColor);  // fixed when made
}

// ---- gap shadows ---------------------------------------------------------------------------------

struct ShadowCase {
    const char* name;
    // Offsets of the neighbouring cells that are gaps, row first with up positive, as the case
    // comments show.
    std::vector<GridOffset> gaps;
    // The expected picture per quarter; nullopt means that quarter gets no shadow sprite.
    GapShadowPictures pictures;
};

// Readable names for the parameter in test listings.
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

// All eight neighbours, which leaves every quarter without a picture in the surrounded case.
const std::vector<GridOffset> kAllEight = {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}};

std::vector<ShadowCase> shadowCases() {
    return {
        {"alone", {}, {"TCornerDark.png", "TCornerDark.png", "BCornerDark.png", "BCornerDark.png"}},
        {"horizontal_row", {{0, -1}, {0, 1}}, {"TEdgeDark.png", "TEdgeDark.png", "BEdgeDark.png", "BEdgeLight.png"}},
        {"only_down_right_solid",
         {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}},
         {std::nullopt, std::nullopt, std::nullopt, "BRoundEdge.png"}},
        {"surrounded", kAllEight, {}},
        {"vertical_column", {{1, 0}, {-1, 0}}, {"EdgeDark.png", "EdgeDark.png", "EdgeDark.png", "EdgeDark.png"}},
        // Gaps above, left and up-left: the upper-left quarter sees nothing solid.
        {"corner_of_a_block_of_gaps",
         {{1, 0}, {0, -1}, {1, -1}},
         {std::nullopt, "EdgeDark.png", "BEdgeDark.png", "BCornerDark.png"}},
        // Solid sides with gap diagonals: the light corners.
        {"diagonals_are_gaps", {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}},
         {"TCornerLight.png", "TCornerLight.png", "BCornerLight.png", "BCornerLight.png"}},
        // A solid top with gaps at the sides and diagonals: light edges, swapped in the lower right.
        {"gaps_beside_and_diagonal", {{0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}},
         {"TEdgeLight.png", "TEdgeLight.png", "BEdgeLight.png", "BEdgeDark.png"}},
        // Gap above, solid sides, gap diagonal above: the light side edge.
        {"gap_above_and_up_diagonals", {{1, 0}, {1, -1}, {1, 1}},
         {"EdgeTLight.png", "EdgeTLight.png", "BCornerDark.png", "BCornerDark.png"}},
    };
}

class GapShadowTest : public TileBehaviourTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(GapShadowTest, ShadowsFollowTheNeighbourTable) {
    const ShadowCase c = GetParam();
    auto gap = laid<KivoGapTile>(7);
    gap->createShadowWithNeighboringGaps(c.gaps);
    EXPECT_EQ(gap->shadowPictures().topLeft, c.pictures.topLeft);
    EXPECT_EQ(gap->shadowPictures().topRight, c.pictures.topRight);
    EXPECT_EQ(gap->shadowPictures().bottomLeft, c.pictures.bottomLeft);
    EXPECT_EQ(gap->shadowPictures().bottomRight, c.pictures.bottomRight);
    // A quarter has a sprite exactly when the table names a picture for it.
    EXPECT_EQ(gap->topLeftShadow() != nullptr, c.pictures.topLeft.has_value());
    EXPECT_EQ(gap->topRightShadow() != nullptr, c.pictures.topRight.has_value());
    EXPECT_EQ(gap->bottomLeftShadow() != nullptr, c.pictures.bottomLeft.has_value());
    EXPECT_EQ(gap->bottomRightShadow() != nullptr, c.pictures.bottomRight.has_value());
    EXPECT_FLOAT_EQ(gap->gapBackground()->opacity(), theme().gapTileOpacity);
    // The right-hand quarters are the left-hand pictures mirrored, placed at the right edge.
    const float w = gap->contentSize().width, h = gap->contentSize().height;
    // Top quarters start halfway up the tile at h/2, and bottom quarters start at 0.
    if (auto s = gap->topRightShadow()) {
        EXPECT_FLOAT_EQ(s->scaleX(), -1.0f);
        EXPECT_EQ(s->position(), (fw::Vec2{w, h / 2}));
    }
    if (auto s = gap->bottomRightShadow()) {
        EXPECT_FLOAT_EQ(s->scaleX(), -1.0f);
        EXPECT_EQ(s->position(), (fw::Vec2{w, 0}));
    }
    if (auto s = gap->topLeftShadow()) {
        EXPECT_EQ(s->position(), (fw::Vec2{0, h / 2}));
    }
}

// Test names come from the case names, so those must stay unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Neighbours, GapShadowTest, ::testing::ValuesIn(shadowCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TileBehaviourTest, GapFlagsNeverTurnBackOffAndShadowsAreRedrawn) {
    auto gap = laid<KivoGapTile>(7);
    gap->createShadowWithNeighboringGaps({});
    EXPECT_TRUE(gap->top());
    // Holding the first top-left shadow lets the test see it detached once the shadows are
    // redrawn.
    const auto first = gap->topLeftShadow();
    gap->createShadowWithNeighboringGaps({{1, 0}});
    EXPECT_TRUE(gap->top());  // flags only ever turn on
    EXPECT_EQ(first->parent(), nullptr);  // the old shadows went
    // Four shadows and the background: nothing piles up.
    EXPECT_EQ(gap->childrenCount(), 5u);
}

TEST_F(TileBehaviourTest, GapAndRampFadeAwayAndOthersShrink) {
    auto gap = laid<KivoGapTile>(7);
    auto ramp = laid<KivoRampTile>(16);
    auto changer = laid<KivoColorChangerTile>(10);
    // All three get the same 0.5 s delay; by 0.6 s the gap background and the ramp have lost
    // opacity and the changer has shrunk, and by 0.8 s each has left board_.
    gap->shrinkAndRemoveWithDelay(0.5);
    ramp->shrinkAndRemoveWithDelay(0.5);
    changer->shrinkAndRemoveWithDelay(0.5);
    harness_.advance(0.6);
    EXPECT_LT(gap->gapBackground()->opacity(), 1.0f);
    EXPECT_LT(ramp->opacity(), 1.0f);
    // scaleX stays at the ramp's mirrored -1 while it fades.
    EXPECT_FLOAT_EQ(ramp->scaleX(), -1.0f);  // a fade, not a shrink
    EXPECT_LT(changer->scale(), 1.0f);
    harness_.advance(0.2);
    EXPECT_EQ(gap->parent(), nullptr);
    EXPECT_EQ(ramp->parent(), nullptr);
    EXPECT_EQ(changer->parent(), nullptr);
}

TEST_F(TileBehaviourTest, BasesHaveEmptyTouchHooks) {
    // Code 8 gives a plain base tile; its hooks and reset run without lifting its opacity from 0.
    auto tile = laid<KivoBoardTile>(8);
    tile->onOver();
    tile->onOut();
    tile->resetParameters();
    EXPECT_FLOAT_EQ(tile->opacity(), 0.0f);
}

}  // namespace
}  // namespace zel

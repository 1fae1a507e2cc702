// Every tile code through the factory: kind, class index, flags, score, goal kinds and the
// kind-specific set-up (ice cracks, open side, portal type, ramp mirroring, changer colour).
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "PieceTestSupport.h"
#include "board/KivoBlockTile.h"
#include "board/KivoBoardTile.h"
#include "board/KivoColorChangerTile.h"
#include "board/KivoGapTile.h"
#include "board/KivoIceTile.h"
#include "board/KivoPortalTile.h"
#include "board/KivoRampTile.h"
#include "board/KivoSidedBlockTile.h"

namespace zel {
namespace {

// One expected outcome of the factory for a code. The defaults describe a plain tile: not
// jumpable, not ready to clear, not blocking, score 0 and no goal kinds. So a Plain row needs only
// its code and kind.
struct TileCodeCase {
    int code;
    TileKind kind;
    bool jumpable = false;
    bool ready = false;
    bool blocking = false;
    int score = 0;
    std::vector<int> goals = {};
};

// Readable names for the parameter in test listings.
void PrintTo(const TileCodeCase& c, std::ostream* os) { *os << "tile code " << c.code; }

// Builds the full table. Codes between and beyond the kinds' ranges, negatives included, must fall
// back to Plain. Each range maps to one kind: 1–3 ice, 7 gap, 9 block, 10–14 changers, 15–18
// ramps, 25–28 sided blocks and 30–49 portals.
std::vector<TileCodeCase> tileCodeCases() {
    std::vector<TileCodeCase> cases;
    for (int code : {-5, -1, 0, 4, 5, 6, 8, 19, 20, 24, 29, 50, 51, 99}) cases.push_back({code, TileKind::Plain});
    // Ice scores 10 and carries goal kind 18, whichever of its three crack states the code picks.
    for (int code = 1; code <= 3; ++code) cases.push_back({code, TileKind::Ice, false, false, false, 10, {18}});
    cases.push_back({7, TileKind::Gap, true});
    // A block is the only kind here that is already ready to clear and blocks its space; sided
    // blocks at 43 copy these flags and its goal kind 17.
    cases.push_back({9, TileKind::Block, false, true, true, 0, {17}});
    for (int code = 10; code <= 14; ++code) cases.push_back({code, TileKind::ColorChanger, true});
    for (int code = 15; code <= 18; ++code) cases.push_back({code, TileKind::Ramp});
    for (int code = 25; code <= 28; ++code) cases.push_back({code, TileKind::SidedBlock, false, true, true, 0, {17}});
    // Portals score 10 but set no flags and no goal kinds, for entrances (30–39) and exits (40–49)
    // alike.
    for (int code = 30; code <= 49; ++code) cases.push_back({code, TileKind::Portal, false, false, false, 10});
    return cases;
}

// Joins the piece-test support (theme, scene, harness, isExactly) with the case parameter, so each
// row runs as its own test.
class TileCodeTest : public zeltest::PieceTest, public ::testing::WithParamInterface<TileCodeCase> {};

TEST_P(TileCodeTest, FactoryBuildsTheTileOfTheCode) {
    const TileCodeCase c = GetParam();
    const auto tile = KivoBoardTile::tileViaIndex(c.code);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->kind(), c.kind);
    // The index is the code the tile was built from, even for a Plain fallback such as -5 or 99.
    EXPECT_EQ(tile->classIndex(), c.code);
    EXPECT_EQ(tile->isJumpableByDot(), c.jumpable);
    EXPECT_EQ(tile->isReadyToBeCleared(), c.ready);
    EXPECT_EQ(tile->isBlockingBoardSpace(), c.blocking);
    EXPECT_EQ(tile->scoreValue(), c.score);
    EXPECT_EQ(tile->goalTypes(), c.goals);
}

// Names test instances by code: a negative code gets a word in place of its sign, so -5 becomes
// "minus5" and 8 becomes "code8". Each code appears once in the table, so the names stay distinct.
INSTANTIATE_TEST_SUITE_P(AllCodes, TileCodeTest, ::testing::ValuesIn(tileCodeCases()), [](const auto& param) {
    const int code = param.param.code;
    return code < 0 ? "minus" + std::to_string(-code) : "code" + std::to_string(code);
});

using TileFactoryTest = zeltest::PieceTest;

// Code 8 gives a bare KivoBoardTile: fully transparent, yet it still takes up a 39 by 39 cell.
TEST_F(TileFactoryTest, PlainTileDrawsNothingAndFillsACell) {
    const auto tile = KivoBoardTile::tileViaIndex(8);
    EXPECT_TRUE(isExactly<KivoBoardTile>(tile));
    EXPECT_FLOAT_EQ(tile->opacity(), 0.0f);
    EXPECT_EQ(tile->contentSize(), (fw::Size{39, 39}));
}

// The exact checks reject subclasses. Code 26 builds a sided block, which KivoBlockTile does not
// match, so exactCast hands back nullptr, while code 9 matches.
TEST_F(TileFactoryTest, SidedBlockIsNotABlockForExactTests) {
    const auto sided = KivoBoardTile::tileViaIndex(26);
    const auto block = KivoBoardTile::tileViaIndex(9);
    EXPECT_FALSE(isExactly<KivoBlockTile>(sided));
    EXPECT_TRUE(isExactly<KivoSidedBlockTile>(sided));
    EXPECT_TRUE(isExactly<KivoBlockTile>(block));
    EXPECT_EQ(exactCast<KivoBlockTile>(sided), nullptr);
}

// Code 1 shows no crack, code 2 shows crack A and code 3 shows crack B, each at the theme's crack
// opacity. The tile's other layers keep the same theme opacities for all three codes.
TEST_F(TileFactoryTest, IceShowsTheCrackOfItsCode) {
    const float crack = theme().iceTileCrackOpacity;
    struct Case { int code; float a; float b; };
    for (const Case c : {Case{1, 0.0f, 0.0f}, Case{2, crack, 0.0f}, Case{3, 0.0f, crack}}) {
        const auto ice = exactCast<KivoIceTile>(KivoBoardTile::tileViaIndex(c.code));
        ASSERT_NE(ice, nullptr);
        EXPECT_FLOAT_EQ(ice->crackSpriteA()->opacity(), c.a) << c.code;
        EXPECT_FLOAT_EQ(ice->crackSpriteB()->opacity(), c.b) << c.code;
        EXPECT_FLOAT_EQ(ice->opacity(), theme().iceTileOpacity);
        EXPECT_FLOAT_EQ(ice->colorSprite()->opacity(), theme().iceTileColorOpacity);
        EXPECT_FLOAT_EQ(ice->iceGradient()->opacity(), theme().iceTileGradientOpacity);
    }
}

// Codes 25 to 28 open Top, Bottom, Right and Left in that order. The open side is the vulnerable
// one, drawn at 0.2 while the others stay at 1.0, and the whole tile sits at 0.6.
TEST_F(TileFactoryTest, SidedBlockShowsItsOpenSideFaint) {
    struct Case { int code; BlockSide open; };
    for (const Case c : {Case{25, BlockSide::Top}, Case{26, BlockSide::Bottom}, Case{27, BlockSide::Right},
                         Case{28, BlockSide::Left}}) {
        const auto block = exactCast<KivoSidedBlockTile>(KivoBoardTile::tileViaIndex(c.code));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->openSide(), c.open);
        EXPECT_EQ(block->vulnerableSide(), block->spriteForSide(c.open));
        EXPECT_FLOAT_EQ(block->opacity(), 0.6f);
        for (BlockSide side : {BlockSide::Top, BlockSide::Right, BlockSide::Bottom, BlockSide::Left}) {
            EXPECT_FLOAT_EQ(block->spriteForSide(side)->opacity(), side == c.open ? 0.2f : 1.0f) << c.code;
            EXPECT_EQ(block->spriteForSide(side)->color(), color3B(theme().blockTileColor));
        }
    }
}

// Ends of a pair differ by ten. 35 pairs with 45 both ways, but not with 44, and pairedCode
// outside 30–49 gives nothing. The exit is turned 180 degrees and plays the same 60 particle
// frames from 59 down to 0.
TEST_F(TileFactoryTest, PortalsPairByTenAndExitsTurnOverWithParticlesBackwards) {
    const auto entrance = exactCast<KivoPortalTile>(KivoBoardTile::tileViaIndex(35));
    const auto exit = exactCast<KivoPortalTile>(KivoBoardTile::tileViaIndex(45));
    const auto otherExit = exactCast<KivoPortalTile>(KivoBoardTile::tileViaIndex(44));
    ASSERT_TRUE(entrance && exit && otherExit);
    EXPECT_EQ(entrance->portalType(), kPortalEntrance);
    EXPECT_EQ(exit->portalType(), kPortalExit);
    EXPECT_FLOAT_EQ(entrance->rotation(), 0.0f);
    EXPECT_FLOAT_EQ(exit->rotation(), 180.0f);
    ASSERT_EQ(entrance->particleFrameNumbers().size(), 60u);
    ASSERT_EQ(exit->particleFrameNumbers().size(), 60u);
    EXPECT_EQ(entrance->particleFrameNumbers().front(), 0);
    EXPECT_EQ(entrance->particleFrameNumbers().back(), 59);
    EXPECT_EQ(exit->particleFrameNumbers().front(), 59);
    EXPECT_EQ(exit->particleFrameNumbers().back(), 0);
    EXPECT_TRUE(entrance->isPairedWith(*exit));
    EXPECT_TRUE(exit->isPairedWith(*entrance));
    EXPECT_FALSE(entrance->isPairedWith(*otherExit));
    EXPECT_EQ(KivoPortalTile::pairedCode(30), 40);
    EXPECT_EQ(KivoPortalTile::pairedCode(39), 49);
    EXPECT_EQ(KivoPortalTile::pairedCode(40), 30);
    EXPECT_EQ(KivoPortalTile::pairedCode(49), 39);
    EXPECT_EQ(KivoPortalTile::pairedCode(29), std::nullopt);
    EXPECT_EQ(KivoPortalTile::pairedCode(50), std::nullopt);
    EXPECT_EQ(entrance->glassSprite()->color(), (fw::Color3B{0x5E, 0xBF, 0xBA}));
    EXPECT_FLOAT_EQ(entrance->glassSprite()->opacity(), 0.5f);
}

// Both ends of a pair carry its mark; on the board (the exit is turned over) each shows at the
// top right, upright.
TEST_F(TileFactoryTest, PortalEndsCarryTheirPairsMark) {
    // Mark pictures follow the code's last digit, so 35 shows portalIn_5 and 45 shows portalOut_5.
    struct Case { int code; const char* picture; };
    for (const Case c : {Case{30, "portalIn_0.png"}, Case{35, "portalIn_5.png"}, Case{39, "portalIn_9.png"},
                         Case{40, "portalOut_0.png"}, Case{45, "portalOut_5.png"}, Case{49, "portalOut_9.png"}}) {
        const auto portal = exactCast<KivoPortalTile>(KivoBoardTile::tileViaIndex(c.code));
        ASSERT_NE(portal, nullptr);
        ASSERT_NE(portal->pairMark(), nullptr) << c.code;
        EXPECT_EQ(portal->pairMark()->texture()->key(), c.picture) << c.code;
        const fw::Size size = portal->contentSize();
        // Offset of the mark from the tile's centre. A 180-degree turn flips both axes, so for an
        // exit the test negates the offset before requiring it to be right of and above the
        // centre.
        const fw::Vec2 seen = portal->pairMark()->position() - fw::Vec2{size.width / 2, size.height / 2};
        const bool turned = portal->rotation() == 180.0f;
        EXPECT_GT(turned ? -seen.x : seen.x, 0.0f) << c.code << " mark is not on the right";
        EXPECT_GT(turned ? -seen.y : seen.y, 0.0f) << c.code << " mark is not at the top";
        // Tile and mark turns must add up to a whole turn. For example, an exit at 180 with its
        // mark at 180 gives 360, and fmod brings that to 0.
        EXPECT_FLOAT_EQ(std::fmod(portal->rotation() + portal->pairMark()->rotation(), 360.0f), 0.0f) << c.code;
    }
}

// A portal built straight from type 3 with code 33 has no pair mark, no particle frames and no
// turn.
TEST_F(TileFactoryTest, PortalOfAnotherTypeHasNoParticleFrames) {
    const auto odd = KivoPortalTile::tileWithType(3, 33);
    EXPECT_EQ(odd->pairMark(), nullptr);
    EXPECT_TRUE(odd->particleFrameNumbers().empty());
    EXPECT_FLOAT_EQ(odd->rotation(), 0.0f);
}

// 15 is unmirrored, 16 mirrors left, 17 mirrors up and 18 does both. Each mirror is a scale of -1
// on its axis, while the outer and inner colours stay the same for all four.
TEST_F(TileFactoryTest, RampsAreMirroredByCode) {
    struct Case { int code; bool left; bool up; };
    for (const Case c : {Case{15, false, false}, Case{16, true, false}, Case{17, false, true}, Case{18, true, true}}) {
        const auto ramp = exactCast<KivoRampTile>(KivoBoardTile::tileViaIndex(c.code));
        ASSERT_NE(ramp, nullptr);
        EXPECT_EQ(ramp->isLeft(), c.left) << c.code;
        EXPECT_EQ(ramp->isUp(), c.up) << c.code;
        EXPECT_FLOAT_EQ(ramp->scaleX(), c.left ? -1.0f : 1.0f) << c.code;
        EXPECT_FLOAT_EQ(ramp->scaleY(), c.up ? -1.0f : 1.0f) << c.code;
        EXPECT_EQ(ramp->color(), color3B(theme().rampOuterColor));
        EXPECT_EQ(ramp->innerTile()->color(), color3B(theme().rampInnerColor));
    }
}

// Tints follow code minus ten: 10 purple, 11 blue, 12 red, 13 green, 14 yellow.
TEST_F(TileFactoryTest, ColourChangersAreTintedWithTheirDotColour) {
    const ThemeColor expected[] = {theme().dotPurpleColor, theme().dotBlueColor, theme().dotRedColor,
                                   theme().dotGreenColor, theme().dotYellowColor};
    for (int code = 10; code <= 14; ++code) {
        const auto changer = exactCast<KivoColorChangerTile>(KivoBoardTile::tileViaIndex(code));
        ASSERT_NE(changer, nullptr);
        // The colour is checked only after the changer is on the scene and the harness has run one
        // step.
        scene_->addChild(changer);
        harness_.step();
        EXPECT_EQ(changer->colorIndex(), code - 10);
        EXPECT_EQ(changer->color(), color3B(expected[code - 10])) << code;
    }
}

}  // namespace
}  // namespace zel

// The chain line and the board's border feedback: what is drawn each frame, the fixed per-frame
// steps of the bars, the square tint, and recolouring on a colour-blind switch.
#include "GridTestSupport.h"
#include "board/DotConnection.h"
#include "board/KivoGameBoardMoveParameters.h"

namespace zeltest {
namespace {

// Fresh parameters start with every flag off, zero delays and -1 for the teleporter sound;
// resetParamsAfterMove returns the flags, the delay and the sound to those values but leaves the
// count of zezu animating at the 4 set before it.
TEST(MoveParameters, StartIdleAndKeepTheAnimationCountThroughAReset) {
    zel::KivoGameBoardMoveParameters params;
    EXPECT_FALSE(params.isIceHit() || params.isIceShattered() || params.isBlockSmashed() || params.isFireSpreading() ||
                 params.isShuffleDotCleared() || params.isAnimatingAfterMove());
    EXPECT_EQ(params.portalsAnimationDelay(), 0.0f);
    EXPECT_EQ(params.extraDelayAfterMove(), 0.0f);
    EXPECT_EQ(params.lastRowForSpecialZezu(), 0.0f);
    EXPECT_EQ(params.teleporterSoundPlayed(), -1.0f);
    EXPECT_EQ(params.numberOfZezuAnimating(), 0);
    params.setParamsForMove();
    params.setIsIceHit(true);
    params.setExtraDelayAfterMove(0.3f);
    params.setTeleporterSoundPlayed(2.0f);
    params.setNumberOfZezuAnimating(4);
    EXPECT_TRUE(params.isAnimatingAfterMove());
    params.resetParamsAfterMove();
    EXPECT_FALSE(params.isAnimatingAfterMove() || params.isIceHit());
    EXPECT_EQ(params.extraDelayAfterMove(), 0.0f);
    EXPECT_EQ(params.teleporterSoundPlayed(), -1.0f);
    EXPECT_EQ(params.numberOfZezuAnimating(), 4);
}

// The chain has two segments between zezu and a third to the finger; a finger left of the board (x
// = -5) or below it (y = -3) drops that third segment, and one at (319, 479), still inside, brings
// it back.
TEST_F(GridTest, TheLineJoinsTheChainAndFollowsTheFingerInsideTheBoardsLowerLeftBounds) {
    lay({"R R R"});
    press({{0, 0}, {0, 1}});
    const auto chain = board->connections().front();
    harness.step();
    EXPECT_EQ(chain->drawNode()->shapeCount(), 2u) << "one segment between the zezu, one to the finger";
    harness.touchMoved({-5.0f, 200.0f});  // left of the board
    harness.step();
    EXPECT_EQ(chain->drawNode()->shapeCount(), 1u);
    harness.touchMoved({160.0f, -3.0f});  // below it
    harness.step();
    EXPECT_EQ(chain->drawNode()->shapeCount(), 1u);
    harness.touchMoved({319.0f, 479.0f});
    harness.step();
    EXPECT_EQ(chain->drawNode()->shapeCount(), 2u);
    EXPECT_FLOAT_EQ(chain->strokeWidth(), 3.0f);
}

// Five presses close a loop over four zezu, so the line has exactly the four segments of the
// square and none to the finger.
TEST_F(GridTest, AClosedSquareDrawsNoFingerSegment) {
    lay({"R R", "R R"});
    press({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    harness.step();
    EXPECT_EQ(board->connections().front()->drawNode()->shapeCount(), 4u);
}

// Indices 6, 7, 9, 16 and 17 all map to the neutral grey; the chain's colour follows its first
// coloured dot, so it changes from grey to index 2's theme colour once the finger reaches the R.
TEST_F(GridTest, LineColourIsTheFirstDotsThemeColourOrGrey) {
    EXPECT_EQ(zel::DotConnection::getDotColorFromIndex(2),
              *zel::KPThemeManager::sharedManager().getDotColorViaIndex(2));
    for (const int special : {6, 7, 9, 16, 17}) {
        EXPECT_EQ(zel::DotConnection::getDotColorFromIndex(special), zel::DotConnection::kNeutralLineColor) << special;
    }
    lay({"W R"});
    press({{0, 0}});
    EXPECT_EQ(board->connectionColor(), zel::DotConnection::kNeutralLineColor) << "a blank start is grey";
    harness.touchMoved(pointOf({0, 1}));
    EXPECT_EQ(board->connectionColor(), *zel::KPThemeManager::sharedManager().getDotColorViaIndex(2));
}

// The size starts at 0, so the steps are exactly 5, 10, then 14 at the cap; the reduction rate
// stays 0 while the finger is down, and the second dot raises the target to 42, reached from 14 by
// one step of 7.
TEST_F(GridTest, BorderBarsGrowByFixedStepsToTheChainsTarget) {
    lay({"R R R"});
    board->setCurrentConnectionBorderSize(0.0f);
    harness.touchBegan(pointOf({0, 0}));
    std::vector<float> sizes;
    for (int i = 0; i < 4; ++i) {
        harness.step();
        sizes.push_back(board->currentConnectionBorderSize());
    }
    EXPECT_EQ(sizes, (std::vector<float>{5.0f, 10.0f, 14.0f, 14.0f})) << "T + 4 per frame up to 14 x T, T = 1";
    EXPECT_EQ(board->connectionBorderReductionRate(), 0.0f);
    EXPECT_EQ(board->drawNode()->shapeCount(), 2u) << "a top and a bottom bar";
    harness.touchMoved(pointOf({0, 1}));
    harness.step();
    EXPECT_EQ(board->currentConnectionBorderSize(), 21.0f) << "T = 3: 14 + 7";
}

TEST_F(GridTest, BorderBarsShrinkFasterEveryFrameAfterRelease) {
    lay({"R R R"});
    harness.step();
    board->setConnectionBorderReductionRate(0.0f);
    board->setCurrentConnectionBorderSize(770.0f);
    std::vector<float> sizes;
    for (int i = 0; i < 3; ++i) {
        harness.step();
        sizes.push_back(board->currentConnectionBorderSize());
    }
    EXPECT_EQ(sizes, (std::vector<float>{764.5f, 757.5f, 749.0f}));
    harness.advance(5.0);
    EXPECT_EQ(board->currentConnectionBorderSize(), 0.0f);
    EXPECT_EQ(board->drawNode()->shapeCount(), 0u);
}

// With seven dots the target is 14 × 28 = 392, and two seconds of steps are enough to reach it.
TEST_F(GridTest, LongChainsCreepDownTheSides) {
    lay({"R R R R R R R"});
    press({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}});
    harness.advance(2.0);
    EXPECT_EQ(board->currentConnectionBorderSize(), 392.0f) << "14 x 28";
    EXPECT_EQ(board->drawNode()->shapeCount(), 6u) << "four corner bars and the full top and bottom bars";
}

// Moving the finger back to (1, 0) opens the square again, so the tint goes and only the top and
// bottom bars remain.
TEST_F(GridTest, ASquareTintsTheBoardAndClosesTheBorder) {
    lay({"R R", "R R"});
    press({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    harness.step();
    EXPECT_EQ(board->drawNode()->shapeCount(), 5u) << "the tint and four bars";
    harness.touchMoved(pointOf({1, 0}));
    harness.step();
    EXPECT_EQ(board->drawNode()->shapeCount(), 2u) << "back to the partial bars";
}

// The board's size, origin and border stroke are read by the first frame that lay() runs; these
// are the phone values, doubled on a pad below.
TEST_F(GridTest, GeometryComesFromTheBoardOnTheFirstFrame) {
    lay({"R R"});
    EXPECT_TRUE(board->paramsAreSet());
    EXPECT_EQ(board->w(), 320.0f);
    EXPECT_EQ(board->h(), 480.0f);
    EXPECT_EQ(board->startX(), 0.0f);
    EXPECT_EQ(board->borderStrokeSize(), 12.0f);
    EXPECT_EQ(board->backgroundColor(), *zel::KPThemeManager::sharedManager().currentTheme()->backgroundColor);
}

// The default must be set and the theme manager switched before the board is, or the board would
// recolour with the old mode; both are set back at the end so later tests see colour-blind mode
// off.
TEST_F(GridTest, AColourBlindSwitchRecoloursTheZezu) {
    lay({"R B W"});
    EXPECT_FALSE(dotAt(0, 0)->icon());
    setDefault("colorBlindEnabled", true);
    zel::KPThemeManager::sharedManager().switchColorBlindMode();
    board->switchColorBlindMode();
    ASSERT_TRUE(dotAt(0, 0)->icon()) << "the colour-blind symbol";
    EXPECT_TRUE(dotAt(0, 1)->icon());
    EXPECT_FALSE(dotAt(0, 2)->icon()) << "a blank has none";
    EXPECT_EQ(board->backgroundColor(), *zel::KPThemeManager::sharedManager().currentTheme()->backgroundColor);
    setDefault("colorBlindEnabled", false);
    zel::KPThemeManager::sharedManager().switchColorBlindMode();
}

// A pad harness of its own, outside the grid fixture: the spacing, the border stroke of 24 and the
// line width of 6 are each twice the phone values.
TEST(BoardOnAPad, DrawsAtTwiceThePhoneSizes) {
    plat::TestSandbox sandbox;
    fw::TestHarness harness(plat::DeviceClass::RetinaPad);
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    auto grid = zel::KivoGameBoardGrid::create();
    scene->addChild(grid);
    harness.step();
    EXPECT_EQ(grid->gridSpacing(), 78.0f);
    EXPECT_EQ(grid->borderStrokeSize(), 24.0f);
    EXPECT_EQ(zel::DotConnection::connection()->strokeWidth(), 6.0f);
}

}  // namespace
}  // namespace zeltest

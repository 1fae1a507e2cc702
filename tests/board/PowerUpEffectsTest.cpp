// Power-ups on a live board: the dispatch, the tap effects, the simple and the animated effects,
// each ending with one done report once the board rests; all on the virtual clock.
#include <algorithm>
#include <map>

#include "PipelineTestSupport.h"
#include "board/DotSuperFire.h"
#include "board/KivoGameBoardPowerUps.h"
#include "board/PowerUpDispatch.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzleWaterfall.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace zeltest {
namespace {

using zel::DotKind;
using zel::PowerUpEffect;
using Kind = headless::AudioCall::Kind;

// Records the power-up reports too, with the time each came.
class PowerUpDelegate : public PipelineDelegate {
public:
    // Virtual-clock times of each supply-crate report, read against `start` so a test can check
    // when the report came after the power-up was given.
    std::vector<double> crateTimes;
    std::vector<double> bonusTimes;
    // One entry per crate report, telling whether the grid was at rest at that moment; it stays
    // empty while `grid` is unset, and layBoard sets `grid` before anything is laid.
    std::vector<bool> restAtCrateReport;
    std::shared_ptr<zel::KivoGameBoardGrid> grid;

    // Tap power-ups log "used" once the tap is taken, so a test can count how many taps went
    // through.
    void usedPowerUpInGameBoard() override { events.push_back("used"); }
    void madeOneBonusMoveForEOGInGameBoard() override {
        events.push_back("bonus");
        bonusTimes.push_back(plat::now());
    }
    // The `grid` check guards reports that come before any board is laid.
    void doneAnimatingSupplyCrateInGameBoard() override {
        events.push_back("crate");
        crateTimes.push_back(plat::now());
        if (grid) restAtCrateReport.push_back(grid->isAtRest());
    }
};

class PowerUpEffectsTest : public PipelineTest {
protected:
    // Swaps the recording delegate for the power-up one, and seeds arc4random so each run makes
    // the same random placements and draws.
    PowerUpEffectsTest() {
        delegate = powerUps;
        plat::seedArc4random(11);
    }

    // Points the delegate at the new board before laying it, then clears events and audio calls,
    // so a test sees only what the power-up did and not the laying.
    void layBoard(const std::vector<std::string>& dots, const std::vector<std::string>& tiles = {}) {
        makeBoard();
        powerUps->grid = board;
        lay(dots, tiles);
        powerUps->events.clear();
        audio->clearCalls();
    }

    // Gives the board the power-up of the code and returns the time it was given.
    double give(int type) {
        // Kept so timeOf and the crate times can be read as seconds since the power-up was given.
        start = plat::now();
        board->getPowerUp(zel::KivoPuzzlePowerUp::powerUpWithType(type));
        return start;
    }

    // Counts only special dots of that kind, as the board's super-zezu lookup returns them.
    int countOfKind(DotKind kind) const { return static_cast<int>(board->getSuperZezuOfClass(kind).size()); }
    // Counts every dot whose colour index matches, whatever its kind.
    int countOfColour(int colorIndex) const {
        return static_cast<int>(std::count_if(board->zezu().begin(), board->zezu().end(),
                                              [colorIndex](const zel::DotPtr& d) { return d->colorIndex() == colorIndex; }));
    }
    // The first matching audio call, with its time made relative to `start`. An empty file matches
    // calls of that kind on any file, and nullopt means no such call was made.
    std::optional<double> timeOf(Kind kind, const std::string& file = {}) const {
        for (const auto& call : audio->calls()) {
            if (call.kind == kind && (file.empty() || call.file == file)) return call.time - start;
        }
        return std::nullopt;
    }

    std::shared_ptr<PowerUpDelegate> powerUps = std::make_shared<PowerUpDelegate>();
    double start = 0.0;
};

// Five colours, each row shifted one place left of the row above. Each colour is then once in
// every row and column, and no two neighbours share a colour, so laying it alone sets off no
// clears.
const std::vector<std::string> kPlain5 = {"R B G Y P", "B G Y P R", "G Y P R B", "Y P R B G", "P R B G Y"};

struct DispatchCase {
    std::optional<int> type;
    bool holds;
    bool highlights;
    double delay;
    PowerUpEffect effect;
};

// Each code is checked for whether it holds the board, lights up dots, waits before its effect and
// which effect it picks. Codes 0–2, 19, -4 and no code all fall back to unfreezing fire and hold
// nothing.
TEST(PowerUpDispatchTest, EachCodeHoldsLightsUpOrSchedulesItsEffect) {
    using E = PowerUpEffect;
    const DispatchCase cases[] = {
        {std::nullopt, false, false, 0.0, E::UnfreezeFire}, {0, false, false, 0.0, E::UnfreezeFire},
        {1, false, false, 0.0, E::UnfreezeFire},           {2, false, false, 0.0, E::UnfreezeFire},
        {3, true, true, 0.0, E::WaitForTap},               {4, true, true, 0.0, E::WaitForTap},
        {5, true, true, 0.0, E::WaitForTap},               {6, true, false, 0.5, E::RemoveAllFire},
        {7, true, false, 0.5, E::CrackAllIce},             {8, true, false, 0.0, E::FreezeFire},
        {9, true, false, 0.0, E::CrackAllIce},             {10, true, false, 0.0, E::BreakBlocks},
        {11, true, false, 0.5, E::PlaceRandomDynamite},    {12, true, false, 0.5, E::Waterfall},
        {13, true, false, 0.5, E::PlaceRandomShuffleDot},  {14, true, false, 0.5, E::Pyramid},
        {15, true, false, 0.5, E::AnchorSmash},            {16, true, false, 0.5, E::SureShot},
        {17, true, false, 0.5, E::RandomBombs},            {18, true, false, 0.5, E::Squares},
        {19, false, false, 0.0, E::UnfreezeFire},          {-4, false, false, 0.0, E::UnfreezeFire},
    };
    for (const DispatchCase& c : cases) {
        // Names the failing code in the output, since every case shares one set of expectations.
        SCOPED_TRACE(c.type ? "code " + std::to_string(*c.type) : std::string("none"));
        const zel::PowerUpDispatch d = zel::dispatchForPowerUpType(c.type);
        EXPECT_EQ(d.holds, c.holds);
        EXPECT_EQ(d.highlights, c.highlights);
        EXPECT_DOUBLE_EQ(d.delay, c.delay);
        EXPECT_EQ(d.effect, c.effect);
    }
}

// A one-cell drag stands for a tap; the highlight is checked before the tap, while the helper
// waits for it.
TEST_F(PowerUpEffectsTest, BombPlacerWaitsForOneTapAndExplodesEveryBomb) {
    layBoard(kPlain5);
    give(zel::kPowerUpBombPlacer);
    EXPECT_TRUE(dotAt(2, 2)->isHighlighted());
    ASSERT_TRUE(board->powerUpsHelper()->isWaitingForTap());
    drag({{2, 2}});
    EXPECT_EQ(powerUps->count("used"), 1);
    // A second tap while the bomb goes off is not taken.
    drag({{0, 0}});
    EXPECT_EQ(powerUps->count("used"), 1);
    // The bomb only goes off as frames run, so the removals are counted after the board rests.
    EXPECT_GT(stepUntilAtRest(), 0);
    EXPECT_GE(powerUps->count("removed"), 9);
}

// With the bomb placer at work, the expander call is still reported as a use but removes nothing.
// Once the expander is given, a tap on (0,0) removes every dot of that colour, which is five on
// kPlain5.
TEST_F(PowerUpEffectsTest, ExpanderClearsTheTappedColourOnlyWhenItIsTheExpander) {
    layBoard(kPlain5);
    give(zel::kPowerUpBombPlacer);
    board->useExpanderPowerUpWithDot(dotAt(0, 0));
    EXPECT_EQ(powerUps->count("used"), 1);
    EXPECT_EQ(powerUps->count("removed"), 0);

    give(zel::kPowerUpExpander);
    const int colour = dotAt(0, 0)->colorIndex();
    const int before = countOfColour(colour);
    drag({{0, 0}});
    EXPECT_EQ(powerUps->count("used"), 2);
    EXPECT_EQ(powerUps->count("removed"), before);
}

// The anchor at (1,1) and the fire at (3,3) leave 25 − 2 = 23 zezu for the sweep to recolour.
TEST_F(PowerUpEffectsTest, WaterfallSweepsTwentyThreeZezuThenStopsUpdatesAndReports) {
    layBoard({"R B G Y P", "B A Y P R", "G Y P R B", "Y P R F G", "P R B G Y"});
    auto waterfall = zel::KivoPuzzleWaterfall::powerUp();
    waterfall->setColor(3);
    start = plat::now();
    board->getPowerUp(waterfall);
    // 0.03 s short of the 0.5 s delay plus the 1.15 s sweep, so the sweep is not yet done and no
    // crate report has come.
    harness.advance(0.5 + 1.15 - 0.03);
    EXPECT_LT(countOfColour(3), 23 + 5);  // the last one not yet
    EXPECT_EQ(powerUps->count("crate"), 0);
    ASSERT_GT(stepUntilAtRest(), 0);
    harness.advance(0.1);
    // Every dot but the anchor and the fire took the colour.
    EXPECT_EQ(countOfColour(3), 23);
    EXPECT_EQ(countOfKind(DotKind::Anchor), 1);
    EXPECT_EQ(countOfKind(DotKind::Fire), 1);
    // The effects are stopped at about 1.65 s, and the crate report must come no earlier than that
    // and with the grid at rest.
    const auto stop = timeOf(Kind::StopAllEffects);
    ASSERT_TRUE(stop);
    EXPECT_NEAR(*stop, 0.5 + 1.15, 0.02);
    ASSERT_EQ(powerUps->crateTimes.size(), 1u);
    EXPECT_GE(powerUps->crateTimes[0] - start, *stop);
    EXPECT_EQ(powerUps->restAtCrateReport, std::vector<bool>{true});
    // The first sound played is the waterfall loop, at a lowered volume.
    const auto sound = audio->effectsPlayed().front();
    EXPECT_EQ(sound.file, "Waterfall_03.caf");
    EXPECT_TRUE(sound.loop);
    EXPECT_FLOAT_EQ(sound.volume, 0.35f);
}

// A reset 0.1 s into the sweep must cancel its pending steps, so three more seconds bring no crate
// report, no stop of the sound effects and no power-up at work.
TEST_F(PowerUpEffectsTest, AResetDropsTheDeferredStepsOfAnEffect) {
    layBoard(kPlain5);
    give(zel::kPowerUpWaterfall);
    harness.advance(0.6);  // the sweep has begun
    board->reset();
    powerUps->events.clear();
    harness.advance(3.0);
    EXPECT_EQ(powerUps->count("crate"), 0);
    EXPECT_FALSE(timeOf(Kind::StopAllEffects));
    EXPECT_FALSE(board->powerUpAtWork());
}

struct SimpleEffectCase {
    const char* name;
    int type;
    std::vector<std::string> dots;
    std::vector<std::string> tiles;
    // Optional sound the case must have played at some point after the power-up was given.
    const char* sound;  // nullptr: none
};

// Each case builds a fresh board and gets three seconds. Exactly one crate report must come, with
// the grid at rest and touches back on. Cases include an ice pick with no ice, which must still
// report.
TEST_F(PowerUpEffectsTest, EverySimpleEffectEndsWithOneReportAtRest) {
    const SimpleEffectCase cases[] = {
        {"fire freeze", zel::kPowerUpFireFreeze, {"F R B", "G Y P", "R B G"}, {}, "Frostbite_01.caf"},
        {"ice pick", zel::kPowerUpIceCracker, {"R B G", "G Y P", "R B G"}, {"1 2 3", "8 8 8", "8 8 1"}, nullptr},
        {"ice pick without ice", zel::kPowerUpIceCracker, {"R B G", "G Y P", "R B G"}, {}, nullptr},
        {"sledge hammer", zel::kPowerUpBlockBreaker, {". R B", "G Y P", "R B G"}, {"9 8 8", "8 8 8", "8 8 8"},
         "SledgeHammer_02.caf"},
        {"dynamite", zel::kPowerUpDynamite, {"R B R", "B R B", "R B R"}, {}, nullptr},
        {"shuffle dot", zel::kPowerUpShuffleDot, {"R B G", "G Y P", "R B G"}, {}, nullptr},
        {"extra moves", zel::kPowerUpAddMoves, {"F R B", "G Y P", "R B G"}, {}, "Frostbite_01.caf"},
    };
    for (const SimpleEffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        layBoard(c.dots, c.tiles);
        give(c.type);
        harness.advance(3.0);
        EXPECT_EQ(powerUps->count("crate"), 1);
        EXPECT_EQ(powerUps->restAtCrateReport, std::vector<bool>{true});
        EXPECT_TRUE(board->touchesEnabled());
        if (c.sound) {
            EXPECT_TRUE(timeOf(Kind::PlayEffect, c.sound));
        }
        // The board is dropped between cases so the next layBoard builds a new one;
        // restAtCrateReport is cleared by hand because layBoard clears only the events.
        board->removeFromParent();
        board.reset();
        powerUps->restAtCrateReport.clear();
    }
}

// Giving no power-up (nullptr) while fire freeze is at work unfreezes the fire and clears the
// power-up at work. Each of the two steps makes its own crate report and plays the frost sound
// once.
TEST_F(PowerUpEffectsTest, FireFreezeFreezesAndAnythingElseUnfreezes) {
    layBoard({"F R B", "G Y P", "R B G"});
    give(zel::kPowerUpFireFreeze);
    // Fetched before the unfreeze so the same fire dot is checked both times.
    const auto fire = std::static_pointer_cast<zel::DotSuperFire>(board->getSuperZezuOfClass(DotKind::Fire).front());
    EXPECT_TRUE(fire->freeze());
    ASSERT_TRUE(board->powerUpAtWork());
    EXPECT_EQ(board->powerUpAtWork()->powerUpType, zel::kPowerUpFireFreeze);
    harness.advance(1.0);
    board->getPowerUp(nullptr);
    EXPECT_FALSE(fire->freeze());
    EXPECT_FALSE(board->powerUpAtWork());
    harness.advance(1.0);
    EXPECT_EQ(powerUps->count("crate"), 2);
    EXPECT_EQ(audio->timesPlayed("Frostbite_01.caf"), 2u);
}

// Every ice tile is hit once; the sorted class indices of the ice tiles left must be exactly 2 and
// 3.
TEST_F(PowerUpEffectsTest, IcePickHitsEveryIceTileOnce) {
    layBoard({"R B G", "G Y P", "R B G"}, {"1 2 3", "8 8 8", "8 8 8"});
    give(zel::kPowerUpIceCracker);
    harness.advance(2.0);
    std::vector<int> codes;
    for (const auto& tile : board->getAllTilesOfClass(zel::TileKind::Ice)) codes.push_back(tile->classIndex());
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{2, 3}));
}

// Only the blocks at (1,1) and (3,3) may be left standing; sorting makes the check independent of
// tile order.
TEST_F(PowerUpEffectsTest, SledgeHammerBreaksPlainBlocksOfTheUpperHalfOnly) {
    layBoard({". R . B", "G Y P R", ". B G .", "G Y P R", "R . G Y", "B Y P R"},
             {"9 8 9 8", "8 8 8 8", "9 8 8 25", "8 8 8 8", "8 9 8 8", "8 8 8 8"});
    give(zel::kPowerUpBlockBreaker);
    harness.advance(2.0);
    std::vector<std::pair<int, int>> left;
    for (const auto& tile : board->tiles()) {
        if (tile->kind() == zel::TileKind::Block || tile->kind() == zel::TileKind::SidedBlock) left.push_back({tile->row(), tile->col()});
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}}));
}

// The board holds only two colours, so one dynamite per colour means two in all.
TEST_F(PowerUpEffectsTest, DynamiteTakesOneDotPerColour) {
    layBoard({"R B R", "B R B", "R B R"});
    give(zel::kPowerUpDynamite);
    harness.advance(2.0);
    EXPECT_EQ(countOfKind(DotKind::Dynamite), 2);
}

TEST_F(PowerUpEffectsTest, ShuffleDotAppearsAndTheBoardSettles) {
    layBoard(kPlain5);
    give(zel::kPowerUpShuffleDot);
    harness.advance(2.0);
    EXPECT_EQ(countOfKind(DotKind::Shuffle), 1);
    EXPECT_EQ(powerUps->count("crate"), 1);
    EXPECT_TRUE(board->touchesEnabled());
}

struct CrateCase {
    const char* name;
    int type;
    std::vector<std::string> dots;
    std::vector<std::string> tiles;
};

// Includes empty boards, one-dot boards and boards with no anchors. Even when there is nothing to
// act on, each animated effect must end with exactly one crate report at rest within six seconds.
TEST_F(PowerUpEffectsTest, EveryAnimatedCrateEndsWithOneReportAtRest) {
    const CrateCase cases[] = {
        {"pyramid", zel::kPowerUpPyramid, kPlain5, {}},
        {"pyramid on an empty board", zel::kPowerUpPyramid, {". .", ". ."}, {}},
        {"sure shot", zel::kPowerUpSureShot, kPlain5, {}},
        {"sure shot on an empty board", zel::kPowerUpSureShot, {". .", ". ."}, {}},
        {"anchor grab", zel::kPowerUpAnchorSmash, {"R A G Y P", "B G A P R", "G Y P R B", "Y P R B G", "P R B G Y"}, {}},
        {"anchor grab without anchors", zel::kPowerUpAnchorSmash, kPlain5, {}},
        {"bomb drop", zel::kPowerUpRandomBombs, kPlain5, {}},
        {"bomb drop on one dot", zel::kPowerUpRandomBombs, {". .", ". R"}, {}},
        {"bomb drop on an empty board", zel::kPowerUpRandomBombs, {". .", ". ."}, {}},
        {"force flood", zel::kPowerUpSquaresMaker, kPlain5, {}},
    };
    for (const CrateCase& c : cases) {
        SCOPED_TRACE(c.name);
        layBoard(c.dots, c.tiles);
        give(c.type);
        harness.advance(6.0);
        EXPECT_EQ(powerUps->count("crate"), 1);
        EXPECT_EQ(powerUps->restAtCrateReport, std::vector<bool>{true});
        EXPECT_TRUE(board->touchesEnabled());
        board->removeFromParent();
        board.reset();
        powerUps->restAtCrateReport.clear();
    }
}

// On 5 × 5 a row and a column share one dot, so the last cross removes 5 + 5 − 1 = 9. Nothing is
// gone at 3.45 s and all of it is gone by 3.55 s. The effects are stopped no later than the strike
// sound at about 3.5 s.
TEST_F(PowerUpEffectsTest, SureShotStrikesItsLastCrossThreeSecondsIn) {
    layBoard(kPlain5);
    give(zel::kPowerUpSureShot);
    harness.advance(0.5 + 2.95);
    EXPECT_EQ(powerUps->count("removed"), 0);
    harness.advance(0.1);
    // A full row and a full column, the crossing dot once.
    EXPECT_EQ(powerUps->count("removed"), 9);
    const auto strike = timeOf(Kind::PlayEffect, "SureShot_02.caf");
    ASSERT_TRUE(strike);
    EXPECT_NEAR(*strike, 3.5, 0.02);
    EXPECT_LT(*timeOf(Kind::StopAllEffects), *strike + 1e-9);
}

// The anchor at the centre plus the one dot beneath it make two removals, landing between 2.4 s
// and 2.6 s after the power-up was given.
TEST_F(PowerUpEffectsTest, AnchorGrabTakesAnAnchorAndTheZezuBelowItAfterTwoSeconds) {
    layBoard({"R B G", "G A P", "R B G"});
    give(zel::kPowerUpAnchorSmash);
    harness.advance(0.5 + 1.9);
    EXPECT_EQ(powerUps->count("removed"), 0);
    harness.advance(0.2);
    EXPECT_EQ(powerUps->count("removed"), 2);
    EXPECT_EQ(countOfKind(DotKind::Anchor), 0);
    EXPECT_TRUE(timeOf(Kind::PlayEffect, "Roar_01.caf"));
    EXPECT_TRUE(timeOf(Kind::PlayEffect, "AnchorGrab_01.caf"));
}

// Checks that the drop sound plays, that at least five of the nine dots go, and that one crate
// report comes.
TEST_F(PowerUpEffectsTest, BombDropPlacesTwoOrThreeBombsThatExplodeTogether) {
    layBoard({"R B G", "G Y P", "B R Y"});
    give(zel::kPowerUpRandomBombs);
    harness.advance(4.0);
    EXPECT_TRUE(timeOf(Kind::PlayEffect, "8_RandomDot.caf"));
    EXPECT_GE(powerUps->count("removed"), 5);
    EXPECT_EQ(powerUps->count("crate"), 1);
}

// With spawn list {0, 1, 2}, nothing is reported and touches stay off at 2.25 s, and the report
// has come by 2.35 s.
TEST_F(PowerUpEffectsTest, ForceFloodMakesSquaresOfTheLastSpawnColours) {
    layBoard(kPlain5);
    board->setDotIndexList({0, 1, 2});
    give(zel::kPowerUpSquaresMaker);
    harness.advance(0.5 + 1.75);
    EXPECT_EQ(powerUps->count("crate"), 0);
    EXPECT_FALSE(board->touchesEnabled());
    harness.advance(0.1);
    // The squares' zezu are replaced at 1.8 s; the board settles and reports after them.
    EXPECT_EQ(powerUps->count("crate"), 1);
    EXPECT_EQ(powerUps->restAtCrateReport, std::vector<bool>{true});
    // The first square is of the last colour of the spawn list.
    int twoByTwo = 0;
    // Each cell that can be the top-left of a 2 × 2 is tried, and only squares of colour 2 are
    // counted.
    for (int row = 0; row + 1 < 5; ++row) {
        for (int col = 0; col + 1 < 5; ++col) {
            const int c = dotAt(row, col)->colorIndex();
            if (dotAt(row, col + 1)->colorIndex() == c && dotAt(row + 1, col)->colorIndex() == c &&
                dotAt(row + 1, col + 1)->colorIndex() == c && c == 2) {
                ++twoByTwo;
            }
        }
    }
    EXPECT_GE(twoByTwo, 1);
}

TEST_F(PowerUpEffectsTest, SureShotBreaksABlockOnItsCrossingOnce) {
    // Only the block's row and column hold anything: every cross, the struck one too, crosses on it.
    layBoard({". . .", ". . .", ". . ."}, {"8 8 8", "8 9 8", "8 8 8"});
    give(zel::kPowerUpSureShot);
    harness.advance(0.5 + 3.1);
    // The block is removed once, though several crosses run through it.
    EXPECT_EQ(powerUps->count("tile"), 1);
    EXPECT_TRUE(board->getAllTilesOfClass(zel::TileKind::Block).empty());
    ASSERT_TRUE(board->boardTileColumns());
    // Column 1 still holds three tiles once the block is gone.
    EXPECT_EQ(board->boardTileColumns()->at(1).size(), 3u);
}

TEST_F(PowerUpEffectsTest, AnchorGrabKeepsTheBoardBusyUntilTheFallsAfterItsRemovalLand) {
    layBoard({"R B G", "G A P", "R B G"});
    give(zel::kPowerUpAnchorSmash);
    // Checkpoints at 0.6, 1.5 and 2.45 s, all before the removal; the board must stay busy and
    // unreported at each.
    for (const double at : {0.6, 1.5, 2.45}) {
        // Advances only by what is left to reach `at` since `start`, so the checkpoints do not add
        // up.
        harness.advance(at - (plat::now() - start));
        SCOPED_TRACE(at);
        EXPECT_FALSE(board->touchesEnabled());
        EXPECT_EQ(powerUps->count("crate"), 0);
    }
    ASSERT_GT(stepUntilAtRest(), 0);
    harness.advance(0.1);
    EXPECT_EQ(powerUps->count("removed"), 2);
    ASSERT_EQ(powerUps->crateTimes.size(), 1u);
    // After the removal at 2.5 s and the falls it started.
    EXPECT_GT(powerUps->crateTimes[0] - start, 2.5 + zel::KivoGameBoardGrid::kFallDuration - 0.02);
    EXPECT_EQ(powerUps->restAtCrateReport, std::vector<bool>{true});
}

TEST_F(PowerUpEffectsTest, ForceFloodLeavesTheBoardWholeWhenTheFingerTriesAMoveMeanwhile) {
    layBoard({"R B", "G Y", "P P"});
    board->setDotIndexList({0, 1, 2});
    give(zel::kPowerUpSquaresMaker);
    // Half-way between 2.0 s and 2.3 s: the bottom pair would set the zezu above it falling.
    harness.advance(0.5 + 1.6);
    drag({{0, 0}, {0, 1}});
    harness.advance(3.0);
    ASSERT_GT(stepUntilAtRest(), 0);
    std::map<std::pair<int, int>, int> onCell;
    // Every one of the six cells must hold exactly one dot: no two dots stacked on a cell and no
    // hole left by the interrupted move.
    for (const auto& dot : board->zezu()) ++onCell[{dot->row(), dot->col()}];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            EXPECT_EQ((onCell[{row, col}]), 1) << "row " << row << ", column " << col;
        }
    }
    EXPECT_EQ(board->zezu().size(), 6u);
    EXPECT_EQ(powerUps->count("crate"), 1);
    EXPECT_EQ(powerUps->restAtCrateReport, std::vector<bool>{true});
}

}  // namespace
}  // namespace zeltest

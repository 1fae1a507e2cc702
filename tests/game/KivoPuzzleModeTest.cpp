// The rules of a run: the limiter, the clock of a timed level, scoring with its multiplier, the
// counting of level goals and of the daily quest, the win test and the order of the reports.
#include <cctype>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "platform/RunLoop.h"

namespace zeltest {
namespace {

using zel::KivoPuzzleMode;
using zel::kFixed;
using zel::kMoves;
using zel::kTimed;

// Test names from the cases' names.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // gtest accepts only letters, digits and underscores in parameter names, so every other
    // character becomes '_'. For example, "moves run out, level lost" gives
    // "moves_run_out__level_lost". The cast to unsigned char keeps std::isalnum defined for bytes
    // above 127.
    std::string name = info.param.name;
    for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Joins the words with a comma between them and none at either end. For example, {"limiter",
// "failure"} gives "limiter,failure", and no words give an empty string. The expected report
// strings in the tables are written in this form.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ",") + w;
    return out;
}

// ---- moves levels: a script of events, the reports in order ----------------------------------------

// Script letters: m a move (one limiter unit), r a red dot removed (1 point, counts for red),
// S the board settles (the scene ends a waiting round there).
struct MovesCase {
    // The case's label, which caseName turns into the test name.
    const char* name;
    // The limiter allowance the level starts with.
    int moves;
    // Target of the level's one red goal.
    int redTarget;
    const char* script;
    // Expected reports in order, joined with commas.
    const char* reports;
    // Expected limiterAmount after the script. It is not held at zero, so the row with 0 moves
    // ends at -1.
    int movesLeft;
    // Expected gameIsOver after the script.
    bool over;
};

// Example with 1 move and target 2. The script rrmS meets the goal first, so the round waits. The
// move then takes the limiter from 1 to 0 with no report, and the settle reports success. The
// script rmrS ticks while the round still plays, so it reports limiter before success.
const MovesCase kMovesCases[] = {
    {"moves run out, level lost", 2, 5, "mSmS", "limiter,limiter,failure", 0, true},
    {"a lost round ends only at the settle", 1, 5, "m", "limiter", 0, false},
    {"won with moves left: waits for the settle", 5, 2, "mrrS", "limiter,success", 4, true},
    {"won: no end before the settle", 5, 2, "mrr", "limiter", 4, false},
    {"bonus ticks after the win report nothing", 5, 2, "mrrmmmS", "limiter,success", 1, true},
    {"last move runs out first, then wins", 1, 2, "rmrS", "limiter,success", 0, true},
    {"last move wins first, then runs out", 1, 2, "rrmS", "success", 0, true},
    {"goal over-reached still one end", 3, 1, "mrrrS", "limiter,success", 2, true},
    {"a settle while playing ends nothing", 3, 2, "mSmS", "limiter,limiter", 1, false},
    {"limiter below zero still reads run out", 0, 5, "mS", "limiter,failure", -1, true},
};

// Joins the rules fixture with one MovesCase, so each row of kMovesCases runs as its own test.
class MovesScriptTest : public RulesTest, public ::testing::WithParamInterface<MovesCase> {};

TEST_P(MovesScriptTest, ReportsInOrder) {
    const MovesCase& c = GetParam();
    // Star 1 at 1 point, so the goal alone decides the win.
    auto puzzle = level(kMoves, c.moves, {{zel::kGoalRed, c.redTarget}}, 1);
    auto mode = rulesOf(puzzle);
    mode->startRound();
    // One dot is reused for every r. It is worth 1 point and carries the any-zezu and red kinds,
    // so each removal adds 1 to the score and 1 to the red goal.
    const auto red = scoringDot(1, {zel::kGoalAnyZezu, zel::kGoalRed});
    for (const char* p = c.script; *p; ++p) {
        if (*p == 'm') mode->updateLimiter();
        if (*p == 'r') mode->scoreDotThatWasRemoved(*red);
        // S ends the round only when it is waiting and not yet over, as the scene does at a
        // settle. A settle while the round still plays changes nothing.
        if (*p == 'S' && mode->gameIsWaitingToBeOver() && !mode->gameIsOver()) mode->gameOver();
    }
    EXPECT_EQ(joined(reports->reports), c.reports);
    // The limiter keeps counting after a win. In "bonus ticks after the win report nothing", five
    // moves less four m leave 1.
    EXPECT_EQ(puzzle->limiterAmount(), c.movesLeft);
    EXPECT_EQ(mode->gameIsOver(), c.over);
    EXPECT_EQ(mode->modeTimer(), nullptr) << "a moves level has no clock";
    EXPECT_EQ(effectsNamed(KivoPuzzleMode::kTickSound), 0);
}

// caseName gives each row a readable test name.
INSTANTIATE_TEST_SUITE_P(Rules, MovesScriptTest, ::testing::ValuesIn(kMovesCases), caseName<MovesCase>);

TEST_F(RulesTest, FirstTickRecordsTheAllowanceAndResetRestoresIt) {
    auto puzzle = level(kMoves, 7, {{zel::kGoalRed, 3}});
    auto mode = rulesOf(puzzle);
    // These ticks come before any startRound, so the first one is where the allowance of 7 is
    // recorded.
    mode->updateLimiter();
    mode->updateLimiter();
    mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalRed}));
    // A multiplier above 1, so the reset has something to put back.
    mode->setScoreMultiplier(2);
    mode->updateLimiter();
    EXPECT_EQ(puzzle->initialLimiterAmount(), 7);

    // Pausing first shows that resetRound also clears the pause flag.
    mode->pauseGame();
    // resetRound puts back the recorded allowance, zeroes the score and goal counts, sets the
    // multiplier to 1 and counts one restart.
    mode->resetRound();
    EXPECT_EQ(puzzle->limiterAmount(), 7);
    EXPECT_EQ(puzzle->stars()->currentScore(), 0);
    EXPECT_EQ(puzzle->goalsList()[0]->currentAmount(), 0);
    EXPECT_EQ(mode->scoreMultiplier(), 1);
    EXPECT_EQ(mode->restartCount(), 1);
    EXPECT_FALSE(mode->gameIsPaused());
    EXPECT_FALSE(mode->gameIsOver());
    EXPECT_FALSE(mode->gameIsWaitingToBeOver());
}

TEST_F(RulesTest, ReplayAfterAnEndPlaysAFreshRound) {
    auto puzzle = level(kMoves, 1, {{zel::kGoalRed, 5}}, 1);
    auto mode = rulesOf(puzzle);
    mode->updateLimiter();
    mode->gameOver();
    // The second round reports limiter and failure again, so the ended first round does not block
    // a new failure. One resetRound gives a restart count of 1.
    mode->resetRound();
    mode->startRound();
    mode->updateLimiter();
    mode->gameOver();
    EXPECT_EQ(joined(reports->reports), "limiter,failure,limiter,failure");
    EXPECT_EQ(mode->restartCount(), 1);
}

TEST_F(RulesTest, StateChangesWithoutADelegate) {
    auto puzzle = level(kMoves, 1, {{zel::kGoalRed, 5}});
    // Built with no delegate: the waiting and over flags still change even with nothing to report
    // to.
    auto mode = zel::KivoPuzzleMode::puzzleModeWithPuzzle(puzzle);
    mode->updateLimiter();
    EXPECT_TRUE(mode->gameIsWaitingToBeOver());
    mode->gameOver();
    EXPECT_TRUE(mode->gameIsOver());
}

// ---- timed levels on the virtual clock ----------------------------------------------------------------

TEST_F(RulesTest, TimedLevelTicksTheLastSecondsAndRunsOutOnce) {
    auto puzzle = level(kTimed, 8, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->startRound();
    mode->startRound();  // a second start keeps one clock
    // 2.5 s in quarter-second steps pass two whole seconds, so 8 goes to 6. There is no tick sound
    // yet, because more than 5 seconds are left.
    sandbox.advance(2.5, 0.25);
    EXPECT_EQ(puzzle->limiterAmount(), 6);
    EXPECT_EQ(effectsNamed(KivoPuzzleMode::kTickSound), 0);

    // 8.5 s have now passed in all. The clock reaches 0 after eight ticks, one limiter report
    // each, and then reports timeUp and failure together.
    sandbox.advance(6.0, 0.25);
    EXPECT_EQ(puzzle->limiterAmount(), 0) << "the clock stops at 0";
    EXPECT_EQ(effectsNamed(KivoPuzzleMode::kTickSound), 6) << "ticks at 5, 4, 3, 2, 1 and 0 seconds left";
    EXPECT_EQ(joined(reports->reports), std::string("limiter,limiter,limiter,limiter,limiter,limiter,limiter,limiter,") +
                                            "timeUp,failure");
    EXPECT_TRUE(mode->gameIsWaitingToBeOver());
    // The clock is dropped once time is up.
    EXPECT_EQ(mode->modeTimer(), nullptr);

    // The settle that follows ends the round without a second failure.
    reports->reports.clear();
    // gameOver on a round whose failure was already reported ends it with no further report.
    mode->gameOver();
    EXPECT_TRUE(mode->gameIsOver());
    EXPECT_TRUE(reports->reports.empty());
}

TEST_F(RulesTest, TimedLevelWonByTheChainEndedAtTimeUpReportsSuccess) {
    // One second on the clock, one red dot needed, and a first star at 1 point.
    auto puzzle = level(kTimed, 1, {{zel::kGoalRed, 1}}, 1);
    auto mode = rulesOf(puzzle);
    mode->startRound();
    // The one second runs out, and failure is reported while the round waits.
    sandbox.advance(1.0);
    EXPECT_EQ(joined(reports->reports), "limiter,timeUp,failure");
    // The chain the scene ended at the time-up completes; a waiting round counts but does not wait anew.
    mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalRed}));
    // The dot meets both the goal and the star, so gameOver then reports success as well. One
    // round can report failure and then success.
    mode->gameOver();
    EXPECT_EQ(joined(reports->reports), "limiter,timeUp,failure,success");
}

TEST_F(RulesTest, TimedLevelWinStopsTheClock) {
    auto puzzle = level(kTimed, 30, {{zel::kGoalRed, 1}}, 1);
    auto mode = rulesOf(puzzle);
    mode->startRound();
    // Three seconds pass, taking the limiter from 30 to 27.
    sandbox.advance(3.0, 0.5);
    mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalRed}));
    EXPECT_TRUE(mode->gameIsWaitingToBeOver());
    // Ten more seconds change nothing once the win has stopped the clock.
    sandbox.advance(10.0, 0.5);
    EXPECT_EQ(puzzle->limiterAmount(), 27) << "the seconds left become the bonus";
    mode->gameOver();
    EXPECT_EQ(reports->reports.back(), "success");
}

TEST_F(RulesTest, PausedTimedLevelKeepsItsSecondsAndResumesOnAFreshClock) {
    auto puzzle = level(kTimed, 20, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->startRound();
    // 2.6 s in 0.2 s steps give two ticks, taking the limiter from 20 to 18.
    sandbox.advance(2.6, 0.2);
    mode->pauseGame();
    EXPECT_TRUE(mode->gameIsPaused());
    EXPECT_EQ(mode->modeTimer(), nullptr);
    // Thirty paused seconds leave the limiter at 18, since no clock runs.
    sandbox.advance(30.0, 0.5);
    EXPECT_EQ(puzzle->limiterAmount(), 18);

    mode->unpauseGame();
    // A fresh clock: its first second is a whole second after the resume.
    sandbox.advance(0.9, 0.1);
    EXPECT_EQ(puzzle->limiterAmount(), 18);
    // Now 1.1 s after the resume, the fresh clock's first tick takes the limiter to 17.
    sandbox.advance(0.2, 0.1);
    EXPECT_EQ(puzzle->limiterAmount(), 17);
}

// Unpausing takes the clock up only while the round plays with seconds left.
struct UnpauseCase {
    const char* name;
    // Value given to setGameIsOver before the unpause.
    bool over;
    // Value given to setGameIsWaitingToBeOver before the unpause.
    bool waiting;
    // The limiter amount the level starts with.
    int secondsLeft;
    // Whether unpauseGame should create a clock.
    bool clockRuns;
};

const UnpauseCase kUnpauseCases[] = {
    {"playing", false, false, 10, true},
    {"over", true, false, 10, false},
    {"waiting to be over", false, true, 10, false},
    {"no seconds left", false, false, 0, false},
    {"seconds below zero", false, false, -2, false},
};

class UnpauseTest : public RulesTest, public ::testing::WithParamInterface<UnpauseCase> {};

TEST_P(UnpauseTest, ClockRunsOnlyWhilePlaying) {
    const UnpauseCase& c = GetParam();
    auto puzzle = level(kTimed, c.secondsLeft, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->pauseGame();
    mode->setGameIsOver(c.over);
    mode->setGameIsWaitingToBeOver(c.waiting);
    // The flags are set directly while paused, so only unpauseGame decides whether a clock starts.
    mode->unpauseGame();
    EXPECT_FALSE(mode->gameIsPaused());
    EXPECT_EQ(mode->modeTimer() != nullptr, c.clockRuns);
    sandbox.advance(3.0, 0.5);
    // A running clock removes 3 seconds over 3 s in half-second steps, so 10 becomes 7. In every
    // other row the limiter stays where it started, -2 included.
    EXPECT_EQ(puzzle->limiterAmount(), c.secondsLeft - (c.clockRuns ? 3 : 0));
}

INSTANTIATE_TEST_SUITE_P(Rules, UnpauseTest, ::testing::ValuesIn(kUnpauseCases), caseName<UnpauseCase>);

TEST_F(RulesTest, RoundPausedBeforeItsStartStartsItsClockOnUnpause) {
    auto puzzle = level(kTimed, 10, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->pauseGame();
    // startRound while paused creates no clock.
    mode->startRound();
    EXPECT_EQ(mode->modeTimer(), nullptr);
    mode->unpauseGame();
    EXPECT_NE(mode->modeTimer(), nullptr);
}

TEST_F(RulesTest, RoundSetOverStopsTheClock) {
    auto puzzle = level(kTimed, 10, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->startRound();
    sandbox.advance(1.0);
    // A dead board: the scene sets the round over directly.
    mode->setGameIsOver(true);
    sandbox.advance(20.0, 1.0);
    // Only the first second was counted: 10 to 9.
    EXPECT_EQ(puzzle->limiterAmount(), 9);
    EXPECT_EQ(joined(reports->reports), "limiter");
    mode->startRound();
    EXPECT_EQ(mode->modeTimer(), nullptr) << "no new clock for a round that is over";
}

TEST_F(RulesTest, ContinuedTimedRoundRunsOutAgainWithANewFailure) {
    auto puzzle = level(kTimed, 1, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->startRound();
    sandbox.advance(1.0);
    // Ends the first round, after its timeUp and failure.
    mode->gameOver();
    // Extra time bought: the scene clears the flags, adds seconds and starts the round again.
    mode->setGameIsOver(false);
    mode->setGameIsWaitingToBeOver(false);
    // Two seconds are added. They give two more ticks, then timeUp and failure again, which is the
    // second half of the expected string.
    puzzle->setLimiterAmount(2);
    mode->startRound();
    sandbox.advance(2.0, 0.5);
    EXPECT_EQ(joined(reports->reports), "limiter,timeUp,failure,limiter,limiter,timeUp,failure");
}

TEST_F(RulesTest, ClockOfGoneRulesDoesNothing) {
    auto puzzle = level(kTimed, 10, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->startRound();
    // Drops the rules while the clock runs. Afterwards no tick reaches the puzzle and the run loop
    // holds nothing pending.
    mode.reset();
    sandbox.advance(3.0, 0.5);
    EXPECT_EQ(puzzle->limiterAmount(), 10);
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
}

TEST_F(RulesTest, CleanUpStopsTheClock) {
    auto puzzle = level(kTimed, 10, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->startRound();
    // cleanUpTimer stops the running clock, so three seconds later the limiter still reads 10.
    mode->cleanUpTimer();
    sandbox.advance(3.0, 0.5);
    EXPECT_EQ(puzzle->limiterAmount(), 10);
    mode->startRound();
    // cleanUpBeforeDeallocation stops the clock that the startRound just before it created.
    mode->cleanUpBeforeDeallocation();
    sandbox.advance(3.0, 0.5);
    EXPECT_EQ(puzzle->limiterAmount(), 10);
}

// ---- fixed boards and default goals ------------------------------------------------------------------

TEST_F(RulesTest, FixedBoardNeverEndsByTheWinTestNorCountsItsLimiter) {
    // A fixed board with a limiter of 0 and no goals.
    auto puzzle = level(kFixed, 0, {});
    // Two spawn codes, so the level gets two default goals, as asserted below.
    puzzle->setDotIndexList({0, 1});
    puzzle->setDotLayout(zel::makeLayout({{0, 1}}));
    auto mode = rulesOf(puzzle);
    ASSERT_EQ(puzzle->goalsList().size(), 2u) << "one default goal per spawn code";
    // After one purple dot and one blue dot, checkForPuzzleWin holds, yet the round does not start
    // waiting to end.
    mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalAnyZezu, zel::kGoalPurple}));
    mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalAnyZezu, zel::kGoalBlue}));
    ASSERT_TRUE(puzzle->checkForPuzzleWin());
    EXPECT_FALSE(mode->gameIsWaitingToBeOver());
    // A limiter tick on a fixed board neither reports nor starts the end.
    mode->updateLimiter();
    EXPECT_TRUE(reports->reports.empty());
    EXPECT_FALSE(mode->gameIsWaitingToBeOver());
}

TEST_F(RulesTest, LevelWithoutGoalsGetsAScoreGoal) {
    // No goals, and a first star at 3 points.
    auto puzzle = level(kMoves, 5, {}, 3);
    // Creating the rules is enough to add the goal.
    rulesOf(puzzle);
    ASSERT_EQ(puzzle->goalsList().size(), 1u);
    EXPECT_EQ(puzzle->goalsList()[0]->goalType(), zel::kGoalAnyZezu);
}

// ---- scoring ------------------------------------------------------------------------------------------

struct ScoreCase {
    const char* name;
    char item;  // d dot, t tile, s square, b bomb made, p bonus points
    int value;
    // Multiplier set before the item is scored.
    int multiplier;
    // Expected score after that one item.
    int score;
};

// Examples: an anchor scores 10 × 2 = 20. A square or a made bomb adds 0 even when doubled. Bonus
// points go in as given, so 7 stays 7 at multiplier 2.
const ScoreCase kScoreCases[] = {
    {"plain dot", 'd', 1, 1, 1},     {"magnet", 'd', 5, 1, 5},          {"anchor doubled", 'd', 10, 2, 20},
    {"ice tile", 't', 10, 1, 10},    {"ice tile doubled", 't', 10, 2, 20}, {"plain tile", 't', 0, 2, 0},
    {"square", 's', 0, 2, 0},        {"bomb made", 'b', 1, 2, 0},       {"bonus never doubled", 'p', 7, 2, 7},
};

class ScoreTest : public RulesTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTest, ScoresTheValueTimesTheMultiplier) {
    const ScoreCase& c = GetParam();
    auto puzzle = level(kMoves, 5, {{zel::kGoalRed, 5}});
    auto mode = rulesOf(puzzle);
    mode->setScoreMultiplier(c.multiplier);
    switch (c.item) {
        case 'd': mode->scoreDotThatWasRemoved(*scoringDot(c.value, {})); break;
        case 't': mode->scoreTileThatWasRemoved(*scoringTile(c.value, {})); break;
        // A square of colour index 0.
        case 's': mode->scoreSquareThatWasCreated(*zel::KivoSpecialMoveSquare::squareOfColorIndex(0, 2, 2)); break;
        case 'b': mode->scoreBombThatWasCreated(*scoringDot(c.value, {})); break;
        case 'p': mode->addBonusPoints(c.value); break;
    }
    EXPECT_EQ(puzzle->stars()->currentScore(), c.score);
}

INSTANTIATE_TEST_SUITE_P(Rules, ScoreTest, ::testing::ValuesIn(kScoreCases), caseName<ScoreCase>);

TEST_F(RulesTest, BonusPointsNeitherCountGoalsNorWin) {
    auto puzzle = level(kMoves, 5, {{zel::kGoalAnyZezu, 1}}, 10);
    auto mode = rulesOf(puzzle);
    // 50 bonus points pass the 10-point star but leave the goal count at 0.
    mode->addBonusPoints(50);
    // The goal is then met by hand, yet a further bonus point still does not start the end. Bonus
    // points do not run the win test.
    puzzle->goalsList()[0]->setCurrentAmount(1);
    mode->addBonusPoints(1);
    EXPECT_FALSE(mode->gameIsWaitingToBeOver());
    EXPECT_EQ(puzzle->goalsList()[0]->currentAmount(), 1);
}

TEST_F(RulesTest, FirstStarIsNeededForTheWin) {
    auto puzzle = level(kMoves, 5, {{zel::kGoalRed, 1}}, 3);
    auto mode = rulesOf(puzzle);
    // The goal is met, but this is only 1 point of the 3-point first star.
    mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalRed}));
    EXPECT_FALSE(mode->gameIsWaitingToBeOver()) << "goal met, 1 point of 3";
    // A 2-point dot with no goal kinds brings the score to 3, and the round now waits.
    mode->scoreDotThatWasRemoved(*scoringDot(2, {}));
    EXPECT_TRUE(mode->gameIsWaitingToBeOver());
}

// ---- goal and quest counting --------------------------------------------------------------------------

struct CountCase {
    const char* name;
    int levelGoal;           // the level's one goal type
    int questGoal;           // the quest's goal type, -1 for no quest
    char event;              // d dot removed, t tile removed, s square made, b bomb made
    std::vector<int> kinds;  // goal kinds of the piece (squares: colour index in kinds[0])
    // Expected currentAmount of the level goal.
    int levelCount;
    // Expected currentAmount of the quest, checked only when a quest exists.
    int questCount;
};

// Examples: a dot whose kinds hold kGoalRed twice counts 2 on both level and quest. A removed bomb
// dot counts the level's bomb goal but not the bomb quest. A made bomb counts for the quest and
// never for the level.
const CountCase kCountCases[] = {
    {"dot counts level and quest", zel::kGoalRed, zel::kGoalRed, 'd', {zel::kGoalAnyZezu, zel::kGoalRed}, 1, 1},
    {"dot with two matching kinds counts twice", zel::kGoalRed, zel::kGoalRed, 'd',
     {zel::kGoalRed, zel::kGoalRed}, 2, 2},
    {"dot of another kind counts nothing", zel::kGoalRed, zel::kGoalBlue, 'd', {zel::kGoalPurple}, 0, 0},
    {"no quest: the level still counts", zel::kGoalAnchors, -1, 'd', {zel::kGoalAnchors}, 1, 0},
    {"removed bomb never counts for a bomb quest", zel::kGoalBombs, zel::kGoalBombs, 'd',
     {zel::kGoalAnyZezu, zel::kGoalBombs}, 1, 0},
    {"made bomb counts for a bomb quest only", zel::kGoalBombs, zel::kGoalBombs, 'b', {zel::kGoalBombs}, 0, 1},
    {"made bomb counts for no other quest", zel::kGoalAnyZezu, zel::kGoalAnyZezu, 'b',
     {zel::kGoalAnyZezu, zel::kGoalBombs}, 0, 1},
    {"tile counts level and quest", zel::kGoalIce, zel::kGoalIce, 't', {zel::kGoalIce}, 1, 1},
    {"tile of a bomb kind counts for the quest", zel::kGoalIce, zel::kGoalBombs, 't', {zel::kGoalBombs}, 0, 1},
    {"square counts the quest only", zel::kGoalSquares, zel::kGoalSquares, 's', {zel::kDotColorRed}, 0, 1},
    {"square of a colour counts its colour quest", zel::kGoalSquares, zel::kGoalRedSquares, 's',
     {zel::kDotColorRed}, 0, 1},
    {"square of another colour misses", zel::kGoalSquares, zel::kGoalBlueSquares, 's', {zel::kDotColorRed}, 0, 0},
};

class CountTest : public RulesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTest, CountsMatchingKinds) {
    const CountCase& c = GetParam();
    // A target of 10 keeps one event from meeting the goal.
    auto puzzle = level(kMoves, 5, {{c.levelGoal, 10}});
    auto mode = rulesOf(puzzle);
    // Rows with -1 get no quest, and the quest check below is skipped.
    std::shared_ptr<zel::KivoPuzzleGoal> quest = c.questGoal >= 0 ? giveQuest(c.questGoal) : nullptr;
    switch (c.event) {
        case 'd': mode->scoreDotThatWasRemoved(*scoringDot(1, c.kinds)); break;
        case 't': mode->scoreTileThatWasRemoved(*scoringTile(10, c.kinds)); break;
        // For squares, kinds[0] is the colour index, which is kDotColorRed in every square row.
        case 's': mode->scoreSquareThatWasCreated(*zel::KivoSpecialMoveSquare::squareOfColorIndex(c.kinds[0], 2, 2)); break;
        case 'b': mode->scoreBombThatWasCreated(*scoringDot(1, c.kinds)); break;
    }
    EXPECT_EQ(puzzle->goalsList()[0]->currentAmount(), c.levelCount);
    if (quest) {
        EXPECT_EQ(quest->currentAmount(), c.questCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, CountTest, ::testing::ValuesIn(kCountCases), caseName<CountCase>);

TEST_F(RulesTest, AmountsAreNotCappedAtTheTarget) {
    // The 100-point star keeps three 1-point dots from winning the round.
    auto puzzle = level(kMoves, 5, {{zel::kGoalRed, 1}}, 100);
    auto mode = rulesOf(puzzle);
    auto quest = giveQuest(zel::kGoalRed, 1);
    // Three red dots against targets of 1: both counts reach 3.
    for (int i = 0; i < 3; ++i) mode->scoreDotThatWasRemoved(*scoringDot(1, {zel::kGoalRed}));
    EXPECT_EQ(puzzle->goalsList()[0]->currentAmount(), 3);
    EXPECT_EQ(quest->currentAmount(), 3);
}

}  // namespace
}  // namespace zeltest

/*
 * Tests KivoPuzzle, a level's data and rules: layouts, goals, star thresholds, the limiter, the
 * win check, start-of-level texts, the builder source printed by description(), and archiving.
 * makeLevel11 rebuilds one level with the same calls its description() prints, and several tests
 * start from that level. Layout cells are LayoutCell values that hold either a number or a text.
 * Most rules read a cell by its integer value, while sets and archives keep the two forms apart.
 * The last tests feed hand-written damaged records to the unarchiver and expect them to be
 * reported or refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ModelTestSupport.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "platform/Log.h"

namespace zel::test {
namespace {

using GoalSpec = std::pair<int, int>;  // goal type, target

// Builds the goals through the factory, in spec order, so a goal's index matches its spec.
KivoPuzzle::GoalList makeGoals(const std::vector<GoalSpec>& specs) {
    KivoPuzzle::GoalList goals;
    for (auto [type, target] : specs) goals.push_back(KivoPuzzleGoal::goalWithType(type, target));
    return goals;
}

// Reads goals back as (type, target) pairs so whole goal lists compare by value.
std::vector<GoalSpec> goalSpecs(const KivoPuzzle& puzzle) {
    std::vector<GoalSpec> specs;
    for (const auto& goal : puzzle.goalsList()) specs.emplace_back(goal->goalType(), goal->targetAmount());
    return specs;
}

// Built the way the level content builds the first level of the second pack.
std::shared_ptr<KivoPuzzle> makeLevel11() {
    auto l = std::make_shared<KivoPuzzle>();
    l->setPuzzleType(kMoves);
    l->setDotIndexList({0, 3, 7});
    l->setInitialDotLayout(makeLayout({{0, 0, 0}, {7, 7, 7}, {3, 0, 3}}));
    // The current dot layout is the very same object as the initial one, which the reset and
    // archive tests check by pointer.
    l->setDotLayout(l->initialDotLayout());
    l->setInitialTileLayout(makeLayout({{8, 8, 8}, {8, 8, 8}, {8, 8, 8}}));
    l->setTileLayout(l->initialTileLayout());
    // These three thresholds do not last: the auto-calculation below replaces them, and
    // description() then prints 130, 160, 190.
    l->setStars(KivoStarScore::starsWithValue1(130, 140, 205));
    l->setGoalsList(makeGoals({{12, 7}, {2, 30}, {5, 30}}));
    l->setLimiterAmount(15);
    l->setBonusPowerUpType(5);
    // Must run after the goals and limiter are set, because the thresholds are computed from them.
    l->autoCalculateStarFirstStarValue();
    l->setSupplyCratesToExclude({18, 11, 17, 16});
    l->setPuzzleIndex(11);
    return l;
}

class KivoPuzzleTest : public ModelTest {};

TEST_F(KivoPuzzleTest, NewLevelIsEmpty) {
    KivoPuzzle puzzle;
    EXPECT_EQ(puzzle.puzzleIndex(), 0);
    EXPECT_EQ(puzzle.puzzleType(), 0);
    EXPECT_EQ(puzzle.limiterAmount(), 0);
    EXPECT_EQ(puzzle.initialLimiterAmount(), 0);
    EXPECT_EQ(puzzle.bonusPowerUpType(), 0);
    EXPECT_FALSE(puzzle.stars());
    // A new level has no layout of either kind, current or initial.
    EXPECT_FALSE(puzzle.dotLayout() || puzzle.tileLayout() || puzzle.initialDotLayout() || puzzle.initialTileLayout());
    EXPECT_TRUE(puzzle.goalsList().empty());
    EXPECT_FALSE(puzzle.tutorialPackName());
    // Nothing to hold on to, yet every rule answers.
    EXPECT_FALSE(puzzle.checkForPuzzleWin());
    puzzle.resetPuzzle();
    puzzle.autoCalculateStarFirstStarValue();
    EXPECT_TRUE(puzzle.getGoalMessaging().empty());
    EXPECT_TRUE(puzzle.getInitialZezuForPuzzle().empty());
}

struct ThresholdCase {
    const char* name;
    std::vector<GoalSpec> goals;
    int limiter;
    int given[3];
    int expected[4];
};

TEST_F(KivoPuzzleTest, AutomaticThresholdsComeFromGoalsAndLimiterAndLeaveTheFourth) {
    // Traced rule: the first threshold is the sum of goal units, with 10 per anchor (12) or ice
    // (18) target, 1 per colour target and 0 for types 1, 15 and 17. The second threshold is the
    // first plus 2 × limiter and the third the first plus 4 × limiter. Row one gives 7×10 + 30 +
    // 30 = 130, then 130 + 30 = 160, then 190. The fourth stays at the given third plus 100, as
    // set by starsWithValue1, even when it ends up below the new third (544 against 360).
    const ThresholdCase cases[] = {
        {"anchors and colours", {{12, 7}, {2, 30}, {5, 30}}, 15, {130, 140, 205}, {130, 160, 190, 305}},
        {"three colours", {{3, 15}, {4, 15}, {6, 15}}, 20, {10, 20, 30}, {45, 85, 125, 130}},
        {"only zero-unit goals", {{1, 20}, {15, 5}, {17, 3}}, 10, {50, 60, 70}, {0, 20, 40, 170}},
        {"fourth left far below the third", {{18, 30}}, 61, {100, 180, 260}, {300, 422, 544, 360}},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzle puzzle;
        puzzle.setStars(KivoStarScore::starsWithValue1(c.given[0], c.given[1], c.given[2]));
        puzzle.setGoalsList(makeGoals(c.goals));
        puzzle.setLimiterAmount(c.limiter);
        // Score and star flag are set before the calculation to show that it changes thresholds
        // only.
        puzzle.stars()->setCurrentScore(12);
        puzzle.stars()->setStarAchieved1(true);

        puzzle.autoCalculateStarFirstStarValue();

        const auto& stars = *puzzle.stars();
        EXPECT_EQ((std::vector<int>{stars.starValue1(), stars.starValue2(), stars.starValue3(), stars.starValue4()}),
                  (std::vector<int>{c.expected[0], c.expected[1], c.expected[2], c.expected[3]}));
        EXPECT_EQ(stars.currentScore(), 12);
        EXPECT_TRUE(stars.starAchieved1());
        EXPECT_FALSE(stars.starAchieved2());
    }
}

TEST_F(KivoPuzzleTest, FixedBoardTakesGoalsAndThresholdsFromItsLayout) {
    KivoPuzzle puzzle;
    puzzle.setPuzzleType(kFixed);
    puzzle.setDotIndexList({0, 3, 3});
    // Three purple, two green (one written as text), one anchor, one empty cell.
    puzzle.setInitialDotLayout(makeLayout({{0, LayoutCell::text("3"), 0}, {7, 3, -1}, {0, 8, 8}}));
    puzzle.setDotLayout(puzzle.initialDotLayout());
    puzzle.setGoalsList(makeGoals({{18, 4}}));  // replaced whatever it was
    puzzle.setStars(KivoStarScore::starsWithValue1(1, 2, 3));

    // On a fixed board this replaces the goals with one goal per colour counted in the current dot
    // layout, here cells 0 and 3 giving goal types 2 and 5. It then sets the thresholds from the
    // layout total.
    puzzle.addDefaultGoals();

    EXPECT_EQ(goalSpecs(puzzle), (std::vector<GoalSpec>{{2, 3}, {5, 2}}));
    // Layout total: 3 + 2 + 2 random dots + 10 for the anchor = 17.
    const auto& stars = *puzzle.stars();
    EXPECT_EQ(stars.starValue1(), 5);   // 17 * 0.33 = 5.61
    EXPECT_EQ(stars.starValue2(), 11);  // 17 * 0.66 = 11.22
    EXPECT_EQ(stars.starValue3(), 17);
    // The fourth threshold is recomputed as the total plus 100, not kept from the stars given
    // above.
    EXPECT_EQ(stars.starValue4(), 117);
}

TEST_F(KivoPuzzleTest, FixedBoardExampleOfSevenCells) {
    KivoPuzzle puzzle;
    puzzle.setPuzzleType(kFixed);
    puzzle.setDotIndexList({0, 3, 3});
    // Only the current dot layout is set and no stars exist yet, so addDefaultGoals reads the
    // current layout and creates the stars itself.
    puzzle.setDotLayout(makeLayout({{0, 0, 0, 3}, {3, 7, -1, -1}}));
    puzzle.addDefaultGoals();
    EXPECT_EQ(goalSpecs(puzzle), (std::vector<GoalSpec>{{2, 3}, {5, 2}}));
    // Total 3 + 2 + 10 for the anchor = 15, so 15 × 0.33 = 4.95 truncates to 4, and 15 × 0.66 =
    // 9.9 truncates to 9.
    EXPECT_EQ(puzzle.stars()->starValue1(), 4);
    EXPECT_EQ(puzzle.stars()->starValue2(), 9);
    EXPECT_EQ(puzzle.stars()->starValue3(), 15);
}

TEST_F(KivoPuzzleTest, MovesAndTimedLevelsGetOneScoreGoalOnlyWhenTheyHaveNone) {
    for (int type : {kMoves, kTimed}) {
        SCOPED_TRACE("puzzle type " + std::to_string(type));
        KivoPuzzle without;
        without.setPuzzleType(type);
        without.setStars(KivoStarScore::starsWithValue1(250, 300, 350));
        // With no goals, winning comes down to the first star alone.
        EXPECT_EQ(without.checkForPuzzleWin(), without.firstStarAchieved());
        without.addDefaultGoals();
        // The only added goal is a score goal (type 0) whose target is the first threshold.
        EXPECT_EQ(goalSpecs(without), (std::vector<GoalSpec>{{0, 250}}));
        EXPECT_EQ(without.stars()->starValue1(), 250);

        KivoPuzzle with;
        with.setPuzzleType(type);
        with.setStars(KivoStarScore::starsWithValue1(250, 300, 350));
        with.setGoalsList(makeGoals({{4, 20}}));
        const auto goal = with.goalsList().front();
        with.addDefaultGoals();
        ASSERT_EQ(with.goalsList().size(), 1u);
        // An existing goal list is left as it was, down to the same goal object.
        EXPECT_EQ(with.goalsList().front(), goal);
    }
}

TEST_F(KivoPuzzleTest, LimiterCountsDownAndResetRestoresTheFirstCountedValue) {
    auto puzzle = makeLevel11();
    // initialLimiterAmount stays 0 until the first tick, and a reset with nothing recorded leaves
    // the limiter alone.
    puzzle->resetPuzzle();  // nothing counted yet: the limiter stays
    EXPECT_EQ(puzzle->limiterAmount(), 15);
    EXPECT_EQ(puzzle->initialLimiterAmount(), 0);

    puzzle->tickDownPuzzleLimiterAmount();
    EXPECT_EQ(puzzle->limiterAmount(), 14);
    // The first tick records the pre-tick value, 15, as the initial amount.
    EXPECT_EQ(puzzle->initialLimiterAmount(), 15);
    puzzle->resetPuzzle();
    EXPECT_EQ(puzzle->limiterAmount(), 15);

    puzzle->setLimiterAmount(20);  // an extra-moves power-up
    puzzle->tickDownPuzzleLimiterAmount();
    // Later ticks never overwrite the recorded value, so a reset after extra moves returns to 15,
    // not 20.
    EXPECT_EQ(puzzle->initialLimiterAmount(), 15);
    puzzle->resetPuzzle();
    EXPECT_EQ(puzzle->limiterAmount(), 15);

    KivoPuzzle last;
    last.setLimiterAmount(1);
    last.tickDownPuzzleLimiterAmount();
    last.tickDownPuzzleLimiterAmount();
    // The limiter is not clamped: 1 ticked twice gives -1.
    EXPECT_EQ(last.limiterAmount(), -1);
    EXPECT_EQ(last.initialLimiterAmount(), 1);
}

TEST_F(KivoPuzzleTest, ResetBringsScoreGoalsAndLayoutsBackToTheStart) {
    auto puzzle = makeLevel11();
    const LayoutRef initialDots = puzzle->initialDotLayout();
    EXPECT_EQ(puzzle->dotLayout(), initialDots);  // one shared value

    puzzle->stars()->updateStarScore(150);
    puzzle->goalsList()[0]->setCurrentAmount(7);
    puzzle->goalsList()[0]->setPreviousAmount(2);
    puzzle->setDotLayout(makeLayout({{LayoutCell::text("1"), LayoutCell::text("2"), LayoutCell::text("4")}}));
    puzzle->setTileLayout(makeLayout({{8, 8, 8}}));

    puzzle->resetPuzzle();

    EXPECT_EQ(puzzle->stars()->currentScore(), 0);
    EXPECT_FALSE(puzzle->stars()->starAchieved1());
    // Reset clears the progress of each goal but keeps the goal itself.
    EXPECT_EQ(puzzle->goalsList()[0]->currentAmount(), 0);
    EXPECT_EQ(puzzle->goalsList()[0]->previousAmount(), 0);
    // The current layouts point back to the initial objects, not to copies.
    EXPECT_EQ(puzzle->dotLayout(), initialDots);
    EXPECT_EQ(puzzle->tileLayout(), puzzle->initialTileLayout());
}

struct WinCase {
    const char* name;
    std::vector<GoalSpec> goals;
    std::vector<int> reached;
    int score;
    int accomplished;
    bool win;
};

TEST_F(KivoPuzzleTest, WinNeedsTheFirstStarAndEveryGoal) {
    const WinCase cases[] = {
        {"no goals, first star", {}, {}, 130, 0, true},
        {"no goals, no star", {}, {}, 129, 0, false},
        {"all goals, first star", {{2, 5}, {12, 3}}, {5, 4}, 130, 2, true},
        {"all goals, no star", {{2, 5}, {12, 3}}, {5, 4}, 100, 2, false},
        {"one goal short", {{2, 5}, {12, 3}}, {4, 3}, 500, 1, false},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzle puzzle;
        puzzle.setStars(KivoStarScore::starsWithValue1(130, 160, 190));
        puzzle.setGoalsList(makeGoals(c.goals));
        for (std::size_t i = 0; i < c.reached.size(); ++i) puzzle.goalsList()[i]->setCurrentAmount(c.reached[i]);
        puzzle.stars()->updateStarScore(c.score);
        EXPECT_EQ(puzzle.getNumberOfGoalsAccomplished(), c.accomplished);
        EXPECT_EQ(puzzle.allGoalsHaveBeenAccomplished(), c.accomplished == static_cast<int>(c.goals.size()));
        EXPECT_EQ(puzzle.checkForPuzzleWin(), c.win);
    }
}

struct MessagingCase {
    const char* name;
    int type;
    std::vector<GoalSpec> goals;
    std::vector<std::string> expected;
};

TEST_F(KivoPuzzleTest, GoalTextsOfTheLevelStart) {
    const MessagingCase cases[] = {
        {"anchors", kMoves, {{12, 7}}, {"Sink The Anchors", " in 15 Moves "}},
        {"two goals", kMoves, {{12, 7}, {2, 30}}, {"Complete Objectives", " in 15 Moves "}},
        {"score", kMoves, {{0, 250}}, {"Score 250 points", " in 15 Moves "}},
        {"timed colour", kTimed, {{4, 20}}, {"Connect The Zezu", " in 15 Seconds "}},
        {"squares of a colour", kMoves, {{9, 3}}, {"Make These Squares", " in 15 Moves "}},
        {"squares of any colour", kMoves, {{1, 3}}, {"Connect The Zezu", " in 15 Moves "}},
        {"blank", kMoves, {{14, 3}}, {"Connect Blank Zezu", " in 15 Moves "}},
        {"fire", kMoves, {{15, 3}}, {"Douse The Fires", " in 15 Moves "}},
        {"bombs", kMoves, {{16, 3}}, {"Create The Bombs", " in 15 Moves "}},
        {"blocks", kMoves, {{17, 3}}, {"Break The Blocks", " in 15 Moves "}},
        {"ice", kMoves, {{18, 3}}, {"Break The Ice", " in 15 Moves "}},
        {"magnets", kMoves, {{19, 3}}, {"Connect All Magnets", " in 15 Moves "}},
        {"fixed board", kFixed, {{12, 7}, {2, 30}}, {"Connect All The Zezu", "Don't Leave Any Behind"}},
        {"no goals", kMoves, {}, {}},
    };
    for (const MessagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzle puzzle;
        puzzle.setPuzzleType(c.type);
        puzzle.setLimiterAmount(15);
        puzzle.setStars(KivoStarScore::starsWithValue1(250, 300, 350));
        puzzle.setGoalsList(makeGoals(c.goals));
        EXPECT_EQ(puzzle.getGoalMessaging(), c.expected);
    }
}

TEST_F(KivoPuzzleTest, InitialZezuKeepNumberAndTextApart) {
    KivoPuzzle puzzle;
    puzzle.setDotLayout(makeLayout({{9, LayoutCell::text("9"), 9}, {-1, 0, LayoutCell::text("9")}}));
    puzzle.setTileLayout(makeLayout({{8, 8, 1}, {8, LayoutCell::text("1"), 8}}));
    // Number 9 and text "9" stay two separate entries, and -1 is listed like any other cell.
    EXPECT_EQ(puzzle.getInitialZezuForPuzzle(), (std::set<LayoutCell>{9, LayoutCell::text("9"), -1, 0}));
    EXPECT_EQ(puzzle.getInitialTilesForPuzzle(), (std::set<LayoutCell>{8, 1, LayoutCell::text("1")}));
}

TEST_F(KivoPuzzleTest, CellsReadByTheirIntegerValue) {
    const std::pair<LayoutCell, int> cases[] = {
        {LayoutCell(7), 7},      {LayoutCell::text("7"), 7},   {LayoutCell::text("-1"), -1},
        {LayoutCell::text(" 12x"), 12}, {LayoutCell::text("abc"), 0}, {LayoutCell::text(""), 0},
        {LayoutCell::text("99999999999"), 2147483647},
    };
    for (const auto& [cell, value] : cases) EXPECT_EQ(cell.intValue(), value) << cell.textValue();
}

TEST_F(KivoPuzzleTest, LevelTextIsBuilderSourceOfTheLevel) {
    auto puzzle = makeLevel11();
    // A cell rewritten as text prints as its integer.
    puzzle->setDotLayout(makeLayout({{0, 0, 0}, {7, 7, 7}, {LayoutCell::text("3"), 0, 3}}));
    // The banner separator is "//" followed by 96 dashes.
    const std::string separator = "//" + std::string(96, '-');
    // Text cells print as integers and the thresholds print as computed (130, 160, 190). Each list
    // entry takes a trailing comma. Goals print by their names, and the bonus line comes after
    // push_back.
    const std::string expected = "\n\n" + separator + "\n// Level 11\n" + separator +
                                 "\nl = std::make_shared<KivoPuzzle>();"
                                 "\nl->setPuzzleType(kMoves);"
                                 "\nl->setDotIndexList({0,3,7,});"
                                 "\nl->setInitialDotLayout(makeLayout({{0,0,0,},\n{7,7,7,},\n{3,0,3,}}));"
                                 " l->setDotLayout(l->initialDotLayout());"
                                 "\nl->setInitialTileLayout(makeLayout({{8,8,8,},\n{8,8,8,},\n{8,8,8,}}));"
                                 " l->setTileLayout(l->initialTileLayout());"
                                 "\nl->setStars(KivoStarScore::starsWithValue1(130, 160, 190));"
                                 "\nl->setGoalsList({KivoPuzzleGoal::goalWithType(kAnchorDot, 7),"
                                 "\nKivoPuzzleGoal::goalWithType(kPurpleDot, 30),"
                                 "\nKivoPuzzleGoal::goalWithType(kGreenDot, 30)});"
                                 "\nl->setLimiterAmount(15);"
                                 "\nl->autoCalculateStarFirstStarValue();"
                                 "\nreturnArr.push_back(l);"
                                 "\nl->setBonusPowerUpType(5);\n";
    EXPECT_EQ(puzzle->description(), expected);

    // No tile line for a level without tiles, no bonus line for bonus 0.
    puzzle->setTileLayout(makeLayout(Layout{}));
    puzzle->setBonusPowerUpType(0);
    const std::string text = puzzle->description();
    EXPECT_EQ(text.find("setInitialTileLayout"), std::string::npos);
    EXPECT_EQ(text.find("setBonusPowerUpType"), std::string::npos);
}

TEST_F(KivoPuzzleTest, LevelTextNames) {
    KivoPuzzle puzzle;
    // Only 0 and 1 have their own names; any other type, like 2 or 7, prints as kFixed.
    const std::pair<int, const char*> types[] = {{0, "kMoves"}, {1, "kTimed"}, {2, "kFixed"}, {7, "kFixed"}};
    for (auto [type, name] : types) {
        puzzle.setPuzzleType(type);
        EXPECT_EQ(puzzle.getPuzzleTypeString(), name);
    }
    const std::pair<int, std::optional<std::string>> powerUps[] = {
        {0, "kMoves"}, {1, "kTimed"}, {3, "kBombPlacer"}, {4, "kExpander"}, {2, std::nullopt}, {5, std::nullopt}};
    for (const auto& [code, name] : powerUps) {
        puzzle.setBonusPowerUpType(code);
        EXPECT_EQ(puzzle.getPowerUpString(), name) << "power-up " << code;
    }
    const std::pair<int, std::optional<std::string>> goals[] = {
        {2, "kPurpleDot"}, {3, "kBlueDot"},   {4, "kRedDot"},   {5, "kGreenDot"}, {6, "kYellowDot"},
        {12, "kAnchorDot"}, {14, "kBlankDot"}, {18, "kIceTile"}, {0, std::nullopt}, {13, std::nullopt}};
    for (const auto& [type, name] : goals) {
        EXPECT_EQ(KivoPuzzle::getGoalTypeStringWithGoalType(type), name) << "goal type " << type;
    }
}

TEST_F(KivoPuzzleTest, ArchiveKeepsTheLevelAndItsCellForms) {
    auto puzzle = makeLevel11();
    puzzle->setIndexPrerequisitesForUnlock({10});
    puzzle->setTutorialPackName("Basics");
    // Ticks once, so the archive holds limiter 14 with an initial amount of 15.
    puzzle->tickDownPuzzleLimiterAmount();
    puzzle->stars()->updateStarScore(135);
    puzzle->goalsList()[1]->setCurrentAmount(12);
    // A level saved in play: new current layouts with the rewritten cells as text.
    puzzle->setDotLayout(makeLayout({{LayoutCell::text("4"), 0, LayoutCell::text("-1")}, {7, 7, 7}, {3, 0, 3}}));

    auto back = roundTrip<KivoPuzzle>(*puzzle);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->puzzleIndex(), 11);
    EXPECT_EQ(back->indexPrerequisitesForUnlock(), std::vector<int>{10});
    EXPECT_EQ(back->supplyCratesToExclude(), (std::vector<int>{18, 11, 17, 16}));
    EXPECT_EQ(back->bonusPowerUpType(), 5);
    EXPECT_EQ(back->puzzleType(), kMoves);
    EXPECT_EQ(back->limiterAmount(), 14);
    EXPECT_EQ(back->initialLimiterAmount(), 15);
    EXPECT_EQ(back->dotIndexList(), (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(*back->dotLayout(), *puzzle->dotLayout());
    // Each cell keeps its form, text or number, through the archive.
    EXPECT_TRUE((*back->dotLayout())[0][0].isText());
    EXPECT_TRUE((*back->dotLayout())[0][1].isNumber());
    EXPECT_EQ(*back->initialDotLayout(), *puzzle->initialDotLayout());
    EXPECT_EQ(*back->tileLayout(), *puzzle->tileLayout());
    EXPECT_EQ(back->tileLayout(), back->initialTileLayout());  // still one shared value
    EXPECT_EQ(goalSpecs(*back), goalSpecs(*puzzle));
    EXPECT_EQ(back->goalsList()[1]->currentAmount(), 12);
    EXPECT_EQ(back->stars()->starValue1(), 130);
    EXPECT_EQ(back->stars()->starValue3(), 190);
    // The fourth threshold is not restored and reads 0 after decoding.
    EXPECT_EQ(back->stars()->starValue4(), 0);
    EXPECT_EQ(back->stars()->currentScore(), 135);
    EXPECT_TRUE(back->stars()->starAchieved1());
    // The tutorial pack name is not kept in the archive.
    EXPECT_FALSE(back->tutorialPackName());
    EXPECT_FALSE(back->hasDamagedLayoutCells());
}

TEST_F(KivoPuzzleTest, ALevelWithoutExclusionsArchivesNoExclusionKey) {
    auto puzzle = makeLevel11();
    puzzle->setSupplyCratesToExclude({});
    const std::string text = plat::KeyedArchiver::archivedText(*puzzle);
    // An empty exclusion list writes no key at all and still decodes as an empty list.
    EXPECT_EQ(text.find("supplyCratesToExclude"), std::string::npos);
    EXPECT_NE(text.find("bonusPowerUpType"), std::string::npos);
    const auto back = roundTrip<KivoPuzzle>(*puzzle);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->supplyCratesToExclude().empty());
}

TEST_F(KivoPuzzleTest, ArchiveWritesItsKeysInOrderWithTheirTypes) {
    auto puzzle = makeLevel11();
    puzzle->setTutorialPackName("Basics");
    const std::string text = plat::KeyedArchiver::archivedText(*puzzle);
    // Expected order of the archived keys. tutorialPackName is absent, and so is its value.
    const char* keys[] = {"puzzleIndex", "indexPrerequisitesForUnlock", "supplyCratesToExclude", "bonusPowerUpType",
                          "puzzleType", "limiterAmount", "initialLimiterAmount", "stars", "goalsList", "dotIndexList",
                          "dotLayout", "tileLayout", "initialDotLayout", "initialTileLayout"};
    std::size_t previous = 0;
    for (const char* key : keys) {
        const std::size_t at = text.find("\"" + std::string(key) + "\"");
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key << " out of order";
        previous = at;
    }
    EXPECT_EQ(text.find("tutorialPackName"), std::string::npos);
    EXPECT_EQ(text.find("Basics"), std::string::npos);

    using Type = plat::Value::Type;
    probeArchive(*puzzle, [](plat::Decoder& decoder) {
        for (const char* key : {"puzzleIndex", "bonusPowerUpType", "puzzleType", "limiterAmount", "initialLimiterAmount"}) {
            // Scalars are stored as integers, while lists and layouts are stored as arrays.
            EXPECT_EQ(storedType(decoder, key), Type::Integer) << key;
        }
        for (const char* key : {"supplyCratesToExclude", "dotIndexList", "dotLayout", "initialTileLayout"}) {
            EXPECT_EQ(storedType(decoder, key), Type::Array) << key;
        }
        // Stars and goals are stored as nested archived objects of their own classes.
        EXPECT_TRUE(decoder.decodeObjectOfClass<KivoStarScore>("stars"));
        EXPECT_EQ(decoder.decodeObjectsOfClass<KivoPuzzleGoal>("goalsList").value_or(KivoPuzzle::GoalList{}).size(), 3u);
    });
}

// Writes a "KivoPuzzle" record with the given dot layout value, as a damaged file could hold.
class DamagedLevelRecord : public plat::Archivable {
public:
    explicit DamagedLevelRecord(plat::Value dotLayout) : dotLayout_(std::move(dotLayout)) {}
    // Using KivoPuzzle's archive class name makes the unarchiver build a KivoPuzzle from a record
    // holding only these two keys.
    std::string archiveClassName() const override { return KivoPuzzle::kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override {
        coder.encodeInteger("puzzleIndex", 12);
        coder.encodeValue("dotLayout", dotLayout_);
    }

private:
    plat::Value dotLayout_;
};

TEST_F(KivoPuzzleTest, DamagedLayoutCellsAreReportedOrRefused) {
    using Array = plat::Value::Array;
    plat::LogCapture log;

    // A text cell that is not a number reads as 0 (a purple dot), so the level reports it, and the
    // level check names it in the one line that refuses the level.
    auto textCell = roundTrip<KivoPuzzle>(DamagedLevelRecord(Array{Array{1, "abc", "2"}}));
    ASSERT_TRUE(textCell);
    // The text "abc" reads as 0, which is a purple dot on this board, so the level reports it
    // rather than guessing.
    EXPECT_EQ((*textCell->dotLayout())[0][1].intValue(), 0);
    EXPECT_TRUE(textCell->hasDamagedLayoutCells());
    const auto problem = KivoPuzzleCheck::problemWithPuzzle(*textCell);
    ASSERT_TRUE(problem);
    // The check names the bad text together with its row and column.
    EXPECT_NE(problem->find("\"abc\" at row 0, column 1"), std::string::npos) << *problem;

    auto fine = roundTrip<KivoPuzzle>(DamagedLevelRecord(Array{Array{1, "-1", "2"}}));
    ASSERT_TRUE(fine);
    // "-1" parses as a number, so it is not damage.
    EXPECT_FALSE(fine->hasDamagedLayoutCells());

    // A cell that is neither a number nor a text, or a layout that is no list of rows: no level.
    const plat::Value refused[] = {Array{Array{1, 2.5, 3}}, Array{Array{1, Array{}, 3}}, Array{1, 2, 3}, "rows",
                                   Array{Array{1, 4294967296LL}}};
    for (const plat::Value& layout : refused) {
        const std::string text = plat::KeyedArchiver::archivedText(DamagedLevelRecord(layout));
        EXPECT_FALSE(plat::KeyedArchiver::unarchiveText(text)) << layout.debugDescription();
    }
}

}  // namespace
}  // namespace zel::test

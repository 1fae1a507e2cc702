// Reading, checking and building level data: every built-in file is sound, broken levels are rejected
// with a message that names the level and the fault, and the builder sets the fields as the data says.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "LevelsTestSupport.h"
#include "levels/BuiltInPacks.h"
#include "levels/KPPackHomeBase.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelChecker.h"
#include "platform/Log.h"
#include "levels/LevelContent.h"
#include "levels/LevelDataParser.h"

namespace zel::test {
namespace {

// A level that passes every check; each broken case edits one piece of it. Board lines are written
// top row first and each cell is dot/tile, so with three rows the first board line is layout row 2
// and the last is row 0.
const std::string kSoundLevel = R"(pack packNameFixture
level 7
spawn    0 1 2 7
stars    10 20 30
in-force 40 60 80 130
goals    12:2 2:20
moves    10
bonus    5
exclude  17 16
tutorial Bomb
board 3x4
   7/8   8/7  -1/15  8/8
   8/8   8/8   8/8   8/8
   8/1   8/8   8/8   0/8
)";

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Only the first occurrence is replaced. An edit that matches nothing is reported as a failure, so
// a case cannot quietly test the unedited, sound fixture.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture edit '" << from << "' does not apply";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Parse problems and check problems together, as the start-up check reports them.
std::vector<std::string> problemsOf(const std::string& text, const std::function<void(LevelData&)>& edit = {}) {
    // Parse errors end it early, so an edit only runs on text that parsed. The edit lets a case
    // build faults the text format cannot express, such as layouts of different shapes.
    auto parsed = LevelDataParser::parse(text, "fixture");
    if (!parsed.ok()) return parsed.errors;
    if (edit) edit(parsed.pack.levels.at(0));
    return LevelChecker::check(parsed.pack.levels.at(0));
}

TEST(LevelData, EveryBuiltInFileIsSound) {
    const auto files = LevelContent::embeddedFileNames();
    // The list is exact and sorted, so adding, renaming or dropping a built-in file means updating
    // it.
    EXPECT_EQ(files, (std::vector<std::string>{"antarctic.levels", "beyond.levels", "beyond_extras.levels", "beyond_two.levels",
                                               "desert.levels", "desert_extras.levels", "extras_pack1.levels",
                                               "extras_pack2.levels", "extras_pack3.levels", "extras_pack4.levels",
                                               "fire_forest.levels", "fire_forest_extras.levels",
                                               "fire_forest_pack6.levels", "fire_forest_pack7.levels",
                                               "home_base.levels", "space.levels", "space_extras.levels", "undersea.levels"}));
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const auto parsed = LevelDataParser::parse(LevelContent::embeddedText(file), file);
        EXPECT_TRUE(parsed.ok()) << joined(parsed.errors);
        // Each file must both parse and pass the pack checks. The checks run a second time only to
        // print what they found.
        EXPECT_TRUE(LevelChecker::checkPack(parsed.pack).empty()) << joined(LevelChecker::checkPack(parsed.pack));
    }
    // A fault in the fixture itself would otherwise appear next to every edited case below.
    EXPECT_TRUE(problemsOf(kSoundLevel).empty()) << "the fixture the broken cases edit is sound: "
                                                 << joined(problemsOf(kSoundLevel));
}

TEST(LevelData, FileLabelsAreTheRegistrysGlobalNumbers) {
    for (const auto& pack : builtInRegistry().getPacks()) {
        const auto file = dataFileOfPack(pack->packName());
        // Packs with no data file are skipped.
        if (file.empty()) continue;
        const auto data = LevelContent::packData(file);
        EXPECT_EQ(data.packName, pack->packName());
        // ASSERT rather than EXPECT, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(data.levels.size(), pack->puzzles().size());
        for (size_t i = 0; i < data.levels.size(); ++i) {
            EXPECT_EQ(data.levels[i].number, pack->puzzles()[i]->puzzleIndex()) << file;
        }
    }
}

TEST(LevelData, BrokenLevelsAreRejectedWithAClearMessage) {
    struct Case {
        const char* fault;
        std::string text;
        std::function<void(LevelData&)> edit;
        std::string expected;
    };
    // Every text edit starts from the sound fixture, so each case carries one fault.
    const auto edited = [](const std::string& from, const std::string& to) { return replaced(kSoundLevel, from, to); };
    // Cases with an empty edit carry their fault in the text; the lambda cases change the parsed
    // level directly.
    const std::vector<Case> cases = {
        {"ragged row", edited("   8/8   8/8   8/8   8/8\n", "   8/8   8/8   8/8\n"), {},
         "fixture level 7: dot layout row 1 has 3 cells, expected 4"},
        {"board too small", kSoundLevel,
         [](LevelData& l) {
             // pop_back removes the top row, which is stored last. Declaring 2 rows keeps the
             // declared and actual sizes in step, so the size rule is what fires.
             l.dots.pop_back();
             l.tiles.pop_back();
             l.declaredRows = 2;
         },
         "board is 2x4, rows and columns must be 3 to 8"},
        {"tile layout of another shape", kSoundLevel, [](LevelData& l) { l.tiles.back().pop_back(); },
         "tile layout does not have the dot layout's shape"},
        {"dot on a gap", edited(" 8/7", " 3/7"), {},
         "gap or block cell at layout row 2, column 1 holds dot code 3, must be -1 or 8"},
        {"anchor on a block", edited(" 0/8\n", " 7/9\n"), {},
         "gap or block cell at layout row 0, column 3 holds dot code 7"},
        {"dot on a ramp", edited("-1/15", " 8/15"), {}, "ramp cell at layout row 2, column 2 holds dot code 8, must be -1"},
        {"unknown dot code", edited(" 0/8\n", " 5/8\n"), {}, "unknown dot code 5 at layout row 0, column 3"},
        {"unknown tile code", edited("8/1 ", "8/88"), {}, "unknown tile code 88 at layout row 0, column 0"},
        {"thresholds off the automatic rule", edited("in-force 40 60 80 130", "in-force 40 60 90 130"), {},
         "thresholds in force 40 60 90 130 but the automatic rule gives 40 60 80 130"},
        {"given thresholds stated wrongly", edited("stars    10 20 30", "stars    10 20 30 given"), {},
         "thresholds in force 40 60 80 130 but the given thresholds give 10 20 30 130"},
        {"thresholds that do not rise", edited("stars    10 20 30", "stars    10 30 20"), {},
         "given thresholds 10 30 20 do not rise strictly"},
        {"spawn list without a colour", edited("spawn    0 1 2 7", "spawn    7"), {}, "spawn list (7) holds no colour 0 to 4"},
        {"spawn list repeating a code", edited("spawn    0 1 2 7", "spawn    0 1 1 7"), {}, "spawn list repeats 1"},
        {"too many goals", edited("goals    12:2 2:20", "goals    12:2 2:20 3:1 4:1 5:1 6:1"), {},
         "has 6 goals, must have 1 to 5"},
        {"exclusion no crate holds", edited("exclude  17 16", "exclude  17 3"), {}, "excludes 3, which no supply crate holds"},
        {"an empty exclusion list", edited("exclude  17 16", "exclude"), {}, "'exclude' names no crate: leave the line out for none"},
        {"excluding the shuffle dot", edited("exclude  17 16", "exclude  13"), {}, "excludes 13, which no supply crate holds"},
        {"unknown tutorial", edited("tutorial Bomb", "tutorial Bombs"), {}, "unknown tutorial pack \"Bombs\""},
        {"portal entrance without its exit", edited("8/1 ", "8/31"), {}, "portal entrance 31 has no exit 41"},
        {"portal exit without its entrance", edited(" 0/8\n", " 0/42\n"), {}, "portal exit 42 has no entrance 32"},
        {"one portal code twice", edited("8/1   8/8   8/8", "8/30  8/30  8/40"), {}, "portal 30 stands on 2 cells"},
        {"unknown key", edited("moves    10", "moves    10\ncolour   3"), {}, "fixture:8: unknown key 'colour'"},
        {"cell that is no pair of numbers", edited("   8/8   8/8   8/8   8/8\n", "   8/8   8/x   8/8   8/8\n"), {},
         "cell '8/x' is not two whole numbers 'dot/tile'"},
        {"missing moves", edited("moves    10\n", ""), {}, "fixture level 7: missing 'moves'"},
        {"board rows missing", edited("   8/1   8/8   8/8   0/8\n", ""), {}, "board ends 1 row(s) short"},
        // Extreme numbers are refused before any threshold is worked out from them.
        {"moves beyond any level", edited("moves    10", "moves    2147483647"), {},
         "moves 2147483647, must be at most 1000000"},
        {"goal target beyond any level", edited("goals    12:2 2:20", "goals    12:2147483647 2:2147483647"), {},
         "goal 12 has target 2147483647, must be at most 1000000"},
        {"given threshold beyond any level", edited("stars    10 20 30", "stars    10 20 2147483647 given"), {},
         "given thresholds must lie between -1000000 and 1000000"},
        {"lowest given threshold", edited("stars    10 20 30", "stars    -2147483648 20 30 given"), {},
         "given thresholds must lie between -1000000 and 1000000"},
    };
    // Expected strings are fragments searched for in all problems joined together, so other
    // problems may also be reported without failing the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const auto problems = problemsOf(c.text, c.edit);
        EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << joined(problems);
    }
}

// A world states its cell rules once, before its levels: the codes its layouts may hold and the tiles
// whose cells start without a dot; a level lists its own exceptions cell by cell.
const std::string kWorldRules = "numbers 7 7\ndot-codes -1 0 1 2 7 8\ntile-codes 1 7 8 15\nempty-on 7 15\n";

TEST(LevelData, WorldCellRulesAndTheirExceptions) {
    struct Case {
        const char* fault;
        std::string text;
        std::string expected;  // empty: the level is sound
    };
    // The fixture under the world's rules: its gap cell empty, as this world wants.
    const std::string sound =
        replaced(replaced(kSoundLevel, "pack packNameFixture\n", "pack packNameFixture\n" + kWorldRules), " 8/7", "-1/7");
    // An empty from keeps the sound text. moreKeys are added after the level's moves line, so they
    // land inside the level, where pack keys such as numbers are refused.
    const auto world = [&](const std::string& from, const std::string& to, const std::string& moreKeys = "") {
        const auto text = from.empty() ? sound : replaced(sound, from, to);
        return moreKeys.empty() ? text : replaced(text, "moves    10\n", "moves    10\n" + moreKeys + "\n");
    };
    const std::vector<Case> cases = {
        {"the fixture under the world's rules", world("", ""), ""},
        {"a dot code the world lacks", world(" 0/8\n", " 9/8\n"), "dot code 9 at layout row 0, column 3 is not one of this world's"},
        {"a tile code the world lacks", world("8/1 ", "8/9 "), "tile code 9 at layout row 0, column 0 is not one of this world's"},
        {"a random code on a gap", world("-1/7", " 8/7"), "cell at layout row 2, column 1 on tile 7 holds dot code 8, must be -1"},
        {"a ramp cell holding a dot", world("-1/15", " 8/15"), "cell at layout row 2, column 2 on tile 15 holds dot code 8, must be -1"},
        {"a cell without a dot", world(" 0/8\n", "-1/8\n"), "cell at layout row 0, column 3 on tile 8 holds no dot"},
        {"an empty cell listed", world(" 0/8\n", "-1/8\n", "starts-empty 0:3"), ""},
        {"a dot on an empty tile listed", world("-1/15", " 8/15", "dot-on-empty 2:2"), ""},
        {"a level's own empty tiles", world("", "", "empty-on 7"), "cell at layout row 2, column 2 on tile 15 holds no dot"},
        {"a stale exception", world("", "", "starts-empty 1:1"), "starts-empty 1:1 is no empty cell off the empty tiles"},
        {"an exception off the board", world("", "", "dot-on-empty 9:0"), "dot-on-empty 9:0 is no dot on an empty tile"},
        {"an exception that is no cell", world("", "", "starts-empty 1"), "'starts-empty': '1' is not 'row:column'"},
        {"a pack rule after the levels began", world("", "", "numbers 1 2"), "'numbers' belongs to the pack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const auto problems = joined(problemsOf(c.text));
        if (c.expected.empty()) {
            // An empty expectation demands no problems at all, not merely the absence of one
            // message.
            EXPECT_EQ(problems, "");
        } else {
            EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
        }
    }
    EXPECT_TRUE(problemsOf(kSoundLevel).empty()) << "without the world's rules a gap may carry a random code";
}

TEST(LevelData, PacksStateTheirNumbersAndSetsCountFromOne) {
    const auto parse = [](const std::string& text) { return LevelDataParser::parse(text, "fixture").pack; };
    // A single level labelled 7 cannot fill numbers 7 to 11.
    auto pack = parse(replaced(kSoundLevel, "pack packNameFixture\n", "pack packNameFixture\nnumbers 7 11\n"));
    EXPECT_NE(joined(LevelChecker::checkPack(pack)).find("fixture: numbers 7 to 11 but 1 levels"), std::string::npos);
    // numbers 6 6 fits one level, but that level is labelled 7.
    pack = parse(replaced(kSoundLevel, "pack packNameFixture\n", "pack packNameFixture\nnumbers 6 6\n"));
    EXPECT_NE(joined(LevelChecker::checkPack(pack)).find("fixture level 7: the pack's first level must be 6"),
              std::string::npos);

    // A set header replaces the pack header, and the level is relabelled 1, its position in the
    // set.
    auto set = parse(replaced(replaced(kSoundLevel, "pack packNameFixture", "set getFixtures"), "level 7", "level 1"));
    EXPECT_TRUE(set.isSet);
    EXPECT_EQ(joined(LevelChecker::checkPack(set)), "") << "a set may hold any number of levels";
    // Relabelling the only level as 2 breaks the sets' count-from-one rule.
    set.levels.front().number = 2;
    EXPECT_NE(joined(LevelChecker::checkPack(set)).find("a set numbers its levels by position from 1"), std::string::npos);
}

TEST(LevelData, RegisteredPacksFollowOnFromOneAnother) {
    // The unedited built-in data must already form an unbroken series.
    EXPECT_EQ(joined(LevelChecker::checkSeries(builtInPackData())), "");
    auto packs = builtInPackData();
    ASSERT_EQ(packs.size(), 8u);
    packs[3].levels.pop_back();  // the fire forest one level short: the desert would begin at 85
    // Lowering the stated end to 84 keeps the shortened pack consistent with itself, as the next
    // line checks. Only the series rule fails, because the next pack still starts at 86.
    packs[3].numbers->second = 84;
    EXPECT_EQ(joined(LevelChecker::checkPack(packs[3])).find("numbers"), std::string::npos);
    EXPECT_NE(joined(LevelChecker::checkSeries(packs)).find("the pack's first level is 86, the packs before it end at 84"),
              std::string::npos);
    // The series check must also report a pack that has no numbers line.
    packs[0].numbers.reset();
    EXPECT_NE(joined(LevelChecker::checkSeries(packs)).find("states no 'numbers'"), std::string::npos);
}

TEST(LevelData, PackNumbersAtTheEdgesOfAnIntAreRefusedWithoutOverflow) {
    constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
    const auto parse = [](const std::string& text) { return LevelDataParser::parse(text, "fixture").pack; };
    auto pack = parse(replaced(kSoundLevel, "pack packNameFixture\n", "pack packNameFixture\nnumbers 7 11\n"));
    // The span from the lowest to the highest int holds more values than an int can count, so both
    // messages have to be formed without overflowing.
    pack.numbers = std::make_pair(kLowest, kHighest);
    const auto problems = joined(LevelChecker::checkPack(pack));
    EXPECT_NE(problems.find("numbers -2147483648 to 2147483647: global numbers start at 1"), std::string::npos) << problems;
    EXPECT_NE(problems.find("numbers -2147483648 to 2147483647 but 1 levels"), std::string::npos) << problems;

    pack.numbers = std::make_pair(kHighest, kHighest);
    pack.levels.front().number = kHighest;
    // A second level labelled kHighest would have to be followed at kHighest + 1, which no int
    // holds, yet the checker must still report it.
    pack.levels.push_back(pack.levels.front());  // a level after the highest number
    EXPECT_NE(joined(LevelChecker::checkPack(pack)).find("follows level 2147483647"), std::string::npos);

    auto packs = builtInPackData();
    // A first pack starting at the highest int ends size - 1 numbers later, beyond int range.
    packs[0].numbers->first = kHighest;
    // The expected end is worked out in 64 bits, so the checker's message matches only if it also
    // avoids wrapping.
    const std::string end = std::to_string(std::int64_t{kHighest} + static_cast<std::int64_t>(packs[0].levels.size()) - 1);
    EXPECT_NE(joined(LevelChecker::checkSeries(packs)).find("the packs before it end at " + end), std::string::npos)
        << joined(LevelChecker::checkSeries(packs));
}

TEST(LevelData, TheBuilderRefusesAmountsNoLevelHoldsAndBuildsTheNearestAllowed) {
    constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
    const LevelData sound = LevelDataParser::parse(kSoundLevel, "fixture").pack.levels.at(0);
    struct Case {
        const char* what;
        std::function<void(LevelData&, int)> set;
        int extreme;
        int nearest;
    };
    // Each case sets a field once to an int extreme and once to the limit that extreme should be
    // clamped to. Moves and goal targets clamp kLowest to 0, while a given threshold clamps it to
    // -1000000.
    const std::vector<Case> cases = {
        {"moves", [](LevelData& l, int v) { l.moves = v; }, kHighest, 1000000},
        {"moves", [](LevelData& l, int v) { l.moves = v; }, kLowest, 0},
        {"goal 12 target", [](LevelData& l, int v) { l.goals.at(0).target = v; }, kHighest, 1000000},
        {"goal 12 target", [](LevelData& l, int v) { l.goals.at(0).target = v; }, kLowest, 0},
        {"given threshold",
         [](LevelData& l, int v) {
             l.autoStars = false;
             l.givenStars[2] = v;
         },
         kHighest, 1000000},
        {"given threshold",
         [](LevelData& l, int v) {
             l.autoStars = false;
             l.givenStars[0] = v;
         },
         kLowest, -1000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.extreme));
        LevelData extreme = sound, nearest = sound;
        c.set(extreme, c.extreme);
        c.set(nearest, c.nearest);
        plat::LogCapture log;
        // Clamping shows up as equal thresholds for the extreme value and the nearest allowed one,
        // and the extreme value must also be logged as out of range.
        EXPECT_EQ(LevelBuilder::thresholdsInForce(extreme), LevelBuilder::thresholdsInForce(nearest));
        EXPECT_TRUE(log.contains(std::string(c.what) + " " + std::to_string(c.extreme) + " is out of range"));
    }
}

TEST(LevelData, EveryCrateKindCanBeExcluded) {
    // Nine crate codes at once, including the fixture's own 16 and 17; the check must accept every
    // one.
    const std::string allNine = replaced(kSoundLevel, "exclude  17 16", "exclude  8 9 10 11 12 15 16 17 18");
    EXPECT_TRUE(problemsOf(allNine).empty()) << joined(problemsOf(allNine));
}

TEST(LevelData, AVeryTallBoardKeepsItsRowsInOrder) {
    // Far more rows than a board may have: the checker refuses it, but reading it must stay cheap
    // (rows are never inserted at the front, which would take minutes at this size).
    constexpr int kRows = 100000;
    // The three-row board and its lines are replaced by a one-column header, and the rows are then
    // appended with dot codes cycling 0 to 4.
    std::string text = replaced(kSoundLevel, "board 3x4\n   7/8   8/7  -1/15  8/8\n   8/8   8/8   8/8   8/8\n   8/1   8/8   8/8   0/8\n",
                                "board " + std::to_string(kRows) + "x1\n");
    for (int row = 0; row < kRows; ++row) text += std::to_string(row % 5) + "/8\n";
    const auto parsed = LevelDataParser::parse(text, "fixture");
    ASSERT_TRUE(parsed.ok()) << joined(parsed.errors);
    const auto& dots = parsed.pack.levels.at(0).dots;
    ASSERT_EQ(dots.size(), static_cast<std::size_t>(kRows));
    // The top row is read first and stored last.
    EXPECT_EQ(dots.back(), std::vector<int>{0});
    // The second line read, with dot 1, sits just below the top.
    EXPECT_EQ(dots[dots.size() - 2], std::vector<int>{1});
    // The last line written is text row 99999, and 99999 % 5 = 4; it is stored first.
    EXPECT_EQ(dots.front(), std::vector<int>{(kRows - 1) % 5});
    // Reading succeeds; only the checker refuses the size.
    EXPECT_NE(joined(LevelChecker::check(parsed.pack.levels.at(0))).find("rows and columns must be 3 to 8"), std::string::npos);
}

TEST(LevelData, ABoardCutShortKeepsTheRowsItHasInOrder) {
    // Four rows are declared but three are given. Parsing fails, yet it keeps the three rows it
    // read, with the top line stored last.
    const auto parsed = LevelDataParser::parse(replaced(kSoundLevel, "board 3x4", "board 4x4"), "fixture");
    ASSERT_FALSE(parsed.ok());
    const auto& dots = parsed.pack.levels.at(0).dots;
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(dots.back(), (std::vector<int>{7, 8, -1, 8}));
    EXPECT_EQ(dots.front(), (std::vector<int>{8, 8, 8, 0}));
}

TEST(LevelData, PackLevelsComeInListsOfFiveWithConsecutiveLabels) {
    auto pack = LevelDataParser::parse(kSoundLevel, "fixture").pack;
    // A copy of level 7 relabelled 9 skips 8 and makes two levels, so both the multiple-of-five
    // rule and the consecutive-label rule fire.
    auto next = pack.levels.front();
    next.number = 9;
    pack.levels.push_back(next);
    const auto problems = joined(LevelChecker::checkPack(pack));
    EXPECT_NE(problems.find("fixture: 2 levels, must be a multiple of five"), std::string::npos) << problems;
    EXPECT_NE(problems.find("fixture level 9: follows level 7"), std::string::npos) << problems;
}

TEST(LevelData, BuilderSetsTheFieldsAsWritten) {
    const auto level = LevelDataParser::parse(kSoundLevel, "fixture").pack.levels.at(0);
    const auto puzzle = LevelBuilder::build(level);
    EXPECT_EQ(puzzle->tutorialPackName(), "Bomb");
    EXPECT_EQ(puzzle->dotIndexList(), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ((*puzzle->dotLayout())[2][0].intValue(), 7) << "the first board line is the top row";
    EXPECT_EQ((*puzzle->tileLayout())[0][0].intValue(), 1) << "the last board line is row 0";
    EXPECT_EQ(puzzle->dotLayout(), puzzle->initialDotLayout()) << "one layout object for start and current";
    EXPECT_EQ(puzzle->tileLayout(), puzzle->initialTileLayout());
    EXPECT_EQ(puzzle->limiterAmount(), 10);
    // The fixture's moves 10 set the limiter amount, while the initial limiter amount stays 0.
    EXPECT_EQ(puzzle->initialLimiterAmount(), 0);
    EXPECT_EQ(puzzle->bonusPowerUpType(), 5);
    EXPECT_EQ(puzzle->supplyCratesToExclude(), (std::vector<int>{17, 16}));
    EXPECT_EQ(puzzle->puzzleIndex(), 0) << "the registry numbers levels";
    EXPECT_TRUE(puzzle->indexPrerequisitesForUnlock().empty());
}

TEST(LevelData, AStepGivenTwiceKeepsTheLaterValue) {
    // moves 12 and exclude 15 come before the fixture's own moves and exclude lines, and goals 3:5
    // comes before its goals line, so in each pair the later line must win.
    const auto text = replaced(replaced(kSoundLevel, "moves    10", "moves    12\nexclude  15\nmoves    10"),
                               "goals    12:2 2:20", "goals    3:5\ngoals    12:2 2:20");
    const auto parsed = LevelDataParser::parse(text, "fixture");
    ASSERT_TRUE(parsed.ok()) << joined(parsed.errors);
    const auto puzzle = LevelBuilder::build(parsed.pack.levels.at(0));
    EXPECT_EQ(puzzle->limiterAmount(), 10);
    EXPECT_EQ(puzzle->supplyCratesToExclude(), (std::vector<int>{17, 16})) << "the exclusion after the first wins";
    ASSERT_EQ(puzzle->goalsList().size(), 2u);
    // 40 matches the automatic first threshold of the unedited fixture.
    EXPECT_EQ(puzzle->stars()->starValue1(), 40) << "automatic thresholds use the final goals";
    EXPECT_TRUE(LevelChecker::check(parsed.pack.levels.at(0)).empty());
}

TEST(LevelData, ThresholdsAutomaticUnlessTheLevelKeepsTheGivenOnes) {
    struct Case {
        int level;
        std::array<int, 4> inForce;
    };
    const auto& registry = builtInRegistry();
    // Each entry pairs a global level number with the four thresholds the registry's built level
    // holds in force.
    for (const auto& c : std::vector<Case>{{11, {130, 160, 190, 305}},
                                           {21, {100, 180, 260, 1000}},
                                           {25, {120, 156, 192, 292}},
                                           {29, {60, 124, 188, 288}},
                                           {37, {80, 100, 120, 220}},
                                           {41, {280, 350, 420, 300}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const auto& stars = *registry.getPuzzleByGlobalPuzzleIndex(c.level)->stars();
        EXPECT_EQ((std::array<int, 4>{stars.starValue1(), stars.starValue2(), stars.starValue3(), stars.starValue4()}),
                  c.inForce);
    }
}

TEST(LevelData, EveryLevelOwnsItsObjectsAndEachBuildMakesNewOnes) {
    // Two calls must build separate puzzles, layouts and stars whose contents are equal.
    const auto first = KPPackHomeBase::getPackHomeBase();
    const auto second = KPPackHomeBase::getPackHomeBase();
    ASSERT_EQ(first->puzzles().size(), 10u);
    EXPECT_EQ(first->packName(), "packNameHomeBase");
    for (size_t i = 0; i < first->puzzles().size(); ++i) {
        const auto& a = *first->puzzles()[i];
        const auto& b = *second->puzzles()[i];
        EXPECT_NE(&a, &b);
        EXPECT_NE(a.dotLayout(), b.dotLayout());
        EXPECT_NE(a.stars(), b.stars());
        EXPECT_EQ(*a.dotLayout(), *b.dotLayout());
        EXPECT_EQ(*a.tileLayout(), *b.tileLayout());
        // Neighbouring levels in one pack must not share a tile layout object either.
        if (i > 0) {
            EXPECT_NE(first->puzzles()[i - 1]->tileLayout(), a.tileLayout());
        }
    }
    const auto list2 = KPPackHomeBase::getPack2();
    ASSERT_EQ(list2.size(), 5u);
    EXPECT_EQ(*list2[0]->dotLayout(), *first->puzzles()[5]->dotLayout()) << "the second list holds levels 6 to 10";
}

// Developer builds check a pack as it is built and stop, naming every fault, rather than play it.
TEST(LevelDataDeathTest, DeveloperBuildsStopOnABrokenPackWithItsFaultsLogged) {
    if (!LevelContent::checksAtStartUp()) GTEST_SKIP() << "release builds do not check";
    // The threadsafe style re-executes the test binary for the death test rather than forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto pack = LevelDataParser::parse(kSoundLevel, "fixture").pack;
    // The bottom row's rightmost cell, which held 0 in the fixture, gets the unknown dot code 5.
    // Building must stop with that fault in its output.
    pack.levels.at(0).dots[0][3] = 5;
    EXPECT_DEATH(LevelContent::buildPack(pack), "fixture level 7: unknown dot code 5 at layout row 0, column 3");
}

}  // namespace
}  // namespace zel::test

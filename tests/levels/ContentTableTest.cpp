// The levels of the first three worlds hold the values of the worlds' level tables: spawn list, size,
// goals, moves, bonus, exclusions, tutorial, thresholds given and in force, and the cell counts that
// the designed boards must keep. The table below is written out again from the level tables, apart
// from the data files, so a slip in either shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "LevelsTestSupport.h"
#include "levels/LevelCodes.h"

namespace zel::test {
namespace {

namespace codes = levelcodes;

// One level's expected values; the text fields are space-separated and are parsed by the helpers
// below before being compared.
struct Row {
    int level;
    // Dot indices in the order the level lists them, compared whole with dotIndexList.
    const char* spawn;
    int rows;
    int cols;
    // "type:target" pairs in the level's goal order, matched as text against goalsText.
    const char* goals;
    int moves;
    int bonus;
    // Crate kinds the level excludes; empty means none.
    const char* exclude;
    // Tutorial pack name; empty stands for a level without one, matching value_or("").
    const char* tutorial;
    const char* inForce;  // thresholds 1, 2, 3 and 4 after building
    const char* counts;   // the counts the table states, "name value" pairs
};

// Home base and antarctic state zezu by kind (colour, grey, anchor, empty) and tiles (ice, gap, plain);
// undersea states anchors placed and the special tiles (gap, ramp15, ramp16, code4), every other cell
// being a plain 8 (so ice 0 there).
const std::vector<Row> kTable = {
    {1, "1 2 4", 4, 4, "3:15 4:15 6:15", 20, 5, "", "Basics", "45 85 125 220", "colour 16 grey 0 anchor 0 empty 0 ice 0 gap 0 plain 16"},
    {2, "1 2 3 4", 5, 5, "5:15 6:15 4:15 3:15", 30, 5, "", "", "60 120 180 330", "colour 25 grey 0 anchor 0 empty 0 ice 0 gap 0 plain 25"},
    {3, "1 4 2", 6, 6, "4:50 3:50 6:50", 20, 5, "16 17", "Squares", "150 190 230 430", "colour 36 grey 0 anchor 0 empty 0 ice 0 gap 0 plain 36"},
    {4, "0 2 3 4", 6, 3, "2:15 4:15 5:15 6:15", 20, 5, "", "", "60 100 140 260", "colour 13 grey 5 anchor 0 empty 0 ice 0 gap 0 plain 18"},
    {5, "0 1 3 4", 8, 8, "2:20 3:20 5:20 6:20", 15, 5, "", "", "80 110 140 300", "colour 7 grey 41 anchor 0 empty 16 ice 0 gap 16 plain 48"},
    {6, "0 1 2 3 4", 5, 5, "4:20 6:20", 33, 5, "", "", "40 106 172 335", "colour 25 grey 0 anchor 0 empty 0 ice 0 gap 0 plain 25"},
    {7, "0 2 3 4", 7, 7, "2:50 4:50 5:50 6:50", 30, 5, "16 17", "", "200 260 320 400", "colour 49 grey 0 anchor 0 empty 0 ice 0 gap 0 plain 49"},
    {8, "0 1 4 2", 7, 4, "2:15 3:15 4:15 6:15", 23, 5, "", "", "60 106 152 290", "colour 24 grey 0 anchor 0 empty 4 ice 0 gap 4 plain 24"},
    {9, "1 2", 7, 7, "3:80 4:80", 20, 5, "18", "", "160 200 240 390", "colour 0 grey 49 anchor 0 empty 0 ice 0 gap 13 plain 36"},
    {10, "1 2 3 4", 5, 6, "3:30 4:30 5:30 6:30", 30, 5, "", "", "120 180 240 415", "colour 14 grey 10 anchor 0 empty 6 ice 0 gap 6 plain 24"},

    {11, "0 3 7", 3, 3, "12:7 2:30 5:30", 15, 5, "18 11 17 16", "", "130 160 190 305", "anchor 3 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {12, "0 1 2 3 4", 6, 6, "12:2", 15, 5, "", "", "20 50 80 275", "anchor 2 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {13, "1 2 3 4", 5, 8, "12:6", 14, 5, "", "", "60 88 116 300", "anchor 6 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {14, "1 2 4 7", 5, 4, "12:10 4:40 6:35 3:10", 20, 5, "", "", "185 225 265 400", "anchor 2 ice 0 gap 2 ramp15 0 ramp16 0 code4 0"},
    {15, "0 3 4 7 1", 7, 4, "12:5", 30, 5, "", "Quests", "50 110 170 300", "anchor 0 ice 0 gap 3 ramp15 1 ramp16 0 code4 0"},
    {16, "0 1 2 3 4", 6, 6, "3:25 6:25", 30, 5, "", "", "50 110 170 300", "anchor 0 ice 0 gap 8 ramp15 0 ramp16 0 code4 0"},
    {17, "1 2 3 7", 4, 5, "12:11 3:40 4:30 5:20", 24, 5, "", "", "200 248 296 425", "anchor 5 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {18, "0 2 3 4 7", 6, 6, "12:7", 25, 5, "17 16", "", "70 120 170 370", "anchor 2 ice 0 gap 8 ramp15 0 ramp16 0 code4 0"},
    {19, "0 1 2 3 4 7", 8, 6, "12:8", 35, 5, "", "", "80 150 220 300", "anchor 2 ice 0 gap 6 ramp15 0 ramp16 0 code4 0"},
    {20, "0 2 3 4 7", 4, 5, "12:10", 35, 5, "", "", "100 170 240 300", "anchor 0 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {21, "0 1 2 7", 7, 5, "12:10", 40, 5, "17 16", "Bomb", "100 180 260 1000", "anchor 0 ice 0 gap 4 ramp15 1 ramp16 1 code4 0"},
    {22, "0 1 2 3 7", 5, 5, "12:4", 12, 5, "", "", "40 64 88 240", "anchor 3 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {23, "0 1 2 3", 8, 4, "2:22 4:22 3:22 5:22", 30, 5, "", "", "88 148 208 305", "anchor 0 ice 0 gap 6 ramp15 2 ramp16 2 code4 0"},
    {24, "0 1 2 3 7", 8, 4, "12:4", 30, 5, "", "", "40 100 160 460", "anchor 2 ice 0 gap 2 ramp15 1 ramp16 1 code4 0"},
    {25, "4 0 3 2", 5, 8, "2:30 4:30 5:30 6:30", 21, 5, "", "", "120 156 192 292", "anchor 0 ice 0 gap 6 ramp15 1 ramp16 1 code4 0"},
    {26, "0 1 2 4", 8, 5, "2:60 3:60 4:60 6:60", 30, 5, "17 16", "", "240 300 360 420", "anchor 0 ice 0 gap 8 ramp15 0 ramp16 0 code4 2"},
    {27, "0 1 2 3 4 7", 8, 4, "12:4", 20, 5, "", "", "40 80 120 300", "anchor 4 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {28, "0 1 2 3 4 7", 8, 8, "12:4", 17, 5, "", "", "40 74 108 250", "anchor 2 ice 0 gap 30 ramp15 0 ramp16 0 code4 0"},
    {29, "0 2 3 4 7", 8, 8, "12:6", 32, 5, "15", "", "60 124 188 288", "anchor 1 ice 0 gap 25 ramp15 2 ramp16 1 code4 0"},
    {30, "1 2 3 4", 6, 8, "12:4", 10, 5, "15", "", "40 60 80 300", "anchor 4 ice 0 gap 0 ramp15 4 ramp16 4 code4 0"},
    {31, "0 1 2 4 7", 7, 4, "12:9 2:50 3:40 4:30 6:20", 40, 5, "", "", "230 310 390 450", "anchor 4 ice 0 gap 4 ramp15 0 ramp16 0 code4 0"},
    {32, "2 3 7 1", 8, 4, "12:10", 30, 5, "", "", "100 160 220 670", "anchor 0 ice 0 gap 0 ramp15 0 ramp16 0 code4 0"},
    {33, "0 1 2 3 4 7", 8, 7, "12:5", 31, 5, "17 16", "", "50 112 174 250", "anchor 4 ice 0 gap 9 ramp15 0 ramp16 0 code4 0"},
    {34, "0 1 2 3 4 7", 8, 8, "12:12", 30, 5, "", "", "120 180 240 650", "anchor 4 ice 0 gap 4 ramp15 0 ramp16 0 code4 0"},
    {35, "0 1 2 3 4 7", 7, 7, "12:8 2:30 3:30 4:30 5:30", 30, 5, "", "", "200 260 320 410", "anchor 6 ice 0 gap 7 ramp15 0 ramp16 0 code4 0"},

    {36, "2 3 4 0", 4, 4, "18:4", 25, 7, "", "", "40 90 140 300", "colour 8 grey 8 anchor 0 empty 0 ice 4 gap 0 plain 12"},
    {37, "2 3 4", 8, 4, "4:22 5:22 6:22 18:11", 13, 7, "", "", "80 100 120 220", "colour 0 grey 19 anchor 0 empty 13 ice 11 gap 13 plain 8"},
    {38, "2 3 4 1", 4, 5, "18:13", 20, 7, "", "", "60 100 140 240", "colour 0 grey 20 anchor 0 empty 0 ice 13 gap 0 plain 7"},
    {39, "0 4 1", 4, 3, "18:8", 10, 7, "", "", "80 100 120 220", "colour 6 grey 6 anchor 0 empty 0 ice 8 gap 0 plain 4"},
    {40, "0 1 2 3", 8, 6, "18:8", 24, 7, "", "", "80 128 176 300", "colour 0 grey 30 anchor 0 empty 18 ice 8 gap 18 plain 22"},
    {41, "0 1 2 3 4", 5, 8, "18:28", 35, 7, "", "", "280 350 420 300", "colour 0 grey 40 anchor 0 empty 0 ice 28 gap 0 plain 12"},
    {42, "0 1 2 3 4", 8, 5, "18:12", 23, 7, "", "", "120 166 212 250", "colour 0 grey 28 anchor 0 empty 12 ice 12 gap 12 plain 16"},
    {43, "0 1 2 3 4", 6, 6, "18:24", 23, 7, "17 16", "", "240 286 332 650", "colour 4 grey 32 anchor 0 empty 0 ice 24 gap 0 plain 12"},
    {44, "0 1 2 3 4", 5, 7, "18:9", 40, 7, "", "", "90 170 250 250", "colour 0 grey 23 anchor 0 empty 12 ice 9 gap 12 plain 14"},
    {45, "0 1 3", 4, 8, "18:8 2:40 3:40 5:40", 12, 7, "", "", "200 224 248 344", "colour 8 grey 16 anchor 0 empty 8 ice 8 gap 8 plain 16"},
    {46, "0 1 2 4", 7, 7, "18:20", 20, 7, "", "", "200 240 280 300", "colour 0 grey 36 anchor 0 empty 13 ice 20 gap 13 plain 16"},
    {47, "0 3 2 1 4", 8, 7, "12:12 18:24", 27, 7, "17 16", "", "150 210 270 370", "colour 33 grey 4 anchor 12 empty 7 ice 24 gap 7 plain 25"},
    {48, "0 1 2 3 4", 7, 8, "18:8", 35, 7, "17 16", "", "80 150 220 400", "colour 4 grey 52 anchor 0 empty 0 ice 8 gap 20 plain 28"},
    {49, "0 1 2 4", 6, 6, "18:6", 30, 7, "", "", "60 120 180 250", "colour 0 grey 28 anchor 0 empty 8 ice 6 gap 8 plain 22"},
    {50, "0 1 2 3 4", 8, 7, "18:20 12:4", 33, 7, "", "", "240 306 372 250", "colour 4 grey 35 anchor 4 empty 13 ice 20 gap 13 plain 23"},
    {51, "0 1 2 3 4", 8, 7, "18:8", 40, 7, "", "", "80 160 240 300", "colour 0 grey 40 anchor 0 empty 16 ice 8 gap 16 plain 32"},
    {52, "0 1 2 3 4", 5, 7, "18:10 12:3", 25, 5, "17 16", "", "130 180 230 250", "colour 4 grey 22 anchor 3 empty 6 ice 10 gap 6 plain 19"},
    {53, "7 0 1 2 4", 8, 4, "18:16 12:10", 40, 7, "", "", "260 340 420 595", "colour 0 grey 28 anchor 4 empty 0 ice 16 gap 8 plain 8"},
    {54, "0 4", 7, 7, "18:7 2:50 6:50", 15, 7, "18", "", "170 200 230 250", "colour 0 grey 37 anchor 0 empty 12 ice 7 gap 12 plain 30"},
    {55, "1 2 3 4 0", 7, 6, "18:10", 31, 7, "17 16", "", "100 162 224 316", "colour 6 grey 32 anchor 0 empty 4 ice 10 gap 4 plain 28"},
    {56, "0 3 4 2", 7, 8, "18:11", 24, 7, "", "", "110 158 206 250", "colour 0 grey 39 anchor 0 empty 17 ice 11 gap 17 plain 28"},
    {57, "0 1 2 3 4", 8, 8, "2:125 3:125 6:125", 30, 5, "", "", "375 435 495 250", "colour 0 grey 64 anchor 0 empty 0 ice 0 gap 0 plain 64"},
    {58, "0 1 3 4", 4, 4, "12:4 18:4", 18, 7, "", "", "80 116 152 300", "colour 0 grey 12 anchor 4 empty 0 ice 4 gap 0 plain 12"},
    {59, "0 4 2 1", 8, 6, "18:8 12:8", 20, 7, "", "", "160 200 240 336", "colour 0 grey 32 anchor 8 empty 8 ice 8 gap 8 plain 32"},
    {60, "0 1 2 4", 8, 5, "18:32", 60, 7, "17 16 18", "", "320 440 560 610", "colour 6 grey 34 anchor 0 empty 0 ice 32 gap 8 plain 0"},
};

// Reads whitespace-separated integers until the text ends or something else appears; an empty
// string gives an empty vector, so a row's "" exclusion list matches a level that excludes
// nothing.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    for (int v; in >> v;) values.push_back(v);
    return values;
}

// Rebuilds the goals as "type:amount" joined by single spaces in list order, so a reordered goal
// list fails the comparison; level 1 gives "3:15 4:15 6:15".
std::string goalsText(const KivoPuzzle& puzzle) {
    std::string text;
    for (const auto& goal : puzzle.goalsList()) {
        text += (text.empty() ? "" : " ") + std::to_string(goal->goalType()) + ":" + std::to_string(goal->targetAmount());
    }
    return text;
}

// Reads "name value" pairs into a map; a repeated name keeps its last value, and reading stops at
// the first pair that does not parse.
std::map<std::string, int> countsStated(const std::string& text) {
    std::map<std::string, int> counts;
    std::istringstream in(text);
    std::string name;
    for (int value; in >> name >> value;) counts[name] = value;
    return counts;
}

// Counts each cell twice, once by its dot and once by its tile, so within each group the counts
// add up to rows times columns; level 5's 8 by 8 board gives colour 7 + grey 41 + empty 16 = 64
// and gap 16 + plain 48 = 64.
std::map<std::string, int> countsOnBoard(const KivoPuzzle& puzzle) {
    std::map<std::string, int> all;
    const auto dots = intGrid(puzzle.dotLayout());
    const auto tiles = intGrid(puzzle.tileLayout());
    for (size_t r = 0; r < dots.size(); ++r) {
        for (size_t c = 0; c < dots[r].size(); ++c) {
            const int dot = dots[r][c];
            const int tile = tiles[r][c];
            // Colour dots are tested before the fixed codes, so a code that is both colour and 8,
            // 7 or -1 counts as colour; anything unmatched goes to "other dot".
            ++all[codes::isColourDot(dot) ? "colour" : dot == 8 ? "grey" : dot == 7 ? "anchor" : dot == -1 ? "empty" : "other dot"];
            // Ice is tested first in the same way; unmatched tile codes go to "other tile".
            ++all[codes::isIceTile(tile) ? "ice" : tile == 7 ? "gap" : tile == 8 ? "plain" : tile == 15 ? "ramp15"
                   : tile == 16 ? "ramp16" : tile == 4 ? "code4" : "other tile"];
        }
    }
    return all;
}

TEST(ContentTable, LevelsOneToSixtyHoldTheirTableValues) {
    // The level number is used directly as the global puzzle index.
    const auto& registry = builtInRegistry();
    for (const auto& row : kTable) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const auto puzzle = registry.getPuzzleByGlobalPuzzleIndex(row.level);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->puzzleType(), kMoves);
        EXPECT_EQ(puzzle->dotIndexList(), numbers(row.spawn));
        EXPECT_EQ(static_cast<int>(puzzle->dotLayout()->size()), row.rows);
        // Columns are read from the first row alone, so the check assumes every row has the same
        // width.
        EXPECT_EQ(static_cast<int>(puzzle->dotLayout()->front().size()), row.cols);
        EXPECT_EQ(goalsText(*puzzle), row.goals);
        EXPECT_EQ(puzzle->limiterAmount(), row.moves);
        EXPECT_EQ(puzzle->bonusPowerUpType(), row.bonus);
        EXPECT_EQ(puzzle->supplyCratesToExclude(), numbers(row.exclude));
        EXPECT_EQ(puzzle->tutorialPackName().value_or(""), row.tutorial);
        const auto& stars = *puzzle->stars();
        EXPECT_EQ((std::vector<int>{stars.starValue1(), stars.starValue2(), stars.starValue3(), stars.starValue4()}),
                  numbers(row.inForce));
        const auto onBoard = countsOnBoard(*puzzle);
        // Only the names a row states are checked, so undersea rows that leave out colour and grey
        // put no limit on them.
        for (const auto& [name, stated] : countsStated(row.counts)) {
            // A name the board never produced counts as 0, so a stated "ice 0" passes on a board
            // without ice.
            EXPECT_EQ(onBoard.count(name) ? onBoard.at(name) : 0, stated) << name;
        }
        // map::count is 0 or 1 per key, so this fails as soon as any cell in either group fell
        // outside the known codes.
        EXPECT_EQ(onBoard.count("other dot") + onBoard.count("other tile"), 0u) << "codes outside the world's set";
    }
}

// Every cell that is not a random dot on a plain tile, as (row, column, dot, tile).
std::set<std::tuple<int, int, int, int>> specialCells(const KivoPuzzle& puzzle) {
    // A std::set keeps the tuples sorted, which set_intersection below needs.
    std::set<std::tuple<int, int, int, int>> cells;
    const auto dots = intGrid(puzzle.dotLayout());
    const auto tiles = intGrid(puzzle.tileLayout());
    for (size_t r = 0; r < dots.size(); ++r) {
        for (size_t c = 0; c < dots[r].size(); ++c) {
            // A grey dot (8) on a plain tile is the usual cell and is left out, so only cells set
            // by design are compared.
            if (dots[r][c] == 8 && codes::isPlainTile(tiles[r][c])) continue;
            cells.insert({static_cast<int>(r), static_cast<int>(c), dots[r][c], tiles[r][c]});
        }
    }
    return cells;
}

// Each level has a character of its own: two boards of one size share at most three quarters of their
// special cells (gaps, ramps, ice, anchors, fire, fixed colours).
TEST(ContentTable, NoTwoLevelsAreNearCopies) {
    // The share is shared cells over all distinct cells; 6 and 6 cells with 4 shared give 4 / (12
    // - 4) = 0.5, which passes, while identical sets give 1.0, which fails.
    constexpr double kMostShared = 0.75;
    const auto levels = registeredLevels();
    for (size_t a = 0; a < levels.size(); ++a) {
        const auto& first = *levels[a].puzzle;
        const auto firstCells = specialCells(first);
        // Starting b at a + 1 compares each pair once and never a level with itself.
        for (size_t b = a + 1; b < levels.size(); ++b) {
            const auto& second = *levels[b].puzzle;
            // Only boards of the same rows and columns are compared, since cell positions mean
            // nothing across sizes.
            if (first.dotLayout()->size() != second.dotLayout()->size() ||
                first.dotLayout()->front().size() != second.dotLayout()->front().size()) {
                continue;
            }
            const auto secondCells = specialCells(second);
            // Skips pairs where either board has no special cells; two such boards would otherwise
            // divide zero by zero.
            if (firstCells.empty() || secondCells.empty()) continue;
            std::vector<std::tuple<int, int, int, int>> shared;
            std::set_intersection(firstCells.begin(), firstCells.end(), secondCells.begin(), secondCells.end(),
                                  std::back_inserter(shared));
            const double share = static_cast<double>(shared.size()) /
                                 static_cast<double>(firstCells.size() + secondCells.size() - shared.size());
            EXPECT_LT(share, kMostShared) << "levels " << first.puzzleIndex() << " and " << second.puzzleIndex()
                                          << " share " << shared.size() << " special cells";
        }
    }
}

// The levels printed in full are kept cell for cell: spot checks of cells that a transposed or mirrored
// grid would get wrong (row 0 is the bottom row, column 0 the left column).
TEST(ContentTable, PrintedGridsKeepTheirOrientation) {
    struct Cell {
        int level, row, col, dot, tile;
    };
    // Each entry gives the dot and tile codes expected at one row and column of one level.
    const std::vector<Cell> cells = {
        {1, 3, 0, 2, 8},  {1, 0, 1, 4, 8},  {2, 0, 0, 1, 8},  {4, 5, 2, 0, 8},  {4, 0, 0, 0, 8},  {5, 4, 3, 3, 8},
        {5, 1, 3, 4, 8},  {8, 4, 0, -1, 7}, {8, 2, 3, -1, 7}, {9, 6, 3, 8, 7},  {10, 4, 4, 3, 8}, {10, 2, 1, -1, 7},
        {11, 2, 1, 0, 8}, {11, 1, 2, 7, 8}, {14, 4, 1, 8, 7}, {15, 3, 0, -1, 15}, {15, 0, 0, -1, 7},
        {29, 7, 3, 7, 8}, {29, 5, 3, -1, 15}, {29, 5, 4, 0, 8}, {29, 3, 4, -1, 16}, {29, 1, 3, -1, 15},
        {29, 0, 5, 3, 8}, {36, 2, 1, 3, 1}, {36, 0, 3, 2, 8}, {47, 7, 4, 3, 1}, {47, 0, 3, 1, 8},
        {47, 6, 6, 8, 1}, {53, 7, 1, 7, 1}, {53, 5, 0, 8, 7}, {53, 0, 2, 8, 1},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " row " + std::to_string(c.row) + " col " + std::to_string(c.col));
        // The result is used without a null check, so every listed level must exist in the
        // registry.
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(c.level);
        EXPECT_EQ((*puzzle->dotLayout())[c.row][c.col].intValue(), c.dot);
        EXPECT_EQ((*puzzle->tileLayout())[c.row][c.col].intValue(), c.tile);
    }
}

}  // namespace
}  // namespace zel::test

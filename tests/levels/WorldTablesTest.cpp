// The fire-forest and desert content holds the values of the worlds' level tables, one row per level:
// spawn list, size, goals, moves, bonus, exclusions, tutorial, thresholds given and in force, and the
// special codes that stand in the layouts. The rows are written out again from the level tables, apart
// from the data files, so a slip in either shows; the layouts must also keep each world's code sets.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelsTestSupport.h"
#include "levels/KPPackBeyond.h"
#include "levels/KPPackBeyondTwo.h"
#include "levels/KPPackDesert.h"
#include "levels/KPPackExtras.h"
#include "levels/KPPackFireForest.h"
#include "levels/KPPackSpace.h"
#include "levels/LevelCodes.h"
#include "model/DefaultThemeColor.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "model/PowerUpOfferDirector.h"

namespace zel::test {
namespace {

namespace codes = levelcodes;

// One level's expected values, each held as the text of its table cell. expectRow parses most
// cells with numbers() and compares goals as a whole string, so a cell's order matters: goals must
// read exactly as goalsText prints them, and spawn and exclusion lists are compared in order.
struct Row {
    const char* level;  // the global number, or the set's builder and position ("getPack6 #2")
    // Dot codes the level spawns, separated by spaces. They are compared in order with
    // dotIndexList, so "0 3 4" and "4 3 0" count as different rows.
    const char* spawn;
    const char* size;   // rows x columns
    const char* given;  // the three values given to the star score
    // False pins the first three thresholds in force to the given values, and automaticThresholds
    // then returns those values unchanged. True lets automaticThresholds derive the thresholds
    // from goals and moves wherever inForce is left empty.
    bool autoStars;
    // "type:target" pairs in the order goalsList holds them, one space apart. They are compared as
    // one string with goalsText, so spacing counts too.
    const char* goals;
    // Compared with limiterAmount. automaticThresholds also uses it, twice over for the second
    // threshold and four times over for the third.
    int moves;
    int bonus;           // 0: none set
    const char* exclude; // "-": none set
    // Compared with tutorialPackName, whose absence reads as "-".
    const char* tutorial;
    const char* inForce; // thresholds 1, 2, 3 and 4 once built
    // Feature names, some with codes. featuresStated parses them and they are matched as a set
    // against what featuresOnBoard finds on the layouts. nullptr skips the check, as the space,
    // beyond and extras tables do. Only ramps keep their codes, so "fire 9" and "fire" compare
    // alike.
    const char* features;
    int anchors = -1;    // anchors placed, where the table says (-1: not stated)
    int iceTiles = -1;   // ice tiles laid, where the ice goal asks for another number (-1: as many)
    // Inverts the colour-goal check in expectRow. When true, the goal's colour must neither spawn
    // nor stand on the board in the asked number, so a flagged row fails if its goal turns out to
    // be reachable.
    bool colourGoalOutOfReach = false;  // a colour goal the level neither spawns nor holds, kept as given
};

// Levels 61 to 85, expected in registry pack 3. Every row writes out its thresholds in force, so
// automaticThresholds never runs for this table. Rows whose fourth value lies below their third
// (65, 73, 83, 84) are among the levels EdgesOfTheTables probes.
const std::vector<Row> kFireForest = {
    {"61", "0 3 4", "6x3", "50 100 150", true, "2:15 5:15 6:15", 23, 6, "-", "-", "45 91 137 250", "fire 9; gaps 7"},
    {"62", "0 1 3", "3x7", "50 100 150", true, "2:25 3:25 5:25", 21, 6, "-", "-", "75 117 159 250", "fire 9; gaps 7"},
    {"63", "0 1 2 4", "6x7", "50 100 150", true, "3:25 4:25", 35, 6, "-", "-", "50 120 190 250", "fire 9; gaps 7"},
    {"64", "2 3 4 7 1", "7x8", "50 100 150", true, "12:6", 30, 6, "-", "-", "60 120 180 250", "fire 9; anchors 7; gaps 7", 1},
    {"65", "0 2 4", "8x8", "50 100 150", true, "18:18", 24, 5, "-", "-", "180 228 276 250", "fire 9; gaps 7; ice 1"},
    {"66", "0 1 2 4", "5x8", "120 150 200", true, "2:30 3:30 4:30 6:30", 37, 6, "-", "-", "120 194 268 300", "fire 9; gaps 7"},
    {"67", "2 3 4", "7x7", "40 82 124", true, "12:4", 20, 6, "-", "-", "40 80 120 224", "fire 9; anchors 7; gaps 7", 4},
    {"68", "0 1 3 4", "8x8", "50 100 200", true, "2:20 3:20 5:20 6:20", 14, 6, "-", "-", "80 108 136 300", "fire 9; gaps 7"},
    {"69", "0 4 7 3 1", "8x7", "50 100 150", true, "12:6", 30, 5, "-", "-", "60 120 180 250", "fire 9; anchors 7; gaps 7", 4},
    {"70", "2 4", "6x8", "295 375 450", true, "6:75 4:75 18:16", 17, 6, "-", "-", "310 344 378 550", "fire 9; gaps 7; ice 1; ramps 15, 16"},
    {"71", "0 1 3 2", "6x6", "50 100 150", true, "2:15 3:20 5:25 4:30", 25, 6, "-", "-", "90 140 190 250", "fire 9; gaps 7"},
    {"72", "3 4 2 0 7", "8x8", "10 76 142", false, "12:6", 27, 6, "17 16 18", "-", "10 76 142 242", "fire 9; anchors 7; gaps 7", 4},
    {"73", "0 1 2 3 4", "6x6", "50 100 150", true, "2:60 3:60 4:60 5:60 6:60", 45, 5, "-", "-", "300 390 480 250", "-"},
    {"74", "1 2 3 4", "5x8", "50 100 150", true, "6:25 3:25 4:25 5:25", 24, 6, "-", "-", "100 148 196 250", "fire 9; gaps 7"},
    {"75", "1 2 3", "8x7", "50 100 150", true, "18:8", 15, 6, "-", "-", "80 110 140 250", "fire 9; gaps 7; ice 1"},
    {"76", "0 1 2 4", "8x7", "50 100 150", true, "2:25 3:25 4:25 6:25", 30, 6, "-", "-", "100 160 220 250", "fire 9; gaps 7"},
    {"77", "0 1 2 7", "8x3", "50 100 140", false, "12:3 18:5", 17, 5, "17 16", "-", "50 100 140 240", "fire 9; anchors 7; gaps 7; ice 1", 3},
    {"78", "0 1 3", "3x8", "50 100 150", true, "18:6", 30, 6, "-", "-", "60 120 180 250", "fire 9; gaps 7; ice 1"},
    {"79", "0 1 3 4", "7x7", "50 100 150", true, "2:25 3:25 5:25 6:25", 19, 6, "18", "-", "100 138 176 250", "fire 9; gaps 7"},
    {"80", "1 2 3 4 7", "8x8", "80 138 196", false, "12:11", 28, 0, "-", "-", "80 138 196 296", "fire 9; anchors 7; gaps 7", 4},
    {"81", "0 1 2 3 7", "8x7", "70 122 174", false, "12:8", 22, 6, "17 16", "-", "70 122 174 274", "fire 9; anchors 7; gaps 7", 7},
    {"82", "1 2 3 4", "7x7", "120 214 308", true, "18:12", 45, 7, "-", "-", "120 210 300 408", "fire 9; gaps 7; ice 1"},
    {"83", "2 3 4 0", "8x7", "50 100 150", true, "2:70 4:70 5:70 6:70", 60, 6, "-", "-", "280 400 520 250", "fire 9; gaps 7"},
    {"84", "0 1 2 3", "8x8", "50 100 150", true, "12:4", 60, 6, "-", "-", "40 160 280 250", "fire 9; anchors 7; gaps 7", 4},
    {"85", "0 1 3 4", "8x8", "200 335 415", true, "18:16", 55, 6, "17 16", "-", "160 270 380 515", "fire 9; gaps 7; ice 1"},
};

// Thresholds in force are stated where the level table or its notes give them; elsewhere ("") the row
// works them out from its own goals and moves by the automatic rule.
const std::vector<Row> kDesert = {
    {"86", "1 3", "5x7", "125 175 225", true, "3:50 5:50", 15, 5, "11 18", "-", "100 130 160 325", "blocks 9"},
    {"87", "0 1 2 3", "4x8", "80 105 160", true, "2:20 3:20 4:20 5:20", 16, 5, "12 18", "-", "", "blocks 9"},
    {"88", "0 1 2 4", "4x8", "60 90 140", true, "3:29 4:29", 21, 5, "18", "-", "", "blocks 9"},
    {"89", "0 2 3 4", "4x8", "100 150 200", true, "2:21 4:21 5:21 6:21", 18, 5, "-", "-", "", "blocks 9"},
    {"90", "0 1 2 3 4", "5x8", "150 200 250", true, "2:41 4:41 3:41 5:41 6:41", 29, 5, "-", "-", "", "blocks 9"},
    {"91", "3 2 1 7", "8x3", "50 100 150", true, "12:7", 24, 5, "10 15", "-", "", "anchors 7; blocks 9", 3},
    {"92", "7 2 1 4", "8x7", "215 275 320", true, "12:7", 19, 5, "17 18 15", "-", "", "anchors 7; blocks 9"},
    {"93", "0 1 2 3", "8x4", "190 220 270", true, "12:2 2:50 3:50 4:50 5:50", 25, 5, "15", "-", "", "anchors 7; blocks 9", 2},
    {"94", "0 2 3 4 7", "6x8", "50 100 150", true, "12:9", 21, 5, "15", "-", "", "anchors 7; blocks 9"},
    {"95", "1 3 4 2 7", "8x8", "100 150 200", true, "12:11", 37, 5, "-", "-", "", "gaps 7; blocks 9", 0},
    {"96", "0 1 2 3", "8x4", "200 240 315", true, "18:12 3:18 4:18 5:18 2:18", 24, 7, "-", "-", "", "ice 1; blocks 9"},
    {"97", "0 1 2 3", "7x7", "50 100 150", true, "18:6", 17, 7, "-", "-", "", "ice 1; gaps 7; blocks 9"},
    {"98", "0 2 3 4", "8x8", "50 100 150", true, "18:6", 30, 7, "-", "-", "", "ice 1; gaps 7; blocks 9"},
    {"99", "0 1 2 3", "8x6", "365 390 450", true, "18:20", 18, 7, "18", "-", "", "ice 1; blocks 9"},
    {"100", "0 1 2 3 4", "7x8", "150 250 300", true, "18:8", 30, 7, "17 16 10", "-", "", "ice 1; gaps 7; blocks 9"},
    {"101", "0 2 3 4", "8x8", "50 100 150", true, "2:37 4:37 5:37 6:37", 27, 5, "17 16", "-", "148 202 256 250", "fire 9; gaps 7; blocks 9"},
    {"102", "0 2 3 4", "8x8", "244 304 364", true, "2:61 4:61 5:61 6:61", 27, 6, "17 16", "-", "", "fire 9; gaps 7; blocks 9"},
    {"103", "0 1 2 3 4", "8x8", "50 100 150", true, "2:39 3:39 4:39 5:39 6:39", 30, 6, "-", "-", "195 255 315 250", "fire 9; blocks 9"},
    {"104", "2 3 4 0 1", "8x8", "90 170 250", true, "18:9", 40, 0, "17 16", "-", "", "fire 9; ice 1; gaps 7; blocks 9"},
    {"105", "4 3 2 1 7", "8x6", "50 100 150", true, "12:6", 35, 6, "10", "-", "", "anchors 7; fire 9; gaps 7; blocks 9; ramps 15,16", 4},
    {"106", "2 3 0 4", "8x5", "50 100 150", true, "18:7 4:40 5:40 6:40 2:40", 40, 7, "-", "-", "230 310 390 250", "ice 1; gaps 7; blocks 9"},
    {"107", "0 1 2 3 4", "5x8", "200 250 325", true, "2:71 3:71 4:71 5:71 6:71", 45, 5, "10", "-", "355 445 535 425", "blocks 9"},
    {"108", "0 1 4 7 2", "8x6", "30 112 194", false, "12:5", 23, 5, "18 15", "-", "30 112 194 294", "anchors 7; gaps 7; blocks 9", 2},
    {"109", "2 3 4", "7x7", "30 112 194", false, "4:101 6:101 5:101", 61, 5, "18", "-", "30 112 194 294", "gaps 7"},
    {"110", "1 2 3 4", "8x7", "70 192 294", false, "18:11", 51, 6, "18 17 16 12 11 10", "-", "70 192 294 394", "fire 9; ice 1; gaps 7; blocks 9"},
};

// The fire forest's unregistered sets: every level sends the automatic thresholds, none sets exclusions.
const std::vector<Row> kFireSets = {
    {"getPack6 #1", "0 1 2 3 4", "8x6", "50 100 150", true, "2:35 3:35", 45, 6, "-", "-", "70 160 250 250", "fire 9; ramps 15, 16"},
    {"getPack6 #2", "0 1", "5x8", "145 195 280", true, "12:8", 14, 5, "-", "Bomb", "80 108 136 380", "anchors 7; ramps 17, 18", 8},
    {"getPack6 #3", "0 1 2", "8x8", "360 425 500", true, "12:12 2:80 3:80 4:80", 18, 5, "-", "-", "", "anchors 7; gaps 7; ramps 15, 16, 17, 18", 12},
    {"getPack6 #4", "0 1 3", "6x8", "140 340 510", true, "12:2", 50, 5, "-", "-", "", "anchors 7; ramps 17, 18", 2},
    {"getPack6 #5", "2 3 4", "8x8", "250 375 525", true, "12:4", 45, 5, "-", "-", "", "anchors 7; gaps 7; ramps 17, 18", 4},
    {"getPack6 #6", "0 1 2 3", "8x8", "320 365 435", true, "12:8 2:60 3:60 4:60 5:60", 30, 5, "-", "-", "", "anchors 7; ramps 17, 18", 8},
    {"getPack7 #1", "0 2 4 1", "7x8", "50 100 150", true, "18:8 12:6", 19, 5, "-", "-", "", "anchors 7; gaps 7; ice 1", 6},
    {"getPack7 #2", "0 4 3 2", "6x8", "50 100 150", true, "18:12 12:6", 37, 5, "-", "-", "180 254 328 250", "anchors 7; ice 1; ramps 15, 16", 6},
    {"getPack7 #3", "0 1 2 3 4", "6x6", "50 100 150", true, "2:45 3:45 4:45 5:45 6:45", 30, 5, "-", "-", "225 285 345 250", "-"},
    {"getPack7 #4", "0 1 2 3 4", "8x7", "50 100 150", true, "18:10", 30, 5, "-", "-", "", "gaps 7; ice 1", 0},
    {"getFireExtras #1", "3 4 2", "8x7", "10 76 142", true, "12:1", 33, 0, "-", "-", "10 76 142 242", "fire 9; anchors 7; gaps 7", 1},
    {"getFireExtras #2", "0 1 3 4", "8x8", "200 335 415", true, "18:20", 71, 0, "-", "-", "", "fire 9; gaps 7; ice 1"},
    {"getFireExtras #3", "0 3 1", "8x3", "60 85 130", true, "2:20 3:20 5:20", 15, 0, "-", "-", "", "fire 9; gaps 7"},
    {"getFireExtras #4", "0 1 2 3 4", "8x7", "50 100 150", true, "12:1", 15, 0, "-", "-", "", "fire 9; anchors 7; gaps 7", 1},
    {"getFireExtras #5", "0 1 3 4", "8x6", "50 100 150", true, "2:30 3:30 5:30 6:30", 21, 0, "-", "-", "", "fire 9; gaps 7"},
    {"getFireExtras #6", "0 7 3 1 4", "8x8", "50 100 150", true, "12:4", 30, 0, "-", "-", "", "fire 9; ramps 15, 16", 0},
    {"getFireExtras #7", "0 1 7 4", "8x8", "285 350 435", true, "12:6 2:75 3:75 6:75", 17, 0, "-", "-", "", "fire 9; gaps 7", 0},
    {"getFireExtras #8", "0 1 2", "8x6", "240 300 350", true, "2:60 12:6 3:60 4:60", 24, 0, "-", "-", "", "anchors 7; ramps 17, 18", 6},
    {"getFireExtras #9", "0 1 2 3 7", "8x7", "360 425 460", true, "12:7 2:75 3:75 4:75 5:75", 58, 0, "-", "-", "370 486 602 560", "anchors 7; gaps 7; blocks 9; ramps 15, 16, 17, 18", 6},
    {"getFireExtras #10", "2 1 0", "3x8", "75 100 130", true, "2:24 3:24 4:24", 16, 0, "-", "-", "", "fire 9"},
    {"getFireExtras #11", "2 1 4", "5x5", "225 255 290", true, "3:25 4:25 6:25 18:15", 22, 0, "-", "-", "", "fire 9; ice 1"},
    {"getFireExtras #12", "0 3 1", "8x3", "60 85 130", true, "2:20 3:20 5:20", 15, 0, "-", "-", "", "fire 9; gaps 7"},
    {"getFireExtras #13", "0 1 3 4", "8x8", "50 100 150", true, "12:4 18:4", 38, 0, "-", "-", "", "fire 9; anchors 7; gaps 7; ice 1", 4},
    {"getFireExtras #14", "0 2 3", "8x8", "50 100 150", true, "12:4 18:4 2:133 4:133 5:133", 20, 0, "-", "-", "479 519 559 250", "fire 9; anchors 7; gaps 7; ice 1", 4},
};

// The desert's extra levels, thresholds in force as the table gives them.
const std::vector<Row> kDesertExtras = {
    {"getPackExtras #1", "0 1 4 7", "8x6", "90 140 205", true, "12:3", 41, 0, "-", "-", "30 112 194 305", "fire; anchors; blocks; gaps"},
    {"getPackExtras #2", "1 2 3 4", "8x7", "150 240 330", true, "18:7", 71, 0, "-", "-", "70 212 354 430", "fire; blocks; gaps; ice"},
    {"getPackExtras #3", "0 2 3 4", "8x8", "100 150 200", true, "2:61 4:61 5:61 6:61", 30, 0, "-", "-", "244 304 364 300", "fire; blocks; gaps"},
    {"getPackExtras #4", "0 1 3 4", "7x7", "50 100 150", true, "18:14", 33, 0, "-", "-", "140 206 272 250", "fire; blocks; gaps; ice"},
    {"getPackExtras #5", "0 1 2 3", "7x7", "50 100 150", true, "18:17", 30, 0, "-", "-", "170 230 290 250", "fire; gaps; ice"},
    {"getPackExtras #6", "0 1 2 3 4", "6x4", "50 100 150", true, "18:8", 25, 0, "-", "-", "80 130 180 250", "blocks; ice"},
    {"getPackExtras #7", "0 1 2 3 4", "8x8", "150 250 350", true, "2:30 3:30 4:30 5:30 6:30", 40, 0, "-", "-", "150 230 310 450", "fire; blocks"},
    {"getPackExtras #8", "1 2 3 4 7", "5x8", "150 175 200", true, "18:4 12:7", 25, 0, "-", "-", "110 160 210 300", "anchors; blocks; gaps; ice"},
    {"getPackExtras #9", "0 1 2 3 4", "8x8", "150 200 250", true, "2:25 4:25 3:25 5:25 6:25", 22, 0, "-", "-", "125 169 213 350", "fire; blocks"},
    {"getPackExtras #10", "0 1 2 3 4 7", "8x5", "150 225 275", true, "12:5", 25, 0, "-", "-", "50 100 150 375", "fire; anchors; blocks"},
    {"getPackExtras #11", "3 4 1 2", "8x8", "50 100 150", true, "3:25 4:25 6:25 5:25", 33, 0, "-", "-", "100 166 232 250", "fire; blocks; gaps"},
    {"getPackExtras #12", "0 1 2 3 4", "8x8", "100 150 200", true, "2:20 3:20 4:20 5:20 6:20", 25, 0, "-", "-", "100 150 200 300", "blocks; gaps"},
    {"getPackExtras #13", "0 1 2", "8x6", "75 80 85", true, "2:60 3:60 4:60", 20, 0, "-", "-", "180 220 260 185", "blocks"},
    {"getPackExtras #14", "3 2 4 7", "8x3", "45 59 73", true, "12:6", 23, 0, "-", "-", "60 106 152 173", "anchors; blocks; ramps 15, 16"},
    {"getPackExtras #15", "2 3 1", "8x8", "95 130 155", true, "12:2 3:25 4:25 5:25", 7, 0, "-", "-", "95 109 123 255", "anchors; blocks; gaps", 2},
    {"getPackExtras #16", "0 1 2 3 4", "8x7", "50 100 150", true, "18:16", 60, 0, "-", "-", "160 280 400 250", "blocks; gaps; ice"},
    {"getPackExtras #17", "1 2 3 4 7", "8x8", "50 100 150", true, "18:8 12:1", 50, 0, "-", "-", "90 190 290 250", "fire; blocks; gaps; ice", 0},
    {"getPackExtras #18", "0 1 3 4", "8x8", "50 100 150", true, "18:6", 50, 0, "-", "-", "60 160 260 250", "fire; blocks; gaps; ice"},
};

// The space world: every grid is given cell for cell (checked below with its portal pairs), so the rows
// leave out the features.
const std::vector<Row> kSpace = {
    {"111", "0 2 3 4", "5x5", "50 100 150", true, "2:20 5:20 4:20 6:20", 30, 5, "17 16", "-", "80 140 200 250", nullptr},
    {"112", "0 1 2 3 4", "5x7", "50 100 150", true, "2:30 4:30 5:30 6:30 3:30", 33, 5, "-", "-", "150 216 282 250", nullptr},
    {"113", "0 2 4 1 3", "5x8", "50 100 150", true, "2:25 4:25 6:25", 30, 5, "17 16", "-", "75 135 195 250", nullptr},
    {"114", "0 2 3 4", "4x5", "50 100 150", true, "2:25 4:25 5:25 6:25", 27, 5, "17 16", "-", "100 154 208 250", nullptr},
    {"115", "0 1 2 3 4", "5x8", "50 100 150", true, "2:37 3:37 4:37 5:37 6:37", 35, 5, "17 16", "-", "185 255 325 250", nullptr},
    {"116", "0 2 3 4", "4x8", "50 100 150", true, "18:6 4:57 6:57", 40, 7, "-", "-", "174 254 334 250", nullptr},
    {"117", "0 1 2 3 4", "7x8", "275 300 400", true, "18:18", 26, 7, "-", "-", "180 232 284 500", nullptr},
    {"118", "2 3 4 0 1", "5x8", "180 230 315", true, "18:20", 33, 7, "17 16", "-", "200 266 332 415", nullptr},
    {"119", "3 0 1 2", "8x7", "385 480 580", true, "18:36", 47, 7, "-", "-", "360 454 548 680", nullptr},
    {"120", "1 2 3 4 0", "6x8", "50 100 150", true, "18:16", 39, 7, "-", "-", "160 238 316 250", nullptr},
    {"121", "0 1 2 3 4", "5x7", "50 100 150", true, "2:31 3:31 4:31 5:31 6:31", 41, 5, "-", "-", "155 237 319 250", nullptr},
    {"122", "0 2 3 4 1", "5x7", "205 275 345", false, "2:41 4:41 5:41 6:41 3:41", 38, 5, "-", "-", "205 275 345 445", nullptr},
    {"123", "0 2 3 4 1", "8x6", "50 100 150", true, "2:35 4:35 5:35 6:35 3:35", 55, 5, "17 16 18 12 11", "-", "175 285 395 250", nullptr},
    {"124", "0 1 2 3", "6x8", "175 235 275", true, "2:61 3:61 4:61 5:61", 29, 5, "-", "-", "244 302 360 375", nullptr},
    {"125", "0 1 3 2", "8x7", "50 100 150", true, "2:65 3:65 4:65 5:65", 31, 5, "17 16 8", "-", "260 322 384 250", nullptr},
    {"126", "0 1 2 7", "5x8", "180 240 300", true, "2:40 3:40 4:40 12:7", 25, 5, "-", "-", "190 240 290 400", nullptr},
    {"127", "0 1 2 3 4 7", "8x7", "195 235 290", true, "12:7 2:31 4:31", 41, 5, "-", "-", "132 214 296 390", nullptr},
    {"128", "0 2 3 4 7 1", "8x8", "50 100 150", true, "12:7", 32, 5, "-", "-", "70 134 198 250", nullptr},
    {"129", "0 1 2 3 4 7", "8x6", "40 114 188", false, "12:5", 31, 5, "-", "-", "40 114 188 288", nullptr},
    {"130", "0 2 3 4 1", "7x7", "50 100 150", true, "18:10", 27, 7, "-", "-", "100 154 208 250", nullptr},
    {"131", "0 1 2 3 4", "8x7", "50 100 150", true, "18:15", 28, 7, "17 16 10", "-", "150 206 262 250", nullptr},
    {"132", "0 1 3 2", "5x8", "50 100 150", true, "2:51 3:51 4:51 5:51", 29, 5, "17 16 12 11", "-", "204 262 320 250", nullptr},
    {"133", "0 1 2 3 4", "8x7", "50 100 150", true, "18:13", 28, 7, "17 16", "-", "130 186 242 250", nullptr},
    {"134", "3 2 4 0 1", "8x7", "50 100 150", true, "2:43 3:43 4:43 5:43 6:43", 29, 5, "17 16", "-", "215 273 331 250", nullptr},
    {"135", "0 1 3 4 7", "6x8", "50 100 150", true, "12:9 18:5", 30, 5, "17 16", "-", "140 200 260 250", nullptr},
};

// The beyond world: every grid is given cell for cell, so the rows leave out the features.
const std::vector<Row> kBeyond = {
    {"136", "6 2 1 3", "3x4", "350 430 510", true, "4:25 3:25 5:25", 25, 5, "-", "-", "75 125 175 610", nullptr},
    {"137", "4 3 2 0 6 1", "7x4", "2 32 62", false, "3:18 2:18 4:18 5:18 6:18", 30, 5, "-", "-", "2 32 62 162", nullptr},
    {"138", "1 2 3 4 0 6", "5x5", "260 320 380", true, "2:35 3:35 4:35 5:35 6:35", 32, 5, "17 16", "-", "175 239 303 480", nullptr},
    {"139", "0 1 2 3 4 6", "8x8", "600 660 720", true, "2:110 3:110 6:110 5:110 4:110", 30, 5, "-", "-", "550 610 670 820", nullptr},
    {"140", "1 2 3 4 6 0", "8x7", "200 260 320", true, "3:50 4:50 5:50 6:50 2:50", 20, 5, "-", "-", "250 290 330 420", nullptr},
    {"141", "0 1 2 3 6 7", "8x4", "80 140 200", true, "12:4", 17, 5, "-", "-", "40 74 108 300", nullptr},
    {"142", "2 3 4 7 6", "6x7", "295 359 423", true, "4:65 6:65 5:65 12:10", 27, 5, "-", "-", "295 349 403 523", nullptr},
    {"143", "2 3 4 6 7", "8x7", "80 144 208", true, "12:8", 23, 5, "-", "-", "80 126 172 308", nullptr},
    {"144", "7 6 0 4 1 3", "7x7", "110 160 210", true, "12:11", 19, 5, "-", "-", "110 148 186 310", nullptr},
    {"145", "1 2 3 4 6 7", "7x7", "100 160 220", true, "12:12", 29, 5, "-", "-", "120 178 236 320", nullptr},
    {"146", "0 1 2 3 4 6", "7x5", "275 365 455", true, "2:49 3:49 4:49 5:49 6:49", 40, 5, "-", "-", "245 325 405 555", nullptr},
    {"147", "0 4 6 2", "8x6", "2 34 66", true, "5:1 3:1", 14, 5, "18 12", "-", "2 30 58 166", nullptr},
    {"148", "0 1 2 3 4 7 6", "7x8", "80 152 224", true, "12:8", 31, 5, "-", "-", "80 142 204 324", nullptr},
    {"149", "1 2 3 6 0 4", "8x5", "172 228 284", true, "2:34 3:34 4:34 5:34 6:34", 28, 5, "10", "-", "170 226 282 384", nullptr},
    {"150", "6 4 3 2 1 0 7", "8x8", "225 329 433", true, "12:12", 30, 5, "-", "-", "120 180 240 533", nullptr},
    {"151", "6 3 4 1", "3x8", "80 110 140", true, "18:16", 16, 7, "17 16 12 11 18", "-", "160 192 224 240", nullptr},
    {"152", "6 0 1 2 3", "5x8", "160 200 240", true, "18:16", 20, 7, "-", "-", "160 200 240 340", nullptr},
    {"153", "1 3 4 6 0 2", "7x7", "140 200 260", true, "18:14", 22, 7, "-", "-", "140 184 228 360", nullptr},
    {"154", "2 4 3 6 0 1", "8x8", "160 230 300", true, "18:16", 35, 7, "-", "-", "160 230 300 400", nullptr},
    {"155", "1 2 3 4 6 7", "8x8", "120 204 288", true, "18:4 12:9", 38, 5, "-", "-", "130 206 282 388", nullptr},
    {"156", "0 1 2 3 6", "7x8", "240 300 360", true, "2:60 3:60 5:60 4:60", 30, 6, "17 16 12 11 18", "-", "240 300 360 460", nullptr},
    {"157", "0 1 2 3 6 4", "7x7", "225 279 333", true, "2:30 3:30 4:30 5:30 6:30", 23, 6, "-", "-", "150 196 242 433", nullptr},
    {"158", "0 1 2 3 4 6", "7x8", "183 287 391", true, "18:10", 25, 7, "-", "-", "100 150 200 491", nullptr},
    {"159", "1 2 3 4 6", "8x8", "460 564 668", true, "18:8 3:90 4:90 6:90 5:90", 27, 6, "10", "-", "440 494 548 768", nullptr},
    {"160", "1 2 3 4 7 6 0", "8x8", "100 200 300", true, "12:9", 35, 5, "18", "-", "90 160 230 400", nullptr},
};

// The beyond-two world: the grids of 161, 162, 174, 176 and 185 are given cell for cell, the others
// designed; every row states the dot and tile codes that the level's layouts hold (checked below).
const std::vector<Row> kBeyondTwo = {
    {"161", "6 2 3 1 0", "8x8", "200 266 332", true, "4:50 3:50 2:50 5:50", 25, 5, "-", "-", "200 250 300 432", nullptr},
    {"162", "4 6 3 2 1", "7x8", "160 198 236", true, "4:40 5:40 6:40 3:40", 27, 5, "-", "-", "160 214 268 336", nullptr},
    {"163", "6 2 1", "8x5", "160 200 240", true, "4:60 3:60", 22, 5, "18", "-", "120 164 208 340", nullptr},
    {"164", "6 2 3 0 4", "7x7", "200 264 328", true, "4:40 6:40 2:40 5:40", 20, 5, "16 17", "-", "160 200 240 428", nullptr},
    {"165", "6 2 3 1 4 0", "8x5", "125 173 221", true, "3:25 5:25 4:25 6:25 2:25", 22, 5, "17", "-", "125 169 213 321", nullptr},
    {"166", "6 7 0 3", "7x5", "80 126 172", true, "12:9", 24, 5, "18", "-", "90 138 186 272", nullptr},
    {"167", "4 6 3 2 1 7", "8x7", "80 124 168", true, "12:8", 20, 5, "-", "-", "80 120 160 268", nullptr},
    {"168", "2 3 4 6 7", "8x7", "100 166 232", true, "12:13", 33, 5, "18", "-", "130 196 262 332", nullptr},
    {"169", "4 2 7 6", "7x7", "80 154 228", true, "12:8", 23, 5, "18", "-", "80 126 172 328", nullptr},
    {"170", "7 6 0 1 2", "7x8", "80 164 248", true, "12:8", 32, 6, "17", "-", "80 144 208 348", nullptr},
    {"171", "1 2 3 6", "8x8", "325 365 405", true, "18:16 4:55 5:55 3:55", 17, 7, "-", "-", "325 359 393 505", nullptr},
    {"172", "2 6 1 0 3 7", "8x8", "180 228 276", true, "18:16 12:9", 29, 7, "17", "-", "250 308 366 376", nullptr},
    {"173", "6 1 2 3 4", "8x8", "320 390 460", true, "18:14", 24, 7, "18", "-", "140 188 236 560", nullptr},
    {"174", "2 3 4 1 6", "6x8", "200 290 380", true, "18:6", 22, 7, "18", "-", "60 104 148 480", nullptr},
    {"175", "6 3 2 1 0", "8x8", "220 304 388", true, "18:24", 27, 7, "-", "-", "240 294 348 488", nullptr},
    {"176", "2 1 6 3 0", "8x8", "30 80 130", true, "18:7", 28, 7, "18", "-", "70 126 182 230", nullptr},
    {"177", "0 1 2 3 4 6", "8x8", "210 284 358", true, "18:21", 37, 7, "-", "-", "210 284 358 458", nullptr},
    {"178", "0 1 2 3 4 6", "8x7", "90 150 210", true, "18:9", 20, 7, "-", "-", "90 130 170 310", nullptr},
    {"179", "1 2 3 6", "7x7", "168 228 288", true, "3:56 4:56 5:56", 21, 7, "18", "-", "168 210 252 388", nullptr},
    {"180", "2 1 3 6 4", "8x7", "30 90 150", true, "12:3", 28, 5, "17 16", "-", "30 86 142 250", nullptr},
    {"181", "0 1 2 3 6", "6x7", "220 270 320", true, "2:45 4:45 3:45 5:45 18:6", 25, 6, "-", "-", "240 290 340 420", nullptr},
    {"182", "0 1 2 3 6", "8x6", "160 212 264", true, "18:6", 31, 6, "18", "-", "60 122 184 364", nullptr},
    {"183", "1 2 3 4 6", "8x8", "100 172 244", true, "18:6", 27, 6, "10", "-", "60 114 168 344", nullptr},
    {"184", "0 1 2 3 6 7", "8x8", "100 180 260", true, "12:11", 45, 6, "-", "-", "110 200 290 360", nullptr},
    {"185", "6 0 1 2 3 4 7", "8x8", "160 244 328", true, "12:6 18:8", 55, 5, "8 18", "-", "140 250 360 428", nullptr},
};

// The codes that occur in each beyond-two level's dot layout and in its tile layout.
struct CodesOfLevel {
    // The level as its table names it. The test checks it against the Row at the same index before
    // it uses the sets.
    const char* level;
    // Exactly the set of dot codes the layout holds. Each listed code must occur somewhere, and no
    // other code may.
    const char* dots;
    // The same exact-set rule, applied to the tile layout.
    const char* tiles;
};
// Entry i describes kBeyondTwo[i]. The test asserts that both tables have the same size and that
// each pair's level names match, so a row added to one table needs its partner at the same place
// in the other.
const std::vector<CodesOfLevel> kBeyondTwoLayoutCodes = {
    {"161", "-1 8", "7 8 9"},
    {"162", "-1 6 8", "7 8 30 31 32 33 40 41 42 43"},
    {"163", "-1 8", "7 8"},
    {"164", "-1 3 8", "7 8"},
    {"165", "-1 8", "7 8"},
    {"166", "-1 7 8", "7 8"},
    {"167", "-1 7 8", "7 8"},
    {"168", "-1 6 7 8", "7 8 9"},
    {"169", "-1 7 8", "7 8"},
    {"170", "-1 1 7 8 9", "7 8"},
    {"171", "-1 8", "1 7 8"},
    {"172", "-1 2 8", "1 7 8"},
    {"173", "-1 6 8", "1 7 8 9"},
    {"174", "-1 6 8", "1 7 8 9"},
    {"175", "-1 6 8", "1 7 8"},
    {"176", "-1 0 1 2 3", "1 7 8 9"},
    {"177", "-1 6 8", "1 7 8 9"},
    {"178", "-1 6 8", "1 7 8 9 30 31 32 40 41 42"},
    {"179", "-1 8", "7 8 9"},
    {"180", "-1 6 7 8", "7 8 9"},
    {"181", "-1 8 9", "1 7 8"},
    {"182", "-1 0 2 3 6 8 9", "1 7 8 9"},
    {"183", "-1 8 9", "1 7 8 9"},
    {"184", "-1 6 7 8 9", "7 8 9"},
    {"185", "-1 6 7 8 9", "1 7 8 9 30 31 32 40 41 42"},
};

// The space world's extra levels: every grid is given cell for cell. Kept as given: position 5 asks for
// ten ice with five ice tiles, position 17 for eight with nine.
const std::vector<Row> kSpaceExtras = {
    {"KPPackSpace::getPackExtras #1", "2 3 4 0", "8x8", "50 100 150", true, "4:61 5:61 6:61 2:61", 41, 0, "-", "-", "244 326 408 250", nullptr},
    {"KPPackSpace::getPackExtras #2", "1 2 3 4", "4x4", "50 100 150", true, "4:25 3:25 5:25 6:25", 30, 0, "-", "-", "100 160 220 250", nullptr},
    {"KPPackSpace::getPackExtras #3", "0 1 2", "8x7", "245 300 365", true, "2:111 3:111 4:111", 31, 0, "-", "-", "333 395 457 465", nullptr},
    {"KPPackSpace::getPackExtras #4", "0 1 7 2 3", "8x8", "200 275 400", true, "2:45 3:45 4:45 5:45 12:6", 40, 0, "-", "-", "240 320 400 500", nullptr},
    {"KPPackSpace::getPackExtras #5", "0 1 2 3 7", "8x8", "50 100 150", true, "12:6 18:10", 30, 0, "-", "-", "160 220 280 250", nullptr, -1, 5},
    {"KPPackSpace::getPackExtras #6", "1 2 3", "8x8", "310 345 380", true, "18:16 4:55 5:55 3:55", 20, 0, "-", "-", "325 365 405 480", nullptr},
    {"KPPackSpace::getPackExtras #7", "0 1 2 3", "6x7", "150 165 190", true, "2:35 4:35 3:35 5:35", 30, 0, "-", "-", "140 200 260 290", nullptr},
    {"KPPackSpace::getPackExtras #8", "0 2 3 4 7 1", "7x7", "50 100 150", true, "12:12", 54, 0, "-", "-", "120 228 336 250", nullptr},
    {"KPPackSpace::getPackExtras #9", "0 1 2 3 4", "8x8", "50 100 150", true, "2:50 3:50 4:50 5:50 6:50", 42, 0, "-", "-", "250 334 418 250", nullptr},
    {"KPPackSpace::getPackExtras #10", "0 1 2 3 4", "8x8", "50 100 150", true, "2:35 3:35 4:35 5:35 6:35", 25, 0, "-", "-", "175 225 275 250", nullptr},
    {"KPPackSpace::getPackExtras #11", "0 2 3 4 7", "7x7", "50 100 150", true, "12:6", 31, 0, "-", "-", "60 122 184 250", nullptr},
    {"KPPackSpace::getPackExtras #12", "0 1 2 3 4", "8x7", "50 100 150", true, "2:25 3:25 4:25 5:25 6:25", 30, 0, "-", "-", "125 185 245 250", nullptr},
    {"KPPackSpace::getPackExtras #13", "2 3 4 0", "6x8", "50 100 150", true, "2:40 4:40 5:40 6:40", 25, 0, "-", "-", "160 210 260 250", nullptr},
    {"KPPackSpace::getPackExtras #14", "1 2 3 4 7", "4x4", "50 100 150", true, "12:5", 40, 0, "-", "-", "50 130 210 250", nullptr},
    {"KPPackSpace::getPackExtras #15", "1 2 3 4", "5x7", "50 100 150", true, "18:3", 19, 0, "-", "-", "30 68 106 250", nullptr},
    {"KPPackSpace::getPackExtras #16", "0 1 2 3 4", "5x8", "50 100 150", true, "18:18", 34, 0, "-", "-", "180 248 316 250", nullptr},
    {"KPPackSpace::getPackExtras #17", "0 1 2 3 4", "6x7", "50 100 150", true, "18:8 5:28 2:28 6:28", 39, 0, "-", "-", "164 242 320 250", nullptr, -1, 9},
    {"KPPackSpace::getPackExtras #18", "1 0 7 2", "6x7", "50 100 150", true, "12:9 18:9", 31, 0, "-", "-", "180 242 304 250", nullptr},
    {"KPPackSpace::getPackExtras #19", "1 2 3 4", "6x4", "50 100 150", true, "3:10 5:10 4:10 6:10", 13, 0, "-", "-", "40 66 92 250", nullptr},
    {"KPPackSpace::getPackExtras #20", "0 1 2 3 4", "6x6", "50 100 150", true, "18:20", 25, 0, "-", "-", "200 250 300 250", nullptr},
    {"KPPackSpace::getPackExtras #21", "1 3 4 0 2", "7x7", "50 100 150", true, "2:70 3:70 4:70 5:70 6:70", 50, 0, "-", "-", "350 450 550 250", nullptr},
    {"KPPackSpace::getPackExtras #22", "0 1 2 3", "6x6", "50 100 150", true, "18:16", 22, 0, "-", "-", "160 204 248 250", nullptr},
    {"KPPackSpace::getPackExtras #23", "0 1 2 3 7", "8x5", "50 100 150", true, "12:11", 32, 0, "-", "-", "110 174 238 250", nullptr},
    {"KPPackSpace::getPackExtras #24", "1 2 4 3 0", "7x7", "50 100 150", true, "18:7 12:1", 37, 0, "-", "-", "80 154 228 250", nullptr},
    {"KPPackSpace::getPackExtras #25", "3 7 0 4 1 2", "8x6", "50 100 150", true, "12:9", 31, 0, "-", "-", "90 152 214 250", nullptr},
    {"KPPackSpace::getPackExtras #26", "0 1 3 4 7", "8x7", "50 100 150", true, "18:13 12:5", 25, 0, "-", "-", "180 230 280 250", nullptr},
    {"KPPackSpace::getPackExtras #27", "0 2 3 4 7", "7x7", "50 100 150", true, "12:7", 30, 0, "-", "-", "70 130 190 250", nullptr},
    {"KPPackSpace::getPackExtras #28", "1 2 3 7 4", "6x8", "50 100 150", true, "18:12 12:7", 28, 0, "-", "-", "190 246 302 250", nullptr},
    {"KPPackSpace::getPackExtras #29", "0 1 2 3 4", "8x4", "50 100 150", true, "18:16", 24, 0, "-", "-", "160 208 256 250", nullptr},
    {"KPPackSpace::getPackExtras #30", "0 1 3 4", "8x5", "50 100 150", true, "2:25 3:25 5:25 6:25", 24, 0, "-", "-", "100 148 196 250", nullptr},
    {"KPPackSpace::getPackExtras #31", "0 1 2 3 4", "8x8", "50 100 150", true, "2:30 3:30 4:30 5:30 6:30", 27, 0, "-", "-", "150 204 258 250", nullptr},
};

// The beyond world's three extra levels, which the beyond-two world hands out too.
const std::vector<Row> kBeyondExtras = {
    {"KPPackBeyond::getPackExtras #1", "0 1 2 3 6", "7x8", "180 240 300", true, "2:45 3:45 4:45 5:45", 30, 6, "-", "-", "180 240 300 400", nullptr},
    {"KPPackBeyond::getPackExtras #2", "1 2 3 7 6", "7x8", "60 136 212", true, "12:18", 38, 5, "-", "-", "180 256 332 312", nullptr},
    {"KPPackBeyond::getPackExtras #3", "0 1 2 3 4 6", "7x8", "143 247 351", true, "2:41 18:6 4:41 5:41", 52, 6, "10", "-", "183 287 391 451", nullptr},
};

// The extras pack, all four groups; group 4's goal of five purple zezu, which neither of its levels holds
// or spawns, is kept as given, and so is group 2 position 6's ice goal of 8 with ten ice tiles.
const std::vector<Row> kExtras = {
    {"KPPackExtras::getPack1 #1", "0 1 2 3 7", "8x4", "120 260 310", true, "12:6", 30, 0, "-", "-", "60 120 180 410", nullptr},
    {"KPPackExtras::getPack1 #2", "0 1 2 3", "8x4", "85 115 155", true, "2:22 4:22 3:22 5:22", 30, 0, "-", "-", "88 148 208 255", nullptr},
    {"KPPackExtras::getPack1 #3", "0 1 2 3 4", "8x8", "200 235 290", true, "2:40 3:40 4:40 5:40 6:40", 25, 0, "-", "-", "200 250 300 390", nullptr},
    {"KPPackExtras::getPack1 #4", "3 4 2", "8x5", "30 85 115", true, "4:33 6:33 5:33", 9, 0, "-", "-", "99 117 135 215", nullptr},
    {"KPPackExtras::getPack1 #5", "0 1 3 4", "8x6", "175 195 230", true, "2:44 3:44 5:44 6:44", 18, 0, "-", "-", "176 212 248 330", nullptr},
    {"KPPackExtras::getPack1 #6", "4 0 3 1", "8x6", "85 130 170", true, "2:22 5:22 6:22 3:22", 12, 0, "-", "-", "88 112 136 270", nullptr},
    {"KPPackExtras::getPack2 #1", "0 1 2 3 4", "8x8", "50 100 150", true, "12:4", 17, 0, "-", "-", "40 74 108 250", nullptr},
    {"KPPackExtras::getPack2 #2", "0 2 3 4 7", "8x7", "50 100 150", true, "12:6", 20, 0, "-", "-", "60 100 140 250", nullptr},
    {"KPPackExtras::getPack2 #3", "0 1 2 3 4", "8x5", "50 100 150", true, "18:12", 23, 0, "-", "-", "120 166 212 250", nullptr},
    {"KPPackExtras::getPack2 #4", "0 1 2 3 4", "5x7", "50 100 150", true, "18:9", 40, 0, "-", "-", "90 170 250 250", nullptr},
    {"KPPackExtras::getPack2 #5", "0 1 2 3 4", "5x7", "50 100 150", true, "18:10 12:3", 25, 0, "-", "-", "130 180 230 250", nullptr},
    {"KPPackExtras::getPack2 #6", "0 1 2 3 4", "5x6", "50 100 150", true, "18:8", 30, 0, "-", "-", "80 140 200 250", nullptr, -1, 10},
    {"KPPackExtras::getPack2 #7", "0 1 3 4 7", "8x7", "50 100 150", true, "12:7", 30, 0, "-", "-", "70 130 190 250", nullptr},
    {"KPPackExtras::getPack2 #8", "1 2 4", "8x8", "50 100 150", true, "12:4 18:4", 15, 0, "-", "-", "80 110 140 250", nullptr},
    {"KPPackExtras::getPack3 #1", "6 4 2 3 1 0", "8x6", "350 430 510", true, "3:70 4:70 5:70 6:70 2:70", 40, 0, "-", "-", "350 430 510 610", nullptr},
    {"KPPackExtras::getPack3 #2", "0 1 2 3 6", "8x6", "260 320 380", true, "2:65 3:65 4:65 5:65", 30, 0, "-", "-", "260 320 380 480", nullptr},
    {"KPPackExtras::getPack3 #3", "0 1 2 3 4 6", "8x8", "600 660 720", true, "2:120 3:120 6:120 5:120 4:120", 30, 0, "-", "-", "600 660 720 820", nullptr},
    {"KPPackExtras::getPack3 #4", "0 2 4 6", "6x6", "2 20 38", true, "5:1 3:1", 15, 0, "-", "-", "2 32 62 138", nullptr},
    {"KPPackExtras::getPack3 #5", "0 1 2 3 4 6", "7x6", "225 281 337", true, "2:43 3:43 4:43 5:43 6:43", 28, 0, "-", "-", "215 271 327 437", nullptr},
    {"KPPackExtras::getPack3 #6", "0 1 2 3 6 7", "8x4", "80 140 200", true, "12:8", 30, 0, "-", "-", "80 140 200 300", nullptr},
    {"KPPackExtras::getPack3 #7", "2 3 4 7 6", "6x7", "295 359 423", true, "4:65 6:65 5:65 12:10", 30, 0, "-", "-", "295 355 415 523", nullptr},
    {"KPPackExtras::getPack3 #8", "2 3 4 6 7", "8x7", "80 144 208", true, "12:8", 32, 0, "-", "-", "80 144 208 308", nullptr},
    {"KPPackExtras::getPack3 #9", "2 3 7 6 4", "7x8", "240 304 368", true, "12:8", 30, 0, "-", "-", "80 140 200 468", nullptr},
    {"KPPackExtras::getPack3 #10", "1 2 3 7 6", "7x8", "60 136 212", true, "12:18", 38, 0, "-", "-", "180 256 332 312", nullptr},
    {"KPPackExtras::getPack3 #11", "0 1 2 3 4 6", "7x5", "275 365 455", true, "2:55 3:55 4:55 5:55 6:55", 45, 0, "-", "-", "275 365 455 555", nullptr},
    {"KPPackExtras::getPack3 #12", "0 1 2 3 4 7 6", "8x7", "70 140 210", true, "12:7", 35, 0, "-", "-", "70 140 210 310", nullptr},
    {"KPPackExtras::getPack3 #13", "0 1 2 3 4 7 6", "8x8", "80 170 260", true, "12:8", 45, 0, "-", "-", "80 170 260 360", nullptr},
    {"KPPackExtras::getPack3 #14", "0 1 2 3 6 7", "8x5", "280 340 400", true, "2:45 3:45 4:45 5:45 12:10", 28, 0, "-", "-", "280 336 392 500", nullptr},
    {"KPPackExtras::getPack3 #15", "0 1 3 4 6 7", "8x7", "70 180 290", true, "12:7", 55, 0, "-", "-", "70 180 290 390", nullptr},
    {"KPPackExtras::getPack3 #16", "2 3 6 1", "4x8", "140 180 220", true, "18:16", 20, 0, "-", "-", "160 200 240 320", nullptr},
    {"KPPackExtras::getPack3 #17", "0 1 3 4 6", "8x8", "209 279 349", true, "18:8 5:43 3:43 6:43 2:43", 35, 0, "-", "-", "252 322 392 449", nullptr},
    {"KPPackExtras::getPack3 #18", "0 1 3 6", "6x8", "100 150 200", true, "18:8", 15, 0, "-", "-", "80 110 140 300", nullptr},
    {"KPPackExtras::getPack3 #19", "0 2 4 3 6", "8x8", "200 244 288", true, "18:10 2:35 4:35 6:35 5:35", 22, 0, "-", "-", "240 284 328 388", nullptr},
    {"KPPackExtras::getPack3 #20", "1 2 3 4 6 7", "8x7", "50 110 170", true, "18:5 12:10", 51, 0, "-", "-", "150 252 354 270", nullptr},
    {"KPPackExtras::getPack3 #21", "0 1 2 3 6", "8x6", "240 300 360", true, "2:60 3:60 5:60 4:60", 30, 0, "-", "-", "240 300 360 460", nullptr},
    {"KPPackExtras::getPack3 #22", "0 1 2 3 6", "7x8", "180 240 300", true, "2:45 3:45 4:45 5:45", 30, 0, "-", "-", "180 240 300 400", nullptr},
    {"KPPackExtras::getPack3 #23", "0 1 2 3 4 6", "7x8", "143 247 351", true, "2:41 18:6 4:41 5:41", 52, 0, "-", "-", "183 287 391 451", nullptr},
    {"KPPackExtras::getPack3 #24", "1 2 3 4 6", "8x8", "460 564 668", true, "18:14 3:80 4:80 6:80 5:80", 52, 0, "-", "-", "460 564 668 768", nullptr},
    {"KPPackExtras::getPack3 #25", "1 2 3 4 7 6", "8x8", "70 144 218", true, "12:10", 50, 0, "-", "-", "100 200 300 318", nullptr},
    {"KPPackExtras::getPack4 #1", "1 2", "7x6", "85 130 170", true, "2:5", 50, 0, "-", "-", "5 105 205 270", nullptr, -1, -1, true},
    {"KPPackExtras::getPack4 #2", "1 2 10", "7x6", "85 130 170", true, "2:5", 50, 0, "-", "-", "5 105 205 270", nullptr, -1, -1, true},
};

// Paired by index with kExtras in the same way as the beyond-two lists. The two group-4 entries
// list no -1, so every cell of those two levels must start with a dot code.
const std::vector<CodesOfLevel> kExtrasLayoutCodes = {
    {"KPPackExtras::getPack1 #1", "-1 7 8", "7 8 15 16"},
    {"KPPackExtras::getPack1 #2", "-1 1 3 8", "7 8 15 16"},
    {"KPPackExtras::getPack1 #3", "-1 0 1 2 3 4 8", "7 8"},
    {"KPPackExtras::getPack1 #4", "-1 0 8", "7 8"},
    {"KPPackExtras::getPack1 #5", "-1 8", "7 8"},
    {"KPPackExtras::getPack1 #6", "-1 8", "7 8"},
    {"KPPackExtras::getPack2 #1", "-1 0 2 3 4 7 8", "7 8"},
    {"KPPackExtras::getPack2 #2", "-1 0 2 3 4 7", "7 8"},
    {"KPPackExtras::getPack2 #3", "-1 8", "1 7 8"},
    {"KPPackExtras::getPack2 #4", "-1 8", "1 7 8"},
    {"KPPackExtras::getPack2 #5", "-1 4 7 8", "1 7 8"},
    {"KPPackExtras::getPack2 #6", "-1 0 1 2 3 4 8", "1 7 8"},
    {"KPPackExtras::getPack2 #7", "-1 0 1 3 4 7 8 9", "7 8"},
    {"KPPackExtras::getPack2 #8", "-1 2 7 8 9", "1 7 8"},
    {"KPPackExtras::getPack3 #1", "-1 8", "7 8"},
    {"KPPackExtras::getPack3 #2", "-1 6 8", "7 8"},
    {"KPPackExtras::getPack3 #3", "8", "8"},
    {"KPPackExtras::getPack3 #4", "-1 1 2 3 4 8", "7 8 15 16 30 31 40 41"},
    {"KPPackExtras::getPack3 #5", "-1 8", "8 15 30 31 32 40 41 42"},
    {"KPPackExtras::getPack3 #6", "-1 8", "7 8"},
    {"KPPackExtras::getPack3 #7", "-1 7 8", "7 8 30 31 40 41"},
    {"KPPackExtras::getPack3 #8", "-1 7 8", "7 8 30 31 40 41"},
    {"KPPackExtras::getPack3 #9", "-1 6 7 8", "7 8"},
    {"KPPackExtras::getPack3 #10", "-1 7 8", "7 8 15 16"},
    {"KPPackExtras::getPack3 #11", "-1 8", "7 8 9"},
    {"KPPackExtras::getPack3 #12", "-1 0 1 2 3 4 7 8", "7 8 9"},
    {"KPPackExtras::getPack3 #13", "-1 8", "7 8 9"},
    {"KPPackExtras::getPack3 #14", "-1 6 8", "7 8 9"},
    {"KPPackExtras::getPack3 #15", "-1 7 8", "7 8 9 31 41"},
    {"KPPackExtras::getPack3 #16", "-1 6 8", "1 7 8"},
    {"KPPackExtras::getPack3 #17", "-1 0 1 3 4 6 8", "1 7 8"},
    {"KPPackExtras::getPack3 #18", "-1 8", "1 7 8"},
    {"KPPackExtras::getPack3 #19", "-1 6 8", "1 8 9 15 16 30 31 40 41"},
    {"KPPackExtras::getPack3 #20", "-1 3 4 8", "1 7 8 9"},
    {"KPPackExtras::getPack3 #21", "-1 6 8 9", "7 8"},
    {"KPPackExtras::getPack3 #22", "-1 8 9", "7 8"},
    {"KPPackExtras::getPack3 #23", "-1 6 8 9", "1 7 8 9"},
    {"KPPackExtras::getPack3 #24", "-1 8 9", "1 7 8 9"},
    {"KPPackExtras::getPack3 #25", "-1 6 7 8 9", "7 8 9 30 31 40 41"},
    {"KPPackExtras::getPack4 #1", "8 10 12", "8"},
    {"KPPackExtras::getPack4 #2", "1 7 8 11 13", "8"},
};

// The codes each world's layouts keep to, and the tiles whose cells start without a dot.
struct WorldCodes {
    // Every dot code a layout of this world may hold; any other code fails its cell.
    std::set<int> dots;
    // Every tile code a layout of this world may hold.
    std::set<int> tiles;
    // Tiles on which a cell must start empty (dot -1). On any tile outside this set and outside
    // eitherWay, the cell must hold a dot code.
    std::set<int> emptyOn;
    // Defaults to empty, so a world that names no such tiles applies the emptiness rule on every
    // tile. Tiles listed here are still checked against tiles.
    std::set<int> eitherWay = {};  // tiles whose cells may start with or without a dot code
};
// A fire-forest cell starts empty exactly on gap and ramp tiles 7, 15 and 16. Tile 9 is not in the
// allowed tiles, so no fire-forest layout may hold a block.
const WorldCodes kFireForestCodes = {{-1, 0, 1, 2, 3, 4, 7, 8, 9}, {1, 7, 8, 15, 16}, {7, 15, 16}};
// The desert adds tile 9 to both the allowed and the must-be-empty tiles. Its test widens emptyOn
// with tile 1 for level 98 alone.
const WorldCodes kDesertCodes = {{-1, 0, 1, 2, 3, 4, 7, 8, 9}, {1, 7, 8, 9, 15, 16}, {7, 9, 15, 16}};
// Space: gaps and blocks start empty (level 124's right-hand blocks aside, counted below); any other cell
// may start empty too.
const WorldCodes kSpaceCodes = {{-1, 0, 1, 2, 3, 4, 7, 8, 9},
                                {1, 7, 8, 9, 30, 31, 32, 33, 34, 35, 40, 41, 42, 43, 44, 45},
                                {7},
                                {1, 8, 9, 30, 31, 32, 33, 34, 35, 40, 41, 42, 43, 44, 45}};
// Beyond: gaps and blocks start empty; any other cell may start empty too.
const WorldCodes kBeyondCodes = {{-1, 0, 1, 2, 3, 4, 6, 7, 8, 9},
                                 {1, 7, 8, 9, 30, 31, 34, 40, 41, 44},
                                 {7, 9},
                                 {1, 8, 30, 31, 34, 40, 41, 44}};
// Beyond two: a cell starts empty exactly on gaps and blocks (level 174's six ice cells aside).
const WorldCodes kBeyondTwoCodes = {{-1, 0, 1, 2, 3, 6, 7, 8, 9},
                                    {1, 7, 8, 9, 30, 31, 32, 33, 40, 41, 42, 43},
                                    {7, 9}};
// The space extras: a cell starts empty exactly on gaps, blocks and ramps (position 31's four entrances
// aside, allowed for below).
const WorldCodes kSpaceExtrasCodes = {{-1, 0, 1, 2, 3, 4, 7, 8, 9},
                                      {1, 7, 8, 9, 15, 16, 30, 31, 32, 33, 34, 40, 41, 42, 43, 44},
                                      {7, 9, 15, 16}};
// Only dot codes -1 and 6 to 9 are allowed, so none of the three beyond extras may place a dot
// code from 0 to 4.
const WorldCodes kBeyondExtrasCodes = {{-1, 6, 7, 8, 9}, {1, 7, 8, 9, 15, 16}, {7, 9, 15, 16}};
// The extras pack: every gap, block and ramp cell holds no dot; positions 19 and 20 of group 3 leave a
// few plain and ice cells empty, allowed for below.
const WorldCodes kExtrasCodes = {{-1, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13},
                                 {1, 7, 8, 9, 15, 16, 30, 31, 32, 40, 41, 42},
                                 {7, 9, 15, 16}};
// The fire sets also allow ramp tiles 17 and 18, which must start empty like 15 and 16.
const WorldCodes kFireSetCodes = {{-1, 0, 1, 2, 3, 4, 7, 8, 9}, {1, 7, 8, 9, 15, 16, 17, 18}, {7, 9, 15, 16, 17, 18}};
// The desert's extra levels leave a few dot codes on blocks (positions 3 and 13), which the board ignores.
const WorldCodes kDesertExtrasCodes = {{-1, 0, 1, 2, 3, 4, 7, 8, 9}, {1, 7, 8, 9, 15, 16}, {7, 15, 16}, {9}};

// Parses integers separated by whitespace. Reading stops at the first token that is not an
// integer, so "-" and "" both give an empty list. expectRow handles "-" and "" itself before it
// parses exclusions or thresholds.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> values;
    std::istringstream in(text);
    // The stream's failed extraction ends the loop, and a partly read value is not pushed.
    for (int v; in >> v;) values.push_back(v);
    return values;
}

// Rebuilds the goals the way the tables write them. Level 61's three goals become "2:15 5:15
// 6:15". A level with no goals gives "", and the separating space is added only from the second
// goal on.
std::string goalsText(const KivoPuzzle& puzzle) {
    std::string text;
    for (const auto& goal : puzzle.goalsList()) {
        text += (text.empty() ? "" : " ") + std::to_string(goal->goalType()) + ":" + std::to_string(goal->targetAmount());
    }
    return text;
}

// The special codes of a Features cell ("fire 9; gaps 7; ramps 15, 16") as names: "fire", "gaps",
// "ramps 15", "ramps 16".
std::set<std::string> featuresStated(const std::string& text) {
    std::set<std::string> names;
    if (text == "-") return names;
    std::istringstream items(text);
    // Items are split on ';'. The leading space of each later item is skipped by the >> below.
    for (std::string item; std::getline(items, item, ';');) {
        std::istringstream words(item);
        std::string name;
        words >> name;
        if (name != "ramps") {
            names.insert(name);
            continue;
        }
        std::string codes;
        // The rest of the item after the word "ramps", e.g. " 15, 16".
        std::getline(words, codes);
        // Commas become spaces so the >> below splits both spellings alike.
        for (auto& ch : codes) ch = ch == ',' ? ' ' : ch;
        std::istringstream list(codes);
        for (std::string code; list >> code;) names.insert("ramps " + code);
    }
    return names;
}

// Scans each cell once. Dot 9 gives fire, dot 7 anchors, tile 7 gaps, tile 9 blocks,
// codes::isIceTile ice, and each ramp tile its own "ramps <code>" name. It indexes tiles with the
// dot grid's bounds, so the tile grid must be at least as large. expectRow compares whole sets, so
// an unstated feature on the board fails as much as a stated feature that is absent.
std::set<std::string> featuresOnBoard(const LevelGrid& dots, const LevelGrid& tiles) {
    std::set<std::string> names;
    for (size_t r = 0; r < dots.size(); ++r) {
        for (size_t c = 0; c < dots[r].size(); ++c) {
            if (dots[r][c] == 9) names.insert("fire");
            if (dots[r][c] == 7) names.insert("anchors");
            const int tile = tiles[r][c];
            if (tile == 7) names.insert("gaps");
            if (codes::isIceTile(tile)) names.insert("ice");
            if (tile == 9) names.insert("blocks");
            if (codes::isRampTile(tile)) names.insert("ramps " + std::to_string(tile));
        }
    }
    return names;
}

// Number of cells equal to code across all rows; an empty grid gives 0.
int countOf(const LevelGrid& grid, int code) {
    int count = 0;
    for (const auto& row : grid) {
        for (const int cell : row) count += cell == code ? 1 : 0;
    }
    return count;
}

// First = the goals' points (one a zezu, ten an anchor or ice tile), second = first + 2 x moves, third =
// first + 4 x moves, the fourth the third given + 100; given thresholds stay where the level keeps them.
std::vector<int> automaticThresholds(const Row& row) {
    // given[2] is needed on both paths, since the fourth threshold always comes from the third
    // given value.
    const auto given = numbers(row.given);
    if (!row.autoStars) return {given[0], given[1], given[2], given[2] + 100};
    int points = 0;
    std::istringstream goals(row.goals);
    // Each whitespace token is "type:target". std::stoi throws if either side of the colon holds
    // no number.
    for (std::string goal; goals >> goal;) {
        const int type = std::stoi(goal.substr(0, goal.find(':')));
        const int target = std::stoi(goal.substr(goal.find(':') + 1));
        // Anchor and ice goals weigh 10 points per unit; every other goal weighs 1.
        points += target * (type == kGoalAnchors || type == kGoalIce ? 10 : 1);
    }
    return {points, points + 2 * row.moves, points + 4 * row.moves, given[2] + 100};
}

// Checks one built level against its row. world supplies the allowed codes and the emptiness rule,
// which callers copy and widen for single levels. Most checks are EXPECTs, so every mismatch of a
// row shows at once. The ASSERT below returns from this helper only, and the caller's loop goes on
// with the next row.
void expectRow(const Row& row, const KivoPuzzle& puzzle, const WorldCodes& world) {
    // Every level in these tables must be a moves puzzle.
    EXPECT_EQ(puzzle.puzzleType(), kMoves);
    EXPECT_EQ(puzzle.dotIndexList(), numbers(row.spawn));
    const auto dots = intGrid(puzzle.dotLayout());
    const auto tiles = intGrid(puzzle.tileLayout());
    ASSERT_FALSE(dots.empty());
    // Rows come from the dot grid's length and columns from its first row, giving e.g. "8x7". The
    // tile grid's size is not compared with it here.
    EXPECT_EQ(std::to_string(dots.size()) + "x" + std::to_string(dots.front().size()), row.size);
    EXPECT_EQ(goalsText(puzzle), row.goals);
    EXPECT_EQ(puzzle.limiterAmount(), row.moves);
    EXPECT_EQ(puzzle.bonusPowerUpType(), row.bonus);
    // "-" means the exclusion list must be empty. Otherwise the exclusions are compared in order,
    // so "17 16" and "16 17" differ.
    if (std::string(row.exclude) == "-") {
        EXPECT_TRUE(puzzle.supplyCratesToExclude().empty());
    } else {
        EXPECT_EQ(puzzle.supplyCratesToExclude(), numbers(row.exclude));
    }
    EXPECT_EQ(puzzle.tutorialPackName().value_or("-"), row.tutorial);
    // stars() is dereferenced, so every level must carry a star object.
    const auto& stars = *puzzle.stars();
    const auto given = numbers(row.given);
    // An empty inForce cell (first character '\0') falls back to automaticThresholds; a filled
    // cell is taken as written.
    EXPECT_EQ((std::vector<int>{stars.starValue1(), stars.starValue2(), stars.starValue3(), stars.starValue4()}),
              *row.inForce ? numbers(row.inForce) : automaticThresholds(row));
    // Holds for every row, whatever autoStars says. A level whose third threshold in force exceeds
    // its third given value therefore ends with a fourth below its third: level 65 has third 276
    // and fourth 150 + 100 = 250.
    EXPECT_EQ(stars.starValue4(), given.at(2) + 100) << "the fourth threshold is the third given + 100";
    // With automatic stars off, the three given values must also be exactly the three in force.
    if (!row.autoStars) {
        EXPECT_EQ((std::vector<int>{stars.starValue1(), stars.starValue2(), stars.starValue3()}), given);
    }
    if (row.features) {
        EXPECT_EQ(featuresOnBoard(dots, tiles), featuresStated(row.features));
    }
    // Anchors (dot code 7) are counted only where the row states a number. Otherwise the anchor
    // goal may exceed what the board places, since anchors can also spawn.
    if (row.anchors >= 0) {
        EXPECT_EQ(countOf(dots, 7), row.anchors);
    }
    for (const auto& goal : puzzle.goalsList()) {
        const int type = goal->goalType();
        // The ice goal's target must equal the number of ice tiles unless the row states another
        // count. Space extras position 5 asks for 10 with five ice tiles, so its row sets iceTiles
        // to 5.
        if (type == kGoalIce) {
            int ice = 0;
            for (const auto& tileRow : tiles) {
                for (const int tile : tileRow) ice += codes::isIceTile(tile) ? 1 : 0;
            }
            EXPECT_EQ(row.iceTiles < 0 ? goal->targetAmount() : row.iceTiles, ice) << "the ice goal counts every ice tile";
        }
        // For a colour goal, the goal type minus kGoalPurple gives the dot code of that colour.
        // The goal is in reach when that code spawns or when the layout already holds at least the
        // target of it.
        if (type >= kGoalPurple && type <= kGoalYellow) {
            // The colour spawns, or the board holds as many of it as the goal asks (level 147).
            const auto& spawn = puzzle.dotIndexList();
            const bool spawned = std::find(spawn.begin(), spawn.end(), type - kGoalPurple) != spawn.end();
            // Comparing with !colourGoalOutOfReach makes the flag a two-way check: a flagged row
            // also fails when its goal is reachable.
            EXPECT_EQ(spawned || countOf(dots, type - kGoalPurple) >= goal->targetAmount(), !row.colourGoalOutOfReach)
                << "colour goal " << type;
        }
    }
    // Each dot and tile code must be one the world allows. Unless the tile is in eitherWay, a cell
    // starts empty (-1) exactly when its tile is in emptyOn.
    for (size_t r = 0; r < dots.size(); ++r) {
        for (size_t c = 0; c < dots[r].size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            EXPECT_TRUE(world.dots.count(dots[r][c])) << "dot code " << dots[r][c];
            EXPECT_TRUE(world.tiles.count(tiles[r][c])) << "tile code " << tiles[r][c];
            if (!world.eitherWay.count(tiles[r][c])) {
                // emptyOn.count is 0 or 1, so this is a plain equivalence: empty if and only if
                // the tile is listed.
                EXPECT_EQ(dots[r][c] == -1, world.emptyOn.count(tiles[r][c]) == 1);
            }
        }
    }
}

// Walks levels 61 to 85 by global number. Each must exist, sit in pack 3 under the fire forest's
// name, and match its row under the fire-forest codes.
TEST(WorldTables, FireForestLevelsHoldTheirTableValues) {
    for (const auto& row : kFireForest) {
        SCOPED_TRACE(std::string("level ") + row.level);
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(std::stoi(row.level));
        ASSERT_NE(puzzle, nullptr);
        // The name check does not depend on the level; it only confirms that index 3 is the
        // fire-forest pack.
        EXPECT_EQ(builtInRegistry().getPackByIndex(3)->packName(), KPPackFireForest::kPackName);
        EXPECT_EQ(builtInRegistry().getIndexOfPackWithPuzzle(puzzle), 3);
        expectRow(row, *puzzle, kFireForestCodes);
    }
}

// The same walk for levels 86 to 110 in pack 4. Most rows here leave their thresholds empty, so
// automaticThresholds supplies the expected values.
TEST(WorldTables, DesertLevelsHoldTheirTableValues) {
    for (const auto& row : kDesert) {
        SCOPED_TRACE(std::string("level ") + row.level);
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(std::stoi(row.level));
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(builtInRegistry().getPackByIndex(4)->packName(), KPPackDesert::kPackName);
        EXPECT_EQ(builtInRegistry().getIndexOfPackWithPuzzle(puzzle), 4);
        // Every cell starts with a dot but on blocks, gaps and ramps, and level 98's six bottom ice cells.
        auto codes = kDesertCodes;
        // Adding tile 1 to emptyOn for level 98 means every tile-1 cell of that level must start
        // empty and may hold no dot.
        if (std::string(row.level) == "98") codes.emptyOn.insert(1);
        expectRow(row, *puzzle, codes);
    }
}

// A minimal director for the power-up manager. It returns the wrapped level and reports both an
// ice tile and a fire dot on the board, whatever the level's layout holds. It keeps a reference,
// so the level must outlive it. In EdgesOfTheTables the director is a temporary, which lives until
// the end of the full expression.
class OfferDirector : public PowerUpOfferDirector {
public:
    explicit OfferDirector(const KivoPuzzle& level) : level_(level) {}
    const KivoPuzzle* puzzle() const override { return &level_; }
    bool boardHoldsIceTile() const override { return true; }
    bool boardHoldsFireDot() const override { return true; }

private:
    // A reference, not a copy; the puzzle() method hands out its address.
    const KivoPuzzle& level_;
};

// The types of the list's power-ups in list order, so comparing with a vector checks order and
// duplicates as well.
std::vector<int> powerUpTypes(const PowerUpList& list) {
    std::vector<int> types;
    for (const auto& powerUp : list) types.push_back(powerUp->powerUpType());
    return types;
}

// Probes three behaviours the tables imply: star bars whose fourth threshold does not exceed the
// third, the offer for levels without a bonus, and the crates of a level with many exclusions.
TEST(WorldTables, EdgesOfTheTables) {
    // Installs a theme colour source that returns a default colour for every request. The last
    // line of the test clears it again with an empty function.
    setDefaultThemeColorSource([](DefaultThemeColor) { return fw::Color4F{}; });
    const auto& registry = builtInRegistry();
    // A fourth threshold at or below the third: the star bar's last segment is full from the third on,
    // never a division by zero or a bar running backwards.
    for (const int level : {65, 73, 83, 84, 101, 103, 106, 107}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto& stars = *registry.getPuzzleByGlobalPuzzleIndex(level)->stars();
        ASSERT_LE(stars.starValue4(), stars.starValue3());
        const auto third = static_cast<float>(stars.starValue3());
        // One point short of the third threshold gives no progress. The third itself, and anything
        // above it, gives a full segment.
        EXPECT_EQ(stars.getProgressForStar4(third - 1), 0.0f);
        EXPECT_EQ(stars.getProgressForStar4(third), 1.0f);
        EXPECT_EQ(stars.getProgressForStar4(third + 1000), 1.0f);
    }
    // Levels without a bonus offer extra moves when the moves run out.
    auto& manager = KivoPuzzlePowerUpsManager::sharedManager();
    // Both levels state bonus 0 in their rows. With that, the director must be offered exactly one
    // power-up, of type 1.
    for (const int level : {80, 104}) {
        const auto& puzzle = *registry.getPuzzleByGlobalPuzzleIndex(level);
        EXPECT_EQ(puzzle.bonusPowerUpType(), 0) << level;
        EXPECT_EQ(powerUpTypes(manager.getAvailablePowerUpsForDirector(OfferDirector(puzzle))), std::vector<int>{1}) << level;
    }
    // Level 110 keeps its six exclusions in order, and its crates offer none of them.
    const auto& level110 = *registry.getPuzzleByGlobalPuzzleIndex(110);
    // The order is kept as the table row writes it.
    EXPECT_EQ(level110.supplyCratesToExclude(), (std::vector<int>{18, 17, 16, 12, 11, 10}));
    const auto crates = powerUpTypes(manager.getSupplyCratesForPuzzle(level110));
    // Required to be non-empty so the exclusion loop below cannot pass for want of crates.
    EXPECT_FALSE(crates.empty());
    for (const int excluded : level110.supplyCratesToExclude()) {
        EXPECT_EQ(std::find(crates.begin(), crates.end(), excluded), crates.end()) << excluded;
    }
    setDefaultThemeColorSource({});
}

TEST(WorldTables, SpaceLevelsHoldTheirTableValues) {
    for (const auto& row : kSpace) {
        SCOPED_TRACE(std::string("level ") + row.level);
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(std::stoi(row.level));
        ASSERT_NE(puzzle, nullptr);
        // Space levels sit in registry pack 5.
        EXPECT_EQ(builtInRegistry().getIndexOfPackWithPuzzle(puzzle), 5);
        expectRow(row, *puzzle, kSpaceCodes);
        const auto dots = intGrid(puzzle->dotLayout());
        const auto tiles = intGrid(puzzle->tileLayout());
        // Counts cells that have a block tile (9) and a dot code. kSpaceCodes lets tile 9 go
        // either way, so this count is what pins it: ten at level 124, none elsewhere.
        int dotsOnBlocks = 0;
        for (size_t r = 0; r < dots.size(); ++r) {
            for (size_t c = 0; c < dots[r].size(); ++c) dotsOnBlocks += tiles[r][c] == 9 && dots[r][c] != -1 ? 1 : 0;
        }
        EXPECT_EQ(dotsOnBlocks, std::string(row.level) == "124" ? 10 : 0);
    }
}

TEST(WorldTables, BeyondLevelsHoldTheirTableValues) {
    for (const auto& row : kBeyond) {
        SCOPED_TRACE(std::string("level ") + row.level);
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(std::stoi(row.level));
        ASSERT_NE(puzzle, nullptr);
        // Beyond levels sit in registry pack 6.
        EXPECT_EQ(builtInRegistry().getIndexOfPackWithPuzzle(puzzle), 6);
        expectRow(row, *puzzle, kBeyondCodes);
        const auto& spawn = puzzle->dotIndexList();
        EXPECT_NE(std::find(spawn.begin(), spawn.end(), 6), spawn.end()) << "blank zezu spawn in every level";
    }
    // Portals stand in 142 and 143 (30 and 31 with 40 and 41) and in 155 (30, 31 and 34 with 40, 41, 44).
    for (int level = 136; level <= 160; ++level) {
        std::set<int> portals;
        for (const auto& row : intGrid(builtInRegistry().getPuzzleByGlobalPuzzleIndex(level)->tileLayout())) {
            for (const int tile : row) {
                if (codes::isPortalEntrance(tile) || codes::isPortalExit(tile)) portals.insert(tile);
            }
        }
        const std::set<int> expected = level == 142 || level == 143 ? std::set<int>{30, 31, 40, 41}
                                       : level == 155               ? std::set<int>{30, 31, 34, 40, 41, 44}
                                                                    : std::set<int>{};
        EXPECT_EQ(portals, expected) << "level " << level;
    }
}

// All distinct codes in a grid, for matching a layout against its listed code set.
std::set<int> codesIn(const LevelGrid& grid) {
    std::set<int> found;
    for (const auto& row : grid) found.insert(row.begin(), row.end());
    return found;
}

TEST(WorldTables, BeyondTwoLevelsHoldTheirTableValues) {
    // Guards the index pairing of the two beyond-two tables before either is read.
    ASSERT_EQ(kBeyondTwo.size(), kBeyondTwoLayoutCodes.size());
    for (size_t i = 0; i < kBeyondTwo.size(); ++i) {
        const auto& row = kBeyondTwo[i];
        SCOPED_TRACE(std::string("level ") + row.level);
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(std::stoi(row.level));
        ASSERT_NE(puzzle, nullptr);
        // Beyond-two levels sit in registry pack 7.
        EXPECT_EQ(builtInRegistry().getIndexOfPackWithPuzzle(puzzle), 7);
        auto world = kBeyondTwoCodes;
        // Level 174's ice tiles (tile 1) are freed from the emptiness rule; the count further down
        // pins them at six empty cells.
        if (std::string(row.level) == "174") world.eitherWay = {1};
        expectRow(row, *puzzle, world);
        const auto& spawn = puzzle->dotIndexList();
        EXPECT_NE(std::find(spawn.begin(), spawn.end(), 6), spawn.end()) << "blank zezu spawn in every level";
        const auto& layoutCodes = kBeyondTwoLayoutCodes[i];
        // Confirms by name that the code lists line up with the rows.
        ASSERT_EQ(std::string(layoutCodes.level), row.level);
        const auto dots = numbers(layoutCodes.dots);
        const auto tiles = numbers(layoutCodes.tiles);
        EXPECT_EQ(codesIn(intGrid(puzzle->dotLayout())), std::set<int>(dots.begin(), dots.end()));
        EXPECT_EQ(codesIn(intGrid(puzzle->tileLayout())), std::set<int>(tiles.begin(), tiles.end()));
    }
    const auto& registry = builtInRegistry();
    // The registry ends with the beyond-two pack, with eight packs and 185 levels in all.
    EXPECT_EQ(registry.getPacks().size(), 8u);
    EXPECT_EQ(registry.getPacks().back()->packName(), "packNameBeyondTwo");
    EXPECT_EQ(registry.getTotalPuzzlesNum(), 185);
    // Level 174 starts with six zezu, all in its top two rows, and its six ice cells empty.
    const auto board174 = fallModel(*registry.getPuzzleByGlobalPuzzleIndex(174));
    int zezu = 0;
    int emptyIce = 0;
    for (int r = 0; r < board174.rows(); ++r) {
        for (int c = 0; c < board174.columns(); ++c) {
            if (board174.startsWithDot({r, c})) {
                ++zezu;
                EXPECT_GE(r, board174.rows() - 2) << "a zezu below the top two rows, column " << c;
            }
            // Counts ice tiles that hold no dot.
            emptyIce += codes::isIceTile(board174.tile({r, c})) && board174.dot({r, c}) == -1 ? 1 : 0;
        }
    }
    EXPECT_EQ(zezu, 6);
    EXPECT_EQ(emptyIce, 6);
    // Level 176 places thirteen fixed-colour zezu and no random one.
    const auto dots176 = intGrid(registry.getPuzzleByGlobalPuzzleIndex(176)->dotLayout());
    // Counts cells holding a colour dot. The listed dot codes for 176 ("-1 0 1 2 3") contain no 8,
    // the code that fills level 73's board of random zezu.
    int fixed = 0;
    for (const auto& row : dots176) {
        for (const int dot : row) fixed += codes::isColourDot(dot) ? 1 : 0;
    }
    EXPECT_EQ(fixed, 13);
}

// Every portal pair of the space world, entrance (code, row, column) with exit (code, row, column); no
// other portal tile stands in these levels.
TEST(WorldTables, SpacePortalPairsStandWhereTheTableSays) {
    // One portal pair: the level, the entrance code with its row and column, and the exit code
    // with its row and column.
    struct Pair {
        int level, entrance, entranceRow, entranceCol, exit, exitRow, exitCol;
    };
    const std::vector<Pair> pairs = {
        {111, 30, 0, 0, 40, 4, 2},
        {112, 30, 0, 0, 40, 4, 4},
        {112, 31, 0, 1, 41, 4, 5},
        {112, 32, 0, 2, 42, 4, 6},
        {113, 30, 0, 0, 40, 4, 3},
        {113, 31, 0, 7, 41, 4, 4},
        {114, 30, 0, 0, 40, 3, 4},
        {115, 30, 0, 0, 40, 4, 3},
        {115, 31, 0, 1, 41, 4, 4},
        {115, 32, 0, 3, 42, 4, 6},
        {115, 33, 0, 4, 43, 4, 7},
        {116, 30, 0, 0, 40, 3, 3},
        {116, 31, 0, 7, 41, 3, 4},
        {117, 30, 5, 0, 40, 3, 1},
        {117, 31, 5, 1, 41, 3, 2},
        {117, 32, 5, 3, 42, 3, 3},
        {117, 33, 5, 4, 43, 3, 4},
        {117, 34, 5, 6, 44, 3, 5},
        {117, 35, 5, 7, 45, 3, 6},
        {118, 30, 0, 0, 40, 4, 3},
        {118, 31, 0, 1, 41, 4, 4},
        {118, 32, 0, 3, 42, 4, 6},
        {118, 33, 0, 4, 43, 4, 7},
        {120, 30, 0, 0, 40, 5, 3},
        {120, 31, 0, 1, 41, 5, 4},
        {121, 30, 0, 0, 40, 4, 3},
        {121, 31, 0, 1, 41, 4, 4},
        {122, 30, 0, 0, 40, 4, 5},
        {122, 31, 0, 1, 41, 4, 6},
        {123, 30, 4, 0, 40, 5, 2},
        {123, 31, 4, 1, 41, 5, 3},
        {123, 32, 2, 2, 42, 3, 4},
        {123, 33, 2, 3, 43, 3, 5},
        {124, 30, 0, 0, 40, 5, 6},
        {124, 31, 0, 1, 41, 5, 7},
        {126, 30, 0, 0, 40, 2, 3},
        {126, 31, 0, 1, 41, 2, 4},
        {126, 32, 0, 3, 42, 1, 6},
        {126, 33, 0, 4, 43, 1, 7},
        {127, 30, 2, 1, 40, 5, 5},
        {127, 32, 3, 2, 42, 4, 6},
        {127, 33, 3, 0, 43, 4, 4},
        {128, 30, 3, 0, 40, 4, 2},
        {128, 31, 3, 1, 41, 4, 3},
        {128, 32, 3, 6, 42, 4, 4},
        {128, 33, 3, 7, 43, 4, 5},
        {129, 30, 0, 0, 40, 5, 2},
        {129, 31, 0, 1, 41, 5, 3},
        {129, 32, 0, 2, 42, 3, 4},
        {129, 33, 0, 3, 43, 3, 5},
        {130, 30, 0, 0, 40, 6, 2},
        {131, 30, 0, 0, 40, 7, 4},
        {131, 31, 0, 1, 41, 7, 5},
        {131, 32, 0, 2, 42, 7, 6},
        {133, 30, 0, 0, 40, 7, 4},
        {133, 31, 0, 1, 41, 7, 5},
        {133, 32, 0, 2, 42, 7, 6},
        {134, 30, 2, 0, 40, 5, 6},
        {134, 31, 1, 1, 41, 6, 5},
        {135, 30, 0, 0, 40, 5, 3},
        {135, 31, 0, 1, 41, 5, 4},
        {135, 32, 0, 3, 42, 5, 6},
        {135, 33, 0, 4, 43, 5, 7},
    };
    // Expected portal tiles per level, two for each pair listed.
    std::map<int, int> portalsOfLevel;
    for (const auto& p : pairs) {
        SCOPED_TRACE("level " + std::to_string(p.level) + " portal " + std::to_string(p.entrance));
        const auto tiles = intGrid(builtInRegistry().getPuzzleByGlobalPuzzleIndex(p.level)->tileLayout());
        // at() throws on a row or column outside the grid, so a wrong coordinate fails the test
        // instead of reading out of bounds.
        EXPECT_EQ(tiles.at(static_cast<size_t>(p.entranceRow)).at(static_cast<size_t>(p.entranceCol)), p.entrance);
        EXPECT_EQ(tiles.at(static_cast<size_t>(p.exitRow)).at(static_cast<size_t>(p.exitCol)), p.exit);
        portalsOfLevel[p.level] += 2;
    }
    // Counting all portal tiles of each space level and comparing with twice its listed pairs
    // means no extra portal tile may stand anywhere. Levels with no pairs (119, 125, 132) read 0
    // through map::operator[] and must hold no portal tile.
    for (int level = 111; level <= 135; ++level) {
        int portals = 0;
        for (const auto& row : intGrid(builtInRegistry().getPuzzleByGlobalPuzzleIndex(level)->tileLayout())) {
            for (const int tile : row) portals += codes::isPortalEntrance(tile) || codes::isPortalExit(tile) ? 1 : 0;
        }
        EXPECT_EQ(portals, portalsOfLevel[level]) << "level " << level;
    }
    // Level 135 starts with no dot on entrances 32 and 33 and exit 42, an anchor on exit 43.
    const auto dots135 = intGrid(builtInRegistry().getPuzzleByGlobalPuzzleIndex(135)->dotLayout());
    // Level 135's pairs put entrance 32 at (0,3), entrance 33 at (0,4), exit 42 at (5,6) and exit
    // 43 at (5,7). Exit 40, at (5,3), holds dot 0.
    EXPECT_EQ(dots135[0][3], -1);
    EXPECT_EQ(dots135[0][4], -1);
    EXPECT_EQ(dots135[5][6], -1);
    EXPECT_EQ(dots135[5][7], 7);
    EXPECT_EQ(dots135[5][3], 0);
}

// A set's level by "getPack6 #2": the set built afresh, its level at that position.
std::shared_ptr<KivoPuzzle> setLevel(const std::string& where) {
    const auto hash = where.find('#');
    // hash - 1 drops the one space before '#', so every name must have exactly one space there.
    const auto builder = where.substr(0, hash - 1);
    const auto position = static_cast<size_t>(std::stoi(where.substr(hash + 1)));
    // "getPackExtras" alone names the desert's builder. The other packs' builders carry their
    // class name to keep them apart.
    const std::map<std::string, std::function<KivoPuzzlePack::PuzzleList()>> builders = {
        {"getPack6", &KPPackFireForest::getPack6},
        {"getPack7", &KPPackFireForest::getPack7},
        {"getFireExtras", &KPPackFireForest::getFireExtras},
        {"getPackExtras", &KPPackDesert::getPackExtras},
        {"KPPackSpace::getPackExtras", &KPPackSpace::getPackExtras},
        {"KPPackBeyond::getPackExtras", &KPPackBeyond::getPackExtras},
        {"KPPackExtras::getPack1", &KPPackExtras::getPack1},
        {"KPPackExtras::getPack2", &KPPackExtras::getPack2},
        {"KPPackExtras::getPack3", &KPPackExtras::getPack3},
        {"KPPackExtras::getPack4", &KPPackExtras::getPack4},
    };
    const auto list = builders.at(builder)();
    return position >= 1 && position <= list.size() ? list[position - 1] : nullptr;
}

// The set sizes must match the table rows: 6 + 4 + 14 rows in kFireSets and 18 in kDesertExtras,
// so a level added to a builder fails until the table gains its row.
TEST(WorldTables, UnregisteredSetsHoldTheirTableValues) {
    EXPECT_EQ(KPPackFireForest::getPack6().size(), 6u);
    EXPECT_EQ(KPPackFireForest::getPack7().size(), 4u);
    EXPECT_EQ(KPPackFireForest::getFireExtras().size(), 14u);
    EXPECT_EQ(KPPackDesert::getPackExtras().size(), 18u);
    for (const auto& row : kFireSets) {
        SCOPED_TRACE(row.level);
        const auto puzzle = setLevel(row.level);
        ASSERT_NE(puzzle, nullptr);
        expectRow(row, *puzzle, kFireSetCodes);
        // Unregistered levels carry index 0 and no unlock prerequisites.
        EXPECT_EQ(puzzle->puzzleIndex(), 0) << "no global number";
        EXPECT_TRUE(puzzle->indexPrerequisitesForUnlock().empty());
    }
    for (const auto& row : kDesertExtras) {
        SCOPED_TRACE(row.level);
        const auto puzzle = setLevel(row.level);
        ASSERT_NE(puzzle, nullptr);
        expectRow(row, *puzzle, kDesertExtrasCodes);
        // Blocks start empty but at positions 3 (two fires) and 13 (random codes on all 38 blocks).
        const auto dots = intGrid(puzzle->dotLayout());
        const auto tiles = intGrid(puzzle->tileLayout());
        int dotsOnBlocks = 0;
        for (size_t r = 0; r < dots.size(); ++r) {
            for (size_t c = 0; c < dots[r].size(); ++c) dotsOnBlocks += tiles[r][c] == 9 && dots[r][c] != -1 ? 1 : 0;
        }
        const std::string where = row.level;
        // Because kDesertExtrasCodes lets blocks go either way, this pins the dots on blocks per
        // position: 2 at position 3, all 38 blocks at position 13, none elsewhere.
        EXPECT_EQ(dotsOnBlocks, where == "getPackExtras #3" ? 2 : where == "getPackExtras #13" ? 38 : 0);
    }
}

TEST(WorldTables, SpaceAndBeyondExtrasHoldTheirTableValues) {
    // These sizes match the 31 rows of kSpaceExtras and the 3 rows of kBeyondExtras.
    EXPECT_EQ(KPPackSpace::getPackExtras().size(), 31u);
    EXPECT_EQ(KPPackBeyond::getPackExtras().size(), 3u);
    for (const auto& row : kSpaceExtras) {
        SCOPED_TRACE(row.level);
        const auto puzzle = setLevel(row.level);
        ASSERT_NE(puzzle, nullptr);
        auto world = kSpaceExtrasCodes;
        // Only position 31's four entrance tiles may start with or without a dot.
        if (std::string(row.level) == "KPPackSpace::getPackExtras #31") world.eitherWay = {30, 31, 32, 33};
        expectRow(row, *puzzle, world);
        EXPECT_EQ(puzzle->puzzleIndex(), 0) << "no global number";
    }
    for (const auto& row : kBeyondExtras) {
        SCOPED_TRACE(row.level);
        const auto puzzle = setLevel(row.level);
        ASSERT_NE(puzzle, nullptr);
        expectRow(row, *puzzle, kBeyondExtrasCodes);
    }
    // The portal codes of each space extra: one pair, 30/40, at most positions that have portals.
    const std::set<int> one = {30, 40};
    const std::set<int> two = {30, 31, 40, 41};
    const std::set<int> three = {30, 31, 32, 40, 41, 42};
    const std::map<int, std::set<int>> portals = {
        {2, three}, {4, {30, 32, 40, 42}}, {5, {30, 31, 32, 33, 34, 40, 41, 42, 43, 44}}, {6, two}, {7, two},
        {8, three}, {11, three}, {12, three}, {14, three}, {15, two}, {16, {30, 31, 33, 40, 41, 43}}, {17, two},
        {18, two}, {19, one}, {20, two}, {21, one}, {22, one}, {23, one}, {24, {31, 41}}, {25, three},
        {26, two}, {27, one}, {28, two}, {29, two}, {31, {30, 31, 32, 33, 40, 41, 42, 43}},
    };
    // A fresh build, apart from the objects setLevel built above.
    const auto extras = KPPackSpace::getPackExtras();
    for (size_t i = 0; i < extras.size(); ++i) {
        const int position = static_cast<int>(i) + 1;
        std::set<int> found;
        for (const auto& tileRow : intGrid(extras[i]->tileLayout())) {
            for (const int tile : tileRow) {
                if (codes::isPortalEntrance(tile) || codes::isPortalExit(tile)) found.insert(tile);
            }
        }
        EXPECT_EQ(found, portals.count(position) ? portals.at(position) : std::set<int>{}) << "position " << position;
    }
    // Position 31's bottom four rows hold no dot; position 27 places two blue zezu it never spawns.
    const auto dots31 = intGrid(extras[30]->dotLayout());
    // extras[30] is position 31, 8 columns wide. Rows 0 to 3 are its bottom four rows.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(dots31[r], std::vector<int>(8, -1)) << "row " << r;
    const auto dots27 = intGrid(extras[26]->dotLayout());
    // extras[26] is position 27. Its spawn list "0 2 3 4 7" lacks code 1, which these two cells
    // hold.
    EXPECT_EQ(dots27[5][0], 1);
    EXPECT_EQ(dots27[5][1], 1);
}

// The beyond-two builder must return new objects whose content equals the beyond builder's, level
// for level.
TEST(WorldTables, BeyondTwoExtrasAreTheBeyondExtrasBuiltAfresh) {
    const auto beyond = KPPackBeyond::getPackExtras();
    const auto beyondTwo = KPPackBeyondTwo::getPackExtras();
    ASSERT_EQ(beyondTwo.size(), beyond.size());
    for (size_t i = 0; i < beyond.size(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i + 1));
        const auto& a = *beyond[i];
        const auto& b = *beyondTwo[i];
        // Separate level objects, and separate dot-layout objects, but with equal contents.
        EXPECT_NE(&a, &b);
        EXPECT_NE(a.dotLayout(), b.dotLayout());
        EXPECT_EQ(*a.dotLayout(), *b.dotLayout());
        EXPECT_EQ(*a.tileLayout(), *b.tileLayout());
        EXPECT_EQ(a.dotIndexList(), b.dotIndexList());
        EXPECT_EQ(goalsText(a), goalsText(b));
        EXPECT_EQ(a.limiterAmount(), b.limiterAmount());
        EXPECT_EQ(a.bonusPowerUpType(), b.bonusPowerUpType());
        EXPECT_EQ(a.supplyCratesToExclude(), b.supplyCratesToExclude());
        // Only the third and fourth thresholds are compared here.
        EXPECT_EQ(a.stars()->starValue3(), b.stars()->starValue3());
        EXPECT_EQ(a.stars()->starValue4(), b.stars()->starValue4());
        // The beyond-two copies carry no global number.
        EXPECT_EQ(b.puzzleIndex(), 0);
    }
    // Only the third excludes a crate, the sledge hammer; the first two have no exclusions.
    EXPECT_TRUE(beyondTwo[0]->supplyCratesToExclude().empty());
    EXPECT_TRUE(beyondTwo[1]->supplyCratesToExclude().empty());
    // The third level excludes only code 10.
    EXPECT_EQ(beyondTwo[2]->supplyCratesToExclude(), std::vector<int>{10});
}

TEST(WorldTables, ExtrasPackHoldsItsTableValues) {
    EXPECT_EQ(KPPackExtras::getPack1().size(), 6u);
    EXPECT_EQ(KPPackExtras::getPack2().size(), 8u);
    EXPECT_EQ(KPPackExtras::getPack3().size(), 25u);
    EXPECT_EQ(KPPackExtras::getPack4().size(), 2u);
    // Guards the index pairing of kExtras and kExtrasLayoutCodes.
    ASSERT_EQ(kExtras.size(), kExtrasLayoutCodes.size());
    for (size_t i = 0; i < kExtras.size(); ++i) {
        const auto& row = kExtras[i];
        SCOPED_TRACE(row.level);
        const auto puzzle = setLevel(row.level);
        ASSERT_NE(puzzle, nullptr);
        auto world = kExtrasCodes;
        const std::string where = row.level;
        // Group 3 position 19 frees its tile-1 and tile-8 cells from the emptiness rule, and
        // position 20 its tile-1 cells. The counts at the end of the test pin these cells.
        if (where == "KPPackExtras::getPack3 #19") world.eitherWay = {1, 8};
        if (where == "KPPackExtras::getPack3 #20") world.eitherWay = {1};
        expectRow(row, *puzzle, world);
        EXPECT_EQ(puzzle->puzzleIndex(), 0) << "no global number";
        ASSERT_EQ(std::string(kExtrasLayoutCodes[i].level), where);
        const auto dots = numbers(kExtrasLayoutCodes[i].dots);
        const auto tiles = numbers(kExtrasLayoutCodes[i].tiles);
        EXPECT_EQ(codesIn(intGrid(puzzle->dotLayout())), std::set<int>(dots.begin(), dots.end()));
        EXPECT_EQ(codesIn(intGrid(puzzle->tileLayout())), std::set<int>(tiles.begin(), tiles.end()));
    }
    // The pack is the third group, in order, and nothing else.
    const auto pack = KPPackExtras::getPackExtras();
    EXPECT_EQ(pack->packName(), "packNameExtras");
    const auto group3 = KPPackExtras::getPack3();
    ASSERT_EQ(pack->puzzles().size(), group3.size());
    for (size_t i = 0; i < group3.size(); ++i) {
        EXPECT_NE(pack->puzzles()[i], group3[i]);
        EXPECT_EQ(*pack->puzzles()[i]->dotLayout(), *group3[i]->dotLayout());
        EXPECT_EQ(goalsText(*pack->puzzles()[i]), goalsText(*group3[i]));
    }
    EXPECT_EQ(builtInRegistry().getPackByPackName("packNameExtras"), nullptr);
    // Seven ice cells of group 3 start empty (four at position 19, three at 20), and 19 sixteen plain cells.
    int emptyIce = 0;
    int emptyPlain = 0;
    // Positions 19 and 20 of group 3, addressed from 1.
    for (const size_t position : {19u, 20u}) {
        const auto dots = intGrid(group3[position - 1]->dotLayout());
        const auto tiles = intGrid(group3[position - 1]->tileLayout());
        for (size_t r = 0; r < dots.size(); ++r) {
            for (size_t c = 0; c < dots[r].size(); ++c) {
                emptyIce += codes::isIceTile(tiles[r][c]) && dots[r][c] == -1 ? 1 : 0;
                // Tile 8 is the plain tile, as level 73's all-8 board shows.
                emptyPlain += tiles[r][c] == 8 && dots[r][c] == -1 ? 1 : 0;
            }
        }
    }
    // Four empty ice cells at position 19 and three at position 20 make seven. All sixteen empty
    // plain cells come from position 19.
    EXPECT_EQ(emptyIce, 7);
    EXPECT_EQ(emptyPlain, 16);
}

// Where an extras level reuses an earlier level, both hold the same layouts (and group 2's positions 4
// and 5 every field but the bonus and the exclusions); so the code sets listed for the extras hold for
// the earlier levels too.
TEST(WorldTables, ExtrasAgreeWithTheLevelsTheyReuse) {
    const auto& registry = builtInRegistry();
    struct Reuse {
        const char* extra;
        int level;
    };
    // Each listed extra must have the same dot and tile layouts as the registered level it reuses.
    for (const auto& reuse : std::vector<Reuse>{{"KPPackExtras::getPack1 #1", 24}, {"KPPackExtras::getPack1 #2", 23},
                                                {"KPPackExtras::getPack3 #3", 57}, {"KPPackExtras::getPack3 #6", 141},
                                                {"KPPackExtras::getPack3 #7", 142}, {"KPPackExtras::getPack3 #11", 146},
                                                {"KPPackExtras::getPack2 #4", 44}, {"KPPackExtras::getPack2 #5", 52}}) {
        SCOPED_TRACE(reuse.extra);
        const auto extra = setLevel(reuse.extra);
        const auto earlier = registry.getPuzzleByGlobalPuzzleIndex(reuse.level);
        EXPECT_EQ(*extra->dotLayout(), *earlier->dotLayout());
        EXPECT_EQ(*extra->tileLayout(), *earlier->tileLayout());
    }
    // Group 2's positions 4 and 5 must also match levels 44 and 52 in type, spawn, goals, moves
    // and all four thresholds, while carrying bonus 0 and no exclusions.
    for (const auto& [extraName, level] : std::vector<std::pair<std::string, int>>{{"KPPackExtras::getPack2 #4", 44},
                                                                                  {"KPPackExtras::getPack2 #5", 52}}) {
        SCOPED_TRACE(extraName);
        const auto extra = setLevel(extraName);
        const auto earlier = registry.getPuzzleByGlobalPuzzleIndex(level);
        EXPECT_EQ(extra->puzzleType(), earlier->puzzleType());
        EXPECT_EQ(extra->dotIndexList(), earlier->dotIndexList());
        EXPECT_EQ(goalsText(*extra), goalsText(*earlier));
        EXPECT_EQ(extra->limiterAmount(), earlier->limiterAmount());
        const auto& a = *extra->stars();
        const auto& b = *earlier->stars();
        EXPECT_EQ((std::vector<int>{a.starValue1(), a.starValue2(), a.starValue3(), a.starValue4()}),
                  (std::vector<int>{b.starValue1(), b.starValue2(), b.starValue3(), b.starValue4()}));
        EXPECT_EQ(extra->bonusPowerUpType(), 0);
        EXPECT_TRUE(extra->supplyCratesToExclude().empty());
    }
    // The earlier levels' bonuses (7 and 5) and level 52's exclusions show that these fields
    // really differ from the extras' 0 and empty lists.
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(44)->bonusPowerUpType(), 7);
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(52)->bonusPowerUpType(), 5);
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(52)->supplyCratesToExclude(), (std::vector<int>{17, 16}));
    // Group 3's positions 22, 10 and 23 are the beyond-two extras without their bonus and exclusion.
    const auto beyondTwo = KPPackBeyondTwo::getPackExtras();
    // The order follows the beyond-two extras' positions 1, 2 and 3: #22 pairs with the first, #10
    // with the second, #23 with the third.
    const std::vector<std::string> same = {"KPPackExtras::getPack3 #22", "KPPackExtras::getPack3 #10",
                                           "KPPackExtras::getPack3 #23"};
    for (size_t i = 0; i < same.size(); ++i) {
        SCOPED_TRACE(same[i]);
        const auto extra = setLevel(same[i]);
        const auto& other = *beyondTwo[i];
        EXPECT_EQ(extra->dotIndexList(), other.dotIndexList());
        EXPECT_EQ(*extra->dotLayout(), *other.dotLayout());
        EXPECT_EQ(*extra->tileLayout(), *other.tileLayout());
        EXPECT_EQ(goalsText(*extra), goalsText(other));
        EXPECT_EQ(extra->limiterAmount(), other.limiterAmount());
        // Only the third and fourth thresholds are compared, since the first two may differ.
        EXPECT_EQ(extra->stars()->starValue3(), other.stars()->starValue3());
        EXPECT_EQ(extra->stars()->starValue4(), other.stars()->starValue4());
        EXPECT_EQ(extra->bonusPowerUpType(), 0);
        EXPECT_TRUE(extra->supplyCratesToExclude().empty());
    }
}

// Two builds of the fire extras must give separate level and layout objects with equal contents.
TEST(WorldTables, SetsAreBuiltAfreshAndNeverRegistered) {
    const auto first = KPPackFireForest::getFireExtras();
    const auto second = KPPackFireForest::getFireExtras();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i], second[i]);
        EXPECT_NE(first[i]->dotLayout(), second[i]->dotLayout());
        EXPECT_EQ(*first[i]->dotLayout(), *second[i]->dotLayout());
    }
    // Positions 3 and 12 are the same level twice, as distinct objects with layouts of their own.
    const auto& three = *first[2];
    const auto& twelve = *first[11];
    EXPECT_EQ(*three.dotLayout(), *twelve.dotLayout());
    EXPECT_EQ(*three.tileLayout(), *twelve.tileLayout());
    EXPECT_EQ(three.dotIndexList(), twelve.dotIndexList());
    EXPECT_NE(three.dotLayout(), twelve.dotLayout());
    EXPECT_NE(three.stars(), twelve.stars());
    // Positions 13 and 14 share their tile layout and differ in six dot cells.
    const auto dots13 = intGrid(first[12]->dotLayout());
    const auto dots14 = intGrid(first[13]->dotLayout());
    EXPECT_EQ(*first[12]->tileLayout(), *first[13]->tileLayout());
    // Counts cells whose dot codes differ between positions 13 and 14.
    int differing = 0;
    for (size_t r = 0; r < dots13.size(); ++r) {
        for (size_t c = 0; c < dots13[r].size(); ++c) differing += dots13[r][c] != dots14[r][c] ? 1 : 0;
    }
    EXPECT_EQ(differing, 6);
    // The registered pack is unchanged by any of it.
    EXPECT_EQ(KPPackFireForest::getPackFireForest()->puzzles().size(), 25u);
    EXPECT_EQ(builtInRegistry().getTotalPuzzlesNum(), 185);
    // No unregistered level equals a registered one (getPack7 #3 shares level 73's plain board only).
    for (const auto& set : {KPPackFireForest::getPack6(), KPPackFireForest::getPack7(), first, KPPackDesert::getPackExtras(),
                            KPPackSpace::getPackExtras(), KPPackBeyond::getPackExtras()}) {
        for (const auto& level : set) {
            for (const auto& registered : registeredLevels()) {
                const bool same = *level->dotLayout() == *registered.puzzle->dotLayout() &&
                                  *level->tileLayout() == *registered.puzzle->tileLayout() &&
                                  level->dotIndexList() == registered.puzzle->dotIndexList() &&
                                  goalsText(*level) == goalsText(*registered.puzzle) &&
                                  level->limiterAmount() == registered.puzzle->limiterAmount();
                EXPECT_FALSE(same) << "equals level " << registered.puzzle->puzzleIndex();
            }
        }
    }
}

// The grids the level table prints are kept cell for cell: spot checks of cells that a transposed or
// mirrored grid would get wrong (row 0 is the bottom row, column 0 the left column).
TEST(WorldTables, PrintedGridsKeepTheirOrientation) {
    // Level number, row (row 0 at the bottom), column, and the expected dot and tile code of that
    // cell.
    struct Cell {
        int level, row, col, dot, tile;
    };
    const std::vector<Cell> cells = {
        {61, 5, 0, 4, 8},  {61, 3, 1, 0, 8},  {61, 2, 0, -1, 7}, {61, 0, 2, 9, 8},  {65, 0, 0, 9, 1},  {65, 1, 0, 9, 8},
        {65, 5, 2, -1, 7}, {65, 4, 5, 9, 1},  {70, 2, 3, -1, 16}, {70, 2, 4, -1, 15}, {70, 4, 3, 0, 8}, {70, 3, 2, 0, 8},
        {70, 0, 1, 8, 1},  {70, 1, 2, 8, 1},  {77, 7, 1, 7, 1},  {77, 5, 1, 9, 1},  {77, 3, 0, 1, 8},  {80, 7, 0, -1, 7},
        {80, 3, 1, 2, 8},  {80, 2, 6, 4, 8},  {80, 1, 3, -1, 7}, {85, 6, 2, 1, 8},  {85, 5, 3, 3, 8},  {85, 3, 3, 0, 8},
        {85, 0, 1, 9, 8},  {85, 0, 2, -1, 7},
        {86, 4, 3, 1, 8},  {86, 1, 3, 3, 8},  {86, 0, 3, -1, 9}, {91, 7, 0, 2, 8},  {91, 5, 2, 3, 8},  {91, 2, 1, 7, 8},
        {91, 2, 0, -1, 9}, {96, 7, 0, 3, 8},  {96, 1, 0, 0, 1},  {96, 1, 3, 3, 1},  {96, 6, 1, -1, 9}, {96, 4, 2, 8, 1},
        {98, 6, 0, 0, 8},  {98, 6, 7, 3, 8},  {98, 6, 3, 4, 8},  {98, 7, 2, -1, 7}, {98, 0, 0, -1, 1}, {98, 0, 2, -1, 7},
        {101, 7, 3, 2, 8}, {101, 6, 4, 0, 8}, {101, 5, 0, -1, 7}, {101, 1, 2, 4, 8}, {105, 7, 1, 7, 8}, {105, 4, 1, -1, 15},
        {105, 4, 4, -1, 16}, {105, 3, 0, -1, 15}, {105, 0, 2, -1, 9}, {105, 0, 0, 9, 8}, {108, 7, 0, 7, 8}, {108, 6, 5, 0, 8},
        {108, 5, 2, 4, 8}, {108, 4, 0, -1, 9},
        {161, 0, 5, 8, 8}, {161, 2, 1, -1, 9}, {161, 7, 7, -1, 7}, {161, 5, 6, 8, 8}, {162, 2, 2, 8, 40}, {162, 4, 0, 8, 30},
        {162, 0, 4, 6, 8}, {162, 4, 7, 8, 33}, {174, 4, 3, 6, 8}, {174, 1, 0, -1, 1}, {174, 0, 2, -1, 1}, {174, 2, 7, -1, 9},
        {176, 0, 1, 2, 1}, {176, 6, 0, 3, 1}, {176, 6, 7, 1, 1}, {176, 3, 2, 0, 8}, {185, 0, 4, 9, 1}, {185, 1, 6, 7, 1},
        {185, 2, 7, 7, 1}, {185, 7, 5, 8, 40}, {185, 0, 0, 8, 30}, {185, 6, 2, 6, 8},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " row " + std::to_string(c.row) + " col " + std::to_string(c.col));
        const auto puzzle = builtInRegistry().getPuzzleByGlobalPuzzleIndex(c.level);
        // Reads the stored layout directly, [row][col] through intValue, so the check does not
        // rely on intGrid's handling of orientation.
        EXPECT_EQ((*puzzle->dotLayout())[c.row][c.col].intValue(), c.dot);
        EXPECT_EQ((*puzzle->tileLayout())[c.row][c.col].intValue(), c.tile);
    }
    const auto gaps = builtInRegistry().getPuzzleByGlobalPuzzleIndex(109);
    const auto dots109 = intGrid(gaps->dotLayout());
    const auto tiles109 = intGrid(gaps->tileLayout());
    // Level 109 is 7x7 with a gap wherever both row and column are even. Rows and columns 0, 2, 4
    // and 6 give 16 gaps, and the other 33 cells must hold dot 8 on tile 8.
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            const bool gap = r % 2 == 0 && c % 2 == 0;
            EXPECT_EQ(dots109[r][c], gap ? -1 : 8) << "level 109 row " << r << " column " << c;
            EXPECT_EQ(tiles109[r][c], gap ? 7 : 8) << "level 109 row " << r << " column " << c;
        }
    }
    const auto plain = builtInRegistry().getPuzzleByGlobalPuzzleIndex(73);
    // Both of level 73's layouts must equal a 6x6 grid of 8s.
    for (const auto& grid : {intGrid(plain->dotLayout()), intGrid(plain->tileLayout())}) {
        EXPECT_EQ(grid, LevelGrid(6, std::vector<int>(6, 8))) << "level 73 is a plain board of random zezu";
    }
}

}  // namespace
}  // namespace zel::test

#pragma once
// A level registry shaped like the game's, for the player tests: eight packs named as the game's, of
// 10 and then 25 levels (185 in all), every level with the thresholds 100, 200 and 300. What a level
// holds follows its number n, so quests find every kind:
//   n % 6 == 1: an anchors goal and anchor zezu      n % 6 == 2: a fire dot in the layout
//   n % 6 == 3: a block tile                         n % 6 == 4: blank zezu among the spawns
//   n % 6 == 5: an ice goal and ice tiles            n % 6 == 0: plain colours
// installTestPacks() installs it before the first sharedFactory of the test process; every test
// installs the same packs, so the process-wide registry is the same whichever test built it.
#include <memory>
#include <string>
#include <vector>

#include "model/KivoPuzzlePack.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zel::test {

inline constexpr int kTestLevelCount = 185;
inline constexpr int kTestStarThresholds[3] = {100, 200, 300};

inline std::shared_ptr<KivoPuzzle> makeTestLevel(int n) {
    auto puzzle = std::make_shared<KivoPuzzle>();
    Layout dots(4, LayoutRow(4, LayoutCell(1)));
    Layout tiles(4, LayoutRow(4, LayoutCell(8)));
    std::vector<int> spawn{0, 1, 2, 3, 4};
    KivoPuzzle::GoalList goals{KivoPuzzleGoal::goalWithType(kGoalRed, 20)};
    switch (n % 6) {
        case 1:
            goals.push_back(KivoPuzzleGoal::goalWithType(kGoalAnchors, 2));
            dots[3][0] = LayoutCell(7);
            break;
        case 2: dots[2][2] = LayoutCell(9); break;
        case 3: tiles[1][1] = LayoutCell(9); break;
        case 4: spawn.push_back(6); break;
        case 5:
            goals.push_back(KivoPuzzleGoal::goalWithType(kGoalIce, 3));
            tiles[0][0] = LayoutCell(1);
            break;
        default: break;
    }
    puzzle->setPuzzleType(kMoves);
    puzzle->setDotIndexList(spawn);
    puzzle->setInitialDotLayout(makeLayout(std::move(dots)));
    puzzle->setDotLayout(puzzle->initialDotLayout());
    puzzle->setInitialTileLayout(makeLayout(std::move(tiles)));
    puzzle->setTileLayout(puzzle->initialTileLayout());
    puzzle->setStars(KivoStarScore::starsWithValue1(kTestStarThresholds[0], kTestStarThresholds[1], kTestStarThresholds[2]));
    puzzle->setGoalsList(std::move(goals));
    puzzle->setLimiterAmount(20);
    return puzzle;
}

inline std::vector<KivoPuzzlePackFactory::PackGetter> testPackGetters() {
    static const char* const kNames[] = {"packNameHomeBase", "packNameUnderseas", "packNameAntarctic", "packNameFireForest",
                                         "packNameDesert",   "packNameSpace",     "packNameBeyond",    "packNameBeyondTwo"};
    std::vector<KivoPuzzlePackFactory::PackGetter> getters;
    int first = 1;
    for (int p = 0; p < 8; ++p) {
        const int count = p == 0 ? 10 : 25;
        getters.push_back([name = std::string(kNames[p]), first, count] {
            auto pack = std::make_shared<KivoPuzzlePack>();
            pack->setPackName(name);
            for (int n = first; n < first + count; ++n) pack->puzzles().push_back(makeTestLevel(n));
            return pack;
        });
        first += count;
    }
    return getters;
}

inline KivoPuzzlePackFactory& installTestPacks() {
    KivoPuzzlePackFactory::setPackGetters(testPackGetters());
    return KivoPuzzlePackFactory::sharedFactory();
}

}  // namespace zel::test

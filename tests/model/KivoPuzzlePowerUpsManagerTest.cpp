/*
 * Tests the shared KivoPuzzlePowerUpsManager, which picks the one power-up offered when a level
 * runs out and the supply crates a level can hand out. The offer side reads the level and the
 * board through a PowerUpOfferDirector, here a stub whose fields each case sets by hand. The crate
 * side reads the level's dot and tile layouts together with its exclusion list. Results are
 * PowerUpList values, compared as lists of type codes so that their order is checked too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ModelTestSupport.h"
#include "model/DefaultThemeColor.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "model/PowerUpOfferDirector.h"

namespace zel::test {
namespace {

// Stub director that returns whatever level, ice flag and fire flag it was given; a default one
// has no level and no ice or fire.
class OfferDirector : public PowerUpOfferDirector {
public:
    const KivoPuzzle* level = nullptr;
    bool ice = false;
    bool fire = false;

    const KivoPuzzle* puzzle() const override { return level; }
    bool boardHoldsIceTile() const override { return ice; }
    bool boardHoldsFireDot() const override { return fire; }
};

class KivoPuzzlePowerUpsManagerTest : public ModelTest {
protected:
    KivoPuzzlePowerUpsManagerTest() {
        // Every theme colour becomes a default Color4F, because these tests compare only type
        // codes.
        setDefaultThemeColorSource([](DefaultThemeColor) { return fw::Color4F{}; });
    }
    ~KivoPuzzlePowerUpsManagerTest() override { setDefaultThemeColorSource({}); }

    // Keeps the list order, so tests that compare these vectors also check the order of the
    // crates.
    static std::vector<int> types(const PowerUpList& list) {
        std::vector<int> out;
        for (const auto& p : list) out.push_back(p->powerUpType());
        return out;
    }

    // Every test works on the same shared manager instance.
    KivoPuzzlePowerUpsManager& manager = KivoPuzzlePowerUpsManager::sharedManager();
};

struct OfferCase {
    const char* name;
    int bonus;
    int puzzleType;
    bool ice;
    bool fire;
    int offered;
};

TEST_F(KivoPuzzlePowerUpsManagerTest, OutOfMovesOffer) {
    // Rules traced by the rows: bonus 7 needs ice and bonus 6 needs fire, or the offer falls back
    // to 1 on a moves level and 2 on a timed one. Unknown or negative codes and bonus 0 fall back
    // the same way. Bonuses 2, 3, 4, 5, 12 and 18 pass through unchanged, even 2 (extra time) on a
    // moves level.
    const OfferCase cases[] = {
        {"ice pick bundle without ice", 7, kMoves, false, true, 1},
        {"ice pick bundle with one ice tile", 7, kMoves, true, false, 7},
        {"extinguisher bundle without fire", 6, kMoves, true, false, 1},
        {"extinguisher bundle with fire", 6, kMoves, false, true, 6},
        {"no bonus set", 0, kMoves, false, false, 1},
        {"no bonus set on a timed level", 0, kTimed, false, false, 2},
        {"ice pick bundle without ice, timed", 7, kTimed, false, false, 2},
        {"extinguisher bundle without fire, timed", 6, kTimed, false, false, 2},
        {"an unknown code, timed", 25, kTimed, false, false, 2},
        {"bomb placer on a fixed board", 3, kFixed, false, false, 3},
        {"expander on a fixed board", 4, kFixed, false, false, 4},
        {"bomb placer without anchors", 3, kMoves, false, false, 3},
        {"extra time on a moves level", 2, kMoves, false, false, 2},
        {"moves and bomb", 5, kMoves, false, false, 5},
        {"a crate code", 12, kMoves, false, false, 12},
        {"the highest code", 18, kMoves, false, false, 18},
        {"an unknown code", 25, kMoves, false, false, 1},
        {"a negative code", -3, kMoves, false, false, 1},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzle level;
        level.setBonusPowerUpType(c.bonus);
        level.setPuzzleType(c.puzzleType);
        OfferDirector director;
        director.level = &level;
        director.ice = c.ice;
        director.fire = c.fire;
        const PowerUpList offer = manager.getAvailablePowerUpsForDirector(director);
        // Each of these cases yields exactly one offer, never a list of choices.
        ASSERT_EQ(offer.size(), 1u);
        EXPECT_EQ(offer[0]->powerUpType(), c.offered);
    }
}

TEST_F(KivoPuzzlePowerUpsManagerTest, AFixedBoardIsNeverOfferedMoreMovesOrTime) {
    // On a fixed board, bonuses that would become moves or time, whether set directly or reached
    // through a fallback, yield an empty offer; bonuses 3 and 4 are still offered there, as the
    // table above shows.
    for (const int bonus : {0, 1, 2, 6, 7, 25}) {
        SCOPED_TRACE(bonus);
        KivoPuzzle level;
        level.setBonusPowerUpType(bonus);
        level.setPuzzleType(kFixed);
        OfferDirector director;
        director.level = &level;
        EXPECT_TRUE(manager.getAvailablePowerUpsForDirector(director).empty());
    }
}

TEST_F(KivoPuzzlePowerUpsManagerTest, NoLevelYetOffersExtraMoves) {
    OfferDirector director;
    // With no level at all, the offer is extra moves (code 1).
    EXPECT_EQ(types(manager.getAvailablePowerUpsForDirector(director)), std::vector<int>{1});
}

struct CrateCase {
    const char* name;
    // Rows are listed bottom row first, so index 0 is the bottom of the board.
    Layout dots;   // row 0 first (the bottom row)
    Layout tiles;  // empty: the level has no tile layout
    std::vector<int> exclude;
    // Expected crate codes, in the order the manager returns them.
    std::vector<int> crates;
};

TEST_F(KivoPuzzlePowerUpsManagerTest, SupplyCratesOfALevel) {
    const LayoutRow plain3{8, 8, 8};
    // Traced order: the anchor crate 15 comes first, then the fire crate 8, then tile crates (9
    // for ice, 10 for blocks) in the order met scanning up from row 0, and then the fixed five 16,
    // 17, 12, 11, 18. The top half starts at rows/2 rounded down, so a block counts in row 3 of 6
    // and in row 2 of 5, but not in row 2 of 6. Several ice tiles still give one ice pick. Any
    // code in the exclusion list is dropped, even if the board calls for it.
    const CrateCase cases[] = {
        {"first undersea level", {{0, 0, 0}, {7, 7, 7}, {3, 0, 3}}, {plain3, plain3, plain3}, {18, 11, 17, 16},
         {15, 12}},
        {"plain level", {{0, 1}, {1, 0}}, {{8, 8}, {8, 8}}, {}, {16, 17, 12, 11, 18}},
        {"no tile layout", {{0, 1}}, {}, {}, {16, 17, 12, 11, 18}},
        {"fire zezu", {{0, 9}, {9, 1}}, {{8, 8}, {8, 8}}, {}, {8, 16, 17, 12, 11, 18}},
        {"fire and anchors: the anchor's crate first", {{9, 7}, {8, 8}}, {{8, 8}, {8, 8}}, {}, {15, 8, 16, 17, 12, 11, 18}},
        {"several ice tiles give one ice pick", {{0, 0}, {0, 0}}, {{1, 2}, {3, 8}}, {}, {9, 16, 17, 12, 11, 18}},
        {"excluded ice pick", {{0, 0}, {0, 0}}, {{1, 2}, {3, 8}}, {9}, {16, 17, 12, 11, 18}},
        {"6 rows, block in row 2 only", Layout(6, LayoutRow{0}), {{8}, {8}, {9}, {8}, {8}, {8}}, {}, {16, 17, 12, 11, 18}},
        {"6 rows, block in row 3", Layout(6, LayoutRow{0}), {{8}, {8}, {8}, {9}, {8}, {8}}, {}, {10, 16, 17, 12, 11, 18}},
        {"5 rows, block in row 2", Layout(5, LayoutRow{0}), {{8}, {8}, {9}, {8}, {8}}, {}, {10, 16, 17, 12, 11, 18}},
        {"one-sided block in the top half", Layout(2, LayoutRow{0}), {{8}, {27}}, {}, {10, 16, 17, 12, 11, 18}},
        {"ice and blocks in the order met", Layout(4, LayoutRow{0, 0}), {{8, 8}, {8, 8}, {9, 8}, {8, 2}}, {},
         {10, 9, 16, 17, 12, 11, 18}},
        {"everything excluded", {{7, 9}}, {{1}}, {8, 9, 10, 11, 12, 15, 16, 17, 18}, {}},
    };
    for (const CrateCase& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzle level;
        level.setDotLayout(makeLayout(c.dots));
        // Skipping setTileLayout leaves the level without a tile layout, which still yields the
        // fixed five crates.
        if (!c.tiles.empty()) level.setTileLayout(makeLayout(c.tiles));
        level.setSupplyCratesToExclude(c.exclude);
        EXPECT_EQ(types(manager.getSupplyCratesForPuzzle(level)), c.crates);
    }
}

TEST_F(KivoPuzzlePowerUpsManagerTest, ALevelSavedDuringPlayCountsTextCellsAsTheirCodes) {
    KivoPuzzle level;
    level.setDotLayout(makeLayout({{LayoutCell(9), LayoutCell::text("9")}, {LayoutCell::text("7"), 0}}));
    level.setTileLayout(makeLayout({{8, 8}, {LayoutCell::text("9"), 8}}));
    // Text cells count by their integer value: dot text "7" gives the anchor crate 15, the fire
    // dot gives 8, and tile text "9" in row 1 of 2, the top half, gives 10. The anchor crate still
    // leads even though the fire dot comes first in the layout.
    EXPECT_EQ(types(manager.getSupplyCratesForPuzzle(level)), (std::vector<int>{15, 8, 10, 16, 17, 12, 11, 18}));
}

TEST_F(KivoPuzzlePowerUpsManagerTest, AllSupplyCratesInDisplayOrder) {
    const PowerUpList all = manager.getAllSupplyCrates();
    // Nine crates in display order, which differs from the per-level order; codes 13 and 14 are
    // not in it.
    EXPECT_EQ(types(all), (std::vector<int>{11, 12, 16, 18, 17, 15, 9, 8, 10}));
    for (const auto& crate : all) {
        EXPECT_FALSE(crate->purchaseItem()) << crate->powerUpType();
        // Every crate here has a spinner image and none has a store item.
        EXPECT_TRUE(crate->spinerImageName()) << crate->powerUpType();
    }
    // Every call makes new definitions.
    EXPECT_NE(manager.getAllSupplyCrates()[0], all[0]);
}

}  // namespace
}  // namespace zel::test

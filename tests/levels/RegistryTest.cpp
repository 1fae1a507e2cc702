// The pack registry over the built-in content: packs in map order, global numbering, lookups with
// their not-found answers, unlocking by progress, the editor's blank level and the "packs.file" archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelsTestSupport.h"
#include "levels/BuiltInPacks.h"
#include "levels/KPPackHomeBase.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoStarScore.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TestSandbox.h"

namespace zel::test {
namespace {

// The not-found answer of name, identity and puzzle lookups. The static_assert makes the build
// fail if the factory's own constant ever differs from it.
constexpr int kNotFound = 2147483647;
static_assert(KivoPuzzlePackFactory::kNotFound == kNotFound);

// A player for the unlock queries, reduced to a fixed progress value returned by getProgress().
struct Player {
    int progress;
    int getProgress() const { return progress; }
};

TEST(Registry, HoldsTheEightPacksInMapOrderNumberedFromOne) {
    struct Pack {
        const char* name;
        int levels;
        int first;
    };
    // Each pack's first global number is the previous first plus the previous count: 1 + 10 = 11,
    // 11 + 25 = 36, and so on up to 161 + 25 - 1 = 185, the last level.
    const std::vector<Pack> expected = {
        {"packNameHomeBase", 10, 1},    {"packNameUnderseas", 25, 11}, {"packNameAntarctic", 25, 36},
        {"packNameFireForest", 25, 61}, {"packNameDesert", 25, 86},    {"packNameSpace", 25, 111},
        {"packNameBeyond", 25, 136},    {"packNameBeyondTwo", 25, 161},
    };
    const auto& registry = builtInRegistry();
    // This is an ASSERT so that the loop over eight packs below never reads past the registry's
    // packs.
    ASSERT_EQ(registry.getTotalPacksNum(), 8);
    EXPECT_EQ(registry.getTotalPuzzlesNum(), 185);
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(expected[p].name);
        const auto pack = registry.getPackByIndex(p);
        EXPECT_EQ(pack->packName(), expected[p].name);
        EXPECT_EQ(registry.getPuzzlesNumByPackIndex(p), expected[p].levels);
        EXPECT_EQ(registry.getPackIndexByPackName(expected[p].name), p);
        EXPECT_EQ(registry.getIndexOfPackWithName(expected[p].name), p);
        EXPECT_EQ(registry.getIndexOfPack(pack), p);
        for (int i = 0; i < expected[p].levels; ++i) {
            const auto puzzle = registry.getPuzzleByPackIndex(p, i);
            const int global = expected[p].first + i;
            ASSERT_EQ(puzzle->puzzleIndex(), global);
            // Every level unlocks after the one numbered just before it, so level 1 gets 0, a
            // number no level carries.
            EXPECT_EQ(puzzle->indexPrerequisitesForUnlock(), std::vector<int>{global - 1});
            // The shared_ptr comparisons check identity: each lookup must hand back the very same
            // puzzle object, not an equal copy.
            EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(global), puzzle);
            EXPECT_EQ(registry.getPackIndexByGlobalPuzzleIndex(global), p);
            EXPECT_EQ(registry.getIndexOfPackWithPuzzleWithIndex(global), p);
            EXPECT_EQ(registry.getIndexOfPackWithPuzzle(puzzle), p);
        }
    }
}

TEST(Registry, EveryLevelAndEveryTutorialBoardPassesTheLevelCheck) {
    const auto& registry = builtInRegistry();
    // The streamed message dereferences the result only when the expectation fails, which is
    // exactly when a problem is present.
    const auto problem = KivoPuzzleCheck::problemWithPacks(registry.getPacks());
    EXPECT_FALSE(problem) << *problem;
    // A tutorial page's board, laid as a level of its own.
    const KivoTutorialPackFactory tutorials;
    int boards = 0;
    for (const auto& pack : tutorials.getPacks()) {
        for (const auto& page : pack->tutorials()) {
            // Pages without a dot layout carry no board and are not counted or checked.
            if (!page->dotLayout()) continue;
            ++boards;
            SCOPED_TRACE(pack->packName() + ": " + page->textCopy());
            // Each board is laid with its current layout equal to its initial layout and with
            // all-zero star thresholds, so only the page's dots and tiles are checked.
            KivoPuzzle board;
            board.setInitialDotLayout(page->dotLayout());
            board.setDotLayout(page->dotLayout());
            board.setInitialTileLayout(page->tileLayout());
            board.setTileLayout(page->tileLayout());
            board.setStars(KivoStarScore::starsWithValue1(0, 0, 0));
            const auto pageProblem = KivoPuzzleCheck::problemWithPuzzle(board);
            EXPECT_FALSE(pageProblem) << *pageProblem;
        }
    }
    // This guards against a tutorial set with no boards, which would let the loop pass without
    // checking anything.
    EXPECT_GT(boards, 0);
}

TEST(Registry, NamedEdgesOfTheNumbering) {
    const auto& registry = builtInRegistry();
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(1), registry.getPackByPackName("packNameHomeBase")->puzzles().front());
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(11), registry.getPackByPackName("packNameUnderseas")->puzzles().front());
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(185), registry.getPackByPackName("packNameBeyondTwo")->puzzles().back());
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(36)->indexPrerequisitesForUnlock(), std::vector<int>{35});
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(1)->indexPrerequisitesForUnlock(), std::vector<int>{0});
}

TEST(Registry, LookupsOutsideTheNumbering) {
    const auto& registry = builtInRegistry();
    const auto last = registry.getPuzzleByGlobalPuzzleIndex(185);
    // Numbers above the range clamp to the last level, while zero and negative numbers give
    // nullptr.
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(186), last);
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(1000), last);
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(0), nullptr);
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(-3), nullptr);
    // The pack index of a global number gives -1 outside the range. In contrast,
    // getIndexOfPackWithPuzzleWithIndex clamps: 186 gives the last pack, 7, and 0 or -3 give pack
    // 0.
    EXPECT_EQ(registry.getPackIndexByGlobalPuzzleIndex(186), -1);
    EXPECT_EQ(registry.getPackIndexByGlobalPuzzleIndex(0), -1);
    EXPECT_EQ(registry.getIndexOfPackWithPuzzleWithIndex(186), 7);
    EXPECT_EQ(registry.getIndexOfPackWithPuzzleWithIndex(0), 0);
    EXPECT_EQ(registry.getIndexOfPackWithPuzzleWithIndex(-3), 0);

    EXPECT_EQ(registry.getPackIndexByPackName("noPackName"), kNotFound);
    EXPECT_EQ(registry.getIndexOfPackWithName("packnamehomebase"), kNotFound) << "names match exactly";
    EXPECT_EQ(registry.getPackByPackName("noPackName"), nullptr);
    // A fresh home base pack has the same content but is a different object, so lookup by identity
    // does not find it.
    EXPECT_EQ(registry.getIndexOfPack(KPPackHomeBase::getPackHomeBase()), kNotFound) << "packs match by identity";
    // A default puzzle belongs to no registered pack.
    EXPECT_EQ(registry.getIndexOfPackWithPuzzle(std::make_shared<KivoPuzzle>()), kNotFound);

    // The capture collects log lines while it is alive. Each of the three bad positions below must
    // add exactly one line.
    plat::LogCapture log;
    EXPECT_EQ(registry.getPackByIndex(8), nullptr);
    // Pack 0 holds 10 levels, so position 10 is one past its end.
    EXPECT_EQ(registry.getPuzzleByPackIndex(0, 10), nullptr);
    EXPECT_EQ(registry.getPuzzleByPackIndex(-1, 0), nullptr);
    EXPECT_EQ(log.lines().size(), 3u) << "each bad position is logged";
}

TEST(Registry, UnlockingFollowsTheProgress) {
    const auto& registry = builtInRegistry();
    // With progress 36, levels 1 through 36 are unlocked and 37 is not. A progress of 0 unlocks
    // nothing, not even level 1.
    const Player player{36};
    EXPECT_TRUE(registry.isPuzzleUnlockedViaGlobalPuzzleIndex(1, player));
    EXPECT_TRUE(registry.isPuzzleUnlockedViaGlobalPuzzleIndex(36, player));
    EXPECT_FALSE(registry.isPuzzleUnlockedViaGlobalPuzzleIndex(37, player));
    // Pack 2, position 0 is global level 36, so the pack-relative query follows the same progress
    // rule.
    EXPECT_TRUE(registry.isPuzzleUnlockedViaPackIndex(2, 0, player)) << "level 36 is the first antarctic level";
    EXPECT_FALSE(registry.isPuzzleUnlockedViaPackIndex(2, 1, player));
    EXPECT_FALSE(registry.isPuzzleUnlockedViaGlobalPuzzleIndex(1, Player{0}));
}

TEST(Registry, SharedRegistryIsBuiltOnceFromTheInstalledPacks) {
    // Packs are installed before sharedFactory is used here. Both calls must return the same
    // object, which holds all 185 levels.
    installBuiltInPacks();
    auto& shared = KivoPuzzlePackFactory::sharedFactory();
    EXPECT_EQ(&shared, &KivoPuzzlePackFactory::sharedFactory());
    EXPECT_EQ(shared.getTotalPuzzlesNum(), 185);
}

TEST(Registry, BlankLevelGoesToTheExperimentalPackAndEverythingIsRenumbered) {
    // The getters are copied so they can be reused with the experimental pack put in front of
    // them.
    auto getters = builtInPackGetters();
    KivoPuzzlePackFactory withoutPack(getters);
    // Without a pack named "Experimental Pack", addEmptyPuzzle leaves the count unchanged.
    withoutPack.addEmptyPuzzle();
    EXPECT_EQ(withoutPack.getTotalPuzzlesNum(), 185) << "no \"Experimental Pack\": nothing changes";

    auto experimental = KivoPuzzlePackFactory::getEmptyPack();
    EXPECT_EQ(experimental->packName(), "Experimental Pack");
    EXPECT_TRUE(experimental->puzzles().empty());
    // The lambda captures the pack's shared_ptr, so the registry adds to the object the test
    // holds. Putting it first shifts every built-in level by one: old level 1 becomes 2, with
    // prerequisite 1.
    getters.insert(getters.begin(), [experimental] { return experimental; });
    KivoPuzzlePackFactory registry(getters);
    registry.addEmptyPuzzle();
    ASSERT_EQ(experimental->puzzles().size(), 1u);
    const auto& blank = *experimental->puzzles().front();
    EXPECT_EQ(blank.puzzleIndex(), 1) << "the experimental pack comes first here";
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(2)->indexPrerequisitesForUnlock(), std::vector<int>{1});
    EXPECT_EQ(registry.getTotalPuzzlesNum(), 186);
    EXPECT_EQ((*blank.dotLayout())[0][0].intValue(), 1);
    EXPECT_EQ((*blank.dotLayout())[3][3].intValue(), 4);
    // The blank level starts with its current dot layout equal to its initial one.
    EXPECT_EQ(blank.dotLayout(), blank.initialDotLayout());
    EXPECT_EQ((*blank.tileLayout())[2][1].intValue(), 8);
    EXPECT_EQ(blank.stars()->starValue3(), 150);
    EXPECT_EQ(blank.limiterAmount(), 30);
    ASSERT_EQ(blank.goalsList().size(), 1u);
    EXPECT_EQ(blank.goalsList()[0]->goalType(), kGoalPurple);
    EXPECT_EQ(blank.goalsList()[0]->targetAmount(), 25);
}

TEST(Registry, DebugDayAlternatesMovesAndTimedLevels) {
    // Position 0 is a move level spawning colours 1, 2, 4 and 7. Position 1 is timed, with no tile
    // layout and six rows of dots.
    const auto pack = KivoPuzzlePackFactory::getDebugDayWithPackName("debug", 3);
    ASSERT_EQ(pack->puzzles().size(), 3u);
    EXPECT_EQ(pack->puzzles()[0]->puzzleType(), kMoves);
    EXPECT_EQ(pack->puzzles()[0]->dotIndexList(), (std::vector<int>{1, 2, 4, 7}));
    EXPECT_EQ(pack->puzzles()[1]->puzzleType(), kTimed);
    EXPECT_EQ(pack->puzzles()[1]->tileLayout(), nullptr);
    EXPECT_EQ(pack->puzzles()[1]->dotLayout()->size(), 6u);
    // Packs made outside a registry keep puzzleIndex 0.
    EXPECT_EQ(pack->puzzles()[2]->puzzleIndex(), 0) << "test packs are not numbered";
}

TEST(Registry, PacksFileGivesBackTheSamePacksLevelsLayoutsAndThresholds) {
    plat::TestSandbox sandbox;
    // Inside the sandbox no packs.file exists yet, so retrieving gives no value instead of
    // failing.
    EXPECT_FALSE(KivoPuzzlePackFactory::retrievePacksFromDisk().has_value()) << "no file yet";

    const KivoPuzzlePackFactory registry(builtInPackGetters());
    // One move is ticked off level 21 before storing. The round trip must keep its current and
    // initial limiter amounts apart, and the last check shows the initial amount stays 40.
    registry.getPuzzleByGlobalPuzzleIndex(21)->tickDownPuzzleLimiterAmount();
    ASSERT_TRUE(registry.storePacksToDisk());
    const auto read = KivoPuzzlePackFactory::retrievePacksFromDisk();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 8u);
    for (size_t p = 0; p < read->size(); ++p) {
        // Packs and levels are compared position by position, so the archive must keep both
        // orders.
        const auto& original = *registry.getPacks()[p];
        const auto& copy = *(*read)[p];
        SCOPED_TRACE(original.packName());
        EXPECT_EQ(copy.packName(), original.packName());
        ASSERT_EQ(copy.puzzles().size(), original.puzzles().size());
        for (size_t i = 0; i < copy.puzzles().size(); ++i) {
            const auto& a = *original.puzzles()[i];
            const auto& b = *copy.puzzles()[i];
            SCOPED_TRACE("level " + std::to_string(a.puzzleIndex()));
            EXPECT_EQ(b.puzzleIndex(), a.puzzleIndex());
            EXPECT_EQ(b.indexPrerequisitesForUnlock(), a.indexPrerequisitesForUnlock());
            EXPECT_EQ(b.dotIndexList(), a.dotIndexList());
            EXPECT_EQ(*b.initialDotLayout(), *a.initialDotLayout());
            EXPECT_EQ(*b.dotLayout(), *a.dotLayout());
            EXPECT_EQ(*b.initialTileLayout(), *a.initialTileLayout());
            EXPECT_EQ(b.stars()->starValue1(), a.stars()->starValue1());
            EXPECT_EQ(b.stars()->starValue2(), a.stars()->starValue2());
            EXPECT_EQ(b.stars()->starValue3(), a.stars()->starValue3());
            EXPECT_EQ(b.limiterAmount(), a.limiterAmount());
            EXPECT_EQ(b.initialLimiterAmount(), a.initialLimiterAmount());
            EXPECT_EQ(b.bonusPowerUpType(), a.bonusPowerUpType());
            EXPECT_EQ(b.supplyCratesToExclude(), a.supplyCratesToExclude());
            ASSERT_EQ(b.goalsList().size(), a.goalsList().size());
            for (size_t g = 0; g < a.goalsList().size(); ++g) {
                EXPECT_EQ(b.goalsList()[g]->goalType(), a.goalsList()[g]->goalType());
                EXPECT_EQ(b.goalsList()[g]->targetAmount(), a.goalsList()[g]->targetAmount());
            }
            // Tutorial pack names are not read back, even for levels that have one in the
            // registry.
            EXPECT_FALSE(b.tutorialPackName().has_value()) << "the tutorial pack is not archived";
        }
    }
    EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(21)->initialLimiterAmount(), 40);
}

TEST(Registry, DamagedPacksFileReadsAsNoRecordAndIsLogged) {
    plat::TestSandbox sandbox;
    // Malformed text is written straight to the path the archive is read from.
    ASSERT_TRUE(plat::writeFileAtomically(plat::joinPath(plat::documentsDirectory(), "packs.file"), "{ not an archive"));
    plat::LogCapture log;
    // A file that cannot be read as an archive gives no value, the same as a missing file, and
    // leaves at least one log line.
    EXPECT_FALSE(KivoPuzzlePackFactory::retrievePacksFromDisk().has_value());
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace
}  // namespace zel::test

/*
 * Checks the shared quest catalogue and the static helpers that pick a level's kind, decide
 * whether a quest suits a level, list the levels below the player's progress that suit the current
 * quest, and draw daily quests. Each test starts and ends by resetting the shared player manager,
 * so one test's quest and progress never reach the next. Levels come from the fixture's 2 x 2
 * level helper. Random draws are made repeatable by seeding plat::srandom right before each call.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "PlayerTestSupport.h"
#include "model/KPQuestFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Random.h"

namespace zel::test {
namespace {

// Fixture over PlayerTest; it adds the level builder and a shortcut to the shared factory.
class KPQuestFactoryTest : public PlayerTest {
protected:
    // The reset runs in both the constructor and the destructor, because the factory's lookups
    // read the shared player's current quest and progress.
    KPQuestFactoryTest() { KivoPuzzlePlayerManager::resetSharedManager(); }
    ~KPQuestFactoryTest() override { KivoPuzzlePlayerManager::resetSharedManager(); }

    // A 2 x 2 level: dots, tiles, spawns and goal types as given.
    static std::shared_ptr<KivoPuzzle> level(Layout dots, Layout tiles, std::vector<int> spawn, std::vector<int> goalTypes) {
        // Only the dot layout, tile layout, spawn list and goals are set; each goal is given an
        // amount of 5, so only the goal types differ between levels.
        auto puzzle = std::make_shared<KivoPuzzle>();
        puzzle->setDotLayout(makeLayout(std::move(dots)));
        puzzle->setTileLayout(makeLayout(std::move(tiles)));
        puzzle->setDotIndexList(std::move(spawn));
        KivoPuzzle::GoalList goals;
        for (int type : goalTypes) goals.push_back(KivoPuzzleGoal::goalWithType(type, 5));
        puzzle->setGoalsList(std::move(goals));
        return puzzle;
    }
    // The factory is shared, so quests it hands out in one test are the same objects the next test
    // sees.
    static KPQuestFactory& factory() { return KPQuestFactory::sharedFactory(); }
};

// Seven kinds each have a common quest listed nine times and a harder one listed once, so 7 x 9 +
// 7 x 1 = 70 entries.
TEST_F(KPQuestFactoryTest, TheCatalogueHoldsSeventyEntriesNineCommonAndOneHarderPerKind) {
    const auto& quests = factory().quests();
    ASSERT_EQ(quests.size(), 70u);
    // copies counts entries per title and objects counts distinct pointers, so shared entries can
    // be told apart from distinct ones.
    std::map<std::string, int> copies;
    std::set<const KPQuest*> objects;
    for (const auto& quest : quests) {
        ++copies[quest->questTitle()];
        objects.insert(quest.get());
        // Every catalogue entry must start with no progress.
        EXPECT_EQ(quest->questGoal()->currentAmount(), 0);
    }
    // 70 entries but only 14 objects: the nine entries of a common quest are one object, so
    // progress on one shows on all nine.
    EXPECT_EQ(objects.size(), 14u) << "a common quest is one object nine times";
    // type is the goal type, target the goal amount, reward the crate count, from the level needed
    // to unlock, and copies the number of catalogue entries.
    struct Row {
        const char* title;
        int type, target, reward, from, copies;
    } rows[] = {
        {"Zezu Master", 0, 150, 1, 1, 9},       {"Zezu Explorer", 0, 300, 2, 1, 1},   {"Jack o' Squares", 1, 8, 1, 1, 9},
        {"King o' Squares", 1, 14, 2, 1, 1},    {"Deep Sea Diver", 12, 12, 1, 11, 9}, {"Snorkeling Scallywag", 12, 18, 2, 11, 1},
        {"Snowman Maker", 18, 18, 1, 36, 9},    {"Ice Breaker", 18, 28, 2, 36, 1},    {"Flame Juggler", 15, 35, 1, 61, 9},
        {"Fire Fighter", 15, 50, 2, 61, 1},     {"Block Fighter", 17, 25, 1, 86, 9},  {"Block Soldier", 17, 40, 2, 86, 1},
        {"Space Ranger", 14, 18, 1, 136, 9},    {"Time Traveler", 14, 36, 2, 136, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(copies[row.title], row.copies);
        // Every entry with the row's title is checked, not just the first, because a common title
        // appears nine times.
        for (const auto& quest : quests) {
            if (quest->questTitle() != row.title) continue;
            EXPECT_EQ(quest->questGoal()->goalType(), row.type);
            EXPECT_EQ(quest->questGoal()->targetAmount(), row.target);
            EXPECT_EQ(quest->rewardQuantity(), row.reward);
            EXPECT_EQ(quest->levelRequiredForUnlock(), row.from);
            EXPECT_TRUE(quest->showingQuestForFirstTime());
        }
    }
    // The bomb quest is not among the seventy; it is served separately and has exactly one entry.
    const auto bombs = KPQuestFactory::getQuestsForBombs();
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->questTitle(), "Bomber Man");
    EXPECT_EQ(bombs[0]->questGoal()->goalType(), kGoalBombs);
}

// Later findings override earlier ones. "anchors and ice" gives ice, and adding blank spawns gives
// blank. "a block before ice" still gives blocks, so the order of the search decides, not the
// order of the cells.
TEST_F(KPQuestFactoryTest, TheKindOfALevelIsTheLastFindingInSearchOrder) {
    struct Row {
        const char* what;
        std::shared_ptr<KivoPuzzle> puzzle;
        int kind;
    } rows[] = {
        {"plain", level({{1, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0, 1}, {kGoalRed}), kGoalAnyZezu},
        {"anchors goal", level({{1, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0, 1}, {kGoalAnchors}), kGoalAnchors},
        {"anchor dot", level({{1, 7}, {3, 4}}, {{8, 8}, {8, 8}}, {0, 1}, {}), kGoalAnchors},
        {"anchors and ice", level({{1, 7}, {3, 4}}, {{8, 1}, {8, 8}}, {0, 1}, {}), kGoalIce},
        {"anchors, ice, blank spawns", level({{1, 7}, {3, 4}}, {{8, 1}, {8, 8}}, {0, 6}, {}), kGoalBlankZezu},
        {"fire and ice", level({{9, 2}, {3, 4}}, {{2, 8}, {8, 8}}, {0, 1}, {}), kGoalFire},
        {"fire, ice and a block", level({{9, 2}, {3, 4}}, {{2, 8}, {8, 9}}, {0, 1}, {}), kGoalBlocks},
        {"a block before ice", level({{1, 2}, {3, 4}}, {{9, 8}, {3, 8}}, {0, 1}, {}), kGoalBlocks},
        {"fire after an anchor", level({{7, 9}, {3, 4}}, {{8, 8}, {8, 8}}, {0, 1}, {}), kGoalFire},
        {"cells as text", level({{LayoutCell::text("9"), 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0}, {}), kGoalFire},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(KPQuestFactory::getQuestGoalTypeForPuzzle(row.puzzle.get()), row.kind);
    }
}

// A kind-specific quest suits only levels of that kind, while any-zezu, squares and bomb quests
// suit all six levels. A magnet quest suits none of them.
TEST_F(KPQuestFactoryTest, RelevanceByGoalTypeWithSquaresAndBombsEverywhere) {
    const auto plain = level({{1, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0, 1}, {kGoalRed});
    const auto anchors = level({{1, 7}, {3, 4}}, {{8, 8}, {8, 8}}, {0}, {kGoalAnchors});
    const auto fire = level({{9, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0}, {});
    const auto block = level({{1, 2}, {3, 4}}, {{9, 8}, {8, 8}}, {0}, {});
    const auto blank = level({{1, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0, 6}, {});
    const auto ice = level({{1, 2}, {3, 4}}, {{1, 8}, {8, 8}}, {0}, {kGoalIce});
    // Arguments follow the catalogue rows: title, goal type, target 5, reward 1, unlock from 1.
    auto quest = [](int type) { return KPQuest::questWithTitle("q", type, 5, 1, 1); };
    struct Row {
        int type;
        std::vector<bool> relevant;  // plain, anchors, fire, block, blank, ice
    } rows[] = {
        {kGoalAnchors, {false, true, false, false, false, false}},
        {kGoalIce, {false, false, false, false, false, true}},
        {kGoalFire, {false, false, true, false, false, false}},
        {kGoalBlocks, {false, false, false, true, false, false}},
        {kGoalBlankZezu, {false, false, false, false, true, false}},
        {kGoalAnyZezu, {true, true, true, true, true, true}},
        {kGoalSquares, {true, true, true, true, true, true}},
        {kGoalBombs, {true, true, true, true, true, true}},
        {kGoalMagnets, {false, false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const auto q = quest(row.type);
        std::vector<bool> got;
        // The six levels are evaluated in the same order as the columns of each row's relevant
        // vector.
        for (const auto& l : {plain, anchors, fire, block, blank, ice}) got.push_back(KPQuestFactory::isPuzzle(*l, *q));
        EXPECT_EQ(got, row.relevant);
    }
}

// Only levels whose index is strictly below the player's progress count. At progress 1 none do; at
// progress 20 the zezu quest gets levels 1 to 19.
TEST_F(KPQuestFactoryTest, RelevantLevelsLieBelowTheProgress) {
    auto& me = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    // Without a current quest the list is empty.
    EXPECT_TRUE(factory().getRelevantPuzzlesForCurrentQuest().empty()) << "no quest";
    me.setCurrentQuest(KPQuest::questWithTitle("Zezu Master", kGoalAnyZezu, 150, 1, 1));
    EXPECT_TRUE(factory().getRelevantPuzzlesForCurrentQuest().empty()) << "at progress 1 no level lies below";
    me.setProgress(20);
    const auto zezu = factory().getRelevantPuzzlesForCurrentQuest();
    ASSERT_EQ(zezu.size(), 19u);
    EXPECT_EQ(zezu.front()->puzzleIndex(), 1);
    EXPECT_EQ(zezu.back()->puzzleIndex(), 19);

    // The anchors quest keeps only 1, 7, 13 and 19; each of these leaves 1 when divided by 6, the
    // anchors levels of the test support.
    me.setCurrentQuest(KPQuest::questWithTitle("Deep Sea Diver", kGoalAnchors, 12, 1, 11));
    std::vector<int> anchors;
    for (const auto& p : factory().getRelevantPuzzlesForCurrentQuest()) anchors.push_back(p->puzzleIndex());
    EXPECT_EQ(anchors, (std::vector<int>{1, 7, 13, 19}));

    me.setCurrentQuest(KPQuest::questWithTitle("Jack o' Squares", kGoalSquares, 8, 1, 1));
    EXPECT_EQ(factory().getRelevantPuzzlesForCurrentQuest().size(), 19u) << "squares can be made anywhere";
}

// Fire quests unlock only from level 61, so a fire quest drawn at progress 5 can come only from
// the level's kind. Zezu and squares quests unlock from 1.
TEST_F(KPQuestFactoryTest, DailyQuestsAreDrawnFromTheSeededSequenceAndReset) {
    const auto fireLevel = level({{9, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0}, {});
    int drawn = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Reseeding before every draw makes each of the 300 draws a distinct, repeatable sample.
        plat::srandom(seed);
        const auto quest = factory().getRandomDailyQuestViaPlayerProgress(5, fireLevel.get());
        ASSERT_TRUE(quest);
        const int type = quest->questGoal()->goalType();
        // Either a quest unlocked at progress 5 (zezu or squares) or one of the level's kind (fire).
        EXPECT_TRUE(type == kGoalAnyZezu || type == kGoalSquares || type == kGoalFire) << quest->questTitle();
        // A quest handed out must have its progress and first-time flag reset.
        EXPECT_EQ(quest->questGoal()->currentAmount(), 0);
        EXPECT_TRUE(quest->showingQuestForFirstTime());
        ++drawn;
    }
    EXPECT_EQ(drawn, 300);

    plat::srandom(42);
    // With the same seed and arguments, the draw gives back the same object; EXPECT_EQ on
    // shared_ptr compares pointers.
    const auto a = factory().getRandomDailyQuestViaPlayerProgress(185, fireLevel.get());
    plat::srandom(42);
    const auto b = factory().getRandomDailyQuestViaPlayerProgress(185, fireLevel.get());
    EXPECT_EQ(a, b) << "the same seed, the same quest";
}

// Seeds are searched until the anchor level at progress 1 yields "Deep Sea Diver". That quest is
// then marked done and drawn again with the same seed.
TEST_F(KPQuestFactoryTest, TheSameCommonQuestOnTwoDaysIsOneObjectResetBeforeItIsHandedOut) {
    const auto anchorLevel = level({{7, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0}, {});
    std::shared_ptr<KPQuest> first;
    unsigned seed = 1;
    // The ++seed still runs after the hit, before the loop condition stops the loop, so the seed
    // that gave the hit is seed - 1.
    for (; seed < 500 && !first; ++seed) {
        plat::srandom(seed);
        auto quest = factory().getRandomDailyQuestViaPlayerProgress(1, anchorLevel.get());
        if (quest->questTitle() == "Deep Sea Diver") first = quest;
    }
    ASSERT_TRUE(first);
    // 12 is the quest's target, so it now looks completed and already shown.
    first->questGoal()->setCurrentAmount(12);
    first->setShowingQuestForFirstTime(false);
    plat::srandom(seed - 1);
    const auto again = factory().getRandomDailyQuestViaPlayerProgress(1, anchorLevel.get());
    // The same shared object comes back, and its amount and flag are reset before it is handed
    // out.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->questGoal()->currentAmount(), 0);
    EXPECT_TRUE(again->showingQuestForFirstTime());
}

TEST_F(KPQuestFactoryTest, SpecialQuestsAndTexts) {
    const auto anchorLevel = level({{7, 2}, {3, 4}}, {{8, 8}, {8, 8}}, {0}, {});
    // The first quest takes its goal type from the level passed in, here anchors, with fixed
    // target 10, reward 3 and unlock 15.
    const auto first = factory().getFirstQuestViaCurrenPuzzle(anchorLevel.get());
    EXPECT_EQ(first->questTitle(), "First Quest");
    EXPECT_EQ(first->questGoal()->goalType(), kGoalAnchors);
    EXPECT_EQ(first->questGoal()->targetAmount(), 10);
    EXPECT_EQ(first->rewardQuantity(), 3);
    EXPECT_EQ(first->levelRequiredForUnlock(), 15);

    const auto tutorial = factory().getQuestForTutorial();
    EXPECT_EQ(tutorial->questTitle(), "Quest Apprentice");
    EXPECT_EQ(tutorial->questGoal()->goalType(), kGoalAnchors);
    EXPECT_EQ(tutorial->questGoal()->targetAmount(), 8);
    EXPECT_EQ(tutorial->rewardQuantity(), 2);
    EXPECT_EQ(tutorial->levelRequiredForUnlock(), 11);
    EXPECT_TRUE(tutorial->showingQuestForFirstTime());

    // The harder squares quest is the last entry of the squares list.
    const auto king = KPQuestFactory::getQuestsForSquares().back();
    EXPECT_EQ(king->questTitle(), "King o' Squares");
    // The completed text is built from the target, 14, and the plural "Squares"; the bomb quest at
    // 211 uses the singular for a target of 1.
    EXPECT_EQ(king->getQuestCompletedMessaging(), "14 Squares Made");
    EXPECT_EQ(king->getQuestMessaging(), "Make Squares On Any Level");
    EXPECT_EQ(KPQuestFactory::getQuestsForBombs()[0]->getQuestCompletedMessaging(), "1 Bomb Made");
    // A goal type with no phrase gives an empty string.
    EXPECT_EQ(KPQuest::questPhraseForGoalType(kGoalMagnets), "");

    // Drawing from an empty list gives a null quest rather than an entry.
    EXPECT_FALSE(KPQuestFactory::getRandomQuestFromArray({})) << "nothing is drawn from an empty list";
}

}  // namespace
}  // namespace zel::test

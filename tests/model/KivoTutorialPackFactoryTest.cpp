/*
 * Checks the tutorial pack registry reached through KivoTutorialPackFactory::sharedFactory(): its
 * five packs in fixed order and its lookups by name and by index. It also covers the menu list,
 * which adds the Quests pack only once quests have been met, and which pack a level plays first.
 * Other tests check the content of chosen pages, their layouts, special events and quest pages.
 * The fixture's helpers fetch a page by pack name and index and turn a pack list into names.
 * Player state such as quest marks and completed packs is set through the player model and
 * KPDefaultHelper, and ModelTest gives each test fresh stores, so these marks do not carry between
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "model/KivoTutorialSpecialEvent.h"

namespace zel::test {
namespace {

using Factory = KivoTutorialPackFactory;
using Event = KivoTutorialSpecialEvent;

class KivoTutorialPackFactoryTest : public ModelTest {
protected:
    static const Factory& factory() { return Factory::sharedFactory(); }
    // The pack name must be a registered one, and an index past the pack's pages throws from at().
    static const KivoTutorial& page(const std::string& pack, int index) {
        return *factory().getPackByPackName(pack)->tutorials().at(static_cast<std::size_t>(index));
    }
    static std::vector<std::string> names(const Factory::PackList& packs) {
        std::vector<std::string> out;
        for (const auto& pack : packs) out.push_back(pack->packName());
        return out;
    }
};

TEST_F(KivoTutorialPackFactoryTest, TheRegistryHoldsTheFivePacksInOrderWithTheirButtonsAndPages) {
    struct Row {
        const char* packName;
        const char* buttonName;
        std::size_t pages;
    };
    // Pack names and button names can differ, as with Bomb and Bombs, and each page's own index
    // must match its position in its pack.
    const std::vector<Row> rows = {{"Basics", "Basics", 5},
                                   {"Squares", "Squares", 4},
                                   {"Bomb", "Bombs", 4},
                                   {"Long Connections", "Long Connections", 3},
                                   {"Quests", "Quests", 8}};
    ASSERT_EQ(factory().getTotalPacksNum(), 5);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].packName);
        const auto pack = factory().getPackByIndex(static_cast<int>(i));
        ASSERT_TRUE(pack);
        EXPECT_EQ(pack->packName(), rows[i].packName);
        EXPECT_EQ(pack->buttonName(), rows[i].buttonName);
        ASSERT_EQ(pack->tutorials().size(), rows[i].pages);
        for (std::size_t p = 0; p < pack->tutorials().size(); ++p) {
            EXPECT_EQ(pack->tutorials()[p]->tutorialIndex(), static_cast<int>(p));
        }
    }
}

TEST_F(KivoTutorialPackFactoryTest, LookupsAnswerNoneOutsideTheRegistry) {
    struct Case {
        const char* name;
        const char* expected;  // nullptr: none
    };
    // Lookup goes by pack name only and must match exactly: a lowercase name or the button name
    // finds nothing, nor does the empty string or the empty pack's name.
    for (const Case& c : std::vector<Case>{{"Bomb", "Bombs"},
                                           {"bomb", nullptr},
                                           {"Bombs", nullptr},
                                           {"Long Connections", "Long Connections"},
                                           {"", nullptr},
                                           {"Experimental Pack", nullptr}}) {
        SCOPED_TRACE(c.name);
        const auto pack = factory().getPackByPackName(c.name);
        if (c.expected) {
            ASSERT_TRUE(pack);
            EXPECT_EQ(pack->buttonName(), c.expected);
        } else {
            EXPECT_FALSE(pack);
        }
    }
    // Indices are valid only from 0 to 4, and index 4 and the name Quests give the same pack
    // object.
    for (int index : {-1, 5, 100}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(factory().getPackByIndex(index));
    }
    EXPECT_EQ(factory().getPackByIndex(4), factory().getPackByPackName("Quests"));
}

TEST_F(KivoTutorialPackFactoryTest, TheMenuListsQuestsOnlyOnceThePlayerHasMetQuests) {
    const std::vector<std::string> four = {"Basics", "Squares", "Bomb", "Long Connections"};
    const std::vector<std::string> five = {"Basics", "Squares", "Bomb", "Long Connections", "Quests"};
    // Before any quest is met, the menu holds the first four packs.
    const auto before = factory().getPacksForMenu();
    EXPECT_EQ(names(before), four);
    // A list of its own: the registry's packs are not handed out before quests are met.
    EXPECT_NE(before.front(), factory().getPackByIndex(0));

    // Once the first quest is marked as given, the menu holds the same pack objects as getPacks(),
    // in the same order.
    KivoPuzzlePlayerManager::sharedManager().playerMe()->markFirstQuestGiven();
    EXPECT_EQ(names(factory().getPacksForMenu()), five);
    EXPECT_EQ(factory().getPacksForMenu(), factory().getPacks());
}

TEST_F(KivoTutorialPackFactoryTest, TheMenuListsQuestsOnceTheQuestsPackIsCompleted) {
    // A completed Quests pack is listed as well, even though no quest has been given in this test.
    KPDefaultHelper::completeTutorialPackWithName("Quests");
    EXPECT_EQ(factory().getPacksForMenu().size(), 5u);
}

TEST_F(KivoTutorialPackFactoryTest, ALevelPlaysItsNamedPackUntilThatPackIsCompleted) {
    KivoPuzzle level;
    // A level with no pack name plays none. A named, registered pack plays until it is completed,
    // and an unknown name plays none.
    EXPECT_FALSE(factory().getPackToPlayBeforePuzzle(level));
    level.setTutorialPackName("Squares");
    EXPECT_EQ(factory().getPackToPlayBeforePuzzle(level), factory().getPackByPackName("Squares"));
    level.setTutorialPackName("No Such Pack");
    EXPECT_FALSE(factory().getPackToPlayBeforePuzzle(level));
    level.setTutorialPackName("Squares");
    KPDefaultHelper::completeTutorialPackWithName("Squares");
    EXPECT_FALSE(factory().getPackToPlayBeforePuzzle(level));
    // Completion is kept per pack: marking Squares leaves Basics open.
    EXPECT_TRUE(Factory::isPackCompleted(*factory().getPackByPackName("Squares")));
    EXPECT_FALSE(Factory::isPackCompleted(*factory().getPackByPackName("Basics")));
}

TEST_F(KivoTutorialPackFactoryTest, PagesCarryTheirTypeTimerAndText) {
    struct Case {
        const char* pack;
        int page;
        int type;
        float time;
        const char* text;
    };
    // Each page has a type, a timer and a text. The quest pages and the Quests board page carry
    // empty text, and the board pages of Squares and Long Connections have a timer of 0.
    const std::vector<Case> cases = {
        {"Basics", 0, KivoTutorial::kBoard, 6, "Welcome to Zelvane."},
        {"Basics", 1, KivoTutorial::kText, 4, "You got it!"},
        {"Basics", 3, KivoTutorial::kBoard, 5, "...but NOT diagonal."},
        {"Basics", 4, KivoTutorial::kText, 4, "Brilliant!\n\nYou're ready for your\nfirst puzzle."},
        {"Squares", 1, KivoTutorial::kBoard, 0, "Try making a red square."},
        {"Squares", 3, KivoTutorial::kText, 8, " When in doubt,\n just make squares."},
        {"Bomb", 3, KivoTutorial::kText, 8, " Bombs help you clear\nmore zezu in fewer moves!\nThey can even clear anchors."},
        {"Long Connections", 1, KivoTutorial::kBoard, 0, "Try to clear all the zezu."},
        {"Quests", 1, KivoTutorial::kQuest, 7, ""},
        {"Quests", 3, KivoTutorial::kQuest, 5, ""},
        {"Quests", 5, KivoTutorial::kBoard, 0, ""},
        {"Quests", 7, KivoTutorial::kText, 5, "Be sure to do more daily quests\nto earn more supply crates."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " page " + std::to_string(c.page));
        const KivoTutorial& p = page(c.pack, c.page);
        EXPECT_EQ(p.type(), c.type);
        EXPECT_EQ(p.time(), c.time);
        EXPECT_EQ(p.textCopy(), c.text);
    }
}

TEST_F(KivoTutorialPackFactoryTest, BoardPagesHoldTheirLayoutsRowZeroAtTheBottom) {
    const KivoTutorial& diagonal = page("Basics", 3);
    ASSERT_TRUE(diagonal.dotLayout());
    // Layouts are rows of cell values, with -1 among them; this page has a dot layout but no tile
    // layout.
    EXPECT_EQ(*diagonal.dotLayout(), (Layout{{1, 2, -1}, {2, 1, -1}, {-1, 2, -1}}));
    EXPECT_FALSE(diagonal.tileLayout());

    // The square page holds 4 rows of 6 dots and a tile layout whose row 2 reads 7, 7, 8, 8, 7, 7.
    const KivoTutorial& square = page("Squares", 1);
    ASSERT_TRUE(square.tileLayout());
    EXPECT_EQ(square.dotLayout()->size(), 4u);
    EXPECT_EQ(square.dotLayout()->front().size(), 6u);
    EXPECT_EQ((*square.tileLayout())[2], (LayoutRow{7, 7, 8, 8, 7, 7}));

    const KivoTutorial& snake = page("Long Connections", 1);
    // Counts the cells holding value 1 across every row of the long-connection board; there are 23
    // of them.
    int blue = 0;
    for (const auto& row : *snake.dotLayout()) {
        for (const auto& cell : row) blue += cell.intValue() == 1 ? 1 : 0;
    }
    EXPECT_EQ(blue, 23);

    // Only some pages carry goals: the crate board asks for 16 blue, and page 2 has no goals list.
    const KivoTutorial& crate = page("Quests", 5);
    ASSERT_TRUE(crate.goalsList());
    ASSERT_EQ(crate.goalsList()->size(), 1u);
    EXPECT_EQ(crate.goalsList()->front()->goalType(), kGoalBlue);
    EXPECT_EQ(crate.goalsList()->front()->targetAmount(), 16);
    EXPECT_FALSE(page("Quests", 2).goalsList());
}

TEST_F(KivoTutorialPackFactoryTest, EventsCarryTheirKindTextAndTime) {
    // The welcome page's two text changes come in order, the first with a time of 4 and the second
    // with 0.
    const auto& welcome = page("Basics", 0).specialEvents();
    ASSERT_EQ(welcome.size(), 2u);
    EXPECT_EQ(welcome[0]->type(), Event::kChangeText);
    EXPECT_EQ(welcome[0]->textCopy(), "\"Eventually everything connects.\"");
    EXPECT_EQ(welcome[0]->time(), 4.0f);
    EXPECT_EQ(welcome[1]->textCopy(), "Connect the two zezu to continue.");
    EXPECT_EQ(welcome[1]->time(), 0.0f);

    const auto& help = page("Basics", 3).specialEvents();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]->type(), Event::kAddDot);
    EXPECT_EQ(help[0]->colorIndex(), 2);
    EXPECT_EQ(help[0]->col(), 2);

    // The bomb page has a board rebuild with text, then column fills in color 3; the fill event
    // and the last event carry no text.
    const auto& bomb = page("Bomb", 1).specialEvents();
    ASSERT_EQ(bomb.size(), 3u);
    EXPECT_EQ(bomb[0]->type(), Event::kRebuildBoard);
    EXPECT_EQ(bomb[0]->textCopy(), "Be sure to make a full square.");
    EXPECT_EQ(bomb[1]->type(), Event::kFillColumns);
    EXPECT_EQ(bomb[1]->colorIndex(), 3);
    EXPECT_FALSE(bomb[1]->textCopy());
    EXPECT_FALSE(bomb[2]->textCopy());
    EXPECT_TRUE(page("Basics", 2).specialEvents().empty());
}

TEST_F(KivoTutorialPackFactoryTest, TheQuestPagesShowTheTutorialQuestNewThenCompleted) {
    // Pages 1 and 3 hold two different quest objects. The first is shown as new with nothing done;
    // the second is no longer new and has 8 anchors done.
    const auto& fresh = page("Quests", 1).quest();
    const auto& done = page("Quests", 3).quest();
    ASSERT_TRUE(fresh && done);
    EXPECT_NE(fresh, done);
    EXPECT_TRUE(fresh->showingQuestForFirstTime());
    EXPECT_EQ(fresh->questGoal()->currentAmount(), 0);
    EXPECT_FALSE(done->showingQuestForFirstTime());
    EXPECT_EQ(done->questGoal()->currentAmount(), 8);
    EXPECT_EQ(done->questGoal()->goalType(), kGoalAnchors);
}

TEST_F(KivoTutorialPackFactoryTest, TheEmptyPackHasNoPagesAndIsNotRegistered) {
    // The empty pack stands outside the registry: it is named Experimental Pack, has an empty
    // button name and no pages, and its name finds nothing.
    const auto pack = Factory::getEmptyPack();
    EXPECT_EQ(pack->packName(), "Experimental Pack");
    EXPECT_TRUE(pack->buttonName().empty());
    EXPECT_TRUE(pack->tutorials().empty());
    EXPECT_FALSE(factory().getPackByPackName("Experimental Pack"));
}

}  // namespace
}  // namespace zel::test

// The map's bottom drawer: its tabs by progress, opening, switching and closing, the postcard
// grid, the quest panel's forms and its countdown, and "Find Your Quest".
#include "app/HUDWithMapBottomMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/HUDBtmMenuMedalCount.h"
#include "app/HUDMapBottomBar.h"
#include "app/HUDWithMapBottomMenuDelegate.h"
#include "app/KPPostcardMenuButton.h"
#include "fw/Label.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"

namespace {

using zel::HUDMapBottomBar;
using zel::HUDWithMapBottomMenu;

// Records each delegate call as a string, in call order. A picked level is stored as "level " plus
// its index, and the Find Your Quest test reads it back with substr(6), the length of that prefix.
class RecordingDrawerOwner : public zel::HUDWithMapBottomMenuDelegate {
public:
    void willOpenBottomMenu() override { events.push_back("open"); }
    void willCloseBottomMenu() override { events.push_back("close"); }
    void postcardTapped(const std::shared_ptr<zel::KivoPuzzlePostcard>&) override { events.push_back("postcard"); }
    void questLevelPicked(int globalIndex) override { events.push_back("level " + std::to_string(globalIndex)); }
    std::vector<std::string> events;
};

class BottomMenuTest : public zeltest::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        owner = std::make_shared<RecordingDrawerOwner>();
    }
    // Wires the recording owner as delegate, adds the drawer at z-order 40 and steps one frame, so
    // every test starts from a drawer that has run through a frame.
    std::shared_ptr<HUDWithMapBottomMenu> makeDrawer() {
        auto drawer = HUDWithMapBottomMenu::HUDwithMapBottomMenu();
        drawer->setDelegate(owner);
        scene->addChild(drawer, 40);
        harness->step();
        return drawer;
    }
    // The harness taps in world coordinates, so the button's position is converted from its
    // parent's space first.
    void tap(const zel::KPCallToActionButton& button) {
        harness->tap(button.parent()->convertToWorldSpace(button.position()));
    }
    // Completes the quest tutorial pack before setting the quest on the shared player, so the
    // drawer finds both the finished tutorial and a current quest.
    static void giveQuest(int goalType, int reward) {
        zel::KPDefaultHelper::completeTutorialPackWithName(zel::KPQuestManager::kQuestTutorialPackName);
        auto quest = zel::KPQuest::questWithTitle("Test Quest", goalType, 10, reward, 1);
        zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->setCurrentQuest(quest);
    }
    static float width() { return zel::KPPositionHelper::getScreenWidth(); }

    std::shared_ptr<RecordingDrawerOwner> owner;
};

// Each case builds its own drawer from the player's state and removes it at the end, so the next
// case's drawer is alone in the scene. Only the last case gives a quest, so no quest leaks into
// the earlier cases.
TEST_F(BottomMenuTest, TabsComeWithProgressElevenAndTheQuestTabWithQuests) {
    struct Case {
        const char* name;
        int progress;
        bool questsOpen;
        int expectedType;  // 0: no tab bar
        bool questPanel;
    };
    const std::vector<Case> cases = {
        {"progress 10: no tabs", 10, false, 0, false},
        {"progress 11: postcards and medals", 11, false, HUDMapBottomBar::kTwoTabs, false},
        {"quests open: three tabs and the quest panel", 11, true, HUDMapBottomBar::kWithQuestTab, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        me().setProgress(c.progress);
        if (c.questsOpen) giveQuest(0, 1);
        auto drawer = makeDrawer();
        // A missing bar counts as type 0, so all three cases compare against one integer.
        EXPECT_EQ(drawer->tabBar() ? drawer->tabBar()->type() : 0, c.expectedType);
        EXPECT_EQ(static_cast<bool>(drawer->questMenu()), c.questPanel);
        EXPECT_EQ(drawer->position(), (fw::Vec2{0.0f, -320.0f})) << "waits below the screen";
        drawer->removeFromParent();
    }
}

// Raising the progress alone does not add the tabs. They appear only once update() runs again.
TEST_F(BottomMenuTest, ProgressElevenShowsTheTabsAfterTheNextUpdate) {
    me().setProgress(10);
    auto drawer = makeDrawer();
    EXPECT_FALSE(drawer->tabBar());
    me().setProgress(11);
    EXPECT_FALSE(drawer->tabBar());
    drawer->update();
    ASSERT_TRUE(drawer->tabBar());
}

TEST_F(BottomMenuTest, TabsOpenSwitchAndCloseTheDrawer) {
    me().setProgress(11);
    auto drawer = makeDrawer();
    const auto bar = drawer->tabBar();
    // The first tap on a tab opens the drawer and tells the owner "open". Its menu is placed at x
    // = 0 at once, while the other menu waits two screen widths to the right.
    tap(*bar->postcardsButton());
    EXPECT_EQ(owner->events, (std::vector<std::string>{"open"}));
    EXPECT_TRUE(drawer->isShowing());
    EXPECT_EQ(drawer->menuState(), HUDWithMapBottomMenu::kPostcardsState);
    EXPECT_EQ(drawer->postcardsMenu()->positionX(), 0.0f) << "placed at once";
    EXPECT_EQ(drawer->medalsMenu()->positionX(), 2.0f * width());
    // 1.6 s lets the upward slide finish, taking the drawer from -320 to 0.
    harness->advance(1.6);
    EXPECT_NEAR(drawer->positionY(), 0.0f, 0.5f);

    // Switching tabs slides the menus instead of placing them: postcards go to -width and medals
    // to 0. The owner gets no event, so the log still holds only "open".
    tap(*bar->medalsButton());
    EXPECT_EQ(owner->events.size(), 1u) << "a switch tells the owner nothing";
    EXPECT_EQ(drawer->postcardsMenu()->positionX(), 0.0f) << "slides, not placed";
    harness->advance(1.6);
    EXPECT_NEAR(drawer->postcardsMenu()->positionX(), -width(), 0.5f);
    EXPECT_NEAR(drawer->medalsMenu()->positionX(), 0.0f, 0.5f);
    EXPECT_TRUE(bar->medalsButton()->isSelected());
    EXPECT_FALSE(bar->postcardsButton()->isSelected());

    harness->advance(0.4);  // past the tab's touch lock
    // A tap on the tab already selected closes the drawer and sends "close". The selection returns
    // to the postcards tab.
    tap(*bar->medalsButton());
    EXPECT_EQ(owner->events, (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(drawer->isShowing());
    EXPECT_TRUE(bar->postcardsButton()->isSelected()) << "back to the default looks";
    EXPECT_FALSE(bar->medalsButton()->isSelected());
    harness->advance(1.6);
    EXPECT_NEAR(drawer->positionY(), -320.0f, 0.5f);
}

// For 0, 3 and 8 postcards the grid always has nine places. The first N hold the player's
// postcards in the same order and are enabled, and the rest are empty and disabled. With 3, for
// example, places 0 to 2 are filled and 3 to 8 are locked.
TEST_F(BottomMenuTest, PostcardsFillThePlacesInTheirOrderAndTheRestAreLocked) {
    struct Case {
        int postcards;
        int firstLocked;
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {3, 3}, {8, 8}}) {
        SCOPED_TRACE(c.postcards);
        // Resets the shared player so postcards from the previous case do not carry over.
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        for (int pack = 0; pack < c.postcards; ++pack) me().addPostcardForPackWithIndex(pack, true);
        auto drawer = makeDrawer();
        ASSERT_EQ(drawer->buttons().size(), 9u);
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            const auto& place = drawer->buttons()[static_cast<std::size_t>(i)];
            EXPECT_EQ(static_cast<bool>(place->postcard()), i < c.firstLocked);
            EXPECT_EQ(place->isEnabled(), i < c.firstLocked);
            if (i < c.firstLocked) {
                EXPECT_EQ(place->postcard(), me().postcards()[static_cast<std::size_t>(i)]);
            }
        }
        // Place 3 starts the second row, so its lower world y puts row one above it.
        EXPECT_GT(drawer->buttons()[0]->convertToWorldSpaceAR({}).y, drawer->buttons()[3]->convertToWorldSpaceAR({}).y)
            << "the first row is on top";
        drawer->removeFromParent();
    }
}

// Builds a world-space box for each place, taking the anchor point as the box's centre. Every
// place must sit on its row's middle line, and no two boxes may overlap, for 1, 4 and 8 earned
// postcards.
TEST_F(BottomMenuTest, EarnedAndLockedPlacesShareTheirRowsAndNeverOverlap) {
    for (const int earned : {1, 4, 8}) {
        SCOPED_TRACE(earned);
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        for (int pack = 0; pack < earned; ++pack) me().addPostcardForPackWithIndex(pack, true);
        auto drawer = makeDrawer();
        std::vector<fw::Rect> boxes;
        for (const auto& place : drawer->buttons()) {
            const fw::Size size = place->contentSize();
            const fw::Vec2 centre = place->convertToWorldSpaceAR({});
            boxes.push_back({{centre.x - size.width / 2, centre.y - size.height / 2}, size});
        }
        ASSERT_EQ(boxes.size(), 9u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // i - i % 3 is the first index of i's row, for example 5 - 2 = 3.
            EXPECT_NEAR(boxes[i].midY(), boxes[i - i % 3].midY(), 0.5f) << "place " << i << " on its row's middle line";
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const fw::Rect& a = boxes[i];
                const fw::Rect& b = boxes[j];
                // Strict comparisons, so boxes that only touch at an edge do not count as
                // overlapping.
                const bool overlap = a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
                EXPECT_FALSE(overlap) << "places " << i << " and " << j;
            }
        }
        drawer->removeFromParent();
    }
}

// An earned postcard's thumbnail takes a place exactly as large as a locked one, on every device
// class, so the grid's rows and columns stay even.
class BottomMenuPlacesTest : public ::testing::WithParamInterface<plat::DeviceClass>, public zeltest::MapFixture {
protected:
    // The device class from the parameter goes to the MapFixture constructor, so the map is built
    // for that device.
    BottomMenuPlacesTest() : MapFixture(GetParam()) {}
};

TEST_P(BottomMenuPlacesTest, EarnedPlacesAreAsLargeAsLockedOnes) {
    // Eight postcards fill the first eight places and leave only the ninth locked, which serves as
    // the reference size.
    for (int pack = 0; pack < 8; ++pack) me().addPostcardForPackWithIndex(pack, true);
    auto drawer = HUDWithMapBottomMenu::HUDwithMapBottomMenu();
    scene->addChild(drawer, 40);
    const auto& places = drawer->buttons();
    ASSERT_EQ(places.size(), 9u);
    const auto& locked = places.back();
    ASSERT_FALSE(locked->postcard());
    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(places[i]->postcard());
        EXPECT_EQ(places[i]->contentSize(), locked->contentSize());
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, BottomMenuPlacesTest,
                         ::testing::Values(plat::DeviceClass::Phone, plat::DeviceClass::RetinaPhone,
                                           plat::DeviceClass::Pad, plat::DeviceClass::RetinaPad));

// One crate gives the singular "CRATE" and two give "CRATES". The line is found as the child named
// "subtitle" of the quest panel's last child.
TEST_F(BottomMenuTest, TheRewardLineCountsCratesInTheRightNumber) {
    for (const auto& [reward, text] : std::vector<std::pair<int, std::string>>{
             {1, "QUEST REWARD \u2013 1 SUPPLY CRATE"}, {2, "QUEST REWARD \u2013 2 SUPPLY CRATES"}}) {
        SCOPED_TRACE(reward);
        giveQuest(0, reward);
        auto drawer = makeDrawer();
        const auto* subtitle = dynamic_cast<fw::Label*>(
            drawer->questMenu()->children().back()->getChildByName("subtitle").get());
        ASSERT_TRUE(subtitle);
        EXPECT_EQ(subtitle->string(), text);
        drawer->removeFromParent();
    }
}

// With the tutorial done and no quest, the panel shows the countdown form. updateTimerLabel adds
// the fixed suffix to the time it is given.
TEST_F(BottomMenuTest, TheCountdownEndingRebuildsThePanelOnceWithTheIssuedQuest) {
    zel::KPDefaultHelper::completeTutorialPackWithName(zel::KPQuestManager::kQuestTutorialPackName);
    me().setProgress(20);
    auto drawer = makeDrawer();
    ASSERT_TRUE(drawer->timerLabel()) << "no quest: the countdown form";
    ASSERT_FALSE(drawer->curQuest());

    drawer->updateTimerLabel("12:34");
    EXPECT_EQ(drawer->timerLabel()->string(), "12:34 UNTIL YOUR NEW QUEST BEGINS");
    const auto waiting = drawer->questMenu();
    // "00:00" ends the countdown: the panel is rebuilt, a quest is issued to the player and the
    // drawer holds that same quest.
    drawer->updateTimerLabel("00:00");
    EXPECT_NE(drawer->questMenu(), waiting) << "rebuilt";
    ASSERT_TRUE(me().currentQuest()) << "the first quest is issued at once";
    EXPECT_EQ(drawer->curQuest(), me().currentQuest());
    EXPECT_FALSE(drawer->timerLabel()) << "the running form has no countdown";
    const auto running = drawer->questMenu();
    // Once the running form has no countdown label, further timer updates leave the panel as it
    // is.
    drawer->updateTimerLabel("-00:01");
    EXPECT_EQ(drawer->questMenu(), running) << "no countdown any more: nothing happens";
}

// At progress 1 no unlocked level serves the quest, so the button is disabled. After progress 8
// and an update, the rebuilt panel finds levels. Pressing the button reports one level index from
// 1 up to, but not including, 8.
TEST_F(BottomMenuTest, FindYourQuestOffersALevelThatServesTheQuestAndIsOffWithoutOne) {
    giveQuest(0, 1);
    me().setProgress(1);
    auto drawer = makeDrawer();
    ASSERT_TRUE(drawer->findQuestButton());
    EXPECT_TRUE(drawer->relevantQuestLevels().empty());
    EXPECT_FALSE(drawer->findQuestButton()->isEnabled()) << "no unlocked level to find";

    me().setProgress(8);
    drawer->update();
    ASSERT_FALSE(drawer->relevantQuestLevels().empty()) << "the new panel asks again";
    EXPECT_TRUE(drawer->findQuestButton()->isEnabled());
    drawer->randomQuestButtonPressed(*drawer->findQuestButton());
    ASSERT_EQ(owner->events.size(), 1u);
    const int picked = std::stoi(owner->events[0].substr(6));
    EXPECT_GE(picked, 1);
    EXPECT_LT(picked, 8) << "below the progress";
}

}  // namespace

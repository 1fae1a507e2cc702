// Scenes at rest keep no frame due, so a window over them sleeps until input or a timer: the map
// once its entry cards are gone, a level waiting for the player's finger, and the small waiting
// marks, which move only while they are shown.
#include <algorithm>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "fw/Director.h"
#include "game/KivoGameDirector.h"
#include "model/KivoPuzzlePackFactory.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPProgressBarNode.h"
#include "worldart/KPSeaweedNode.h"
#include "worldart/KPWorldBaseNode.h"

namespace {

class SceneRestTest : public zeltest::AppFixture {
protected:
    double secondsUntilDue() const { return fw::Director::shared().secondsUntilDue(); }
    // The map at level 45, its entry moves over and its pop-ups dismissed.
    std::shared_ptr<zel::KPMapScene> settledMap() {
        player().setProgress(45);
        player().setLastPlayed(45);
        auto map = zel::KPMapScene::create();
        harness->runScene(map);
        harness->advance(10.0);
        map->modalWindowContainer()->dequeueAll();
        harness->advance(1.0);
        return map;
    }

    static constexpr double kSleepWorthIt = 2.0 / 60.0;  // more than this and the window sleeps
};

// The map's own machinery (scroll view, buttons, pins, loading bars) keeps nothing due once it
// settles, and neither do the worlds' animations out of view: the bands above and below the view,
// the hidden sprites and the emitters and plants off screen wait until the map scrolls to them.
TEST_F(SceneRestTest, TheMapAtRestKeepsNoFrameDue) {
    auto map = settledMap();
    int onStage = 0;
    for (const auto& world : map->scrollView()->mapContent()->worldsArr()) {
        if (world->status() == zel::KPWorldBaseNode::kStatusOnStage) ++onStage;
    }
    ASSERT_EQ(onStage, 3) << "the view's world and those above and below it are loaded";
    EXPECT_GT(secondsUntilDue(), kSleepWorthIt);
}

// Nothing out of view wakes the map either: the yeti's arm loop, the characters' blink loops and
// the beyond band's spawn ticks wait while nothing of their art can show on screen, so a window
// over the map at rest sleeps until the player does something.
TEST_F(SceneRestTest, TheMapAtRestKeepsNothingDueForLong) {
    settledMap();
    constexpr double kLongRest = 60.0;
    for (int look = 0; look < 4; ++look) {
        SCOPED_TRACE(look);
        EXPECT_GT(secondsUntilDue(), kLongRest);
        harness->advance(2.5);
    }
}

class IPadMapRestTest : public SceneRestTest {
protected:
    IPadMapRestTest() { setDevice(plat::DeviceClass::RetinaPad); }
    static void findSeaweed(fw::Node& node, std::vector<zel::KPSeaweedNode*>& found) {
        if (auto* plant = dynamic_cast<zel::KPSeaweedNode*>(&node)) found.push_back(plant);
        for (const auto& child : node.children()) findSeaweed(*child, found);
    }
};

// On the iPad a new player's map opens on the home band with its fish tank at the screen's top:
// all that the swaying seaweed can reach inside the tank's glass lies under the top bar or above
// the screen, so nothing of the sway can show and the map at rest keeps no frame due for it.
TEST_F(IPadMapRestTest, TheFishTankUnderTheTopBarKeepsNoFrameDue) {
    auto map = zel::KPMapScene::create();
    harness->runScene(map);
    harness->advance(10.0);
    map->modalWindowContainer()->dequeueAll();
    harness->advance(1.0);
    std::vector<zel::KPSeaweedNode*> seaweed;
    findSeaweed(*map, seaweed);
    const auto swaysOnScreen = [](const zel::KPSeaweedNode* plant) { return !plant->isHeldStillInTree(); };
    ASSERT_TRUE(std::any_of(seaweed.begin(), seaweed.end(), swaysOnScreen)) << "the tank's seaweed is not held";
    EXPECT_GT(secondsUntilDue(), kSleepWorthIt);
}

TEST_F(SceneRestTest, ALevelWaitingForTheFingerKeepsNoFrameDue) {
    auto puzzle = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(3);
    harness->runScene(zel::KivoGameDirector::initWithPuzzle(puzzle, false));
    harness->advance(0.5);
    harness->tap({160.0f, 240.0f});  // the start card
    harness->advance(10.0);
    EXPECT_GT(secondsUntilDue(), kSleepWorthIt);
}

TEST_F(SceneRestTest, AWaitingMarkMovesOnlyWhileShown) {
    auto scene = fw::Scene::create();
    harness->runScene(scene);
    auto hiddenFirst = zel::KPProgressBarNode::initWithProgressBarNode();
    hiddenFirst->setVisible(false);
    scene->addChild(hiddenFirst);
    auto shown = zel::KPProgressBarNode::initWithProgressBarNode();
    scene->addChild(shown);
    harness->advance(1.0);  // the first zezu sets off after 0.7 s
    EXPECT_EQ(secondsUntilDue(), 0.0) << "a shown mark moves";

    shown->setVisible(false);
    EXPECT_GT(secondsUntilDue(), kSleepWorthIt) << "hidden, on stage or entering it, neither moves";
    const fw::Vec2 heldAt = shown->children().front()->position();
    harness->advance(1.0);
    EXPECT_EQ(shown->children().front()->position(), heldAt);

    shown->setVisible(true);
    EXPECT_EQ(secondsUntilDue(), 0.0);
    harness->advance(0.3);
    EXPECT_NE(shown->children().front()->position(), heldAt) << "it goes on from where it was";

    shown->removeFromParent(false);
    shown->setVisible(false);
    scene->addChild(shown);
    EXPECT_GT(secondsUntilDue(), kSleepWorthIt) << "hidden while away, it stays still back on stage";
}

}  // namespace

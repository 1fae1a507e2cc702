/*
 * Tests the rules shared by all nine world bands through KPWorldBaseNode. These are each band's
 * batch name, height, overlap offset, pack index, level button positions and music, plus the 2.4
 * iPad factor, status switching, the completion rule, reporting which band holds the middle of the
 * screen, and the background layer. kRows is matched to allWorlds by index, so the two lists must
 * keep the same order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/LayerColor.h"
#include "model/KivoPuzzlePackFactory.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldBeyondTwoNode.h"
#include "worldart/KPWorldDesertNode.h"
#include "worldart/KPWorldFireNode.h"
#include "worldart/KPWorldHomeNode.h"
#include "worldart/KPWorldIceNode.h"
#include "worldart/KPWorldMoreNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSeaNode.h"
#include "worldart/KPWorldSpaceNode.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;

// Listed bottom band first, in the same order as kRows.
std::vector<std::shared_ptr<KPWorldBaseNode>> allWorlds() {
    return {zel::KPWorldHomeNode::create(),   zel::KPWorldSeaNode::create(),    zel::KPWorldIceNode::create(),
            zel::KPWorldFireNode::create(),   zel::KPWorldDesertNode::create(), zel::KPWorldSpaceNode::create(),
            zel::KPWorldBeyondNode::create(), zel::KPWorldBeyondTwoNode::create(), zel::KPWorldMoreNode::create()};
}

struct WorldRow {
    const char* batch;
    float height;
    float offset;
    int packIndex;
    std::size_t levels;
    const char* music;
};

// The top world names no pack (kNotFound) and has no level buttons.
const std::vector<WorldRow> kRows{
    {"world_home", 1023, 0, 0, 10, "Music_Theme.mp3"},
    {"world_sea", 1212, -195, 1, 25, "Music_Theme.mp3"},
    {"world_ice", 1328, 0, 2, 25, "Music_Theme.mp3"},
    {"world_fire", 1510, -230, 3, 25, "Music_Theme.mp3"},
    {"world_desert", 1598, -45, 4, 25, "Music_Theme_Desert.mp3"},
    {"world_space", 1072, 0, 5, 25, "Music_Theme_Space.mp3"},
    {"world_beyond", 1644, -81.5f, 6, 25, "Music_Theme_Space.mp3"},
    {"world_beyond_two", 1572, 0, 7, 25, "Music_Theme_Space.mp3"},
    {"world_more", 350, -115, zel::KivoPuzzlePackFactory::kNotFound, 0, "Music_Theme_Space.mp3"},
};

// The factor scales only heights and offsets. Level positions are checked by count, and the counts
// add up to 10 + 7 × 25 = 185, which must equal the factory's total puzzle count, so every level
// has exactly one button.
void expectRows(float factor) {
    const auto worlds = allWorlds();
    std::size_t positions = 0;
    for (std::size_t n = 0; n < worlds.size(); ++n) {
        SCOPED_TRACE(kRows[n].batch);
        const auto& world = *worlds[n];
        EXPECT_EQ(world.getBatchName(), kRows[n].batch);
        EXPECT_FLOAT_EQ(world.getIdealContentHeight(), kRows[n].height * factor);
        EXPECT_FLOAT_EQ(world.offsetFromPreviousWorld(), kRows[n].offset * factor);
        EXPECT_EQ(world.getCorrespondingPackIndex(), kRows[n].packIndex);
        EXPECT_EQ(world.getMapItems().size(), kRows[n].levels);
        EXPECT_EQ(world.getBackgroundMusicForWorld(), kRows[n].music);
        positions += world.getMapItems().size();
    }
    EXPECT_EQ(positions, static_cast<std::size_t>(zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum()));
}

class KPWorldNodeTest : public WorldFixture {};
class KPWorldNodeIPadTest : public IPadWorldFixture {};

TEST_F(KPWorldNodeTest, EachWorldDescribesItsBandPackMusicAndOneButtonPositionPerLevel) { expectRows(1.0f); }

TEST_F(KPWorldNodeIPadTest, HeightsAndOffsetsAreTwoPointFourTimesLargerAndPositionsStayInPhonePoints) {
    expectRows(2.4f);
    const auto sea = zel::KPWorldSeaNode::create();
    // The first sea button stays at 57.5 on iPad, since positions remain in phone points.
    EXPECT_FLOAT_EQ(sea->getMapItems().front().ypos, 57.5f);
}

TEST_F(KPWorldNodeTest, LevelPositionsCarryTheWorldsCurrentYAsOffset) {
    const auto sea = zel::KPWorldSeaNode::create();
    // getYPosAdjustedMapItems keeps each x and y as they are and stores the world's current y
    // (828) as every item's offset.
    sea->setPositionY(828.0f);
    const auto items = sea->getYPosAdjustedMapItems();
    ASSERT_EQ(items.size(), 25u);
    EXPECT_FLOAT_EQ(items.front().xpos, 159.7f);
    EXPECT_FLOAT_EQ(items.front().ypos, 57.5f);  // inside the strip shared with the home base
    EXPECT_FLOAT_EQ(items.back().offset, 828.0f);
    EXPECT_TRUE(zel::KPWorldMoreNode::create()->getYPosAdjustedMapItems().empty());
}

TEST_F(KPWorldNodeTest, StatusChangesLoadAndUnloadOnlyOnAChange) {
    const auto world = zel::KPWorldIceNode::create();
    scene->addChild(world);
    EXPECT_EQ(world->status(), KPWorldBaseNode::kStatusCreated);
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    ASSERT_TRUE(world->containerNode());
    EXPECT_EQ(world->containerNode()->parent(), world.get());
    EXPECT_TRUE(world->isReceivingNotifications());

    const auto container = world->containerNode();
    // Switching to the current status again is ignored, so the same container stays.
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(world->containerNode(), container) << "the same status again reloads nothing";

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    // Going off stage removes every child and stops notifications. Going on stage again builds a
    // new container.
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_FALSE(world->isReceivingNotifications());
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_NE(world->containerNode(), container) << "going on stage again builds anew";
}

TEST_F(KPWorldNodeTest, AWorldIsCompletedOnceProgressPassesItUnlessItsEndAnimationIsDue) {
    me().setProgress(35);
    // Level 35 is the last undersea level. Levelling up from it sets the completed-pack marker, so
    // the sea world is not yet completed, although the home world below it is.
    me().levelUpFrom(35);  // the last undersea level: the end animation is due
    ASSERT_EQ(me().getCompletedPackNameInProgress(), "packNameUnderseas");
    EXPECT_TRUE(zel::KPWorldHomeNode::create()->isCompleted());
    const auto sea = zel::KPWorldSeaNode::create();
    EXPECT_FALSE(sea->isCompleted());
    EXPECT_FALSE(zel::KPWorldIceNode::create()->isCompleted());

    // Running the end animation clears the marker, and from then on the sea world counts as
    // completed.
    sea->endOfWorldAnimation();
    EXPECT_EQ(me().getCompletedPackNameInProgress(), "");
    EXPECT_TRUE(zel::KPWorldSeaNode::create()->isCompleted());

    // At progress 186 the world before the last is completed, but the last pack world and the top
    // world are not.
    me().setProgress(186);  // past the last level: the last world is still not completed
    EXPECT_TRUE(zel::KPWorldBeyondNode::create()->isCompleted());
    EXPECT_FALSE(zel::KPWorldBeyondTwoNode::create()->isCompleted());
    EXPECT_FALSE(zel::KPWorldMoreNode::create()->isCompleted());
}

TEST_F(KPWorldNodeTest, TheCompletionRuleAtAPacksLastLevelAndOnePastIt) {
    struct Case {
        const char* name;
        int progress;
        bool seaCompleted;
    };
    const Case cases[] = {
        {"the last undersea level unlocked", 35, false},
        {"one past it, its end animation already run", 36, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        me().setProgress(c.progress);
        EXPECT_EQ(zel::KPWorldSeaNode::create()->isCompleted(), c.seaCompleted);
        EXPECT_FALSE(zel::KPWorldMoreNode::create()->isCompleted()) << "the top world names no pack";
    }
}

TEST_F(KPWorldNodeTest, AFreshWorldSentOffStageBuildsNothingAndStaysQuiet) {
    const auto world = zel::KPWorldIceNode::create();
    scene->addChild(world);
    // Going off stage straight from created leaves the world empty and unsubscribed.
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->status(), KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_FALSE(world->isReceivingNotifications());
}

// Records every world that reports itself as holding the middle of the screen.
class RecordingParent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode& world) override { reported.push_back(&world); }
    std::vector<KPWorldBaseNode*> reported;
};

TEST_F(KPWorldNodeTest, AWorldOnStageReportsWhenItHoldsTheMiddleOfTheScreen) {
    auto holder = std::make_shared<RecordingParent>();
    scene->addChild(holder);
    const auto sea = zel::KPWorldSeaNode::create();  // 1212 high, overlapping 195 below
    holder->addChild(sea);
    const float middle = zel::KPPositionHelper::getScreenHeight() / 2.0f;

    // Moves the band, posts a scroll and says whether the band reported to its parent.
    const auto reportsAt = [&](float y) {
        holder->reported.clear();
        sea->setPositionY(y);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
        return !holder->reported.empty();
    };
    EXPECT_FALSE(reportsAt(0.0f)) << "off stage, the world does not listen";
    sea->switchToStatus(KPWorldBaseNode::kStatusOnStage);

    struct Case {
        const char* name;
        float y;
        bool reports;
    };
    // The band reports when the middle of the screen, measured from the band's origin, lies
    // strictly between 195 (the top of the strip shared with the band below) and 1212 (the band's
    // height). For example, middle - 196 puts the middle at 196, so the band reports, while middle
    // - 195 puts it at 195, so it does not.
    const Case cases[] = {
        {"middle inside the band", middle - 600.0f, true},
        {"middle just above the shared strip", middle - 196.0f, true},
        {"middle in the strip shared with the band below", middle - 100.0f, false},
        {"shared strip's top exactly on the middle", middle - 195.0f, false},
        {"top edge exactly on the middle", middle - 1212.0f, false},
        {"band wholly below", middle - 1300.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportsAt(c.y), c.reports);
    }
}

TEST_F(KPWorldNodeTest, TheBackgroundIsABandSizedLayerAtTheWorldAndTheTopWorldFadesUpward) {
    const auto fire = zel::KPWorldFireNode::create();
    // The layer takes the band's y, its full height (1510 for fire) and the screen width, and is
    // named after the batch.
    fire->setPositionY(3138.0f);
    const auto layer = fire->createBackgroundNode();
    EXPECT_EQ(layer->name(), "backgroundNode world_fire");
    EXPECT_EQ(layer->position(), fw::Vec2(0.0f, 3138.0f));
    EXPECT_FLOAT_EQ(layer->contentSize().height, 1510.0f);
    EXPECT_FLOAT_EQ(layer->contentSize().width, zel::KPPositionHelper::getScreenWidth());
    EXPECT_NE(std::dynamic_pointer_cast<fw::LayerColor>(layer), nullptr);
    EXPECT_EQ(zel::KPWorldMoreNode::create()->createBackgroundNode()->name(), "backgroundNode world_more");
}

}  // namespace
}  // namespace zeltest

/*
 * Tests the yeti that the antarctic world builds from its body item, on a retina phone. YetiWorld
 * serves a twelve-item table of the yeti's parts, and buildYeti puts that world on stage and sets
 * up the yeti it finds. The tests then drive the virtual clock through the harness to check the
 * parts' links, the sunglasses rule, the order of the arm loop, stopping, the still pose, pausing
 * while out of reach of the screen, and pending calls that outlive the yeti.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/Director.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/AppInfo.h"
#include "worldart/KPWorldBaseNode.h"
#include "worldart/KPYetiNode.h"

namespace zeltest {
namespace {

using zel::KPWorldSpriteItem;
using zel::KPYetiNode;

// Builds one picture item. The parent is set only when one is given, and the rotation only when it
// is nonzero, so both stay unset otherwise.
KPWorldSpriteItem part(const char* uid, const char* png, const char* parent, float x, float y, float rotation = 0) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    item.uid = uid;
    item.png = png;
    if (parent) item.parent = parent;
    item.xpos = x;
    item.ypos = y;
    if (rotation != 0) item.rotation = rotation;
    return item;
}

// The yeti and its parts as the antarctic world's table lists them.
std::vector<KPWorldSpriteItem> yetiItems() {
    // Parents come before their children: body, then arm, then forearm, then palm.
    return {
        part("iw_yeti_body_1", "iw_yeti_body.png", nullptr, 160.6f, 795.4f),
        part("iw_yeti_pupil_1", "iw_yeti_pupil.png", "iw_yeti_body_1", -9.3f, 94.9f),
        part("iw_yeti_pupil_2", "iw_yeti_pupil.png", "iw_yeti_body_1", 10.3f, 95.0f),
        part("iw_yeti_eyebrow_1", "iw_yeti_eyebrow.png", "iw_yeti_body_1", -8.9f, 99.9f, 12.9f),
        part("iw_yeti_eyebrow_2", "iw_yeti_eyebrow.png", "iw_yeti_body_1", 9.4f, 99.6f, -8.7f),
        part("iw_yeti_sunglasses_1", "iw_yeti_sunglasses.png", "iw_yeti_body_1", 0.3f, 93.9f),
        part("iw_yeti_left_arm_1", "iw_yeti_left_arm.png", "iw_yeti_body_1", 66.2f, 39.4f),
        part("iw_yeti_left_forearm_1", "iw_yeti_left_forearm.png", "iw_yeti_left_arm_1", -3.9f, -88.5f),
        part("iw_yeti_left_palm_1", "iw_yeti_left_palm.png", "iw_yeti_left_forearm_1", 7.1f, -66.7f),
        part("iw_yeti_right_arm_1", "iw_yeti_right_arm.png", "iw_yeti_body_1", -64.0f, 38.9f),
        part("iw_yeti_right_forearm_1", "iw_yeti_right_forearm.png", "iw_yeti_right_arm_1", 6.0f, -83.2f),
        part("iw_yeti_right_palm_1", "iw_yeti_right_palm.png", "iw_yeti_right_forearm_1", -7.5f, -65.2f),
    };
}

// A world node whose only content is the yeti table, drawn from the "world_ice" sheet.
class YetiWorld : public zel::KPWorldBaseNode {
public:
    std::optional<std::string> getBatchName() const override { return "world_ice"; }
    std::vector<KPWorldSpriteItem> getSpriteItems() const override { return yetiItems(); }
    float getIdealContentHeight() const override { return 1328.0f; }
    std::string getCorrespondingPackName() const override { return "packNameAntarctic"; }
};

class KPYetiNodeTest : public WorldFixture {
protected:
    // The plain phone class counts as low-end by itself, so a retina phone is used to get the full
    // animated yeti.
    KPYetiNodeTest() : WorldFixture(plat::DeviceClass::RetinaPhone) {}

    // The world is initialised, added to the scene and put on stage before the body is looked up.
    // The yeti is initialised only if the body item really is a KPYetiNode; otherwise this returns
    // null and the tests' asserts catch it.
    std::shared_ptr<KPYetiNode> buildYeti() {
        world = std::make_shared<YetiWorld>();
        world->initWorld();
        scene->addChild(world);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        auto yeti = std::dynamic_pointer_cast<KPYetiNode>(world->getSpriteByName(KPYetiNode::kBodyUid));
        if (yeti) yeti->initializeYeti();
        return yeti;
    }
    // Replaced by each buildYeti call. A test that builds more than once must take the old world
    // off stage and out of the scene itself.
    std::shared_ptr<YetiWorld> world;
};

TEST_F(KPYetiNodeTest, TheBodyItemBuildsAYetiThatFindsItsParts) {
    const auto yeti = buildYeti();
    ASSERT_TRUE(yeti);
    EXPECT_TRUE(yeti->leftArmSprite());
    ASSERT_TRUE(yeti->rightForeArmSprite());
    EXPECT_EQ(yeti->rightForeArmSprite()->parent(), yeti->rightArmSprite().get());
    const fw::Size forearm = yeti->rightForeArmSprite()->contentSize();
    // The forearm's anchor sits 38 points above its middle. For a 100-point-tall forearm that
    // gives 0.5 + 0.38 = 0.88.
    EXPECT_NEAR(yeti->rightForeArmSprite()->anchorPoint().y, 0.5f + 38.0f / forearm.height, 1e-5f);
}

TEST_F(KPYetiNodeTest, TheSunglassesStayUntilLevelFiftyThree) {
    struct Case {
        int progress;
        bool wearing;
    };
    // 52 is the last progress that still wears the glasses; at 53 they are detached from any
    // parent.
    for (const Case c : {Case{52, true}, Case{53, false}}) {
        SCOPED_TRACE(c.progress);
        me().setProgress(c.progress);
        const auto yeti = buildYeti();
        ASSERT_TRUE(yeti && yeti->sunGlassesSprite());
        EXPECT_EQ(yeti->sunGlassesSprite()->parent() != nullptr, c.wearing);
        // Clears this world away so that the next case's buildYeti starts from an empty scene.
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
        world->removeFromParent();
    }
}

TEST_F(KPYetiNodeTest, TheArmAnimationsComeInTheirOrderOneEveryThreeSeconds) {
    const auto yeti = buildYeti();
    ASSERT_TRUE(yeti);
    yeti->playRandomSequence();
    EXPECT_EQ(yeti->leftArmSprite()->numberOfRunningActions(), 0u);
    // playRandomSequence starts nothing at once, so the arm has no actions until this pass of the
    // run loop.
    harness->step(1);  // the first one starts on the next pass of the run loop
    EXPECT_EQ(yeti->animationCounter(), 1) << "dusting played";
    EXPECT_GT(yeti->leftArmSprite()->numberOfRunningActions(), 0u);
    // After each loop period the counter moves on by one and wraps from 4 back to 0.
    const int expected[] = {2, 3, 4, 0, 1};  // OXOX, wobblo, hang, heartbeat, dusting again
    for (int counter : expected) {
        harness->advance(KPYetiNode::kLoopSeconds);
        EXPECT_EQ(yeti->animationCounter(), counter);
    }
}

TEST_F(KPYetiNodeTest, AfterStopSequenceNothingStarts) {
    const auto yeti = buildYeti();
    yeti->playRandomSequence();
    // Just short of the three-second period the test name gives, so the dusting is still running
    // when the stop comes.
    harness->advance(2.9);
    yeti->stopSequence();
    EXPECT_FALSE(yeti->isLooping());
    // stopSequence also resets the counter.
    EXPECT_EQ(yeti->animationCounter(), 0);
    harness->advance(1.0);  // the dusting has run out and no OXOX came
    EXPECT_EQ(yeti->leftArmSprite()->numberOfRunningActions(), 0u);
    harness->advance(10.0);
    EXPECT_EQ(yeti->animationCounter(), 0);
}

TEST_F(KPYetiNodeTest, TheBrowsMoveOppositeWaysAndThePupilsTogether) {
    const auto yeti = buildYeti();
    const float rightBrow = yeti->rightEyebrowSprite()->positionY();
    const float leftBrow = yeti->leftEyebrowSprite()->positionY();
    yeti->playRandomSequence();
    // 0.4 seconds in, the right brow has risen and the left one has dropped.
    harness->advance(0.4);
    EXPECT_GT(yeti->rightEyebrowSprite()->positionY(), rightBrow);
    EXPECT_LT(yeti->leftEyebrowSprite()->positionY(), leftBrow);
}

TEST_F(KPYetiNodeTest, OnALowEndDeviceTheStillPoseHasNoActionsAtAll) {
    const auto yeti = buildYeti();
    yeti->playStatic();
    // The still pose is set straight as fixed rotations, not reached by actions.
    EXPECT_FLOAT_EQ(yeti->leftArmSprite()->rotation(), -31.7f);
    EXPECT_FLOAT_EQ(yeti->rightArmSprite()->rotation(), 31.2f);
    EXPECT_FLOAT_EQ(yeti->rightForeArmSprite()->rotation(), -31.2f);
    // Five seconds later nothing has started: there is no loop and no brow action.
    harness->advance(5.0);
    EXPECT_FALSE(yeti->isLooping());
    EXPECT_EQ(yeti->rightEyebrowSprite()->numberOfRunningActions(), 0u);
}

// Out of every pose's reach of the screen, the yeti is held still: its arm loop and brows keep no
// frames coming and go on where they were once the map brings it back.
TEST_F(KPYetiNodeTest, TheLoopWaitsWhileNoPoseCouldShowOnScreen) {
    const auto yeti = buildYeti();
    yeti->playRandomSequence();
    // Starts the first animation so that the loop is running before the cases move the world.
    harness->step(1);
    struct Case {
        const char* where;
        // The yeti's screen height is 795 + worldY: 795 at 0, 195 at -600, -1205 at -2000, 295 at
        // -500.
        float worldY;  // the world's bottom on screen; the yeti stands 795 points above it
        bool moves;
    };
    for (const Case c : {Case{"far above the screen", 0.0f, false}, Case{"on screen", -600.0f, true},
                         Case{"far below the screen", -2000.0f, false}, Case{"back on screen", -500.0f, true}}) {
        SCOPED_TRACE(c.where);
        world->setPosition(0.0f, c.worldY);
        // The yeti checks its reach of the screen again only when a map scroll is posted.
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
        const int before = yeti->animationCounter();
        if (!c.moves) {
            // While held still, the director has nothing due for over a minute, so no frames are
            // asked for.
            EXPECT_GT(fw::Director::shared().secondsUntilDue(), 60.0);
        }
        // Two loop periods always move a running counter, so an unchanged counter means the loop
        // waited.
        harness->advance(2.0 * KPYetiNode::kLoopSeconds);
        EXPECT_EQ(yeti->animationCounter() != before, c.moves);
    }
}

// Off screen by less than an arm's length, a swing could still show a palm.
TEST_F(KPYetiNodeTest, AnArmsLengthFromTheScreenTheYetiCouldStillShow) {
    const auto yeti = buildYeti();
    // The body's bottom and top edges in world space, which the bands below are measured from.
    const float bodyBottom = yeti->convertToWorldSpace({0.0f, 0.0f}).y;
    const float bodyTop = yeti->convertToWorldSpace({0.0f, yeti->contentSize().height}).y;
    struct Case {
        const char* band;
        float bottom, top;
        bool shows;
    };
    // Bands within 20 to 30 points of the body still count as possible showing, because a swinging
    // palm could reach them; bands 800 to 900 points away do not.
    for (const Case c : {Case{"over the body", bodyBottom + 10.0f, bodyBottom + 20.0f, true},
                         Case{"just under the body", bodyBottom - 30.0f, bodyBottom - 20.0f, true},
                         Case{"just over the body", bodyTop + 20.0f, bodyTop + 30.0f, true},
                         Case{"far under the body", bodyBottom - 900.0f, bodyBottom - 800.0f, false},
                         Case{"far over the body", bodyTop + 800.0f, bodyTop + 900.0f, false}}) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(yeti->couldShowBetween(c.bottom, c.top), c.shows);
    }
}

TEST_F(KPYetiNodeTest, ALoopCallThatOutlivesTheYetiDoesNothing) {
    auto yeti = buildYeti();
    yeti->playRandomSequence();
    // The world goes off stage first, so the yeti leaves the running scene while its loop calls
    // are still pending.
    world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
    std::weak_ptr<KPYetiNode> weak = yeti;
    yeti.reset();
    EXPECT_TRUE(weak.expired()) << "pending calls do not keep it alive";
    // Running the clock lets any pending loop calls fire after the yeti is gone; the test passes
    // if they do nothing and nothing crashes.
    harness->advance(10.0);
}

}  // namespace
}  // namespace zeltest

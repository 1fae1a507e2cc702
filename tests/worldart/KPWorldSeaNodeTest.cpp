// The undersea band on stage: rolling crests, drifting flotsam, the wheel, the seaweed and the
// squid, alive or dead by the player's progress.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TreeCensus.h"
#include "WorldTestSupport.h"
#include "fw/Button.h"
#include "fw/SpriteFrameCache.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPSeaweedNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSeaNode.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;
using zel::KPWorldSeaNode;
using zel::KPWorldSprite;

// A node that is also a KPWorldParent, with setCurWorldOnScreen doing nothing, so a sea world can
// be added under it as map content without a real map reacting.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

// Shared helpers over either the phone or the iPad fixture, so one set of tests can run on each
// device class through the two aliases below.
template <class Fixture>
class SeaTest : public Fixture {
protected:
    // The world on a stand-in map, lowered so that the squid at the top of the band is on screen.
    std::shared_ptr<KPWorldSeaNode> onStage(int progress) {
        // Progress is set before the world is created and staged, because what gets built depends
        // on it: at 35 the live pupil and looping squid appear, at 36 the dead pupil and the star
        // button.
        this->me().setProgress(progress);
        content = std::make_shared<MapContent>();
        this->scene->addChild(content);
        world = KPWorldSeaNode::create();
        world->setPosition(0.0f, -world->getIdealContentHeight() * 0.8f);
        content->addChild(world);
        // Going on stage builds the tree that the helpers below query; getSpriteItems, as the
        // table test shows, also answers on a world that has not been staged.
        world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
        return world;
    }
    // For a uid that was not built this gives a null pointer, which the squid-state tests check
    // for with EXPECT_FALSE.
    std::shared_ptr<fw::Node> sprite(const std::string& uid) const { return world->getSpriteByName(uid); }
    // The result of sprite is dereferenced without a check, so the uid must have been built.
    std::size_t actionsOn(const std::string& uid) const { return sprite(uid)->numberOfRunningActions(); }
    // Only direct children of the world that cast to KPSeaweedNode are kept, in child order; the
    // plant tests index into this order, so found[6] means the seventh plant child.
    std::vector<std::shared_ptr<zel::KPSeaweedNode>> plants() const {
        std::vector<std::shared_ptr<zel::KPSeaweedNode>> found;
        for (const auto& child : world->children()) {
            if (auto plant = std::dynamic_pointer_cast<zel::KPSeaweedNode>(child)) found.push_back(plant);
        }
        return found;
    }
    // Null when the world has no child of that name or it is not a button, as with a living squid.
    std::shared_ptr<fw::Button> starButton() const {
        return std::dynamic_pointer_cast<fw::Button>(world->getChildByName(KPWorldSeaNode::kStarButtonName));
    }
    // The harness taps in world space, so the star's position is converted through its parent; the
    // button sits at the same position as the star (checked in the pack-passed test), so the tap
    // lands on it.
    void tapStar() {
        const auto star = sprite("sw_star_1");
        this->harness->tap(star->parent()->convertToWorldSpace(star->position()));
    }

    // Both pointers keep the staged nodes alive for the rest of the test.
    std::shared_ptr<MapContent> content;
    std::shared_ptr<KPWorldSeaNode> world;
};

using PhoneSeaTest = SeaTest<WorldFixture>;
using IPadSeaTest = SeaTest<IPadWorldFixture>;

TEST_F(PhoneSeaTest, TheTableHoldsFiftyFiveItemsWithTheirUidsAndKeys) {
    const auto items = KPWorldSeaNode::create()->getSpriteItems();
    ASSERT_EQ(items.size(), 55u);
    std::set<std::string> uids;
    std::map<std::string, int> uses;
    int rotated = 0, parented = 0, flipped = 0;
    for (const auto& item : items) {
        SCOPED_TRACE(item.uid);
        EXPECT_EQ(item.type, "png_sprite");
        EXPECT_TRUE(uids.insert(item.uid).second) << "uids are unique";
        // The uid is the picture's name and its running count.
        const std::string stem = item.png.substr(0, item.png.size() - 4);
        // uses counts each picture as it is met in table order, so uids number each picture from 1
        // in the order its items appear.
        EXPECT_EQ(item.uid, stem + "_" + std::to_string(++uses[item.png]));
        // The counts add the bools directly: one for each item whose optional field is set or
        // whose flipX is true.
        rotated += item.rotation.has_value();
        parented += item.parent.has_value();
        flipped += item.flipX;
    }
    EXPECT_EQ(uses["sw_sea.png"], 5);
    EXPECT_EQ(uses["sw_wave_top.png"], 5);
    EXPECT_EQ(uses["sw_sea_wiggle.png"], 6);
    EXPECT_EQ(uses["sw_squid_lower_leg.png"], 4);
    EXPECT_EQ(rotated, 15);
    EXPECT_EQ(parented, 2);
    EXPECT_EQ(flipped, 1);
    EXPECT_EQ(items.front().uid, "sw_sea_1");
    // The last item is the first use of "sw_path_11.png", so the number inside the picture name is
    // separate from the running count after it.
    EXPECT_EQ(items.back().uid, "sw_path_11_1");
}

TEST_F(PhoneSeaTest, BeforeTheLastLevelIsPassedTheSquidLives) {
    onStage(35);
    EXPECT_TRUE(sprite("sw_squid_pupil_1"));
    EXPECT_FALSE(sprite("sw_squid_pupil_dead_1"));
    // While the squid lives, each of its four moving parts runs exactly one action.
    for (const char* uid : {"sw_star_1", "sw_squid_body_1", "sw_squid_side_legs_1", "sw_squid_side_legs_2"}) {
        EXPECT_EQ(actionsOn(uid), 1u) << uid;
    }
    EXPECT_FALSE(starButton());
    // Still going long after one beat: the loops are endless.
    this->harness->advance(10.0);
    EXPECT_EQ(actionsOn("sw_star_1"), 1u);
    EXPECT_EQ(actionsOn("sw_squid_body_1"), 1u);
}

// At progress 36 the squid parts start still; a tap on the star plays one round of actions and
// ignores taps until that round ends.
TEST_F(PhoneSeaTest, OnceThePackIsPassedTheSquidRestsAndItsStarPlaysOnceATap) {
    onStage(36);
    EXPECT_FALSE(sprite("sw_squid_pupil_1"));
    EXPECT_TRUE(sprite("sw_squid_pupil_dead_1"));
    const char* squid[] = {"sw_star_1", "sw_squid_body_1", "sw_squid_side_legs_1", "sw_squid_side_legs_2"};
    for (const char* uid : squid) EXPECT_EQ(actionsOn(uid), 0u) << uid;
    const auto button = starButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->position(), sprite("sw_star_1")->position());
    // In all four states the button's background is fully transparent, so the star sprite under it
    // is what shows.
    for (const auto state : {fw::Button::State::Normal, fw::Button::State::Highlighted, fw::Button::State::Disabled,
                             fw::Button::State::Selected}) {
        EXPECT_FLOAT_EQ(button->backgroundOpacity(state), 0.0f) << "the star sprite below is what shows";
    }

    tapStar();
    // One tap starts one action on each of the four parts together.
    for (const char* uid : squid) EXPECT_EQ(actionsOn(uid), 1u) << uid;
    // Taken before the shake so that it can be compared with the position after the shake ends.
    const float bodyX = sprite("sw_squid_body_1")->positionX();
    this->harness->advance(0.3);
    tapStar();  // the star still pulses
    for (const char* uid : squid) EXPECT_EQ(actionsOn(uid), 1u) << uid << ": a tap during the pulse does nothing";

    // Four steps of 0.78125 s make 3.125 s, so advancing 4.0 s leaves time for the round to
    // finish.
    this->harness->advance(4.0);  // one shake: four steps of 0.78125 s
    for (const char* uid : squid) EXPECT_EQ(actionsOn(uid), 0u) << uid << ": played once";
    EXPECT_NEAR(sprite("sw_squid_body_1")->positionX(), bodyX, 1e-3f) << "back where it started";
    tapStar();
    EXPECT_EQ(actionsOn("sw_star_1"), 1u) << "once still, the star answers again";
}

TEST_F(PhoneSeaTest, TheLeftSideLegsAreTheRightOnesMirroredLeftToRight) {
    // Progress 11 keeps the squid alive; the legs' mirroring holds in that state.
    onStage(11);
    const auto left = sprite("sw_squid_side_legs_2");
    const auto right = sprite("sw_squid_side_legs_1");
    // Upside down and turned half round.
    EXPECT_FLOAT_EQ(left->scaleY(), -right->scaleY());
    EXPECT_FLOAT_EQ(left->scaleX(), right->scaleX());
    // The left legs are rotated 180 degrees and flipped vertically by a negated scaleY, while
    // scaleX stays the same.
    EXPECT_FLOAT_EQ(left->rotation(), 180.0f);
}

TEST_F(PhoneSeaTest, CrestsRollInTurnsAndTheWheelTurns) {
    onStage(11);
    std::vector<float> startX;
    for (int n = 1; n <= 5; ++n) {
        const auto crest = sprite("sw_wave_top_" + std::to_string(n));
        SCOPED_TRACE(n);
        // Each crest's anchor is moved to its bottom centre and each runs one rolling action.
        EXPECT_EQ(crest->anchorPoint(), fw::Vec2(0.5f, 0.0f));
        EXPECT_EQ(actionsOn(crest->name()), 1u);
        startX.push_back(crest->positionX());
    }
    // In the table 906.8 is the crest's centre y; moving the pivot to the bottom lowers the
    // position by half the height, so a crest 40 high would sit at 886.8 with its art unmoved.
    EXPECT_FLOAT_EQ(sprite("sw_wave_top_1")->positionY(), 906.8f - sprite("sw_wave_top_1")->contentSize().height / 2.0f)
        << "the pivot moved to the bottom, the picture stayed";
    this->harness->advance(0.4);
    for (int n = 1; n <= 5; ++n) {
        const float moved = sprite("sw_wave_top_" + std::to_string(n))->positionX() - startX[n - 1];
        // After 0.4 s the odd crests have moved right and the even ones left, so neighbouring
        // crests roll against each other.
        EXPECT_TRUE(n % 2 == 1 ? moved > 0.0f : moved < 0.0f) << "crest " << n << " moved " << moved;
    }
    // The wheel, like each crest, runs one action.
    EXPECT_EQ(actionsOn("sw_heim_wheel_1"), 1u);
}

TEST_F(PhoneSeaTest, SeventeenPiecesDriftWithTheScroll) {
    onStage(11);
    const std::set<std::string> drifting{
        "sw_door_1",          "sw_broken_wood_1_1", "sw_broken_wood_2_1", "sw_broken_wood_1_2", "sw_paddle_1",
        "sw_sea_wiggle_1",    "sw_sea_wiggle_2",    "sw_sea_wiggle_3",    "sw_sea_wiggle_4",    "sw_sea_wiggle_5",
        "sw_sea_wiggle_6",    "sw_life_buoy_1",     "sw_sea_anemone_a_1", "sw_sea_anemone_b_1", "sw_sea_anemone_c_1",
        "sw_sea_anemone_d_1", "sw_shipwreck_1"};
    for (const auto& item : world->getSpriteItems()) {
        const auto built = std::dynamic_pointer_cast<KPWorldSprite>(sprite(item.uid));
        // A uid in the table with no built node is skipped; at progress 11 that is the dead pupil.
        if (!built) continue;  // the pupil the squid's state removed
        EXPECT_EQ(built->isMovable(), drifting.count(item.uid) == 1) << item.uid;
    }
    const auto wreck = std::dynamic_pointer_cast<KPWorldSprite>(sprite("sw_shipwreck_1"));
    // The wreck's top and bottom offsets are mirror images in y, so it drifts up on one side of
    // the middle line and down on the other.
    EXPECT_EQ(wreck->topOffset(), fw::Vec2(0.0f, -14.0f));
    EXPECT_EQ(wreck->bottomOffset(), fw::Vec2(0.0f, 14.0f));
}

TEST_F(PhoneSeaTest, ThirteenPlantsStandOverTheDecoration) {
    onStage(11);
    const auto found = plants();
    ASSERT_EQ(found.size(), 13u);
    // The container is the first child, so plants added after it are drawn over the decoration it
    // holds.
    EXPECT_EQ(world->children().front(), world->containerNode()) << "the plants come after the container";
    EXPECT_EQ(found[0]->position(), fw::Vec2(-9.4f, 1131.0f));
    EXPECT_FLOAT_EQ(found[0]->rotation(), 80.0f);
    EXPECT_EQ(found[3]->leaves()[0]->color(), (fw::Color3B{0x34, 0xAC, 0x7E}));
    EXPECT_EQ(found[6]->position(), fw::Vec2(230.0f, 5.0f));
    // The first eight plants are the triangle type and the last five are not.
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i]->isTriangleType(), i < 8) << i;
    EXPECT_EQ(found[8]->leaves()[0]->displayFrame(), fw::SpriteFrameCache::shared().spriteFrameByName("sw_red_seaweed_e1.png"));
    EXPECT_EQ(found[12]->position(), fw::Vec2(38.8f, 180.0f));
    EXPECT_FLOAT_EQ(found[12]->rotation(), -30.0f);
}

TEST_F(PhoneSeaTest, OffAndOnAgainLeavesExactlyOneOfEverything) {
    // Progress 40 is past the pack, so the star button exists and its rebuild can be checked too.
    onStage(40);
    auto& center = plat::NotificationCenter::defaultCenter();
    // Counted while on stage, to compare after a rebuild; going off stage must take the count to
    // zero.
    const auto observers = center.observerCount(plat::kNotificationMapScrolled);
    const TreeCensus first = TreeCensus::of(*world);
    std::weak_ptr<zel::KPSeaweedNode> oldPlant = plants().front();
    std::weak_ptr<fw::Button> oldButton = starButton();

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), 0u);
    // weak_ptr expiry shows that nothing else keeps the old plant or button alive after the switch
    // off stage.
    EXPECT_TRUE(oldPlant.expired()) << "nothing holds the old plants";
    EXPECT_TRUE(oldButton.expired());

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    // The rebuilt tree has the same census as the first, so the rebuild neither doubles nor drops
    // nodes.
    EXPECT_EQ(TreeCensus::of(*world), first);
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), observers);
    EXPECT_EQ(plants().size(), 13u);
    // The tap goes to the star of the rebuilt world, showing that the new button is wired up.
    tapStar();
    EXPECT_EQ(actionsOn("sw_star_1"), 1u) << "the new button answers";
}

TEST_F(IPadSeaTest, OnAnIPadTheSquidShakesAndBobsFartherAndThePlantsStandFartherOut) {
    onStage(35);
    const fw::Vec2 body = sprite("sw_squid_body_1")->position();
    const fw::Vec2 right = sprite("sw_squid_side_legs_1")->position();
    const fw::Vec2 left = sprite("sw_squid_side_legs_2")->position();
    // The first shake step and the first bob step both take 0.78125 s (frame 47 ends just after).
    this->harness->step(46);
    // On the iPad the first shake step has moved the body 7.2 to the right.
    EXPECT_NEAR(sprite("sw_squid_body_1")->positionX() - body.x, 7.2f, 0.05f);
    this->harness->step(1);
    // After one more frame the two side legs bob the same 4.8 in opposite directions.
    EXPECT_NEAR(sprite("sw_squid_side_legs_1")->positionY() - right.y, 4.8f, 0.02f);
    EXPECT_NEAR(sprite("sw_squid_side_legs_2")->positionY() - left.y, -4.8f, 0.02f);
    const auto found = plants();
    ASSERT_EQ(found.size(), 13u);
    // Plant 7 stands at (230, 5) on the phone; on the iPad both numbers are multiplied by 2.4,
    // giving (552, 12).
    EXPECT_NEAR(found[6]->positionX(), 552.0f, 1e-3f);
    EXPECT_NEAR(found[6]->positionY(), 12.0f, 1e-3f);
}

}  // namespace
}  // namespace zeltest

// The space band on stage: spinning planets on their orbits, the moon, and the sky's loops, the
// blinking and turning ones left out on a low-end device.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "TreeCensus.h"
#include "WorldTestSupport.h"
#include "model/KPDeviceHelper.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPOrbitCenterNode.h"
#include "worldart/KPSpinningPlanetNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSpaceNode.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {
namespace {

using zel::KPOrbitCenterNode;
using zel::KPWorldBaseNode;
using zel::KPWorldRandom;
using zel::KPWorldSpaceNode;
using zel::KPWorldSprite;

constexpr int kTop = 2147483647;  // the largest draw: r rounds up to exactly 1

// A node that is also a KPWorldParent, with setCurWorldOnScreen doing nothing, so a space world
// can be added under it.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

// Restores the forced low-end switch.
class LowEndScope {
public:
    // Stores the forced low-end value that was set before and forces the new one; the destructor
    // puts the old value back, so each loop case and each later test starts from it.
    explicit LowEndScope(bool lowEnd) : previous_(plat::isLowEndForced()) { plat::setLowEndForced(lowEnd); }
    ~LowEndScope() { plat::setLowEndForced(previous_); }

private:
    bool previous_;
};

// Shared helpers over either fixture; onStage takes no progress because nothing in the space band
// depends on it.
template <class Fixture>
class SpaceTest : public Fixture {
protected:
    std::shared_ptr<KPWorldSpaceNode> onStage() {
        content = std::make_shared<MapContent>();
        this->scene->addChild(content);
        world = KPWorldSpaceNode::create();
        content->addChild(world);
        world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
        return world;
    }
    std::shared_ptr<fw::Node> sprite(const std::string& uid) const { return world->getSpriteByName(uid); }
    std::size_t actionsOn(const std::string& uid) const { return sprite(uid)->numberOfRunningActions(); }
    // Orbit n is the world child named kOrbitNameFormat followed by n, so orbit(3) looks up the
    // format with "3" appended; the result is null if that child is missing or is not an orbit.
    std::shared_ptr<KPOrbitCenterNode> orbit(int n) const {
        return std::dynamic_pointer_cast<KPOrbitCenterNode>(
            world->getChildByName(KPWorldSpaceNode::kOrbitNameFormat + std::to_string(n)));
    }
    // The moon's orbit hangs under the blue planet sprite, not under the world, so it moves with
    // the planet.
    std::shared_ptr<KPOrbitCenterNode> moonOrbit() const {
        return std::dynamic_pointer_cast<KPOrbitCenterNode>(
            sprite("spw_planet_blue_1")->getChildByName(KPWorldSpaceNode::kMoonOrbitName));
    }

    std::shared_ptr<MapContent> content;
    std::shared_ptr<KPWorldSpaceNode> world;
};

// A retina phone, which is not a low-end device unless forced (the plain phone class is one).
class RetinaWorldFixture : public WorldFixture {
protected:
    // The base fixture is given a retina phone class; as the comment above says, the plain phone
    // class counts as low-end.
    RetinaWorldFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
    void SetUp() override {
        WorldFixture::SetUp();
        // After base setup the shared device helper is replaced with a default-constructed one.
        zel::KPDeviceHelper::sharedHelper() = zel::KPDeviceHelper{};
    }
};

using PhoneSpaceTest = SpaceTest<RetinaWorldFixture>;
using IPadSpaceTest = SpaceTest<IPadWorldFixture>;

TEST_F(PhoneSpaceTest, TheTableHoldsSixtyEightItemsInDrawingOrder) {
    const auto items = KPWorldSpaceNode::create()->getSpriteItems();
    ASSERT_EQ(items.size(), 68u);
    std::map<std::string, int> uses;
    std::map<std::string, std::size_t> place;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        SCOPED_TRACE(item.uid);
        EXPECT_EQ(item.type, "png_sprite");
        const std::string stem = item.png.substr(0, item.png.size() - 4);
        EXPECT_EQ(item.uid, stem + "_" + std::to_string(++uses[item.png]));
        // None of the items sets a z-order, a scale or a vertical flip, so drawing order comes
        // from table order alone.
        EXPECT_FALSE(item.zOrder || item.scaleX || item.scaleY || item.flipY);
        place[item.uid] = i;
    }
    EXPECT_EQ(uses["spw_star.png"], 18);
    EXPECT_EQ(uses["spw_wiggle.png"], 7);
    EXPECT_EQ(uses["spw_celestial_line_oval.png"], 8);
    EXPECT_EQ(place["spw_burst_1"], 0u);
    EXPECT_EQ(place["spw_celestial_line_circle_c_1"], 4u);
    EXPECT_EQ(place["spw_celestial_line_circle_d_4"], 19u);
    EXPECT_EQ(place["spw_shine_1"], 28u);
    // A child item comes straight after its parent, so the parent already exists when the child is
    // built.
    EXPECT_EQ(place["spw_planet_blue_moon_1"], place["spw_planet_blue_1"] + 1) << "the child follows its parent";
    EXPECT_EQ(items[place["spw_planet_blue_moon_1"]].parent, std::optional<std::string>("spw_planet_blue_1"));
    EXPECT_EQ(items.back().uid, "spw_path_f_1");
    EXPECT_EQ(items[place["spw_wiggle_2"]].tintColor, std::optional<std::uint32_t>(0x615FB2));
}

TEST_F(PhoneSpaceTest, FiveOrbitsCarryTheirBodiesAroundOneCentre) {
    onStage();
    const auto red = world->getChildByName(KPWorldSpaceNode::kRedPlanetName);
    const auto green = world->getChildByName(KPWorldSpaceNode::kGreenPlanetName);
    ASSERT_TRUE(std::dynamic_pointer_cast<zel::KPSpinningPlanetNode>(red));
    ASSERT_TRUE(std::dynamic_pointer_cast<zel::KPSpinningPlanetNode>(green));
    // Each row gives an orbit's number, the body it carries, its centre, its two radii, its tilt
    // in degrees and its speed.
    struct Case {
        int orbit;
        std::shared_ptr<fw::Node> body;
        fw::Vec2 centre;
        float radiusY, radiusX, tilt, speed;
    };
    const Case cases[] = {
        {1, red, {328.5f, 437.2f}, 316.5f, 316.5f, 0, -0.09f},
        {2, sprite("spw_planet_saturn_1"), {328.5f, 437.2f}, 172, 172, 0, -0.11f},
        {3, sprite("spw_meteorite_1"), {328.5f, 440}, 290, 290, 0, -0.13f},
        {4, sprite("spw_planet_blue_1"), {328.5f, 437.2f}, 57, 418, 45, -0.13f},
        {5, green, {328.5f, 445}, 57, 418, -45, -0.08f},
    };
    // One frame is stepped so that every orbit has placed its body before the positions are
    // checked.
    harness->step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orbit);
        const auto o = orbit(c.orbit);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->bodyNode(), c.body);
        EXPECT_EQ(o->position(), c.centre);
        EXPECT_FLOAT_EQ(o->radiusY(), c.radiusY);
        EXPECT_FLOAT_EQ(o->radiusX(), c.radiusX);
        // The tilt in degrees times π/180 gives radians; 45 degrees becomes about 0.785.
        EXPECT_NEAR(o->rotationInRadian(), c.tilt * 0.017453292f, 1e-6f);
        EXPECT_FLOAT_EQ(o->speed(), c.speed);
        // The body's position must equal the orbit centre plus the orbit's offset at its current
        // angle, so offsetAt and the body's placement agree.
        const fw::Vec2 at = c.centre + o->offsetAt(o->currentTheta());
        EXPECT_NEAR(c.body->positionX(), at.x, 1e-3f);
        EXPECT_NEAR(c.body->positionY(), at.y, 1e-3f);
    }
    // Orbit 1 is a circle with both radii 316.5, so the red planet lies exactly that far from the
    // centre whatever its angle.
    EXPECT_NEAR(std::hypot(red->positionX() - 328.5f, red->positionY() - 437.2f), 316.5f, 1e-3f);
}

TEST_F(PhoneSpaceTest, TheMoonCirclesTheBluePlanetWhichCarriesItsTurningSurface) {
    onStage();
    const auto blue = sprite("spw_planet_blue_1");
    // The centre of the blue planet's content, in the planet's own coordinates, where both its
    // surface and its moon orbit are placed.
    const fw::Vec2 centre{blue->contentSize().width / 2.0f, blue->contentSize().height / 2.0f};
    const auto surface = blue->getChildByName(KPWorldSpaceNode::kBlueSurfaceName);
    ASSERT_TRUE(std::dynamic_pointer_cast<zel::KPSpinningPlanetNode>(surface));
    EXPECT_EQ(surface->position(), centre);
    const auto moon = moonOrbit();
    ASSERT_TRUE(moon);
    EXPECT_EQ(moon->position(), centre);
    EXPECT_EQ(moon->bodyNode(), sprite("spw_planet_blue_moon_1"));
    EXPECT_FLOAT_EQ(moon->speed(), -0.2f);
    harness->advance(1.0);
    const auto body = moon->bodyNode();
    // After a second of motion the moon is still a child of the blue planet.
    EXPECT_EQ(body->parent(), blue.get());
    // The moon stays 49 from the planet's centre while it circles.
    EXPECT_NEAR(std::hypot(body->positionX() - centre.x, body->positionY() - centre.y), 49.0f, 1e-3f);
}

TEST_F(PhoneSpaceTest, LowEndKeepsStarsShinesAndBurstsStillButNotMeteoritesAndWiggles) {
    struct Case {
        bool lowEnd;
        std::size_t skyActions;  // stars, shines, bursts
    };
    // On a full device the stars, shines and bursts each run one action; on a low-end one they run
    // none.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.lowEnd ? "low-end" : "full");
        LowEndScope lowEnd(c.lowEnd);
        onStage();
        for (int n = 1; n <= 18; ++n) {
            const std::string uid = "spw_star_" + std::to_string(n);
            EXPECT_EQ(actionsOn(uid), c.skyActions) << uid;
            // The stars drift with the scroll only on a full device.
            EXPECT_EQ(std::dynamic_pointer_cast<KPWorldSprite>(sprite(uid))->isMovable(), !c.lowEnd) << uid;
        }
        for (const char* uid : {"spw_shine_1", "spw_shine_2", "spw_burst_1", "spw_burst_2", "spw_burst_3", "spw_burst_4"}) {
            EXPECT_EQ(actionsOn(uid), c.skyActions) << uid;
        }
        // Meteorites and wiggles keep their one action on every device.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(actionsOn("spw_meteorite_w_tail_" + std::to_string(n)), 1u);
        for (int n = 1; n <= 7; ++n) EXPECT_EQ(actionsOn("spw_wiggle_" + std::to_string(n)), 1u);
        EXPECT_TRUE(orbit(1)) << "the orbits run on every device";
        // Removing the content with cleanup clears the world before the next case builds a fresh
        // one.
        content->removeFromParent(true);
    }
}

TEST_F(PhoneSpaceTest, RandomDrawsSetTheWigglesDriftTheStarsDriftAndTheBurstsLoops) {
    struct Case {
        const char* name;
        int draw;
        fw::Vec2 wiggleTop;
        float starDrift;
        double burstLoop;
    };
    // Every draw returns 0 or kTop; 0 gives the smallest values and kTop the largest, with wiggle
    // offsets of (13.8, 5) at the lowest and four times that at the highest.
    const Case cases[] = {
        {"lowest draws", 0, {13.8f, 5.0f}, 0.0f, 1.0},
        {"highest draws", kTop, {55.2f, 20.0f}, 50.0f, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // While the scope lives, every random draw in the world returns c.draw.
        KPWorldRandom::Scope draws([&c] { return c.draw; });
        onStage();
        for (int n = 1; n <= 7; ++n) {
            const auto wiggle = std::dynamic_pointer_cast<KPWorldSprite>(sprite("spw_wiggle_" + std::to_string(n)));
            EXPECT_NEAR(wiggle->topOffset().x, c.wiggleTop.x, 1e-4f);
            EXPECT_NEAR(wiggle->topOffset().y, c.wiggleTop.y, 1e-4f);
            // A wiggle's bottom offset mirrors its top offset in x and repeats it in y.
            EXPECT_NEAR(wiggle->bottomOffset().x, -c.wiggleTop.x, 1e-4f);
            EXPECT_NEAR(wiggle->bottomOffset().y, c.wiggleTop.y, 1e-4f);
        }
        const auto star = std::dynamic_pointer_cast<KPWorldSprite>(sprite("spw_star_9"));
        EXPECT_EQ(star->topOffset(), fw::Vec2(0.0f, c.starDrift));
        EXPECT_EQ(star->bottomOffset(), fw::Vec2(0.0f, c.starDrift));
        // Bursts 1 and 3 turn one way, 2 and 4 the other, a quarter loop in a quarter of the loop time.
        const float start1 = sprite("spw_burst_1")->rotation();
        const float start2 = sprite("spw_burst_2")->rotation();
        // Advancing a quarter of the loop time turns each burst a quarter of its full loop of 22.5
        // degrees, which is 5.625 degrees, with 0.5 tolerance.
        harness->advance(c.burstLoop / 4.0);
        EXPECT_NEAR(sprite("spw_burst_1")->rotation() - start1, -22.5f / 4.0f, 0.5f);
        EXPECT_NEAR(sprite("spw_burst_2")->rotation() - start2, 22.5f / 4.0f, 0.5f);
        content->removeFromParent(true);
    }
}

TEST_F(PhoneSpaceTest, OffAndOnAgainLeavesExactlyOneOfEverythingAndNewStartAngles) {
    unsigned next = 0;  // a different draw each time
    // Each draw adds 0x10000001 to next and masks to 31 bits, so every call gives a non-negative
    // int that differs from the one before.
    KPWorldRandom::Scope draws([&next] { return static_cast<int>((next += 0x10000001u) & 0x7FFFFFFFu); });
    onStage();
    auto& center = plat::NotificationCenter::defaultCenter();
    const auto observers = center.observerCount(plat::kNotificationMapScrolled);
    const TreeCensus first = TreeCensus::of(*world);
    // The angle at which orbit 1's body starts on the first staging, kept for comparison after the
    // rebuild.
    const float firstAngle = orbit(1)->currentTheta();
    std::weak_ptr<fw::Node> oldOrbit = orbit(1);
    std::weak_ptr<fw::Node> oldRed = world->getChildByName(KPWorldSpaceNode::kRedPlanetName);

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    // With the world off stage the notification has no observers left, here and in the sea test,
    // so each staging subscribes its own.
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), 0u);
    EXPECT_TRUE(oldOrbit.expired());
    EXPECT_TRUE(oldRed.expired()) << "nothing holds the old planets";

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(TreeCensus::of(*world), first);
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), observers);
    // The rebuild draws new random numbers, so the bodies start at new angles.
    EXPECT_NE(orbit(1)->currentTheta(), firstAngle) << "the bodies resume elsewhere";
}

TEST_F(IPadSpaceTest, IPadOrbitsAndDriftsGrowByTwoPointFour) {
    KPWorldRandom::Scope draws([] { return kTop; });
    onStage();
    // Each phone number is multiplied by 2.4: centre (328.5, 437.2) becomes (788.4, 1049.28),
    // radius 316.5 becomes 759.6, 57 becomes 136.8 and the moon's 49 becomes 117.6.
    EXPECT_NEAR(orbit(1)->positionX(), 788.4f, 1e-3f);
    EXPECT_NEAR(orbit(1)->positionY(), 1049.28f, 1e-3f);
    EXPECT_NEAR(orbit(1)->radiusX(), 759.6f, 1e-3f);
    EXPECT_NEAR(orbit(4)->radiusY(), 136.8f, 1e-3f);
    EXPECT_NEAR(moonOrbit()->radiusX(), 117.6f, 1e-3f);
    // With the highest draws the phone values of 50 for star drift and (55.2, 20) for the wiggle
    // become 120 and (132.48, 48).
    EXPECT_NEAR(std::dynamic_pointer_cast<KPWorldSprite>(sprite("spw_star_1"))->topOffset().y, 120.0f, 1e-3f);
    const auto wiggle = std::dynamic_pointer_cast<KPWorldSprite>(sprite("spw_wiggle_1"));
    EXPECT_NEAR(wiggle->topOffset().x, 132.48f, 1e-3f);
    EXPECT_NEAR(wiggle->topOffset().y, 48.0f, 1e-3f);
}

}  // namespace
}  // namespace zeltest

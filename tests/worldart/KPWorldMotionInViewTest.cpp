// What a band moves every frame keeps moving while any of it can be seen: a band on screen holds a
// per-frame node still only when nothing it moves can reach the screen. An orbit is judged by its
// body anywhere on its ellipse (its centre draws nothing and may lie far off screen), a moon's orbit
// by every place its planet carries it, an emitter by where its particles can go.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "WorldStage.h"
#include "fw/ParticleSystem.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPOrbitCenterNode.h"
#include "worldart/KPWorldRandom.h"

namespace zeltest {
namespace {

using zel::KPOrbitCenterNode;
using zel::KPWorldBaseNode;
using zel::KPWorldRandom;

// A bare band, tall enough to cover the screen wherever the test puts things.
class BareWorld : public KPWorldBaseNode {
public:
    static std::shared_ptr<BareWorld> create() {
        auto world = std::make_shared<BareWorld>();
        world->initWorld();
        return world;
    }
    float getIdealContentHeight() const override { return 4000.0f; }
    std::string getCorrespondingPackName() const override { return "packNameAntarctic"; }
};

// Start angles of an orbit, as draws of the world's random source (a quarter turn is 2^29).
constexpr int kQuarterTurn = 1 << 29;

std::shared_ptr<fw::Node> bodyOfSize(float side) {
    auto body = fw::Node::create();
    body->setContentSize({side, side});
    body->setAnchorPoint({0.5f, 0.5f});
    return body;
}

class MotionInViewTest : public WorldStage<RetinaFixture> {
protected:
    void SetUp() override {
        WorldStage<RetinaFixture>::SetUp();
        width = zel::KPPositionHelper::getScreenWidth();
        height = zel::KPPositionHelper::getScreenHeight();
        // The band's origin 1500 points under the screen: it covers the screen and far around it.
        world = onStage<BareWorld>(-1500.0f);
    }

    // A screen point in the band's own points.
    fw::Vec2 inBand(float x, float y) const { return {x, y + 1500.0f}; }

    // A circular orbit about `centre` (screen points) starting at `quarterTurns` of a turn, with a
    // 20-point body on it.
    std::shared_ptr<KPOrbitCenterNode> orbitAbout(fw::Vec2 centre, float radius, int quarterTurns) {
        auto body = bodyOfSize(20.0f);
        world->addChild(body);
        KPWorldRandom::Scope start([quarterTurns] { return quarterTurns * kQuarterTurn; });
        auto orbit = KPOrbitCenterNode::create(inBand(centre.x, centre.y), radius, radius, 0.0f, -0.5f, body);
        world->addChild(orbit);
        harness->step();  // the first step puts the body on its ellipse
        return orbit;
    }

    float width = 0.0f;
    float height = 0.0f;
    std::shared_ptr<BareWorld> world;
};

bool onScreen(const fw::Node& node, float width, float height) {
    const fw::Vec2 at = node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2});
    return at.x >= 0.0f && at.x <= width && at.y >= 0.0f && at.y <= height;
}

TEST_F(MotionInViewTest, AnOrbitWhoseCentreLiesOffScreenMovesItsBodyInView) {
    enum Edge { kLeft, kRight, kBottom, kTop };
    struct Case {
        const char* edge;
        Edge side;
        float beyond;  // points from the edge to the centre, outward
    };
    const Case cases[] = {
        {"left, 1", kLeft, 1.0f},       {"left, 12.8", kLeft, 12.8f},       {"left, 400", kLeft, 400.0f},
        {"right, 1", kRight, 1.0f},     {"right, 12.8", kRight, 12.8f},     {"right, 400", kRight, 400.0f},
        {"bottom, 1", kBottom, 1.0f},   {"bottom, 12.8", kBottom, 12.8f},   {"bottom, 400", kBottom, 400.0f},
        {"top, 1", kTop, 1.0f},         {"top, 12.8", kTop, 12.8f},         {"top, 400", kTop, 400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // The body starts on the screen's middle line (across the left and right edges) or its
        // middle column (across the bottom and top), 60 points inside the edge.
        fw::Vec2 centre;
        int quarterTurns = 0;
        switch (c.side) {
            case kLeft: centre = {-c.beyond, height / 2}, quarterTurns = 0; break;
            case kRight: centre = {width + c.beyond, height / 2}, quarterTurns = 2; break;
            case kBottom: centre = {width / 2, -c.beyond}, quarterTurns = 1; break;
            case kTop: centre = {width / 2, height + c.beyond}, quarterTurns = 3; break;
        }
        const auto orbit = orbitAbout(centre, c.beyond + 60.0f, quarterTurns);
        const auto& body = *orbit->bodyNode();
        ASSERT_TRUE(onScreen(body, width, height));
        postScroll();
        EXPECT_FALSE(orbit->isHeldStill());
        const fw::Vec2 before = body.position();
        harness->advance(1.0);
        EXPECT_GT((body.position() - before).length(), 0.2f) << "the body moves in view while the map rests";
        orbit->removeFromParent(true);
    }
}

TEST_F(MotionInViewTest, AnOrbitIsHeldOnlyWhileNoPointOfItsEllipseBringsTheBodyInView) {
    // The body 440 points over the top edge now, at the top of a circle that dips 40 points into
    // the screen.
    const auto dipping = orbitAbout({width / 2, height + 200.0f}, 240.0f, 1);
    const auto far = orbitAbout({width / 2, height + 400.0f}, 100.0f, 3);
    ASSERT_FALSE(onScreen(*dipping->bodyNode(), width, height));
    postScroll();
    EXPECT_FALSE(dipping->isHeldStill()) << "its body comes into view on its way round";
    EXPECT_TRUE(far->isHeldStill()) << "nothing it moves can be seen";
    const fw::Vec2 still = far->bodyNode()->position();
    harness->advance(1.0);
    EXPECT_EQ(far->bodyNode()->position(), still);
}

// The moon's orbit is centred on a planet that its own orbit moves: where the moon can be seen is
// wherever the planet takes it, not only round the planet's present place.
TEST_F(MotionInViewTest, AMoonsOrbitRidesOnItsMovingPlanet) {
    // The planet 700 points under the screen now; its circle reaches 100 points up into it.
    const auto planetOrbit = orbitAbout({width / 2, -300.0f}, 400.0f, 3);
    const auto planet = planetOrbit->bodyNode();
    auto moon = bodyOfSize(10.0f);
    planet->addChild(moon);
    KPWorldRandom::Scope start([] { return 0; });
    const fw::Vec2 planetCentre{10.0f, 10.0f};
    auto moonOrbit = KPOrbitCenterNode::create(planetCentre, 30.0f, 30.0f, 0.0f, -2.0f, moon);
    planet->addChild(moonOrbit);
    harness->step();
    ASSERT_FALSE(onScreen(*planet, width, height));

    postScroll();
    EXPECT_FALSE(planetOrbit->isHeldStill());
    EXPECT_FALSE(moonOrbit->isHeldStill()) << "the planet carries the moon into view";
    const fw::Vec2 before = moon->position();
    harness->advance(0.5);
    EXPECT_GT((moon->position() - before).length(), 1.0f);

    // Far from the screen, planet and moon wait together.
    planetOrbit->setPosition(inBand(width / 2, -2000.0f));
    harness->step();
    postScroll();
    EXPECT_TRUE(planetOrbit->isHeldStill());
    EXPECT_TRUE(moonOrbit->isHeldStill());
}

fw::ParticleDefinition fallingSnow(float speed) {
    fw::ParticleDefinition snow;
    snow.maxParticles = 40;
    snow.emissionRate = 10.0;
    snow.life = 6.0;
    snow.lifeVariance = 0.0;
    snow.angle = 270.0f;
    snow.angleVariance = 5.0f;
    snow.speed = speed;
    snow.speedVariance = 0.0f;
    snow.positionVariance = {100.0f, 0.0f};
    snow.startSize = 6.0f;
    snow.startSizeVariance = 0.0f;
    snow.endSize = 6.0f;
    snow.endSizeVariance = 0.0f;
    return snow;
}

TEST_F(MotionInViewTest, AnEmitterAboveTheScreenRunsWhenItsParticlesCanDriftIntoView) {
    // Both 100 points above the top edge, before either has emitted anything: one's flakes fall
    // 300 points in their lives, the other's 30.
    auto reaching = fw::ParticleSystem::create(fallingSnow(50.0f));
    auto shortOfIt = fw::ParticleSystem::create(fallingSnow(5.0f));
    for (const auto& emitter : {reaching, shortOfIt}) {
        emitter->setPosition(inBand(width / 2, height + 100.0f));
        world->addChild(emitter);
    }
    postScroll();
    EXPECT_FALSE(reaching->isHeldStill()) << "its flakes would fall into view";
    EXPECT_TRUE(shortOfIt->isHeldStill()) << "none of its flakes can be seen";

    harness->advance(4.0);
    bool seen = false;
    const fw::AffineTransform toScreen = reaching->nodeToWorldTransform();
    for (const auto& flake : reaching->particles()) {
        const fw::Vec2 at = toScreen.apply(flake.position + reaching->convertToNodeSpace(flake.birthOrigin));
        seen = seen || (at.y >= 0.0f && at.y <= height);
    }
    EXPECT_TRUE(seen) << "flakes drifted into view while the map rested";
    EXPECT_EQ(shortOfIt->particleCount(), 0u);
}

}  // namespace
}  // namespace zeltest

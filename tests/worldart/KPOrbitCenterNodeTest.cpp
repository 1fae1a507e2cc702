// The orbit: a body moved every frame along an ellipse, tilted counter-clockwise, around a centre.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "WorldTestSupport.h"
#include "worldart/KPOrbitCenterNode.h"
#include "worldart/KPWorldRandom.h"

namespace zeltest {
namespace {

using zel::KPOrbitCenterNode;
using zel::KPWorldRandom;

constexpr int kTop = 2147483647;  // the largest draw: r rounds up to exactly 1
constexpr float kPi = 3.14159265f;

using OrbitTest = WorldFixture;

TEST_F(OrbitTest, BodiesLandOnTheirEllipsesAtRightAngles) {
    // Each case calls offsetAt directly with a fixed angle, so no frame update takes part. The X
    // radius is measured along cos and the Y radius along sin, before the tilt turns the point
    // counter-clockwise. For "tilted +45 at 0", 418 * cos 45 = 295.57 is added to both
    // coordinates: 328.5 + 295.57 = 624.07 and 437.2 + 295.57 = 732.77.
    struct Case {
        const char* name;
        fw::Vec2 centre;
        float radiusY, radiusX, tilt;
        float theta;
        fw::Vec2 expected;
    };
    // The space band's red planet (a circle) and its blue and green planets (flat ellipses tilted
    // by +45 and -45 degrees).
    const Case cases[] = {
        {"circle at 0", {328.5f, 437.2f}, 316.5f, 316.5f, 0, 0, {645.0f, 437.2f}},
        {"circle at 90", {328.5f, 437.2f}, 316.5f, 316.5f, 0, kPi / 2, {328.5f, 753.7f}},
        {"circle at 180", {328.5f, 437.2f}, 316.5f, 316.5f, 0, kPi, {12.0f, 437.2f}},
        {"tilted +45 at 0", {328.5f, 437.2f}, 57, 418, 45, 0, {624.07f, 732.77f}},
        {"tilted +45 at 90", {328.5f, 437.2f}, 57, 418, 45, kPi / 2, {288.19f, 477.51f}},
        {"tilted -45 at 0", {328.5f, 445.0f}, 57, 418, -45, 0, {624.07f, 149.43f}},
        {"tilted -45 at 90", {328.5f, 445.0f}, 57, 418, -45, kPi / 2, {368.81f, 485.31f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed and the null body play no part here, since only offsetAt is read.
        const auto orbit = KPOrbitCenterNode::create(c.centre, c.radiusY, c.radiusX, c.tilt, -0.1f, nullptr);
        const fw::Vec2 at = c.centre + orbit->offsetAt(c.theta);
        EXPECT_NEAR(at.x, c.expected.x, 0.01f);
        EXPECT_NEAR(at.y, c.expected.y, 0.01f);
    }
}

TEST_F(OrbitTest, EachFrameMovesTheBodyToTheCentrePlusTheEllipsePoint) {
    KPWorldRandom::Scope draws([] { return 0; });  // start at angle 0
    auto body = fw::Node::create();
    // A draw of 0 starts the orbit at angle 0. One 60 Hz frame at speed 90 turns it by 90 degrees
    // to pi/2, which puts the body at (100 + 40 cos, 50 + 20 sin) = (100, 70).
    auto orbit = KPOrbitCenterNode::create({100, 50}, 20, 40, 0, 90.0f, body);
    scene->addChild(body);
    scene->addChild(orbit);
    harness->step();
    EXPECT_NEAR(orbit->currentTheta(), kPi / 2, 1e-5f);
    EXPECT_NEAR(body->positionX(), 100.0f, 1e-4f);
    EXPECT_NEAR(body->positionY(), 70.0f, 1e-4f);
}

TEST_F(OrbitTest, APositiveSpeedWrapsPastATurnAndANegativeOneNeverDoes) {
    {
        // At 2 pi plus half a degree, the angle is expected to become exactly 0, not 2 pi less,
        // and the next frame adds a plain 0.5 degree.
        KPWorldRandom::Scope draws([] { return kTop; });  // start at a full turn
        auto orbit = KPOrbitCenterNode::create({0, 0}, 10, 10, 0, 0.5f, fw::Node::create());
        orbit->update(1.0 / 60.0);
        EXPECT_FLOAT_EQ(orbit->currentTheta(), 0.0f) << "past 2 pi it starts again at 0";
        orbit->update(1.0 / 60.0);
        EXPECT_NEAR(orbit->currentTheta(), 0.5f * kPi / 180.0f, 1e-7f);
    }
    KPWorldRandom::Scope draws([] { return 0; });
    auto orbit = KPOrbitCenterNode::create({0, 0}, 10, 10, 0, -0.5f, fw::Node::create());
    // 1800 frames at -0.5 degree each give -900 degrees, that is -5 pi. The test expects no wrap
    // on the negative side.
    for (int frame = 0; frame < 60 * 30; ++frame) orbit->update(1.0 / 60.0);
    EXPECT_NEAR(orbit->currentTheta(), -0.5f * 1800 * kPi / 180.0f, 1e-3f) << "below -2 pi and still going";
}

TEST_F(OrbitTest, ATiltedBodyStaysOnTheTurnedEllipse) {
    auto body = fw::Node::create();
    // A tilt of 45 degrees with radii 418 and 57. At -3 degrees a frame, 150 frames make 450
    // degrees, more than a full turn.
    auto orbit = KPOrbitCenterNode::create({328.5f, 437.2f}, 57, 418, 45, -3.0f, body);
    const float c = std::cos(-kPi / 4);
    const float s = std::sin(-kPi / 4);
    for (int frame = 0; frame < 150; ++frame) {
        orbit->update(1.0 / 60.0);
        const fw::Vec2 d = body->position() - orbit->position();
        // Turned back by the tilt, the point lies on the upright ellipse.
        const float x = d.x * c - d.y * s;
        const float y = d.y * c + d.x * s;
        ASSERT_NEAR((x / 418) * (x / 418) + (y / 57) * (y / 57), 1.0f, 1e-3f) << frame;
    }
}

TEST_F(OrbitTest, TheBodyKeepsItsSpeedInTimeAtAnyFrameRate) {
    // A draw of 1 << 30 is expected to start the angle at pi, as the last check shows.
    KPWorldRandom::Scope draws([] { return 1 << 30; });
    auto at60 = KPOrbitCenterNode::create({0, 0}, 10, 10, 0, -0.13f, fw::Node::create());
    auto at30 = KPOrbitCenterNode::create({0, 0}, 10, 10, 0, -0.13f, fw::Node::create());
    auto at120 = KPOrbitCenterNode::create({0, 0}, 10, 10, 0, -0.13f, fw::Node::create());
    // Sixty 1/60 s frames, thirty 1/30 s frames and a hundred and twenty 1/120 s frames all span
    // one second. All three should land at pi - 60 * 0.13 degrees, so the speed is counted in
    // degrees per sixtieth of a second.
    for (int i = 0; i < 60; ++i) at60->update(1.0 / 60.0);
    for (int i = 0; i < 30; ++i) at30->update(1.0 / 30.0);
    for (int i = 0; i < 120; ++i) at120->update(1.0 / 120.0);
    EXPECT_NEAR(at30->currentTheta(), at60->currentTheta(), 1e-4f);
    EXPECT_NEAR(at120->currentTheta(), at60->currentTheta(), 1e-4f);
    EXPECT_NEAR(at60->currentTheta(), kPi - 60 * 0.13f * kPi / 180.0f, 1e-4f);
}

TEST_F(OrbitTest, AnOrbitWithoutABodyMovesNothing) {
    // With a null body, three scheduled frames must leave both the body pointer and the orbit's
    // own position untouched.
    auto orbit = KPOrbitCenterNode::create({5, 5}, 10, 10, 30, 1.0f, nullptr);
    scene->addChild(orbit);
    harness->step(3);
    EXPECT_EQ(orbit->bodyNode(), nullptr);
    EXPECT_EQ(orbit->position(), fw::Vec2(5.0f, 5.0f));
}

}  // namespace
}  // namespace zeltest

// Motion wholly under opaque sprites drawn after it keeps no frames coming: a per-frame update
// that rests while fw::OpaqueCovers hides its reach rests exactly while that reach, with a margin
// of two target pixels, lies under upright, unfaded, normally blended sprites of fully opaque
// pixels drawn after it, outside any clip; a pixel less, or any other cover, and frames come.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "fw/ClippingNode.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/OpaqueCovers.h"
#include "fw/PixelBuffer.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/TestHarness.h"
#include "fw/Texture.h"

namespace {

constexpr float kScale = 2.0f;  // target pixels per point
constexpr std::uint32_t kOpaque = 0xFF336699u;
constexpr double kIdle = std::numeric_limits<double>::infinity();

// Moves something inside its 20 x 20 points from (100, 100) every frame, and rests while that is
// covered (when told to).
class Mover : public fw::Node {
public:
    Mover() {
        setContentSize({20.0f, 20.0f});
        setPosition(100.0f, 100.0f);
    }
    void update(double) override { ++updates; }
    bool updateIsResting() const override { return restsWhileCovered && fw::OpaqueCovers::hide(*this, reachExtent()); }
    bool restsWhileCovered = true;
    int updates = 0;
};

// A 50 x 50 point sprite from `at` (its bottom-left).
std::shared_ptr<fw::Sprite> cover(fw::Vec2 at, std::shared_ptr<fw::Texture> texture = nullptr) {
    if (!texture) texture = fw::Texture::createUniform(100, 100, kOpaque, kScale);
    auto sprite = fw::Sprite::createWithTexture(std::move(texture));
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(at);
    return sprite;
}

// Puts `mover`, grown to 200 x 200 points, inside a clipping node whose stencil is a square of
// `side` points from the mover's corner.
void clipAround(fw::Scene& scene, fw::Node& mover, float side) {
    auto stencil = fw::Sprite::createWithTexture(fw::Texture::createUniform(8, 8, kOpaque, kScale));
    stencil->setAnchorPoint({0.0f, 0.0f});
    stencil->setPosition(mover.position());
    stencil->setScale(side / 4.0f);
    auto clip = fw::ClippingNode::create(stencil);
    scene.addChild(clip);
    const std::shared_ptr<fw::Node> held = mover.shared_from_this();
    mover.removeFromParent(false);
    mover.setContentSize({200.0f, 200.0f});
    clip->addChild(held);
}

class OpaqueCoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.runScene(scene);
        scene->addChild(mover);
        mover->scheduleUpdate();
    }
    double secondsUntilDue() const { return harness.director().secondsUntilDue(); }

    fw::TestHarness harness{{320.0f, 480.0f}, kScale};
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    std::shared_ptr<Mover> mover = std::make_shared<Mover>();
};

TEST_F(OpaqueCoversTest, AnUpdateRestsOnlyWhileItsReachIsUnderOpaqueSpritesDrawnAfterIt) {
    // The reach, 100..120 each way, grown by the margin of two pixels (a point at this scale):
    // 99..121; a cover is shrunk by as much, so one from 72 to 122 reaches 121 exactly.
    struct Case {
        const char* name;
        bool rests;
        std::function<void(fw::Scene&, fw::Node& mover)> build;
    };
    const auto add = [](fw::Scene& into, std::shared_ptr<fw::Node> node, int z = 1) {
        into.addChild(node, z);
        return node;
    };
    const Case cases[] = {
        {"an opaque sprite drawn after it", true, [&](fw::Scene& s, fw::Node&) { add(s, cover({90, 90})); }},
        {"its edge just at the margin", true, [&](fw::Scene& s, fw::Node&) { add(s, cover({72, 72})); }},
        {"its edge one pixel short", false, [&](fw::Scene& s, fw::Node&) { add(s, cover({71.5f, 72})); }},
        {"two sprites side by side", true,
         [&](fw::Scene& s, fw::Node&) {
             add(s, cover({60, 90}));
             add(s, cover({105, 90}));
         }},
        {"a child of a node drawn after it", true,
         [&](fw::Scene& s, fw::Node&) {
             auto holder = add(s, fw::Node::create());
             holder->setPosition(40, 40);
             holder->addChild(cover({50, 50}));
         }},
        {"drawn before it", false, [&](fw::Scene& s, fw::Node&) { add(s, cover({90, 90}), -1); }},
        {"faded", false, [&](fw::Scene& s, fw::Node&) { add(s, cover({90, 90}))->setOpacity(0.95f); }},
        {"hidden", false, [&](fw::Scene& s, fw::Node&) { add(s, cover({90, 90}))->setVisible(false); }},
        {"turned", false, [&](fw::Scene& s, fw::Node&) { add(s, cover({90, 90}))->setRotation(3.0f); }},
        {"added onto what is under it", false,
         [&](fw::Scene& s, fw::Node&) {
             auto sprite = cover({90, 90});
             sprite->setAdditiveBlend(true);
             add(s, sprite);
         }},
        {"one pixel of its picture clear", false,
         [&](fw::Scene& s, fw::Node&) {
             fw::PixelBuffer pixels(100, 100);
             for (auto& pixel : pixels.pixels) pixel = kOpaque;
             pixels.at(50, 50) = 0;
             add(s, cover({90, 90}, fw::Texture::create(std::move(pixels), kScale)));
         }},
        {"inside a clipping rectangle", false,
         [&](fw::Scene& s, fw::Node&) {
             auto clip = fw::ClippingRectangleNode::create(fw::Rect(0, 0, 320, 480));
             add(s, clip);
             clip->addChild(cover({90, 90}));
         }},
        {"its own child", false, [&](fw::Scene&, fw::Node& m) { m.addChild(cover({-10, -10})); }},
        {"what reaches past it cut off by the stencil of a clip around it", true,
         [&](fw::Scene& s, fw::Node& m) { clipAround(s, m, 20.0f); add(s, cover({90, 90})); }},
        {"the stencil reaching one pixel past it", false,
         [&](fw::Scene& s, fw::Node& m) { clipAround(s, m, 39.5f); add(s, cover({90, 90})); }},
        {"what reaches past it off the screen", true,
         [&](fw::Scene& s, fw::Node& m) {
             m.setPosition(300.0f, 100.0f);
             add(s, cover({290, 90}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = fw::Scene::create();
        mover = std::make_shared<Mover>();
        SetUp();
        c.build(*scene, *mover);
        EXPECT_EQ(secondsUntilDue(), c.rests ? kIdle : 0.0);
        const int before = mover->updates;
        harness.step(2);
        EXPECT_EQ(mover->updates, before + 2) << "a frame that runs runs the update, covered or not";
    }
}

// Asked again at every frame's end: a cover that moves off or goes lets the motion keep frames
// coming from that frame on; an update that does not rest while covered keeps them coming.
TEST_F(OpaqueCoversTest, ACoverThatMovesOrGoesBringsTheFramesBack) {
    auto bar = cover({90, 90});
    scene->addChild(bar, 1);
    EXPECT_EQ(secondsUntilDue(), kIdle);
    bar->setPositionX(110);
    EXPECT_EQ(secondsUntilDue(), 0.0);
    bar->setPositionX(90);
    EXPECT_EQ(secondsUntilDue(), kIdle);
    bar->removeFromParent();
    EXPECT_EQ(secondsUntilDue(), 0.0);
    scene->addChild(bar, 1);
    mover->restsWhileCovered = false;
    EXPECT_EQ(secondsUntilDue(), 0.0);
}

}  // namespace

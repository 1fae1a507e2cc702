// Subtrees whose drawing misses the canvas are skipped; nothing that would show a pixel is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/ClippingNode.h"
#include "fw/DrawNode.h"
#include "fw/LayerColor.h"
#include "fw/MoveBy.h"
#include "fw/ParticleSystem.h"
#include "fw/RenderTexture.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/TestHarness.h"

namespace {

using fwtest::kClear;
using fwtest::kRed;
using fwtest::pixelAtPoint;

constexpr int kSide = 100;  // the canvas: 100 x 100 points at one pixel per point

// Paints its content rectangle red and counts how often it is visited.
class Probe : public fw::Node {
public:
    // A Node's content rectangle starts at its position, so a probe at (40, 40) covers 40..50 in
    // its parent's points.
    static std::shared_ptr<Probe> create(fw::Vec2 at, fw::Size size = {10, 10}) {
        auto probe = std::make_shared<Probe>();
        probe->setPosition(at);
        probe->setContentSize(size);
        return probe;
    }
    void visit(fw::Canvas& canvas, const fw::AffineTransform& parentToWorld) override {
        // Counts before the default traversal, so zero visits means its parent skipped it.
        ++visits;
        fw::Node::visit(canvas, parentToWorld);
    }
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        canvas.fillRect(fw::Rect({0, 0}, contentSize()), {1, 0, 0, 1});
    }
    int visits = 0;
};

// Passes every call on to another canvas but cannot tell what is visible: nothing is culled.
class UncullingCanvas final : public fw::Canvas {
public:
    // Holds a reference, so it must not outlive the inner canvas; renderUnculled keeps both in one
    // block.
    explicit UncullingCanvas(fw::Canvas& inner) : inner_(inner) {}
    int pixelsWide() const override { return inner_.pixelsWide(); }
    int pixelsHigh() const override { return inner_.pixelsHigh(); }
    void save() override { inner_.save(); }
    void restore() override { inner_.restore(); }
    void setTransform(const fw::AffineTransform& t) override { inner_.setTransform(t); }
    void clipRect(const fw::Rect& rect) override { inner_.clipRect(rect); }
    void clear(fw::Color4F color) override { inner_.clear(color); }
    void drawTexture(const fw::Texture& texture, const fw::Rect& source, const fw::Rect& destination, fw::Color4F tint,
                     bool flipX, bool flipY, fw::BlendMode blend) override {
        inner_.drawTexture(texture, source, destination, tint, flipX, flipY, blend);
    }
    void fillRect(const fw::Rect& rect, fw::Color4F color) override { inner_.fillRect(rect, color); }
    void fillGradient(const fw::Rect& rect, fw::Color4F start, fw::Color4F end, fw::Vec2 from, fw::Vec2 to) override {
        inner_.fillGradient(rect, start, end, from, to);
    }
    void drawPolygon(const std::vector<fw::Vec2>& points, fw::Color4F fill, float borderWidth, fw::Color4F border) override {
        inner_.drawPolygon(points, fill, borderWidth, border);
    }
    void drawSegment(fw::Vec2 from, fw::Vec2 to, float radius, fw::Color4F color) override {
        inner_.drawSegment(from, to, radius, color);
    }
    void drawDot(fw::Vec2 centre, float radius, fw::Color4F color) override { inner_.drawDot(centre, radius, color); }
    void beginClippedContent() override { inner_.beginClippedContent(); }
    void beginStencil() override { inner_.beginStencil(); }
    void endStencil(float threshold, bool inverted) override { inner_.endStencil(threshold, inverted); }

private:
    fw::Canvas& inner_;
};

// Renders the same tree with culling disabled. Tests compare its pixels with the culled render, so
// any skip that would have changed the picture fails.
fw::PixelBuffer renderUnculled(fw::Node& root) {
    fw::PixelBuffer target(kSide, kSide);
    {
        auto canvas = fw::renderBackend().canvasFor(target, 1.0f);
        canvas->clear({0, 0, 0, 0});
        UncullingCanvas unculled(*canvas);
        root.visit(unculled, fw::AffineTransform::identity());
    }
    return target;
}

// A container of no size at `at` (its content rectangle is a point).
std::shared_ptr<fw::Node> container(fw::Vec2 at) {
    auto node = fw::Node::create();
    node->setPosition(at);
    return node;
}

struct Case {
    std::string name;
    // Adds a subtree to the root and returns the probe to count.
    std::function<std::shared_ptr<Probe>(fw::Node& root)> build;
    // Whether the culled render should visit the returned probe (one visit) or skip it (none).
    bool visited;
};

class SubtreeCullingTest : public fwtest::AssetFixture {};

TEST_F(SubtreeCullingTest, OnlySubtreesThatMissTheCanvasAreSkipped) {
    const Case cases[] = {
        {"on the canvas", [](fw::Node& root) {
             auto probe = Probe::create({40, 40});
             root.addChild(probe);
             return probe;
         }, true},
        {"right of the canvas", [](fw::Node& root) {
             // x 105..115 lies wholly right of the 100-point canvas.
             auto probe = Probe::create({kSide + 5, 40});
             root.addChild(probe);
             return probe;
         }, false},
        {"a pixel over the edge", [](fw::Node& root) {
             // The probe covers -9.5..0.5, so it reaches half of pixel column 0 and must not be
             // skipped.
             auto probe = Probe::create({-9.5f, 40});
             root.addChild(probe);
             return probe;
         }, true},
        {"inside a container off the canvas", [](fw::Node& root) {
             // The probe ends up at -50..-45 on both axes, entirely off the canvas.
             auto parent = container({-60, -60});
             auto probe = Probe::create({10, 10}, {5, 5});
             parent->addChild(probe);
             root.addChild(parent);
             return probe;
         }, false},
        {"a container off the canvas whose child lies outside its content", [](fw::Node& root) {
             // The parent's own content is at -200..-190, but its child lands at -200 + 240 =
             // 40..50. The parent must be visited for the child to be drawn.
             auto parent = Probe::create({-200, -200});
             auto child = Probe::create({240, 240});
             parent->addChild(child);
             root.addChild(parent);
             return parent;
         }, true},
        {"a parent off the canvas turned so its child lands on it", [](fw::Node& root) {
             // The child spans local x 40..50 and y 0..10. Turned by 180 degrees that is -50..-40
             // and -10..0, which shifted by (110, 50) gives 60..70 and 40..50, on the canvas.
             auto parent = container({110, 50});
             parent->setRotation(180);
             auto probe = Probe::create({40, 0});
             parent->addChild(probe);
             root.addChild(parent);
             return probe;
         }, true},
        {"a parent on the canvas turned so its child lands off it", [](fw::Node& root) {
             // Local (0..10, 80..90) turned by 90 degrees, either way, and shifted by 50 lands at
             // x 130..140 or x -40..-30, off the canvas.
             auto parent = container({50, 50});
             parent->setRotation(90);
             auto probe = Probe::create({0, 80});
             parent->addChild(probe);
             root.addChild(parent);
             return probe;
         }, false},
        {"a scaled-up parent off the canvas", [](fw::Node& root) {
             // Local 12..13 and 1..2, times 10, give 120..130 and 10..20. Shifted by (-50, 10)
             // that is 70..80 and 20..30, on the canvas.
             auto parent = container({-50, 10});
             parent->setScale(10);
             auto probe = Probe::create({12, 1}, {1, 1});
             parent->addChild(probe);
             root.addChild(parent);
             return probe;
         }, true},
        {"a scaled-down child far out in its parent's points", [](fw::Node& root) {
             // (500..510, 100..110) scaled by (0.1, 0.5) gives 50..51 and 50..55, on the canvas.
             auto parent = container({0, 0});
             parent->setScale(0.1f, 0.5f);
             auto probe = Probe::create({500, 100});
             parent->addChild(probe);
             root.addChild(parent);
             return probe;
         }, true},
        {"a line drawn beyond its node's content", [](fw::Node& root) {
             // The zero-size parent is off the canvas, but the segment runs from x -100 to 50 in
             // world points. Culling must go by what is drawn, not by content size.
             auto parent = Probe::create({-100, 50}, {0, 0});
             auto line = fw::DrawNode::create();
             line->drawSegment({0, 0}, {150, 0}, 2, {1, 0, 0, 1});
             parent->addChild(line);
             root.addChild(parent);
             return parent;
         }, true},
        {"a sprite whose content size was set smaller than its picture", [](fw::Node& root) {
             // The 60-pixel picture spans -50..10 and so reaches the canvas, even though the
             // content size says 1x1.
             auto parent = Probe::create({-50, 50}, {0, 0});
             auto sprite = fw::Sprite::createWithTexture(fw::Texture::create(fwtest::solidPixels(60, 8, kRed)));
             sprite->setAnchorPoint({0, 0});
             sprite->setContentSize({1, 1});
             parent->addChild(sprite);
             root.addChild(parent);
             return parent;
         }, true},
        {"stencil-clipped content off the canvas", [](fw::Node& root) {
             // The stencil covers the whole canvas, but the probe itself lies at 150..160, off it.
             // Clipping must not make it count as on the canvas.
             auto stencil = fw::DrawNode::create();
             stencil->drawPolygon({{0, 0}, {200, 0}, {200, 200}, {0, 200}}, {1, 1, 1, 1}, 0, {});
             auto clip = fw::ClippingNode::create(stencil);
             auto probe = Probe::create({150, 150});
             clip->addChild(probe);
             root.addChild(clip);
             return probe;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = fw::Node::create();
        const auto probe = c.build(*root);
        const auto culled = fwtest::renderTree(*root, kSide, kSide);
        // Checked before renderUnculled runs, because that render visits every node and would add
        // one.
        EXPECT_EQ(probe->visits, c.visited ? 1 : 0);
        EXPECT_EQ(culled.pixels, renderUnculled(*root).pixels) << "a skipped subtree would have shown pixels";
    }
}

// Changes anywhere below a node reach the extents kept above it.
TEST_F(SubtreeCullingTest, ChangesBelowAreSeenOnTheNextVisit) {
    struct Change {
        std::string name;
        std::function<void(fw::Node& root, fw::Node& parent, Probe& probe)> apply;
        bool visitedAfter;
    };
    const Change changes[] = {
        {"the probe moves out", [](fw::Node&, fw::Node&, Probe& probe) { probe.setPositionX(kSide + 1); }, false},
        {"the parent moves it out", [](fw::Node&, fw::Node& parent, Probe&) { parent.setPosition({-kSide, 0}); }, false},
        {"the parent scales it out", [](fw::Node&, fw::Node& parent, Probe&) { parent.setScale(8); }, false},
        {"the parent turns and moves it in again", [](fw::Node&, fw::Node& parent, Probe&) {
             // Several changes are made before the next visit; only the final position (110, 100)
             // matters, which puts the probe at world 40..50 by 30..40.
             parent.setPosition({-kSide, 0});
             parent.setRotation(180);  // (10..20, 10..20) turned lands on (-20..-10, -20..-10)
             parent.setPositionY(100);
             parent.setPositionX(110);
         }, true},
        {"the probe grows back in", [](fw::Node&, fw::Node&, Probe& probe) {
             // The grown probe covers local -40..5, which is world -10..35, back on the canvas.
             probe.setPosition({-40, -40});
             probe.setContentSize({45, 45});
         }, true},
        {"moved out while hidden, shown again", [](fw::Node& root, fw::Node& parent, Probe& probe) {
             // Renders happen while the parent is hidden, so the probe's second visit must come
             // only after it is shown and moved back to x 20.
             parent.setVisible(false);
             fwtest::renderTree(root, kSide, kSide);
             probe.setPositionX(kSide + 1);
             fwtest::renderTree(root, kSide, kSide);
             probe.setPositionX(20);
             parent.setVisible(true);
         }, true},
        {"moved out, re-parented onto the canvas", [](fw::Node&, fw::Node& parent, Probe& probe) {
             probe.setPositionX(kSide + 1);
             // A shared pointer is kept first so that removeFromParent does not drop the last
             // reference.
             auto keep = std::static_pointer_cast<fw::Node>(probe.shared_from_this());
             probe.removeFromParent();
             // The holder at x -101 cancels the probe's x of 101, putting the probe at world
             // 30..40 by 40..50.
             auto holder = container({-kSide - 1, 0});
             holder->addChild(keep);
             parent.addChild(holder);
         }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // root > grandparent, a point off the canvas > parent at (30, 30) on it > probe
        auto root = fw::Node::create();
        // The parent sits at (30, 30) in the world, so the probe covers 40..50 at the start.
        auto grandparent = container({-50, -50});
        auto parent = container({80, 80});
        auto probe = Probe::create({10, 10});
        parent->addChild(probe);
        grandparent->addChild(parent);
        root->addChild(grandparent);
        // The first render gives the probe one visit and lets the nodes keep whatever extents they
        // compute.
        fwtest::renderTree(*root, kSide, kSide);
        ASSERT_EQ(probe->visits, 1);
        change.apply(*root, *parent, *probe);
        const auto culled = fwtest::renderTree(*root, kSide, kSide);
        // The one visit from the first render plus one more if the probe was visited after the
        // change.
        EXPECT_EQ(probe->visits, change.visitedAfter ? 2 : 1);
        EXPECT_EQ(culled.pixels, renderUnculled(*root).pixels);
    }
}

TEST_F(SubtreeCullingTest, ARunningActionBringsASkippedSubtreeIntoView) {
    fw::TestHarness harness({kSide, kSide});
    auto scene = fw::Scene::create();
    // The probe starts at x 120..130, off the canvas, and the first frame skips it.
    auto parent = container({kSide + 20, 0});
    auto probe = Probe::create({0, 40});
    parent->addChild(probe);
    scene->addChild(parent);
    harness.runScene(scene);
    harness.renderFrame();
    EXPECT_EQ(probe->visits, 0);
    parent->runAction(fw::MoveBy::create(0.5, {-60, 0}));
    // MoveBy shifts the parent by 60 in 0.5 s, so the probe lands at 60..70 by 40..50 and the
    // point (65, 45) is red.
    harness.advance(0.5);
    const auto frame = harness.renderFrame();
    EXPECT_EQ(probe->visits, 1);
    EXPECT_EQ(pixelAtPoint(frame, 65, 45), kRed);
}

TEST_F(SubtreeCullingTest, ARenderTextureCullsAgainstItsOwnPicture) {
    auto texture = fw::RenderTexture::create({40, 40}, 1.0f);
    auto inside = Probe::create({10, 10});
    // The outside probe at 50..60 fits the 100-point main canvas but not the 40-point texture, so
    // it must be skipped.
    auto outside = Probe::create({50, 10});
    auto tree = fw::Node::create();
    tree->addChild(inside);
    tree->addChild(outside);
    texture->beginWithClear({0, 0, 0, 0});
    texture->render(*tree);
    texture->end();
    EXPECT_EQ(inside->visits, 1);
    EXPECT_EQ(outside->visits, 0);

    // The picture, its bottom-left at (-5, -5) on the main canvas.
    auto root = fw::Node::create();
    texture->setPosition({15, 15});
    root->addChild(texture);
    const auto image = fwtest::renderTree(*root, kSide, kSide);
    // The inside probe at texture points 10..20 appears at -5 + 10 = 5..15 on the canvas, which
    // contains (7, 7).
    EXPECT_EQ(pixelAtPoint(image, 7, 7), kRed);
    // (30, 30) on the canvas is texture point (35, 35), where nothing was drawn.
    EXPECT_EQ(pixelAtPoint(image, 30, 30), kClear);
}

TEST_F(SubtreeCullingTest, FreeParticlesStayDrawnWhereTheyWereEmittedWhenTheirParentMovesAway) {
    writePng("dot.png", 4, 4, fwtest::kWhite);
    fw::ParticleDefinition d;
    d.texture = "dot.png";
    // With one particle, no speed and no spread, and a life of 10, the particle stays put for the
    // whole test.
    d.maxParticles = 1;
    d.emissionRate = 100;
    d.life = 10;
    d.lifeVariance = 0;
    d.speed = 0;
    d.speedVariance = 0;
    d.positionVariance = {};
    d.startSize = d.endSize = 6;
    d.startSizeVariance = d.endSizeVariance = 0;
    d.startColor = d.endColor = {1, 0, 0, 1};
    d.startColorVariance = d.endColorVariance = {0, 0, 0, 0};
    auto root = fw::Node::create();
    auto parent = container({50, 50});
    auto system = fw::ParticleSystem::create(d);
    parent->addChild(system);
    root->addChild(parent);
    // 0.05 s at a rate of 100 per second would emit 5, but maxParticles keeps it to 1, placed at
    // the parent's (50, 50).
    system->update(0.05);
    ASSERT_EQ(system->particleCount(), 1u);
    // The parent moves entirely off the canvas, but the particle is expected to stay where it was
    // emitted. The system must not be skipped on account of its parent.
    parent->setPosition({kSide + 50, 50});
    const auto image = fwtest::renderTree(*root, kSide, kSide);
    EXPECT_EQ(pixelAtPoint(image, 50, 50), kRed);
}

}  // namespace

/*
 * Checks how KPWorldBaseNode turns a decoration table into nodes. TableWorld answers the base
 * class's overrides with a table each test writes, and buildOnStage places it at (0, 200) under a
 * MapContent in the fixture's scene before switching it on stage. Tests then find the built
 * sprites by uid and read their scale, parent, position and texture. The order is create (which
 * runs initWorld), then addChild, then the status switch, and going off stage must undo everything
 * that going on stage set up. The phone, retina and iPad fixtures share the same helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/Actions.h"
#include "fw/TextureCache.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPWorldBaseNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;
using zel::KPWorldSprite;
using zel::KPWorldSpriteItem;

// A world whose decoration table a test writes.
class TableWorld : public KPWorldBaseNode {
public:
    // The fields are filled before initWorld runs, so any override it calls already answers with
    // the test's table, sheet and flag.
    static std::shared_ptr<TableWorld> create(std::vector<KPWorldSpriteItem> items, bool renderAll = true,
                                              std::string batch = "world_ice") {
        auto world = std::make_shared<TableWorld>();
        world->items_ = std::move(items);
        world->renderAll_ = renderAll;
        world->batch_ = std::move(batch);
        world->initWorld();
        return world;
    }
    // The sheet is world_ice unless a test passes another, as the missing-sheet test does.
    std::optional<std::string> getBatchName() const override { return batch_; }
    std::vector<KPWorldSpriteItem> getSpriteItems() const override { return items_; }
    float getIdealContentHeight() const override { return 1000.0f; }
    bool shouldRenderAllInBatch() const override { return renderAll_; }
    std::string getCorrespondingPackName() const override { return "packNameAntarctic"; }

private:
    std::vector<KPWorldSpriteItem> items_;
    bool renderAll_ = true;
    std::string batch_;
};

// A minimal map: a node the world can be added under, which ignores which world is on screen.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

// A picture with a fixed png and every optional field unset, so each test sets only what it
// checks.
KPWorldSpriteItem picture(std::string uid, float x, float y) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    item.uid = std::move(uid);
    item.png = "iw_cloud_a.png";
    item.xpos = x;
    item.ypos = y;
    return item;
}

// controlPairs is a flat list of x, y values: {-5, 0, 5, 0, 0, 4} gives three points, a triangle 4
// high, in a 10 by 10 shape.
KPWorldSpriteItem shape(std::string uid, std::vector<float> pairs, float w, float h) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypeShape;
    item.uid = std::move(uid);
    item.controlPairs = std::move(pairs);
    item.w = w;
    item.h = h;
    item.fillColor = 0x336699;
    return item;
}

template <class Fixture>
class DecorationTest : public Fixture {
protected:
    // The y of 200 is what lifts an above-everything sprite from 40 to 240 on the map. renderAll
    // decides whether top-level pictures go into the container.
    std::shared_ptr<TableWorld> buildOnStage(std::vector<KPWorldSpriteItem> items, bool renderAll = true) {
        content = std::make_shared<MapContent>();
        this->scene->addChild(content);
        auto world = TableWorld::create(std::move(items), renderAll);
        world->setPosition(0.0f, 200.0f);
        content->addChild(world, 10);
        world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
        return world;
    }
    static std::shared_ptr<KPWorldSprite> sprite(const TableWorld& world, const std::string& uid) {
        return std::dynamic_pointer_cast<KPWorldSprite>(world.getSpriteByName(uid));
    }
    std::shared_ptr<MapContent> content;
};

class PhoneDecorationTest : public DecorationTest<WorldFixture> {};

class RetinaFixture : public WorldFixture {
protected:
    RetinaFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};
class RetinaDecorationTest : public DecorationTest<RetinaFixture> {};
class IPadDecorationTest : public DecorationTest<IPadWorldFixture> {};

TEST_F(PhoneDecorationTest, FlipsRotationTintAndScalesApplyInTheirOrder) {
    auto flipped = picture("flipped", 10, 20);
    flipped.flipX = true;
    flipped.rotation = 180.0f;
    auto both = picture("both", 0, 0);
    both.scale = 0.7f;
    both.scaleY = 1.1f;
    auto alone = picture("alone", 0, 0);
    alone.scaleY = 1.1f;
    auto zeroScale = picture("zeroScale", 0, 0);
    zeroScale.scale = 0.0f;
    zeroScale.scaleX = 2.0f;
    auto mirrored = picture("mirrored", 0, 0);
    mirrored.flipY = true;
    mirrored.scale = 0.5f;
    mirrored.tintColor = 0xFF0000;
    const auto world = buildOnStage({flipped, both, alone, zeroScale, mirrored});

    struct Case {
        const char* uid;
        float scaleX;
        float scaleY;
    };
    const Case cases[] = {
        {"flipped", 1.0f, -1.0f},  // upside down and turned half round: mirrored left to right
        {"both", 0.7f, 0.7f},      // "scale" wins over "scaleY"
        {"alone", 1.0f, 1.1f},
        {"zeroScale", 2.0f, 1.0f},  // a zero "scale" counts as absent
        {"mirrored", -0.5f, 0.5f},  // the flip keeps its sign through the scale
    };
    // With renderAll on, every picture lands in the container, hides once off screen and reports
    // the png_sprite type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        const auto built = sprite(*world, c.uid);
        ASSERT_TRUE(built);
        EXPECT_FLOAT_EQ(built->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(built->scaleY(), c.scaleY);
        EXPECT_EQ(built->parent(), world->containerNode().get());
        EXPECT_TRUE(built->shouldHideOnceOffScreen());
        EXPECT_EQ(built->type(), "png_sprite");
    }
    EXPECT_FLOAT_EQ(sprite(*world, "flipped")->rotation(), 180.0f);
    EXPECT_EQ(sprite(*world, "flipped")->position(), fw::Vec2(10.0f, 20.0f));
    EXPECT_EQ(sprite(*world, "mirrored")->color(), (fw::Color3B{255, 0, 0}));
}

TEST_F(PhoneDecorationTest, TopLevelSpritesGoOnTheWorldItselfUnlessItRendersAllInItsContainer) {
    auto item = picture("alone", 5, 6);
    item.zOrder = 3;
    // renderAll is off here, so the picture goes on the world and keeps its own zOrder.
    const auto world = buildOnStage({item, shape("flat", {-5, 0, 5, 0, 0, 4}, 10, 10)}, false);
    EXPECT_EQ(sprite(*world, "alone")->parent(), world.get());
    EXPECT_EQ(sprite(*world, "alone")->zOrder(), 3);
    EXPECT_EQ(sprite(*world, "flat")->parent(), world.get()) << "shapes never go into the container";
}

TEST_F(PhoneDecorationTest, AboveEverythingGoesOnTheMapAtFiftyAndLeavesWithTheWorld) {
    auto item = picture("cloud", 30, 40);
    item.parent = KPWorldSpriteItem::kAboveEverything;
    item.zOrder = 7;
    const auto world = buildOnStage({item});
    // Map-level sprites are reachable only through spritesAddedToParent.
    const auto cloud = world->spritesAddedToParent().at(0);
    EXPECT_EQ(cloud->parent(), content.get());
    // The item's zOrder of 7 is ignored in favour of kAboveEverythingZ.
    EXPECT_EQ(cloud->zOrder(), KPWorldBaseNode::kAboveEverythingZ);
    // The position is the table position plus the world's own (0, 200).
    EXPECT_EQ(cloud->position(), fw::Vec2(30.0f, 240.0f));
    EXPECT_EQ(world->getSpriteByName("cloud"), nullptr) << "sprites on the map are not the world's to find";

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    // Going off stage removes the map-level sprite from the map and forgets it.
    EXPECT_EQ(cloud->parent(), nullptr);
    EXPECT_TRUE(world->spritesAddedToParent().empty());
}

// A child's table x and y count from its parent's centre: the child at (10, -5) sits at half the
// body's width plus 10 and half its height minus 5. A parent uid with no built sprite drops the
// child. A shape's carrier has no content size, so (3, 4) is kept as given.
TEST_F(PhoneDecorationTest, ChildrenSitFromTheirParentsCentreAndAMissingParentLeavesThemOut) {
    auto child = picture("child", 10, -5);
    child.parent = "body";
    auto orphan = picture("orphan", 0, 0);
    orphan.parent = "nobody";
    auto onShape = picture("onShape", 3, 4);
    onShape.parent = "flat";
    const auto world = buildOnStage(
        {picture("body", 100, 100), child, orphan, shape("flat", {-5, 0, 5, 0, 0, 4}, 10, 10), onShape});
    const auto body = sprite(*world, "body");
    const auto built = sprite(*world, "child");
    ASSERT_TRUE(built);
    EXPECT_EQ(built->parent(), body.get());
    EXPECT_FLOAT_EQ(built->positionX(), body->contentSize().width / 2.0f + 10.0f);
    EXPECT_FLOAT_EQ(built->positionY(), body->contentSize().height / 2.0f - 5.0f);
    EXPECT_EQ(world->getSpriteByName("orphan"), nullptr);
    EXPECT_EQ(sprite(*world, "onShape")->position(), fw::Vec2(3.0f, 4.0f)) << "a shape's carrier has no size";
}

TEST_F(PhoneDecorationTest, TheContainerIsSearchedFirstThenTheWorldThenItsWholeTree) {
    auto deep = picture("twin", 0, 0);
    deep.parent = "holder";
    const auto world = buildOnStage({picture("holder", 0, 0), deep, shape("twin", {0, 0, 1, 0, 0, 1}, 2, 2),
                                     shape("dup", {0, 0, 1, 0, 0, 1}, 2, 2), picture("dup", 0, 0)},
                                    true);
    // Shared uids: the container's direct children first, then the world's, then deeper.
    EXPECT_EQ(world->getSpriteByName("dup")->parent(), world->containerNode().get());
    EXPECT_EQ(world->getSpriteByName("twin")->parent(), world.get());
    EXPECT_EQ(world->getSpriteByName("holder")->parent(), world->containerNode().get());
    // The deeper twin can still be reached by name from its own parent.
    EXPECT_EQ(sprite(*world, "holder")->getChildByName("twin")->parent(), sprite(*world, "holder").get());
    EXPECT_EQ(world->getSpriteByName("none"), nullptr);
}

// The shape's texture is cached under its uid. The rotate action on the first picture checks that
// going off stage also stops actions the world did not start itself.
TEST_F(PhoneDecorationTest, OnOffOnRebuildsTheSameWorldAndLeavesNothingBehind) {
    auto above = picture("cloud", 0, 0);
    above.parent = KPWorldSpriteItem::kAboveEverything;
    const auto world = buildOnStage({picture("a", 1, 2), above, shape("flat", {-5, 0, 5, 0, 0, 4}, 10, 10)});
    auto& center = plat::NotificationCenter::defaultCenter();
    const std::size_t observersOn = center.observerCount(plat::kNotificationMapScrolled);
    ASSERT_NE(fw::TextureCache::shared().textureForKey("flat"), nullptr);
    const auto first = sprite(*world, "a");
    first->runAction(fw::RepeatForever::create(fw::RotateBy::create(1.0, 90.0f)));

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_EQ(content->childrenCount(), 1u) << "only the world stays on the map";
    EXPECT_EQ(fw::TextureCache::shared().textureForKey("flat"), nullptr);
    EXPECT_TRUE(world->shapeTextureNames().empty());
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), 0u);
    EXPECT_EQ(first->numberOfRunningActions(), 0u);

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), observersOn);
    EXPECT_EQ(sprite(*world, "a")->position(), fw::Vec2(1.0f, 2.0f));
    EXPECT_NE(fw::TextureCache::shared().textureForKey("flat"), nullptr) << "the shape is drawn again";
    // One map-level cloud again after the second visit, not two.
    EXPECT_EQ(world->spritesAddedToParent().size(), 1u);
}

// The world never went on stage, yet switching it off stage must still succeed and leave it empty.
TEST_F(PhoneDecorationTest, AFreshWorldGoesOffStageSafely) {
    content = std::make_shared<MapContent>();
    scene->addChild(content);
    const auto world = TableWorld::create({picture("a", 0, 0)});
    content->addChild(world);
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->status(), KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
}

TEST_F(PhoneDecorationTest, AMissingSheetLeavesTheWorldBuildingWithOneLogLine) {
    std::vector<std::string> errors;
    // Catches error lines only. The previous sink is restored right after the build so that later
    // output reaches it.
    const auto previous = plat::setLogSink([&errors](plat::LogLevel level, const std::string& line) {
        if (level == plat::LogLevel::Error) errors.push_back(line);
    });
    content = std::make_shared<MapContent>();
    scene->addChild(content);
    auto a = picture("a", 0, 0);
    a.png = "nowhere_a.png";
    auto b = picture("b", 0, 0);
    b.png = "nowhere_b.png";
    auto child = picture("child", 1, 1);
    child.png = "nowhere_child.png";
    child.parent = "a";
    // All three pngs and the world_nowhere sheet are absent, and child still names a as its
    // parent.
    const auto world = TableWorld::create({a, b, child}, true, "world_nowhere");
    content->addChild(world);
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    plat::setLogSink(previous);
    ASSERT_TRUE(world->getSpriteByName("child")) << "the tree is built all the same";
    EXPECT_EQ(world->status(), KPWorldBaseNode::kStatusOnStage);
    // The frame cache names the missing sheet, the world counts its pictures once.
    EXPECT_EQ(errors.size(), 2u);
    for (const auto& line : errors) SCOPED_TRACE(line);
}

// kRate is the retina shrink applied to top-level pictures and multiplied into any table scale, so
// 0.7 gives 0.7 times kRate. A child of a shrunk parent is not scaled itself, so its table x of 10
// becomes 10 / 0.8333333 = 12 in the parent's local space.
TEST_F(RetinaDecorationTest, RetinaTopLevelSpritesShrinkAndTheirChildrenSitInTheParentsSpace) {
    auto scaled = picture("scaled", 0, 0);
    scaled.scale = 0.7f;
    auto child = picture("child", 10, 0);
    child.parent = "plain";
    auto onShape = picture("onShape", 0, 0);
    onShape.parent = "flat";
    const auto world =
        buildOnStage({scaled, picture("plain", 50, 50), child, shape("flat", {0, 0, 1, 0, 0, 1}, 2, 2), onShape});
    constexpr float kRate = 0.8333333f;
    EXPECT_FLOAT_EQ(sprite(*world, "scaled")->scaleX(), 0.7f * kRate);
    EXPECT_FLOAT_EQ(sprite(*world, "scaled")->scaleY(), 0.7f * kRate);
    const auto plain = sprite(*world, "plain");
    EXPECT_FLOAT_EQ(plain->scaleX(), kRate);
    const auto built = sprite(*world, "child");
    EXPECT_NEAR(built->positionX() - plain->contentSize().width / 2.0f, 12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(built->scaleX(), 1.0f) << "the parent already carries the rate";
    EXPECT_FLOAT_EQ(sprite(*world, "onShape")->scaleX(), kRate) << "a shape's child carries the rate itself";
    EXPECT_FLOAT_EQ(sprite(*world, "flat")->scaleX(), 1.0f) << "shapes keep their size in points";
}

// Positions grow by 2.4, so (10, 20) becomes (24, 48), while a picture's scale stays 1. The 100 by
// 50 shape's texture becomes 240 by 120.
TEST_F(IPadDecorationTest, IPadPositionsAndShapesGrowByTwoPointFour) {
    const auto world = buildOnStage({picture("a", 10, 20), shape("flat", {-50, 0, 50, 0, 0, 40}, 100, 50)});
    EXPECT_FLOAT_EQ(sprite(*world, "a")->positionX(), 24.0f);
    EXPECT_FLOAT_EQ(sprite(*world, "a")->positionY(), 48.0f);
    EXPECT_FLOAT_EQ(sprite(*world, "a")->scaleX(), 1.0f);
    const auto texture = fw::TextureCache::shared().textureForKey("flat");
    ASSERT_TRUE(texture);
    EXPECT_FLOAT_EQ(texture->contentSize().width, 240.0f);
    EXPECT_FLOAT_EQ(texture->contentSize().height, 120.0f);
    // The apex at 40 points grows to 96 above the middle line: a point 48 above it is inside.
    const auto& pixels = texture->pixels();
    const int x = pixels.width / 2;
    // Rows count from the top, so a tenth of the height down is 108 of the 120 points up, inside
    // the grown apex. The top byte, read as alpha, must be non-zero.
    const int y = static_cast<int>(pixels.height * (1.0f - 108.0f / 120.0f));
    EXPECT_NE(pixels.at(x, y) >> 24, 0u);
}

}  // namespace
}  // namespace zeltest

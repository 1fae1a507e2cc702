// The beyond band on stage: its layers and decoration, the 0.5 s spawn loop over its 13 slots,
// the choice between the spawn kinds and how long each holds its slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "model/ColorFromHex.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "worldart/KPDialLineCircleNode.h"
#include "worldart/KPShapesGroup.h"
#include "fw/Director.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldParent.h"
#include "ScriptedDraws.h"
#include "WorldTestSupport.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;
using zel::KPWorldBeyondNode;

// A plain node that satisfies KPWorldParent so the world can sit under it; setCurWorldOnScreen
// ignores the world it is given.
class MapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(KPWorldBaseNode&) override {}
};

// The scripted draws first, then r = 0 and r = 0.3 in turn: every later choice is a dancing
// primitive held D = 6 s, and two tints in a row always differ (a pair's second tint excludes the
// first's colour, so a constant source would draw for ever).
class DrawsThenSteady {
public:
    explicit DrawsThenSteady(std::vector<int> draws)
        : draws_(std::move(draws)), scope_([this] {
              if (next_ < draws_.size()) return draws_[next_++];
              // The count past the script picks the value: with a two-draw script the third draw
              // is 0, the fourth drawAt(0.3), the fifth 0 again, and so on.
              return (next_++ - draws_.size()) % 2 == 0 ? 0 : drawAt(0.3);
          }) {}

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
    zel::KPWorldRandom::Scope scope_;
};

// The draw closest below `bound` and the first at or above it, as the loop compares them (the
// float r widened to double).
int lastDrawBelow(double bound) {
    const auto r = [](int draw) { return static_cast<double>(zel::KPWorldRandom::unitOf(draw)); };
    // Start near the bound, step down while r is still at or above it, then up while the next draw
    // is still below it; rounding in drawAt cannot leave the answer one step off.
    int draw = drawAt(bound);
    while (r(draw) >= bound) --draw;
    while (r(draw + 1) < bound) ++draw;
    return draw;
}
// One past the last draw below the bound is the first draw whose r is at or above it.
int firstDrawFrom(double bound) { return lastDrawBelow(bound) + 1; }

bool shows(const fw::Node& node, const char* frame) {
    const auto* sprite = dynamic_cast<const fw::Sprite*>(&node);
    const auto shown = fw::SpriteFrameCache::shared().spriteFrameByName(frame);
    // Returns false when the node is not a sprite or the frame is not cached, rather than
    // dereferencing null.
    return sprite && shown && sprite->isFrameDisplayed(*shown);
}

template <class Fixture>
class BeyondTest : public Fixture {
protected:
    std::shared_ptr<KPWorldBeyondNode> putOnStage() {
        content = std::make_shared<MapContent>();
        // The world sits at z 10 under the content node; switching it on stage is expected to take
        // slot 13 at once and start the spawn loop.
        this->scene->addChild(content);
        world = KPWorldBeyondNode::create();
        content->addChild(world, 10);
        world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
        return world;
    }

    std::vector<std::string> takenUids() const {
        // Listed in animationLocations order, which runs from "1" up to "13", so the taken uids
        // come out in ascending order.
        std::vector<std::string> taken;
        for (const auto& slot : world->animationLocations()) {
            if (slot.isTaken) taken.push_back(slot.uid);
        }
        return taken;
    }

    void takeEverySlot() {
        // Each call takes one free slot and is truthy until none is left, so the loop ends with
        // all 13 slots taken.
        while (world->getAnAvailableLocationForAnimation()) {
        }
    }

    std::size_t countChildren(const std::function<bool(const fw::Node&)>& matches) const {
        std::size_t count = 0;
        for (const auto& child : world->children()) count += matches(*child) ? 1 : 0;
        return count;
    }

    // What the last spawn put on the world, told by its piece and its extras.
    std::string lastSpawn() const {
        const auto& children = world->children();
        std::size_t arcs = 0;
        std::size_t dials = 0;
        std::string piece = "nothing";
        // Part-circle sprites count as arcs and dial nodes as dials; among the remaining children,
        // a later one that is a group or shows one of the three piece frames overwrites the piece
        // found so far.
        for (const auto& child : children) {
            if (shows(*child, "bw_part_circle.png")) {
                ++arcs;
            } else if (dynamic_cast<const zel::KPDialLineCircleNode*>(child.get())) {
                ++dials;
            } else if (dynamic_cast<const zel::KPShapesGroup*>(child.get())) {
                piece = "group";
            } else {
                for (const char* frame : {"bw_filled_circle.png", "bw_star.png", "bw_circle.png"}) {
                    if (shows(*child, frame)) piece = frame;
                }
            }
        }
        // For instance a swirl reads "bw_circle.png arcs 8 dials 0".
        return piece + " arcs " + std::to_string(arcs) + " dials " + std::to_string(dials);
    }

    std::shared_ptr<MapContent> content;
    std::shared_ptr<KPWorldBeyondNode> world;
};

using PhoneBeyondTest = BeyondTest<WorldFixture>;
using IPadBeyondTest = BeyondTest<IPadWorldFixture>;

template <class Layer>
std::vector<const Layer*> layersOf(const KPWorldBeyondNode& world) {
    std::vector<const Layer*> layers;
    for (const auto& child : world.children()) {
        // Children of any other type are skipped; the kept ones stay in child order.
        if (const auto* layer = dynamic_cast<const Layer*>(child.get())) layers.push_back(layer);
    }
    return layers;
}

TEST_F(PhoneBeyondTest, FiveLayersCoverTheBandUnderTheDecoration) {
    DrawsThenSteady steady({});
    putOnStage();
    const auto& children = world->children();
    ASSERT_GE(children.size(), 6u);
    struct Case {
        float height;
        float centreY;
        std::uint32_t from;
        std::uint32_t to;  // a gradient's top colour; 0 for a flat layer
    };
    // Each gradient runs from the colour of the flat layer below it to the colour of the flat
    // layer above it, so the five bands meet without a seam.
    const Case cases[] = {
        {323, 162.7f, 0x5959A8, 0},        {416, 532, 0x5959A8, 0x39AA7E}, {496, 988, 0x39AA7E, 0},
        {237, 1354.5f, 0x39AA7E, 0x3A2141}, {171, 1558.5f, 0x3A2141, 0},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const fw::Node& layer = *children[i];
        EXPECT_EQ(layer.contentSize(), fw::Size(320.0f, cases[i].height));
        EXPECT_EQ(layer.position(), fw::Vec2(160.0f, cases[i].centreY));
        EXPECT_EQ(layer.anchorPoint(), fw::Vec2(0.5f, 0.5f));
        if (cases[i].to == 0) {
            ASSERT_TRUE(dynamic_cast<const fw::LayerColor*>(&layer));
            EXPECT_EQ(layer.color(), zel::colorFromHex(cases[i].from).toColor3B());
        } else {
            const auto* gradient = dynamic_cast<const fw::LayerGradient*>(&layer);
            ASSERT_TRUE(gradient);
            EXPECT_EQ(gradient->startColor(), zel::colorFromHex(cases[i].from).toColor3B()) << "bottom edge";
            EXPECT_EQ(gradient->endColor(), zel::colorFromHex(cases[i].to).toColor3B()) << "top edge";
            EXPECT_EQ(gradient->vector(), fw::Vec2(0.0f, 1.0f));
        }
    }
    EXPECT_EQ(children[5], world->containerNode()) << "the decoration draws above the layers";
    // The container holds the decoration: eight sprites such as the paths and the band's edge.
    EXPECT_EQ(world->containerNode()->childrenCount(), 8u);
    EXPECT_TRUE(shows(*world->getSpriteByName("bw_path_d_4"), "bw_path_d.png"));
    EXPECT_EQ(world->getSpriteByName("bw_beyond_edge_1")->position(), fw::Vec2(160.5f, -20.8f));
}

TEST_F(IPadBeyondTest, IPadLayersAndSlotPiecesGrowByTwoPointFour) {
    DrawsThenSteady steady({});
    putOnStage();
    const fw::Node& top = *world->children()[4];
    // 320 × 2.4 = 768 wide and 160 × 2.4 = 384 across.
    EXPECT_FLOAT_EQ(top.contentSize().width, 768.0f);
    EXPECT_FLOAT_EQ(top.contentSize().height, 171.0f * 2.4f);
    EXPECT_FLOAT_EQ(top.position().x, 384.0f);
    EXPECT_FLOAT_EQ(top.position().y, 1558.5f * 2.4f);

    // Slots 12 to 5 taken by hand: the next star takes slot "4" at (264.1, 415.7).
    for (int i = 0; i < 8; ++i) world->getAnAvailableLocationForAnimation();
    world->spawnAStar();
    const auto star = world->children().back();
    EXPECT_TRUE(shows(*star, "bw_star.png"));
    // Slot "4" scaled: 264.1 × 2.4 = 633.84 and 415.7 × 2.4 = 997.68.
    EXPECT_NEAR(star->position().x, 633.84f, 1e-3f);
    EXPECT_NEAR(star->position().y, 997.68f, 1e-3f);

    // A collide-and-break in slot "3" drops its dial circle and its arc on the same point.
    const std::size_t before = world->childrenCount();
    world->spawnACollideAndBreak();
    // Three new children: the dial circle, the arc and the shapes group, each placed at slot "3"
    // scaled by 2.4.
    ASSERT_EQ(world->childrenCount(), before + 3);
    for (std::size_t i = before; i < before + 3; ++i) {
        EXPECT_NEAR(world->children()[i]->position().x, 56.0f * 2.4f, 1e-3f);
        EXPECT_NEAR(world->children()[i]->position().y, 297.7f * 2.4f, 1e-3f);
    }
}

TEST_F(PhoneBeyondTest, SlotsFillFromTheTopOneTickAtATime) {
    // No scripted source here; only the slots are checked, so whatever kinds the draws choose do
    // not matter.
    putOnStage();
    EXPECT_EQ(takenUids(), (std::vector<std::string>{"13"}));
    const fw::Vec2 top(64.0f, 1552.0f);
    // At least one, because a piece can bring extras placed on the same point.
    EXPECT_EQ(countChildren([&](const fw::Node& n) { return n.position() == top; }) >= 1, true)
        << "the first piece sits at slot 13";
    harness->advance(0.5);
    EXPECT_EQ(takenUids(), (std::vector<std::string>{"12", "13"}));
    harness->advance(0.5);
    EXPECT_EQ(takenUids(), (std::vector<std::string>{"11", "12", "13"}));
}

TEST_F(PhoneBeyondTest, AFullBandSkipsTicksAndTheNextTickAfterAReleaseRetakesTheSlot) {
    putOnStage();
    takeEverySlot();
    const std::size_t pieces = world->childrenCount();
    harness->advance(0.5);
    EXPECT_EQ(world->childrenCount(), pieces) << "a tick without a free slot adds nothing";
    EXPECT_TRUE(world->isSpawning()) << "and the loop goes on";

    world->releaseALocationSpotByUid("5");
    // An unknown uid is ignored: the count falls by one only, from 13 to 12.
    world->releaseALocationSpotByUid("no such slot");
    EXPECT_EQ(takenUids().size(), 12u);
    // Slot 5 is the only free one, so the next tick must take it again.
    harness->advance(0.5);
    EXPECT_EQ(takenUids().size(), 13u) << "slot 5 is taken again";
    EXPECT_GT(world->childrenCount(), pieces);
}

// Held still (the band on stage but out of view), the ticks wait with the pieces and keep no
// frames coming; let go, they go on at the same pace.
TEST_F(PhoneBeyondTest, HeldStillTheTicksWait) {
    putOnStage();
    harness->advance(1.0);
    const std::size_t taken = takenUids().size();
    world->setHeldStill(true);
    // More than a minute until the next due frame: nothing is scheduled while the band is held.
    EXPECT_GT(fw::Director::shared().secondsUntilDue(), 60.0);
    harness->advance(3.0);
    EXPECT_EQ(takenUids().size(), taken);
    world->setHeldStill(false);
    harness->advance(1.0);
    // Released, the loop ticks every 0.5 s again: two more slots in 1 s, and none for the 3 s it
    // was held.
    EXPECT_EQ(takenUids().size(), taken + 2);
}

TEST_F(PhoneBeyondTest, OffAndOnAgainStartsWithFreeSlotsAndOneLoop) {
    auto& center = plat::NotificationCenter::defaultCenter();
    putOnStage();
    harness->advance(2.0);
    const std::size_t observersOn = center.observerCount(plat::kNotificationMapScrolled);
    // The slot taken on the switch plus four ticks in 2 s gives 5.
    ASSERT_EQ(takenUids().size(), 5u);

    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_FALSE(world->isSpawning()) << "the loop ends";
    // Going off stage also drops the map-scrolled observer.
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), 0u);
    harness->advance(1.0);
    EXPECT_EQ(world->childrenCount(), 0u);

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(takenUids(), (std::vector<std::string>{"13"}));
    EXPECT_EQ(layersOf<fw::LayerColor>(*world).size(), 3u);
    EXPECT_EQ(layersOf<fw::LayerGradient>(*world).size(), 2u);
    EXPECT_EQ(world->containerNode()->childrenCount(), 8u);
    // Back on stage, the observer count matches the first stay on stage, so the observer is not
    // registered twice.
    EXPECT_EQ(center.observerCount(plat::kNotificationMapScrolled), observersOn);
    EXPECT_TRUE(world->isSpawning());
    harness->advance(0.5);
    // A second, leftover loop would have taken two slots in this 0.5 s.
    EXPECT_EQ(takenUids().size(), 2u) << "one tick per 0.5 s: a single loop";
    harness->advance(1.0);
    EXPECT_EQ(takenUids().size(), 4u);
}

TEST_F(PhoneBeyondTest, TheChoiceBoundsIncludeTheirLowerEnd) {
    struct Case {
        const char* name;
        std::vector<int> draws;  // the choice, then the five-way draw; every later draw is 0
        const char* spawn;
    };
    // Multiples of it by 3, 5, 7 and 9 aim at the middles of the other fifths, near 0.3, 0.5, 0.7
    // and 0.9.
    const int fifth = drawAt(0.1);  // the middle of the first fifth
    const Case cases[] = {
        {"zero", {0, 0}, "bw_filled_circle.png arcs 0 dials 0"},
        {"just below 0.55", {lastDrawBelow(0.55)}, "bw_filled_circle.png arcs 0 dials 0"},
        {"0.55", {firstDrawFrom(0.55)}, "bw_star.png arcs 0 dials 0"},
        {"just below 0.65", {lastDrawBelow(0.65)}, "bw_star.png arcs 0 dials 0"},
        {"0.65, first fifth", {firstDrawFrom(0.65), fifth}, "group arcs 2 dials 0"},
        {"second fifth", {kTopDraw - 1000, fifth * 3}, "group arcs 2 dials 1"},
        {"third fifth", {kTopDraw - 1000, fifth * 5}, "group arcs 0 dials 0"},
        {"fourth fifth", {kTopDraw - 1000, fifth * 7}, "bw_circle.png arcs 8 dials 0"},
        {"last fifth", {kTopDraw - 1000, fifth * 9}, "group arcs 1 dials 1"},
        {"r = 1 twice", {kTopDraw, kTopDraw}, "group arcs 1 dials 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawsThenSteady draws(c.draws);
        putOnStage();
        EXPECT_EQ(lastSpawn(), c.spawn);
        // Taking the world off and the content down lets each case start from a fresh stage.
        world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
        content->removeFromParent(true);
    }
}

TEST_F(PhoneBeyondTest, EachKindHoldsItsSlotForItsLife) {
    struct Case {
        const char* name;
        std::vector<int> draws;
        double life;  // seconds
    };
    // With the steady draws after the script the hold time D is 6 s.
    const Case cases[] = {
        {"dancing primitive", {0}, 10.0},
        {"star", {drawAt(0.6)}, 10.0},
        {"swirl", {drawAt(0.75), drawAt(0.7)}, 10.0},
        {"fighting pair", {drawAt(0.75), 0}, 13.0},
        {"big and small", {drawAt(0.75), drawAt(0.3)}, 10.0},
        {"tear drops", {drawAt(0.75), drawAt(0.5)}, 8.0},
        {"collide and break", {drawAt(0.75), drawAt(0.9)}, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawsThenSteady draws(c.draws);
        putOnStage();
        // The first piece sits at slot 13's point, where the loop's first spawn puts it.
        const auto first = std::find_if(world->children().begin(), world->children().end(), [](const auto& n) {
            return n->position() == fw::Vec2(64.0f, 1552.0f);
        });
        ASSERT_NE(first, world->children().end());
        const std::weak_ptr<fw::Node> piece = *first;
        // Still alive 0.1 s before its life ends, with slot 13 still taken, and gone 0.1 s after.
        harness->advance(c.life - 0.1);
        EXPECT_FALSE(piece.expired());
        // back() is slot 13, the last in animationLocations order.
        EXPECT_TRUE(world->animationLocations().back().isTaken);
        harness->advance(0.2);
        EXPECT_TRUE(piece.expired()) << "the piece ends and frees slot 13 for the next tick";
        world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
        content->removeFromParent(true);
    }
}

TEST_F(PhoneBeyondTest, WithoutAFreeSlotAKindAddsNothingAndDrawsNothing) {
    DrawsThenSteady steady({});
    putOnStage();
    takeEverySlot();
    const std::size_t children = world->childrenCount();
    // An empty script, so a spawn that drew a number before finding no free slot would show up.
    ScriptedDraws none({});
    for (const auto& spawn : std::vector<std::function<void()>>{
             [&] { world->spawnADancingPrimitive(); }, [&] { world->spawnAStar(); }, [&] { world->spawnASwirl(); },
             [&] { world->spawnAFightingPair(); }, [&] { world->spawnABigAndSmall(); },
             [&] { world->spawnATearDropGroup(); }, [&] { world->spawnACollideAndBreak(); }}) {
        spawn();
        EXPECT_EQ(world->childrenCount(), children);
    }
}

TEST_F(PhoneBeyondTest, ASwirlsArcsGrowFromNothingAndStartThreeTenthsApart) {
    DrawsThenSteady steady({});
    putOnStage();
    world->getAnAvailableLocationForAnimation();  // the loop's first piece took "13"; this takes "12"
    const std::size_t before = world->childrenCount();
    {
        DrawsThenSteady swirl({0, 0});  // the circle's tint, then a = 0: it grows to 0.5
        world->spawnASwirl();
    }
    // A copy keeps the indices pointing at these nodes even if the world's own list changes while
    // the clock runs.
    const std::vector<std::shared_ptr<fw::Node>> children = world->children();
    ASSERT_EQ(children.size(), before + 9);
    const auto& circle = children[before];
    EXPECT_TRUE(shows(*circle, "bw_circle.png"));
    EXPECT_EQ(circle->position(), fw::Vec2(64.0f, 1289.9f)) << "slot 11";
    for (std::size_t i = 0; i < 8; ++i) {
        // Arc i starts at 0.0625 · i of its size: arc 0 from nothing, arc 7 at 0.4375.
        EXPECT_FLOAT_EQ(children[before + 1 + i]->scale(), 0.5f * 0.125f * static_cast<float>(i));
        EXPECT_EQ(children[before + 1 + i]->position(), circle->position());
    }
    harness->advance(1.0);  // arcs with delays 0, 0.3, 0.6 and 0.9 have begun to fade in
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Arc 4 starts at 1.2 s, so from it onwards none has begun fading in at 1.0 s.
        EXPECT_EQ(children[before + 1 + i]->opacity() > 0.0f, i < 4);
    }
    harness->advance(2.0);
    // After 3 s the circle has reached the full scale its a = 0 draw sets.
    EXPECT_FLOAT_EQ(circle->scale(), 0.5f);
}

}  // namespace
}  // namespace zeltest

/*
 * Describes the undersea world: a sprite table in drawing order, level buttons from a fixed table
 * of phone points, and seaweed nodes added at run time. On stage, the wave crests move, flotsam
 * and wiggles drift with the scroll, the helm wheel turns and the seaweed is planted. A player
 * whose progress is below kFirstLevelAfterPack sees the squid awake and looping. Otherwise the
 * squid rests, and an invisible button over the star plays its animations once per tap.
 */
#include "worldart/KPWorldSeaNode.h"

#include <cstdint>

#include "fw/Button.h"
#include "fw/SpriteFrameCache.h"
#include "model/ColorFromHex.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPSeaweedNode.h"
#include "worldart/KPWorldSprite.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {159.7f, 57.5f}, {164.9f, 205.6f}, {187.0f, 257.2f},
    {230.0f, 304.2f}, {266.0f, 351.2f}, {289.8f, 411.2f},
    {295.0f, 480.0f}, {253.8f, 536.9f}, {200.9f, 507.0f},
    {187.0f, 442.9f}, {159.9f, 391.9f}, {100.9f, 379.9f},
    {54.9f, 426.9f}, {70.9f, 489.9f}, {128.9f, 545.9f},
    {187.0f, 592.9f}, {173.0f, 662.0f}, {113.9f, 684.0f},
    {50.9f, 709.0f}, {54.9f, 781.0f}, {123.9f, 777.0f},
    {195.9f, 756.0f}, {266.0f, 767.0f}, {259.0f, 841.0f},
    {187.0f, 876.0f},
};

// Names the image explicitly, because several uids share one image, such as sw_sea.png.
KPWorldSpriteItem picture(const char* uid, const char* png, float x, float y) {
    return KPWorldSpriteItem::picture(uid, png, x, y);
}

// These helpers take the item by value and return the changed copy, so they nest, as in
// mirrored(turned(picture(...), 180)).
KPWorldSpriteItem turned(KPWorldSpriteItem item, float rotation) {
    item.rotation = rotation;
    return item;
}

KPWorldSpriteItem onParent(KPWorldSpriteItem item, const char* parent) {
    item.parent = parent;
    return item;
}

KPWorldSpriteItem mirrored(KPWorldSpriteItem item) {
    item.flipX = true;
    return item;
}

// Offsets are in phone points and are scaled by forDevice in setParallaxDrift. Equal top and
// bottom values shift the sprite the same way at both ends, while opposite values swap its side.
struct Drift {
    const char* uid;
    fw::Vec2 top;
    fw::Vec2 bottom;
};

// Flotsam drifts sideways with the scroll; wiggle lines and anemones cross over at the middle line.
const Drift kDrifts[] = {
    {"sw_door_1", {-20, 0}, {-20, 0}},           {"sw_broken_wood_1_1", {10, 0}, {10, 0}},
    {"sw_broken_wood_2_1", {17, 0}, {17, 0}},    {"sw_broken_wood_1_2", {-17, 0}, {-17, 0}},
    {"sw_paddle_1", {-4, 0}, {-4, 0}},           {"sw_sea_wiggle_1", {17, 0}, {-17, 0}},
    {"sw_sea_wiggle_2", {-20, 0}, {20, 0}},      {"sw_sea_wiggle_3", {25, 0}, {-25, 0}},
    {"sw_sea_wiggle_4", {-17, 0}, {17, 0}},      {"sw_sea_wiggle_5", {12, 0}, {-12, 0}},
    {"sw_sea_wiggle_6", {-17, 0}, {17, 0}},      {"sw_life_buoy_1", {-5, 0}, {5, 0}},
    {"sw_sea_anemone_a_1", {20, 0}, {-20, 0}},   {"sw_sea_anemone_b_1", {15, 0}, {-15, 0}},
    {"sw_sea_anemone_c_1", {17, 0}, {-17, 0}},   {"sw_sea_anemone_d_1", {14, 0}, {-14, 0}},
    {"sw_shipwreck_1", {0, -14}, {0, 14}},
};

// triangles picks the kind, so for each plant only color or only type is read. foot is scaled by
// forDevice, but rotation is passed as it stands.
struct Plant {
    bool triangles;
    std::uint32_t color;  // triangle plants
    int type;             // realistic plants
    fw::Vec2 foot;        // phone points, world-local
    float rotation;
};

// Three from the left edge by the squid, three from the right edge near the bottom, two from the
// bottom edge, and five red ones fanned out by the rocks.
const Plant kPlants[] = {
    {true, 0xFFDB66, 0, {-9.4f, 1131}, 80},   {true, 0xFFDB66, 0, {-13.4f, 1126}, 60},
    {true, 0xFFDB66, 0, {-10.4f, 1115}, 40},  {true, 0x34AC7E, 0, {341.3f, 166}, -80},
    {true, 0x34AC7E, 0, {346.3f, 171}, -60},  {true, 0x34AC7E, 0, {341.3f, 161}, -40},
    {true, 0xFFDB66, 0, {230, 5}, -80},       {true, 0xFFDB66, 0, {250, 0}, -45},
    {false, 0, 4, {22.8f, 180}, 30},          {false, 0, 3, {26.8f, 180}, 15},
    {false, 0, 2, {30.8f, 180}, 0},           {false, 0, 1, {34.8f, 180}, -15},
    {false, 0, 0, {38.8f, 180}, -30},
};

constexpr float kSquidShake = 3.0f;   // phone points
constexpr float kSideLegsBob = 2.0f;  // phone points; the two sides bob in opposite senses

}  // namespace

std::shared_ptr<KPWorldSeaNode> KPWorldSeaNode::create() {
    // Made through here so initWorld runs. laySquidToRest also needs the world to be owned by a
    // shared_ptr for shared_from_this.
    auto world = std::make_shared<KPWorldSeaNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldSeaNode::getBatchName() const { return "world_sea"; }
std::vector<KPWorldMapItem> KPWorldSeaNode::getMapItems() const { return kMapItems; }
float KPWorldSeaNode::getIdealContentHeight() const { return forDevice(1212.0f); }
float KPWorldSeaNode::offsetFromPreviousWorld() const { return forDevice(-195.0f); }
bool KPWorldSeaNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldSeaNode::getCorrespondingPackName() const { return "packNameUnderseas"; }
std::string KPWorldSeaNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldSeaNode::getBackgroundColor() const { return {35, 48, 103}; }

std::vector<KPWorldSpriteItem> KPWorldSeaNode::getSpriteItems() const {
    // Table order is drawing order: deeper water first, the squid and the path on top.
    return {
        picture("sw_sea_1", "sw_sea.png", 160, 786.8f),
        picture("sw_wave_top_1", "sw_wave_top.png", 122.5f, 906.8f),
        picture("sw_sea_wiggle_1", "sw_sea_wiggle.png", 173.8f, 837.9f),
        picture("sw_sea_wiggle_2", "sw_sea_wiggle.png", 277.1f, 879.7f),
        picture("sw_shipwreck_1", "sw_shipwreck.png", 58.5f, 874.9f),
        turned(picture("sw_broken_wood_1_1", "sw_broken_wood_1.png", 282, 715), -13.7f),
        turned(picture("sw_broken_wood_2_1", "sw_broken_wood_2.png", 304.3f, 690.8f), -46),
        picture("sw_sea_2", "sw_sea.png", 160, 575.2f),
        picture("sw_wave_top_2", "sw_wave_top.png", 197.5f, 695.2f),
        turned(picture("sw_broken_wood_1_2", "sw_broken_wood_1.png", 44.2f, 609.8f), 24),
        picture("sw_door_1", "sw_door.png", 19.5f, 559.6f),
        picture("sw_sea_wiggle_3", "sw_sea_wiggle.png", 62, 649.7f),
        picture("sw_heim_wheel_1", "sw_heim_wheel.png", 267.2f, 637.9f),
        picture("sw_sea_3", "sw_sea.png", 160, 361.2f),
        picture("sw_wave_top_3", "sw_wave_top.png", 121.5f, 481.2f),
        picture("sw_life_buoy_1", "sw_life_buoy.png", 136.1f, 426.3f),
        picture("sw_sea_wiggle_4", "sw_sea_wiggle.png", 209.6f, 384.8f),
        picture("sw_seaweed_1", "sw_seaweed.png", 292, 236),
        turned(picture("sw_paddle_1", "sw_paddle.png", 33.5f, 338), 100.2f),
        picture("sw_sea_4", "sw_sea.png", 160, 180.7f),
        picture("sw_wave_top_4", "sw_wave_top.png", 197.5f, 300.7f),
        picture("sw_sea_anemone_a_1", "sw_sea_anemone_a.png", 216, 172.1f),
        picture("sw_sea_anemone_b_1", "sw_sea_anemone_b.png", 250.5f, 195.5f),
        picture("sw_sea_anemone_c_1", "sw_sea_anemone_c.png", 275.1f, 200.6f),
        picture("sw_sea_anemone_d_1", "sw_sea_anemone_d.png", 302, 194.3f),
        picture("sw_mound_1", "sw_mound.png", 262, 162),
        picture("sw_sea_wiggle_5", "sw_sea_wiggle.png", 134, 263.5f),
        picture("sw_rocks_1", "sw_rocks.png", 38, 168),
        picture("sw_sea_5", "sw_sea.png", 160, -36),
        picture("sw_wave_top_5", "sw_wave_top.png", 121.5f, 84),
        picture("sw_sea_anemone_b_2", "sw_sea_anemone_b.png", 64, 38),
        picture("sw_sea_anemone_c_2", "sw_sea_anemone_c.png", 88, 30),
        picture("sw_bush_1", "sw_bush.png", 284, 34),
        picture("sw_star_1", "sw_star.png", 160.1f, 1023.7f),
        picture("sw_sea_wiggle_6", "sw_sea_wiggle.png", 266.4f, 1132.8f),
        picture("sw_squid_lower_leg_1", "sw_squid_lower_leg.png", 140, 972),
        picture("sw_squid_side_legs_1", "sw_squid_side_legs.png", 232.3f, 1025),
        picture("sw_squid_lower_leg_2", "sw_squid_lower_leg.png", 151.9f, 972),
        picture("sw_squid_lower_leg_3", "sw_squid_lower_leg.png", 163.8f, 972),
        picture("sw_squid_lower_leg_4", "sw_squid_lower_leg.png", 175.6f, 972),
        // Upside down and turned half round: the right side legs mirrored left to right.
        mirrored(turned(picture("sw_squid_side_legs_2", "sw_squid_side_legs.png", 88.3f, 1025), 180)),
        picture("sw_squid_body_1", "sw_squid_body.png", 160.3f, 1087.5f),
        onParent(picture("sw_squid_pupil_dead_1", "sw_squid_pupil_dead.png", 0, -63), "sw_squid_body_1"),
        onParent(picture("sw_squid_pupil_1", "sw_squid_pupil.png", 0, -63), "sw_squid_body_1"),
        picture("sw_path_1_1", "sw_path_1.png", 162.3f, 131.6f),
        turned(picture("sw_path_2_1", "sw_path_2.png", 208.5f, 280.7f), -47.5f),
        turned(picture("sw_path_3_1", "sw_path_3.png", 277.9f, 381.2f), -68.4f),
        turned(picture("sw_path_4_1", "sw_path_4.png", 274.4f, 508.4f), -125.9f),
        turned(picture("sw_path_5_1", "sw_path_5.png", 193.9f, 474.9f), 102.2f),
        turned(picture("sw_path_6_1", "sw_path_6.png", 130.4f, 385.9f), 168.5f),
        turned(picture("sw_path_7_1", "sw_path_7.png", 62.9f, 458.4f), -75.7f),
        turned(picture("sw_path_8_1", "sw_path_8.png", 157.9f, 569.4f), -39),
        turned(picture("sw_path_9_1", "sw_path_9.png", 143.4f, 673), -159.6f),
        turned(picture("sw_path_10_1", "sw_path_10.png", 52.9f, 745), -86.8f),
        turned(picture("sw_path_11_1", "sw_path_11.png", 159.9f, 766.5f), 16.3f),
    };
}

void KPWorldSeaNode::goOnStage() {
    // Base setup comes first, so the named sprites exist before any lookup below.
    KPWorldBaseNode::goOnStage();
    rollWaveCrests();
    setParallaxDrift();
    if (const auto wheel = getSpriteByName("sw_heim_wheel_1")) runActionRandomRotation(*wheel, 180.0f);
    plantSeaweed();
    // Progress below kFirstLevelAfterPack wakes the squid; at or above it, the squid rests with a
    // tap button.
    if (KivoPuzzlePlayerManager::sharedManager().playerMe()->getProgress() < kFirstLevelAfterPack) {
        wakeSquid();
    } else {
        laySquidToRest();
    }
}

void KPWorldSeaNode::rollWaveCrests() {
    // Covers crests 1 to 5, and missing ones are skipped. Crests 2 and 4 pass true, while 1, 3 and
    // 5 pass false.
    for (int n = 1; n <= 5; ++n) {
        const auto crest = getSpriteByName("sw_wave_top_" + std::to_string(n));
        if (!crest) continue;
        // Moves the anchor to the bottom edge, together with the position, before the wavy action
        // starts.
        KPPositionHelper::adjustAnchorAndPosition(kAnchorEdgeBottom, *crest);
        runActionWavy(*crest, n % 2 == 0);
    }
}

void KPWorldSeaNode::setParallaxDrift() {
    for (const Drift& drift : kDrifts) {
        // Skipped when the sprite is missing or is not a KPWorldSprite.
        const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(drift.uid));
        if (!sprite) continue;
        sprite->setAsMovableTopOffset({forDevice(drift.top.x), forDevice(drift.top.y)},
                                      {forDevice(drift.bottom.x), forDevice(drift.bottom.y)});
    }
}

void KPWorldSeaNode::plantSeaweed() {
    for (const Plant& plant : kPlants) {
        // Triangle plants take a hex colour converted to Color3B; realistic ones take their type
        // number.
        auto seaweed = plant.triangles
                           ? KPSeaweedNode::createWithTriangles(colorFromHex(plant.color).toColor3B())
                           : KPSeaweedNode::createAsRealistic(plant.type);
        seaweed->setPosition(forDevice(plant.foot.x), forDevice(plant.foot.y));
        seaweed->setRotation(plant.rotation);
        // On the world itself, after the container: drawn over the decoration.
        addChild(seaweed);
    }
}

void KPWorldSeaNode::wakeSquid() {
    // Removing the dead pupil leaves the live one showing on the body. The true flags here loop
    // the animations, while onSquidTapped passes false.
    if (const auto dead = getSpriteByName("sw_squid_pupil_dead_1")) dead->removeFromParent(true);
    if (const auto star = getSpriteByName("sw_star_1")) runActionBoomBoomWithRepeat(*star, true);
    if (const auto body = getSpriteByName("sw_squid_body_1")) runActionShakeShake(*body, forDevice(kSquidShake), true);
    if (const auto legs = getSpriteByName("sw_squid_side_legs_1")) runActionUpAndDown(*legs, forDevice(kSideLegsBob), true);
    // The negative bob moves the mirrored legs opposite to the first pair.
    if (const auto legs = getSpriteByName("sw_squid_side_legs_2")) runActionUpAndDown(*legs, forDevice(-kSideLegsBob), true);
}

void KPWorldSeaNode::laySquidToRest() {
    // Removing the live pupil leaves the dead one showing.
    if (const auto alive = getSpriteByName("sw_squid_pupil_1")) alive->removeFromParent(true);
    // Invisible: the star sprite below is what the player sees.
    auto button = fw::Button::create();
    // The star's frame becomes the normal background, and opacity 0 in all four states keeps the
    // button unseen.
    button->setBackgroundSpriteFrame(fw::SpriteFrameCache::shared().spriteFrameByName("sw_star.png"),
                                     fw::Button::State::Normal);
    for (const auto state : {fw::Button::State::Normal, fw::Button::State::Highlighted, fw::Button::State::Disabled,
                             fw::Button::State::Selected}) {
        button->setBackgroundOpacity(0.0f, state);
    }
    // Placed on the star when the star exists; without it, the button keeps its default position.
    if (const auto star = getSpriteByName("sw_star_1")) button->setPosition(star->position());
    button->setName(kStarButtonName);
    // The callback holds a weak pointer because the world owns the button, so a strong capture
    // would keep the world alive through its own child. A tap after the world is gone does
    // nothing.
    std::weak_ptr<KPWorldSeaNode> weak = std::static_pointer_cast<KPWorldSeaNode>(shared_from_this());
    button->setTarget([weak](fw::Button&) {
        if (const auto world = weak.lock()) world->onSquidTapped();
    });
    addChild(button);
}

void KPWorldSeaNode::onSquidTapped() {
    // Taps while the star still has running actions are ignored, so a one-shot animation is not
    // restarted midway.
    const auto star = getSpriteByName("sw_star_1");
    if (star && star->numberOfRunningActions() > 0) return;
    // false plays each animation once instead of looping it.
    if (star) runActionBoomBoomWithRepeat(*star, false);
    if (const auto body = getSpriteByName("sw_squid_body_1")) runActionShakeShake(*body, forDevice(kSquidShake), false);
    if (const auto legs = getSpriteByName("sw_squid_side_legs_1")) runActionUpAndDown(*legs, forDevice(kSideLegsBob), false);
    if (const auto legs = getSpriteByName("sw_squid_side_legs_2")) runActionUpAndDown(*legs, forDevice(-kSideLegsBob), false);
}

}  // namespace zel

/*
 * Builds the beyond world band from fixed tables in phone points: map buttons, animation slots,
 * stacked background layers and path decorations, scaled to the device through forDevice or a 2.4
 * iPad factor. On stage it resets the slots and adds the background layers before the base class
 * adds the decorations. It then runs a spawn loop whose single scheduled key fires
 * performOneAnimation every kSpawnInterval. Each spawn claims the highest free slot, and
 * releaseALocationSpotByUid frees it again; off stage, the loop is unscheduled before the base
 * teardown.
 */
#include "worldart/KPWorldBeyondNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"
#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

constexpr const char* kSpawnTickKey = "beyond spawn tick";

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {150.8f, 8.0f}, {159.9f, 74.3f}, {167.7f, 139.8f},
    {167.7f, 205.2f}, {159.9f, 270.5f}, {150.8f, 336.0f},
    {159.8f, 401.3f}, {171.2f, 466.8f}, {168.4f, 532.2f},
    {162.2f, 597.6f}, {158.9f, 663.0f}, {158.4f, 728.4f},
    {158.9f, 793.8f}, {159.6f, 859.2f}, {159.6f, 924.6f},
    {159.9f, 990.0f}, {160.1f, 1055.4f}, {159.4f, 1120.8f},
    {159.4f, 1186.2f}, {159.4f, 1251.6f}, {159.4f, 1327.0f},
    {159.9f, 1398.4f}, {159.4f, 1473.0f}, {159.4f, 1558.0f},
    {159.9f, 1660.1f},
};

// Phone points; listed bottom to top, so the last free slot is the highest on the band.
const std::vector<KPWorldBeyondNode::Slot> kSlots{
    {64.0f, 123.7f, false, "1"},    {264.1f, 221.7f, false, "2"},  {56.0f, 297.7f, false, "3"},
    {264.1f, 415.7f, false, "4"},   {72.0f, 513.8f, false, "5"},   {248.1f, 645.8f, false, "6"},
    {56.0f, 773.8f, false, "7"},    {278.1f, 943.9f, false, "8"},  {72.0f, 1031.9f, false, "9"},
    {264.1f, 1163.9f, false, "10"}, {64.0f, 1289.9f, false, "11"}, {264.1f, 1434.2f, false, "12"},
    {64.0f, 1552.0f, false, "13"},
};

// Bottom to top, phone points; a gradient runs from `from` along its bottom edge to `to` at its top.
struct BackgroundLayer {
    // Hex colours for colorFromHex; a solid layer uses only from.
    std::uint32_t from;
    std::uint32_t to;
    float height;
    // The layer's centre, since it is anchored at its middle. The first layer, 323 high at 162.7,
    // covers 1.2 to 324.2, and the next picks up at 324.
    float centreY;
    bool gradient;
};
// The five layers stack without gaps up to 1644, the band's ideal content height.
constexpr std::array<BackgroundLayer, 5> kBackgroundLayers{{
    {0x5959A8, 0x5959A8, 323.0f, 162.7f, false},
    {0x5959A8, 0x39AA7E, 416.0f, 532.0f, true},
    {0x39AA7E, 0x39AA7E, 496.0f, 988.0f, false},
    {0x39AA7E, 0x3A2141, 237.0f, 1354.5f, true},
    {0x3A2141, 0x3A2141, 171.0f, 1558.5f, false},
}};
constexpr float kBandWidth = 320.0f;

KPWorldSpriteItem decoration(const char* uid, const char* png, float x, float y) {
    return KPWorldSpriteItem::picture(uid, png, x, y);
}

// The edge straddles the band's bottom border; the path pieces run up its middle under the buttons.
const std::vector<KPWorldSpriteItem> kSpriteItems{
    decoration("bw_beyond_edge_1", "bw_beyond_edge.png", 160.5f, -20.8f),
    decoration("bw_path_a_1", "bw_path_a.png", 160.1f, 178.6f),
    decoration("bw_path_b_1", "bw_path_b.png", 161.9f, 441.1f),
    decoration("bw_path_c_1", "bw_path_c.png", 161.9f, 713.4f),
    decoration("bw_path_d_1", "bw_path_d.png", 159.6f, 961.1f),
    decoration("bw_path_d_2", "bw_path_d.png", 159.9f, 1177.6f),
    decoration("bw_path_d_3", "bw_path_d.png", 159.9f, 1398.6f),
    decoration("bw_path_d_4", "bw_path_d.png", 159.9f, 1565.7f),
};

// The band's palette; a draw past the last index (r = 1) takes the last colour.
constexpr std::array<std::uint32_t, 4> kPalette{0xFA715F, 0xFEC459, 0x458C8E, 0x919F88};

// truncated(floor(r · n)): 0..n-1, or n when r = 1.
int pick(int n) { return static_cast<int>(std::floor(KPWorldRandom::unit() * static_cast<float>(n))); }

struct ShapeChoice {
    const char* frame;
    float primitiveScale;
    bool centroidAnchor;
};

// pick(3) gives the circle, the triangle or the square with its primitive scale. The rare 3 at r =
// 1 also lands on the square.
ShapeChoice chooseShape() {
    switch (pick(3)) {
        case 0: return {"bw_filled_circle.png", 0.5f, false};
        case 1: return {"bw_triangle.png", 0.3f, true};
        default: return {"bw_square.png", 0.4f, false};
    }
}

std::shared_ptr<fw::Sprite> makeShape(const ShapeChoice& choice) {
    auto sprite = fw::Sprite::createWithSpriteFrameName(choice.frame);
    // The triangle's centroid lies a third of the way up its height.
    if (choice.centroidAnchor) sprite->setAnchorPoint({0.5f, 0.335f});
    return sprite;
}

}  // namespace

std::shared_ptr<fw::Sprite> KPWorldBeyondNode::getARandomShape() { return makeShape(chooseShape()); }

std::shared_ptr<fw::Sprite> KPWorldBeyondNode::getARandomPrimitiveShape() {
    const ShapeChoice choice = chooseShape();
    auto sprite = makeShape(choice);
    sprite->setScale(choice.primitiveScale);
    return sprite;
}

// Redraws until the index differs from excludeColor, so an excludeColor outside 0..4 keeps the
// first draw. The returned index may be 4 at r = 1, which gives the last colour, as 3 does.
int KPWorldBeyondNode::tintARandomColor(fw::Node& node, int excludeColor) {
    int index = pick(4);
    while (index == excludeColor) index = pick(4);
    const std::size_t entry = std::min<std::size_t>(static_cast<std::size_t>(index), kPalette.size() - 1);
    node.setColor(colorFromHex(kPalette[entry]).toColor3B());
    return index;
}

std::shared_ptr<KPWorldBeyondNode> KPWorldBeyondNode::create() {
    auto world = std::make_shared<KPWorldBeyondNode>();
    world->initWorld();
    return world;
}

// Also names the sheet's texture, world_beyond.pvr.ccz, which goOffStage removes.
std::optional<std::string> KPWorldBeyondNode::getBatchName() const { return "world_beyond"; }
std::vector<KPWorldSpriteItem> KPWorldBeyondNode::getSpriteItems() const { return kSpriteItems; }
std::vector<KPWorldMapItem> KPWorldBeyondNode::getMapItems() const { return kMapItems; }
float KPWorldBeyondNode::getIdealContentHeight() const { return forDevice(1644.0f); }
// Negative, so the band's span in mapScrolled starts 81.5 phone points (scaled by forDevice) above
// its bottom rather than below it.
float KPWorldBeyondNode::offsetFromPreviousWorld() const { return forDevice(-81.5f); }
bool KPWorldBeyondNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldBeyondNode::getCorrespondingPackName() const { return "packNameBeyond"; }
std::string KPWorldBeyondNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldBeyondNode::getBackgroundColor() const { return {92, 91, 171}; }

// Thirteen items alternate right (x 300) and left (x 20), 120 phone points apart. Item 1 sits at y
// 60, and item 13 is back on the right at y 1500. The positions are not scaled here.
std::vector<KPWorldSpriteItem> KPWorldBeyondNode::getWiggleItems() const {
    std::vector<KPWorldSpriteItem> items;
    for (int i = 0; i < 13; ++i) {
        KPWorldSpriteItem item;
        item.uid = "bw_wiggle_" + std::to_string(i + 1);
        // Right and left edges in turn, evenly up the band.
        item.xpos = i % 2 == 0 ? 300.0f : 20.0f;
        item.ypos = 60.0f + 120.0f * static_cast<float>(i);
        items.push_back(item);
    }
    return items;
}

fw::Vec2 KPWorldBeyondNode::getARandomPosInWorld() const {
    const float x = KPWorldRandom::unit() * forDevice(kBandWidth);
    const float y = KPWorldRandom::unit() * getIdealContentHeight();
    return {x, y};
}

// ---- Stage --------------------------------------------------------------------------------------

void KPWorldBeyondNode::goOnStage() {
    animationLocations_ = kSlots;
    addBackgroundLayers();
    KPWorldBaseNode::goOnStage();
    performOneAnimation();
}

// The loop is unscheduled first, so no spawn lands while the base class tears the band down.
void KPWorldBeyondNode::goOffStage() {
    unschedule(kSpawnTickKey);
    ++stageGeneration_;
    stopAllActions();
    KPWorldBaseNode::goOffStage();
}

void KPWorldBeyondNode::addBackgroundLayers() {
    for (const BackgroundLayer& spec : kBackgroundLayers) {
        const fw::Color3B from = colorFromHex(spec.from).toColor3B();
        std::shared_ptr<fw::Node> layer;
        if (spec.gradient) {
            layer = fw::LayerGradient::create(from, colorFromHex(spec.to).toColor3B());
        } else {
            layer = fw::LayerColor::create(from, 1.0f);
        }
        layer->setContentSize({forDevice(kBandWidth), forDevice(spec.height)});
        layer->setAnchorPoint({0.5f, 0.5f});
        layer->setPosition(forDevice(kBandWidth / 2.0f), forDevice(spec.centreY));
        addChild(layer);
    }
}

// ---- The spawn loop -----------------------------------------------------------------------------

void KPWorldBeyondNode::performOneAnimation() {
    const double choice = KPWorldRandom::unit();
    if (choice < 0.55) {
        spawnADancingPrimitive();
    } else if (choice < 0.65) {
        spawnAStar();
    } else {
        switch (pick(5)) {
            case 0: spawnAFightingPair(); break;
            case 1: spawnABigAndSmall(); break;
            case 2: spawnATearDropGroup(); break;
            case 3: spawnASwirl(); break;
            default: spawnACollideAndBreak(); break;
        }
    }
    scheduleNextAnimation();
}

bool KPWorldBeyondNode::isSpawning() const { return isScheduled(kSpawnTickKey); }

void KPWorldBeyondNode::scheduleNextAnimation() {
    // One key: a tick scheduled again replaces the pending one, so there is never a second loop.
    // The scheduler runs a node's callback only while the node lives.
    scheduleOnce([this] { performOneAnimation(); }, kSpawnInterval, kSpawnTickKey);
}

// The last free slot in list order wins, which is the highest on the band. It is marked taken and
// a copy is returned, so a release goes by uid.
std::optional<KPWorldBeyondNode::Slot> KPWorldBeyondNode::getAnAvailableLocationForAnimation() {
    Slot* chosen = nullptr;
    for (Slot& slot : animationLocations_) {
        if (!slot.isTaken) chosen = &slot;
    }
    if (!chosen) return std::nullopt;
    chosen->isTaken = true;
    return *chosen;
}

// Frees every slot with that uid; an unknown uid changes nothing.
void KPWorldBeyondNode::releaseALocationSpotByUid(const std::string& uid) {
    for (Slot& slot : animationLocations_) {
        if (slot.uid == uid) slot.isTaken = false;
    }
}

// On iPad, slot 1 at (64, 123.7) becomes (153.6, 296.88), using the same 2.4 factor worked in
// double.
fw::Vec2 KPWorldBeyondNode::pointOf(const Slot& slot) {
    if (!KPDeviceHelper::isiPad()) return {slot.xpos, slot.ypos};
    return {static_cast<float>(slot.xpos * 2.4), static_cast<float>(slot.ypos * 2.4)};
}

}  // namespace zel

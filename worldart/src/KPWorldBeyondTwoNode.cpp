/*
 * Describes and stages the second beyond band. Static tables hold the level marker points, the
 * decoration pictures, the escalator places, the parallax offsets, the lines to raise and the
 * Penrose figure places; getSpriteItems turns the picture table into sprite items. goOnStage adds
 * a gradient and runs the base stage set-up. It then works through sprites looked up by uid: it
 * blinks stars, adds escalators, raises lines, puts ripple emitters in the black holes, animates
 * ladders and lamps, sets parallax, turns the part circles, pulses the circles and swaps the flat
 * triangles for Penrose nodes. Several steps are skipped on low-end devices, and a uid that finds
 * no sprite is passed over.
 */
#include "worldart/KPWorldBeyondTwoNode.h"

#include <string>

#include "fw/LayerGradient.h"
#include "fw/ParticleSystem.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPEscalatorPartNode.h"
#include "worldart/KPPenroseNode.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSprite.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {160.8f, 138.8f}, {160.8f, 331.6f}, {101.6f, 445.6f},
    {54.0f, 502.6f}, {109.3f, 547.6f}, {206.6f, 548.6f},
    {262.1f, 615.6f}, {183.1f, 626.6f}, {122.3f, 677.8f},
    {206.6f, 703.6f}, {141.1f, 777.6f}, {155.0f, 854.6f},
    {263.0f, 920.6f}, {118.5f, 930.6f}, {60.5f, 967.6f},
    {209.6f, 1009.6f}, {209.6f, 1081.6f}, {133.0f, 1082.6f},
    {51.0f, 1115.6f}, {133.0f, 1159.6f}, {197.0f, 1215.4f},
    {95.0f, 1264.6f}, {151.3f, 1313.6f}, {188.3f, 1379.6f},
    {188.3f, 1463.6f},
};

// One picture of the decoration table (phone points; rotation in degrees, clockwise).
struct Row {
    const char* uid;
    const char* png;
    float x;
    float y;
    // Each optional left unset is copied into the item unset, so the item holds no value for that
    // key rather than a zero.
    std::optional<float> rotation = std::nullopt;
    // Null marks a top-level piece; itemOf then leaves the item's parent as it was.
    const char* parent = nullptr;
    bool flipX = false;
    std::optional<std::uint32_t> tint = std::nullopt;
    std::optional<float> scale = std::nullopt;
    // The lamp back lights set −1 here, against their lamp post parent.
    std::optional<int> zOrder = std::nullopt;
};

// In building order: a piece with a parent comes after it. "bw2_lineD_1" stands twice: the
// second is a line of its own that nothing looks up.
const Row kRows[] = {
    {.uid = "bw2_blackHoleBackground_1", .png = "bw2_blackHoleBackground.png", .x = 237.0f, .y = 710.7f},
    {.uid = "bw2_blackHoleBackground_2", .png = "bw2_blackHoleBackground.png", .x = 11.4f, .y = 1443.3f},
    {.uid = "bw2_circle_1", .png = "bw2_circle.png", .x = 162.0f, .y = 331.6f, .tint = 0xBD6C7D, .scale = 1.5f},
    {.uid = "bw2_circle_2", .png = "bw2_circle.png", .x = 162.0f, .y = 331.6f, .tint = 0xBD6C7D, .scale = 1.3f},
    {.uid = "bw2_square_1", .png = "bw2_square.png", .x = 27.9f, .y = 1312.5f, .rotation = -23.2f, .tint = 0xA84557, .scale = 0.7f},
    {.uid = "bw2_square_2", .png = "bw2_square.png", .x = 182.7f, .y = 485.4f, .rotation = -23.2f, .tint = 0xA84557, .scale = 0.7f},
    {.uid = "bw2_teardrop_1", .png = "bw2_teardrop.png", .x = 240.1f, .y = 1379.0f, .tint = 0xAC455A},
    {.uid = "bw2_teardrop_2", .png = "bw2_teardrop.png", .x = 24.5f, .y = 1028.4f, .tint = 0xAC455A},
    {.uid = "bw2_partCircle_1", .png = "bw2_partCircle.png", .x = 70.6f, .y = 1164.5f, .tint = 0xAC455A, .scale = 1.1f},
    {.uid = "bw2_partCircle_2", .png = "bw2_partCircle.png", .x = 68.0f, .y = 1164.5f, .tint = 0xAC455A, .scale = 0.9f},
    {.uid = "bw2_star_1", .png = "bw2_star.png", .x = 238.5f, .y = 1596.5f, .rotation = -12.5f, .scale = 0.8f},
    {.uid = "bw2_star_2", .png = "bw2_star.png", .x = 304.8f, .y = 91.7f, .rotation = 28.7f, .scale = 0.5f},
    {.uid = "bw2_star_3", .png = "bw2_star.png", .x = 111.4f, .y = 101.0f, .rotation = -40.0f, .scale = 0.4f},
    {.uid = "bw2_star_4", .png = "bw2_star.png", .x = 213.6f, .y = 103.1f, .rotation = 32.0f, .scale = 0.8f},
    {.uid = "bw2_star_5", .png = "bw2_star.png", .x = 26.9f, .y = 123.7f, .rotation = -23.3f, .scale = 0.4f},
    {.uid = "bw2_star_6", .png = "bw2_star.png", .x = 51.9f, .y = 201.4f, .rotation = -15.3f, .scale = 0.8f},
    {.uid = "bw2_star_7", .png = "bw2_star.png", .x = 194.7f, .y = 248.8f, .rotation = -19.8f, .scale = 0.5f},
    {.uid = "bw2_star_8", .png = "bw2_star.png", .x = 106.4f, .y = 252.3f, .rotation = 12.1f, .scale = 0.3f},
    {.uid = "bw2_star_9", .png = "bw2_star.png", .x = 299.2f, .y = 252.4f, .rotation = -25.9f, .scale = 0.4f},
    {.uid = "bw2_star_10", .png = "bw2_star.png", .x = 45.6f, .y = 363.8f, .rotation = 10.2f, .scale = 0.9f},
    {.uid = "bw2_star_11", .png = "bw2_star.png", .x = 187.1f, .y = 424.6f, .rotation = -39.7f, .scale = 0.6f},
    {.uid = "bw2_star_12", .png = "bw2_star.png", .x = 229.8f, .y = 463.4f, .rotation = 38.4f, .scale = 0.4f},
    {.uid = "bw2_star_13", .png = "bw2_star.png", .x = 145.8f, .y = 481.6f, .rotation = 23.6f, .scale = 0.7f},
    {.uid = "bw2_star_14", .png = "bw2_star.png", .x = 274.1f, .y = 503.2f, .rotation = 15.6f, .scale = 0.7f},
    {.uid = "bw2_star_15", .png = "bw2_star.png", .x = 38.8f, .y = 580.0f, .rotation = -38.0f, .scale = 0.8f},
    {.uid = "bw2_star_16", .png = "bw2_star.png", .x = 170.9f, .y = 583.2f, .rotation = -35.4f, .scale = 0.6f},
    {.uid = "bw2_star_17", .png = "bw2_star.png", .x = 19.4f, .y = 687.8f, .rotation = -34.4f, .scale = 0.3f},
    {.uid = "bw2_star_18", .png = "bw2_star.png", .x = 54.2f, .y = 773.0f, .rotation = -36.9f, .scale = 0.7f},
    {.uid = "bw2_star_19", .png = "bw2_star.png", .x = 62.9f, .y = 915.7f, .rotation = 11.1f, .scale = 0.5f},
    {.uid = "bw2_star_20", .png = "bw2_star.png", .x = 297.7f, .y = 1083.4f, .rotation = 1.2f, .scale = 0.7f},
    {.uid = "bw2_star_21", .png = "bw2_star.png", .x = 25.9f, .y = 1203.1f, .rotation = -29.7f, .scale = 0.5f},
    {.uid = "bw2_star_22", .png = "bw2_star.png", .x = 273.9f, .y = 1248.7f, .rotation = -8.6f, .scale = 0.5f},
    {.uid = "bw2_star_23", .png = "bw2_star.png", .x = 257.1f, .y = 1350.5f, .rotation = -17.7f, .scale = 0.6f},
    {.uid = "bw2_star_24", .png = "bw2_star.png", .x = 126.8f, .y = 1362.0f, .rotation = -33.6f, .scale = 0.6f},
    {.uid = "bw2_star_25", .png = "bw2_star.png", .x = 263.4f, .y = 1474.8f, .rotation = -2.1f, .scale = 0.7f},
    {.uid = "bw2_star_26", .png = "bw2_star.png", .x = 15.0f, .y = 1484.5f, .rotation = 2.3f, .scale = 0.4f},
    {.uid = "bw2_star_27", .png = "bw2_star.png", .x = 204.7f, .y = 1549.4f, .rotation = 25.8f, .scale = 0.5f},
    {.uid = "bw2_star_28", .png = "bw2_star.png", .x = 266.1f, .y = 1549.4f, .rotation = -2.7f, .scale = 0.6f},
    {.uid = "bw2_lampPost_1", .png = "bw2_lampPost.png", .x = 42.0f, .y = 610.2f},
    {.uid = "bw2_lampBackLight_1", .png = "bw2_lampBackLight.png", .x = 3.0f, .y = 48.9f, .parent = "bw2_lampPost_1", .zOrder = -1},
    {.uid = "bw2_lampLight_1", .png = "bw2_lampLight.png", .x = 0.3f, .y = 45.8f, .parent = "bw2_lampPost_1"},
    {.uid = "bw2_ladder_1", .png = "bw2_ladder.png", .x = -50.4f, .y = 716.0f},
    {.uid = "bw2_ladder_2", .png = "bw2_ladder.png", .x = 357.5f, .y = 1277.1f},
    {.uid = "bw2_lampPost_2", .png = "bw2_lampPost.png", .x = 255.9f, .y = 794.6f, .rotation = -90.0f},
    {.uid = "bw2_lampBackLight_2", .png = "bw2_lampBackLight.png", .x = 3.0f, .y = 48.9f, .parent = "bw2_lampPost_2", .zOrder = -1},
    {.uid = "bw2_lampLight_2", .png = "bw2_lampLight.png", .x = 0.3f, .y = 45.8f, .parent = "bw2_lampPost_2"},
    {.uid = "bw2_door_1", .png = "bw2_door.png", .x = 49.0f, .y = 834.6f},
    {.uid = "bw2_floatingRock_1", .png = "bw2_floatingRock.png", .x = 255.1f, .y = 1175.5f},
    {.uid = "bw2_lineA_1", .png = "bw2_lineA.png", .x = 40.0f, .y = 60.0f, .rotation = 180.0f, .flipX = true},
    {.uid = "bw2_lineE_1", .png = "bw2_lineE.png", .x = 280.0f, .y = 180.0f},
    {.uid = "bw2_lineE_2", .png = "bw2_lineE.png", .x = 250.0f, .y = 280.0f},
    {.uid = "bw2_lineA_2", .png = "bw2_lineA.png", .x = 80.8f, .y = 967.9f, .rotation = 180.0f, .flipX = true},
    {.uid = "bw2_lampPost_3", .png = "bw2_lampPost.png", .x = 24.0f, .y = -108.0f, .rotation = 180.0f, .parent = "bw2_floatingRock_1"},
    {.uid = "bw2_lampBackLight_3", .png = "bw2_lampBackLight.png", .x = 3.0f, .y = 48.9f, .parent = "bw2_lampPost_3", .zOrder = -1},
    {.uid = "bw2_lampLight_3", .png = "bw2_lampLight.png", .x = 0.3f, .y = 45.8f, .parent = "bw2_lampPost_3"},
    {.uid = "bw2_lineB_1", .png = "bw2_lineB.png", .x = 63.5f, .y = 520.7f},
    {.uid = "bw2_lineA_3", .png = "bw2_lineA.png", .x = 30.0f, .y = 390.0f},
    {.uid = "bw2_lineA_4", .png = "bw2_lineA.png", .x = 290.0f, .y = 600.0f, .rotation = 180.0f, .flipX = true},
    {.uid = "bw2_lineA_5", .png = "bw2_lineA.png", .x = 20.0f, .y = 650.0f},
    {.uid = "bw2_lineA_6", .png = "bw2_lineA.png", .x = 300.0f, .y = 740.0f},
    {.uid = "bw2_lineF_1", .png = "bw2_lineF.png", .x = 95.0f, .y = 820.0f, .rotation = 53.0f},
    {.uid = "bw2_lineE_3", .png = "bw2_lineE.png", .x = 230.0f, .y = 880.0f, .rotation = -37.0f},
    {.uid = "bw2_lineD_1", .png = "bw2_lineD.png", .x = 120.0f, .y = 1300.0f},
    {.uid = "bw2_lineC_1", .png = "bw2_lineC.png", .x = 30.0f, .y = 1050.0f},
    {.uid = "bw2_lineE_4", .png = "bw2_lineE.png", .x = 150.0f, .y = 1140.0f},
    {.uid = "bw2_lineC_2", .png = "bw2_lineC.png", .x = 167.0f, .y = 929.9f},
    {.uid = "bw2_lineE_5", .png = "bw2_lineE.png", .x = 250.0f, .y = 1200.0f},
    {.uid = "bw2_lineE_6", .png = "bw2_lineE.png", .x = 55.0f, .y = 1240.0f},
    {.uid = "bw2_lineE_7", .png = "bw2_lineE.png", .x = 120.0f, .y = 1081.9f},
    {.uid = "bw2_lineD_1", .png = "bw2_lineD.png", .x = 120.0f, .y = 1300.0f},
    {.uid = "bw2_lineE_8", .png = "bw2_lineE.png", .x = 84.8f, .y = 467.2f, .rotation = 53.0f},
    {.uid = "bw2_lineD_3", .png = "bw2_lineD.png", .x = 112.9f, .y = 429.6f, .rotation = 53.4f},
    {.uid = "bw2_lineE_9", .png = "bw2_lineE.png", .x = 300.0f, .y = 1340.0f, .rotation = 53.0f},
    {.uid = "bw2_lineE_10", .png = "bw2_lineE.png", .x = 230.0f, .y = 1410.0f},
    {.uid = "bw2_lineA_7", .png = "bw2_lineA.png", .x = 90.0f, .y = 1440.0f},
    {.uid = "bw2_lineA_8", .png = "bw2_lineA.png", .x = 140.0f, .y = 1500.0f},
    {.uid = "bw2_lineA_9", .png = "bw2_lineA.png", .x = 70.5f, .y = 1120.4f, .rotation = 180.0f, .flipX = true},
    {.uid = "bw2_lineA_10", .png = "bw2_lineA.png", .x = 60.0f, .y = 1530.0f, .rotation = 180.0f, .flipX = true},
    {.uid = "bw2_lineC_3", .png = "bw2_lineC.png", .x = 250.0f, .y = 1555.0f},
    {.uid = "bw2_penroseTriangle_1", .png = "bw2_penroseTriangle.png", .x = 160.0f, .y = 306.1f},
    {.uid = "bw2_penroseTriangle_2", .png = "bw2_penroseTriangle.png", .x = 159.8f, .y = 319.5f, .scale = 0.5f},
    {.uid = "bw2_triangleSide_1", .png = "bw2_triangleSide.png", .x = 160.5f, .y = 411.8f},
    {.uid = "bw2_triangleSide_2", .png = "bw2_triangleSide.png", .x = 229.0f, .y = 294.0f, .rotation = 120.0f},
    {.uid = "bw2_triangleSide_3", .png = "bw2_triangleSide.png", .x = 93.0f, .y = 294.0f, .rotation = -120.0f},
};

// Copies one row into a picture item field by field; optional fields are carried over as they
// stand.
KPWorldSpriteItem itemOf(const Row& row) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    item.uid = row.uid;
    item.png = row.png;
    item.xpos = row.x;
    item.ypos = row.y;
    item.rotation = row.rotation;
    if (row.parent != nullptr) item.parent = row.parent;
    item.flipX = row.flipX;
    item.tintColor = row.tint;
    item.scale = row.scale;
    item.zOrder = row.zOrder;
    return item;
}

// One escalator place. Its direction goes to KPEscalatorPartNode::initWithDirection unless the
// device is low-end, and its rotation is in degrees.
struct EscalatorPlace {
    int direction;
    fw::Vec2 position;  // phone points
    float rotation;
    bool flipped;  // vertical scale negated
};

// Sized by kEscalatorCount, and addEscalators walks every entry. The second entry is the only one
// that goes down and the only one flipped.
constexpr EscalatorPlace kEscalators[KPWorldBeyondTwoNode::kEscalatorCount] = {
    {KPEscalatorPartNode::kDirectionUp, {30.2f, 519.5f}, 145.0f, false},
    {KPEscalatorPartNode::kDirectionDown, {292.0f, 520.0f}, 35.0f, true},
    {KPEscalatorPartNode::kDirectionUp, {300.3f, 762.7f}, -35.0f, false},
    {KPEscalatorPartNode::kDirectionUp, {157.0f, 967.3f}, -35.0f, false},
    {KPEscalatorPartNode::kDirectionUp, {13.5f, 1172.1f}, -35.0f, false},
};

// One shape for setParallaxShapes; its offset is passed as both the top and the bottom offset.
struct ParallaxShape {
    const char* uid;
    fw::Vec2 offset;  // phone points, the same above and below the middle line
};

// Each uid must match a row of kRows; one that doesn't is skipped at run time. The squares and
// teardrops move only up and down, while the rock and the door move only sideways, in opposite
// directions.
constexpr ParallaxShape kParallaxShapes[] = {
    {"bw2_floatingRock_1", {5.0f, 0.0f}}, {"bw2_door_1", {-5.0f, 0.0f}},      {"bw2_square_1", {0.0f, 25.0f}},
    {"bw2_square_2", {0.0f, 26.0f}},      {"bw2_teardrop_1", {0.0f, 15.0f}}, {"bw2_teardrop_2", {0.0f, 27.0f}},
};

// bringLinesToFront gives each of these kFrontLinesZ; the three triangle sides are raised along
// with the lines.
constexpr const char* kFrontLines[] = {"bw2_lineA_9",  "bw2_lineC_2",        "bw2_lineE_7",
                                       "bw2_lineB_1",  "bw2_lineE_8",        "bw2_lineD_3",
                                       "bw2_triangleSide_1", "bw2_triangleSide_2", "bw2_triangleSide_3"};

struct FigurePlace {
    float scale;
    fw::Vec2 position;  // phone points
};

// The two positions sit on the Penrose triangle pictures at (160, 306.1) and (159.8, 319.5), which
// replaceTrianglesByFigures removes. The second figure is about half the size of the first, as the
// second picture's 0.5 scale is.
constexpr FigurePlace kFigures[] = {{0.91f, {160.0f, 306.0f}}, {0.48f, {160.0f, 319.5f}}};

// The part-circles turn about a point 2.1 widths left of their art.
constexpr fw::Vec2 kPartCircleAnchor{-2.1f, 0.5f};

// The device helper is asked again on each call.
bool isLowEnd() { return KPDeviceHelper::sharedHelper().isDeviceThatSucks(); }

// An iPad point is 2.4 phone points, so 320 becomes 768; on other devices the value passes through
// unchanged. The pieces this file places itself use this, while the getters below use forDevice.
float devicePoints(float phone) { return KPDeviceHelper::isiPad() ? static_cast<float>(phone * 2.4) : phone; }
fw::Vec2 devicePoints(fw::Vec2 phone) { return {devicePoints(phone.x), devicePoints(phone.y)}; }

}  // namespace

// Constructing the node alone skips initWorld; create runs it straight after make_shared, on a
// node already owned by a shared_ptr.
std::shared_ptr<KPWorldBeyondTwoNode> KPWorldBeyondTwoNode::create() {
    auto world = std::make_shared<KPWorldBeyondTwoNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldBeyondTwoNode::getBatchName() const { return "world_beyond_two"; }
std::vector<KPWorldMapItem> KPWorldBeyondTwoNode::getMapItems() const { return kMapItems; }
// A content height of 1572 phone points and, below, an offset of 0 from the band before, both
// through forDevice.
float KPWorldBeyondTwoNode::getIdealContentHeight() const { return forDevice(1572.0f); }
float KPWorldBeyondTwoNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldBeyondTwoNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldBeyondTwoNode::getCorrespondingPackName() const { return "packNameBeyondTwo"; }
std::string KPWorldBeyondTwoNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldBeyondTwoNode::getBackgroundColor() const { return {131, 45, 72}; }

// Makes one item per row, in table order, which keeps each parent ahead of its children.
std::vector<KPWorldSpriteItem> KPWorldBeyondTwoNode::getSpriteItems() const {
    std::vector<KPWorldSpriteItem> items;
    items.reserve(std::size(kRows));
    for (const Row& row : kRows) items.push_back(itemOf(row));
    return items;
}

// The gradient is added before the base set-up, and every later step runs after it, looking
// sprites up by uid. replaceTrianglesByFigures comes last, after the triangle sides have been
// raised with the lines.
void KPWorldBeyondTwoNode::goOnStage() {
    addGradient();
    KPWorldBaseNode::goOnStage();
    animateStars();
    addEscalators();
    bringLinesToFront();
    addRipples();
    animateLaddersAndLamps();
    setParallaxShapes();
    turnPartCircles();
    pulseCircles();
    replaceTrianglesByFigures();
}

void KPWorldBeyondTwoNode::addGradient() {
    // Dark violet along the bottom edge into the band's colour along the top.
    auto gradient = fw::LayerGradient::create(colorFromHex(0x3A2141).toColor3B(), colorFromHex(0x832D48).toColor3B());
    // With the anchor honoured, the position is the centre: a centre y of 275 and a height of 550
    // put the bottom edge at 0 and the top at 550 phone points, across the full 320-point width.
    gradient->setIgnoreAnchorPointForPosition(false);
    gradient->setAnchorPoint({0.5f, 0.5f});
    gradient->setContentSize({devicePoints(320.0f), devicePoints(550.0f)});
    gradient->setPosition(devicePoints(fw::Vec2{160.0f, 275.0f}));
    addChild(gradient);
}

void KPWorldBeyondTwoNode::animateStars() {
    // On low-end devices the stars stay still.
    if (isLowEnd()) return;
    blinkAndDriftStars("bw2_star_", kStarCount);
}

void KPWorldBeyondTwoNode::addEscalators() {
    for (const EscalatorPlace& place : kEscalators) {
        // Low-end devices still get every escalator, but standing still.
        auto escalator = KPEscalatorPartNode::initWithDirection(isLowEnd() ? KPEscalatorPartNode::kDirectionStill
                                                                           : place.direction);
        escalator->setPosition(devicePoints(place.position));
        // Negates whatever y scale the node was made with.
        if (place.flipped) escalator->setScaleY(-escalator->scaleY());
        escalator->setRotation(place.rotation);
        // Without a container the escalator is built but never added.
        if (containerNode()) containerNode()->addChild(escalator, 0);
    }
}

void KPWorldBeyondTwoNode::bringLinesToFront() {
    for (const char* uid : kFrontLines) {
        // A missing line is skipped.
        if (const auto line = getSpriteByName(uid)) line->setZOrder(kFrontLinesZ);
    }
}

// Creates the emitter from definitionFile and centres it in the hole's own content box. If the
// hole is not found, the emitter is still returned, but it has no parent.
std::shared_ptr<fw::ParticleSystem> KPWorldBeyondTwoNode::rippleInside(const std::string& blackHoleUid,
                                                                        const std::string& definitionFile) {
    auto ripple = fw::ParticleSystem::create(definitionFile);
    if (const auto hole = getSpriteByName(blackHoleUid)) {
        ripple->setPosition(hole->contentSize().width / 2.0f, hole->contentSize().height / 2.0f);
        hole->addChild(ripple);
    }
    return ripple;
}

void KPWorldBeyondTwoNode::addRipples() {
    // Both holes share one definition file, chosen by device.
    const std::string file = KPDeviceHelper::isiPad() ? "Ripple-ipad.plist" : "Ripple.plist";
    // The emitters are kept in members so the node holds both of them.
    rippleParticleSystem1_ = rippleInside("bw2_blackHoleBackground_1", file);
    rippleParticleSystem2_ = rippleInside("bw2_blackHoleBackground_2", file);
}

void KPWorldBeyondTwoNode::animateLaddersAndLamps() {
    if (isLowEnd()) return;
    // The same action runs on each ladder, with a different flag for each.
    if (const auto ladder = getSpriteByName("bw2_ladder_1")) runActionAsCuriousLadder(*ladder, true);
    if (const auto ladder = getSpriteByName("bw2_ladder_2")) runActionAsCuriousLadder(*ladder, false);
    // Lamps 1 to 3 match the rows bw2_lampPost_1 to bw2_lampPost_3. Their uids are built as prefix
    // plus number, e.g. "bw2_lampLight_2".
    for (int lamp = 1; lamp <= 3; ++lamp) {
        // One period per lamp: its back light and its light blink together.
        const float pauseUnit = 1.0f + KPWorldRandom::unit();
        for (const char* part : {"bw2_lampBackLight_", "bw2_lampLight_"}) {
            if (const auto light = getSpriteByName(part + std::to_string(lamp))) runActionAsBlinkingLight(*light, pauseUnit);
        }
    }
}

void KPWorldBeyondTwoNode::setParallaxShapes() {
    if (isLowEnd()) return;
    for (const ParallaxShape& shape : kParallaxShapes) {
        // Sprites that are not a KPWorldSprite are skipped, since setAsMovableTopOffset is called
        // on that type.
        if (const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(shape.uid))) {
            const fw::Vec2 offset = devicePoints(shape.offset);
            // The top and bottom offsets are the same; on iPad (0, 25) becomes (0, 60).
            sprite->setAsMovableTopOffset(offset, offset);
        }
    }
}

void KPWorldBeyondTwoNode::turnPartCircles() {
    // Periods a tenth of a second apart: the two drift apart and together again.
    const struct {
        const char* uid;
        float seconds;
    } circles[] = {{"bw2_partCircle_1", 10.0f}, {"bw2_partCircle_2", 10.1f}};
    for (const auto& circle : circles) {
        const auto sprite = getSpriteByName(circle.uid);
        if (!sprite) continue;
        // Unlike most steps, this one runs on low-end devices too. The anchor is moved before the
        // rotation starts, so each arc circles a point.
        sprite->setAnchorPoint(kPartCircleAnchor);
        runActionContinusRotation(*sprite, circle.seconds, 360.0f);
    }
}

void KPWorldBeyondTwoNode::pulseCircles() {
    if (isLowEnd()) return;
    for (const char* uid : {"bw2_circle_1", "bw2_circle_2"}) {
        // Passes the sprite's current x scale as the third argument; the table sets it to 1.5 and
        // 1.3.
        if (const auto circle = getSpriteByName(uid)) runActionBoomBoomWithRepeat(*circle, true, circle->scaleX());
    }
}

void KPWorldBeyondTwoNode::replaceTrianglesByFigures() {
    // On low-end devices the flat triangle pictures stay and no figure is added.
    if (isLowEnd()) return;
    for (const char* uid : {"bw2_penroseTriangle_1", "bw2_penroseTriangle_2"}) {
        // Both pictures are removed before the figures are added in their place.
        if (const auto triangle = getSpriteByName(uid)) triangle->removeFromParent(true);
    }
    for (const FigurePlace& place : kFigures) {
        auto figure = KPPenroseNode::initPenroseNode();
        figure->setScale(place.scale);
        figure->setPosition(devicePoints(place.position));
        // A figure is added only when a container exists.
        if (containerNode()) containerNode()->addChild(figure, 0);
    }
}

}  // namespace zel

/*
 * Builds the fire-forest band of the world map and animates two things on it while it is on stage.
 * getSpriteItems assembles one sprite table from the builders in the unnamed namespace, and the
 * getters describe the band: button points, height, batch, pack, music and colour. goOnStage runs
 * the base class, then gives the sprites listed in parallaxSprites a sideways offset and starts a
 * repeating ladybug circuit on the branch. goOffStage stops that circuit before handing back to
 * the base class. Every builder names sprites as a stem plus "_n", and the image is the uid with
 * that suffix cut off.
 */
#include "worldart/KPWorldFireNode.h"

#include "fw/Actions.h"
#include "worldart/KPWorldSprite.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {248.8f, 127.8f}, {214.0f, 177.8f}, {182.4f, 234.3f},
    {173.0f, 297.0f}, {174.5f, 357.9f}, {181.0f, 417.7f},
    {188.0f, 474.8f}, {193.2f, 534.0f}, {196.5f, 594.4f},
    {186.6f, 651.7f}, {171.5f, 721.9f}, {161.3f, 780.6f},
    {156.5f, 839.1f}, {163.0f, 907.5f}, {184.6f, 966.6f},
    {208.5f, 1023.9f}, {212.8f, 1086.5f}, {185.2f, 1133.5f},
    {146.4f, 1172.1f}, {161.3f, 1233.3f}, {178.0f, 1286.2f},
    {158.5f, 1341.2f}, {123.0f, 1379.1f}, {135.3f, 1426.1f},
    {170.0f, 1473.1f},
};

// A picture's image is its uid without the running number.
std::string imageOf(const std::string& uid) { return uid.substr(0, uid.rfind('_')) + ".png"; }

// Makes a picture item whose image comes from its uid. If the uid has no underscore, rfind gives
// npos and the whole uid becomes the image name.
KPWorldSpriteItem picture(std::string uid, float x, float y, float rotation = 0.0f, std::optional<float> scale = {}) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    // Must run before the uid is moved into item.uid, or imageOf would read a moved-from string.
    // For example, "fw_tree_d_top_4" gives "fw_tree_d_top.png".
    item.png = imageOf(uid);
    item.uid = std::move(uid);
    item.xpos = x;
    item.ypos = y;
    // A zero rotation leaves item.rotation at its default instead of setting it. An empty scale is
    // copied through unchanged.
    if (rotation != 0.0f) item.rotation = rotation;
    item.scale = scale;
    return item;
}

// Turned half round and flipped top to bottom: the picture mirrored left to right.
KPWorldSpriteItem mirrored(KPWorldSpriteItem item) {
    // Replaces any rotation the item already had; it is not added to it.
    item.rotation = 180.0f;
    item.flipX = true;
    return item;
}

// For example, ("fw_ground_side_a", 3) gives "fw_ground_side_a_3".
std::string numbered(const std::string& stem, int number) { return stem + "_" + std::to_string(number); }

// Ground edges: eight plain ones along the left, nine mirrored ones along the right.
std::vector<KPWorldSpriteItem> groundSides() {
    const float places[17][2] = {
        {33.3f, 187.7f}, {48, 364},   {60, 541},   {76, 718},   {52, 895},   {40, 1072}, {66, 1249},  {45, 1425.1f},
        {356.5f, 66.8f}, {300, 234.5f}, {280, 402.2f}, {256, 569.8f}, {290, 737.5f}, {330, 905.2f}, {270, 1072.8f},
        {310, 1240.5f},  {340, 1408.2f},
    };
    std::vector<KPWorldSpriteItem> items;
    // The bound must match the 17 rows of places. Every edge uses the same image,
    // fw_ground_side_a.png.
    for (int i = 0; i < 17; ++i) {
        auto item = picture(numbered("fw_ground_side_a", i + 1), places[i][0], places[i][1]);
        // Rows 0 to 7 stay plain. From i = 8 on, for example "fw_ground_side_a_9" at (356.5,
        // 66.8), the item is mirrored.
        items.push_back(i < 8 ? item : mirrored(item));
    }
    return items;
}

// Twenty-one wrinkles, "fw_ground_winkle_1" to "_21", all drawn from one image with no rotation or
// scale.
std::vector<KPWorldSpriteItem> groundWrinkles() {
    const float places[21][2] = {
        {9, 112.7f},   {120, 173.4f}, {230, 234.1f}, {60, 294.8f},  {257, 355.5f}, {180, 416.2f}, {95, 476.9f},
        {24, 537.6f},  {140, 598.4f}, {240, 659.1f}, {72, 719.8f},  {210, 780.5f}, {110, 841.2f}, {30, 901.9f},
        {250, 962.6f}, {150, 1023.3f}, {84, 1084},  {226, 1144.8f}, {16, 1205.5f}, {196, 1266.2f}, {100, 1327.1f},
    };
    std::vector<KPWorldSpriteItem> items;
    for (int i = 0; i < 21; ++i) items.push_back(picture(numbered("fw_ground_winkle", i + 1), places[i][0], places[i][1]));
    return items;
}

// The first two stumps keep their default scale; the last three are shrunk to 0.7. Their zero
// rotation is left unset by picture.
std::vector<KPWorldSpriteItem> stumps() {
    return {
        picture("fw_stump_1", 62, 142),          picture("fw_stump_2", 272, 420),
        picture("fw_stump_3", 40, 800, 0, 0.7f), picture("fw_stump_4", 286, 1152, 0, 0.7f),
        picture("fw_stump_5", 92, 1318, 0, 0.7f),
    };
}

// A crown and its trunk, which hangs from the crown's centre by an offset of its kind.
void addTree(std::vector<KPWorldSpriteItem>& items, char kind, int number, float x, float y,
             std::optional<float> scale = {}) {
    const std::string stem = std::string("fw_tree_") + kind;
    // Indexed by kind - 'a', so kind must be 'a' to 'd'. For example, 'b' gives a trunk at (3,
    // -212) from its crown.
    const fw::Vec2 trunkOffsets[] = {{-4.0f, -335.2f}, {3.0f, -212.0f}, {-9.5f, -204.5f}, {3.5f, -321.5f}};
    const fw::Vec2 trunk = trunkOffsets[kind - 'a'];
    // Only the crown takes the scale. The trunk is placed in the crown's space through parent.
    auto crown = picture(numbered(stem + "_top", number), x, y, 0.0f, scale);
    auto bottom = picture(numbered(stem + "_bottom", number), trunk.x, trunk.y);
    // Set before mirrored copies the items. mirrored keeps the uid, so the link survives for kind
    // 'c'.
    bottom.parent = crown.uid;
    const bool isMirrored = kind == 'c';
    // The crown is pushed before its trunk, so a trunk always follows its own crown in the table.
    items.push_back(isMirrored ? mirrored(crown) : crown);
    items.push_back(isMirrored ? mirrored(bottom) : bottom);
}

// Fifteen trees make thirty items, and call order is drawing order. The crown uids built here are
// the ones parallaxSprites refers to.
std::vector<KPWorldSpriteItem> trees() {
    std::vector<KPWorldSpriteItem> items;
    addTree(items, 'd', 4, 20, 1453.3f, 0.5f);
    addTree(items, 'b', 5, 317.5f, 1455.3f);
    addTree(items, 'd', 1, 99, 976, 0.5f);
    addTree(items, 'd', 2, 45, 1178.5f);
    addTree(items, 'c', 1, 294.7f, 1258.2f, 1.0f);
    addTree(items, 'a', 1, 335.1f, 1024.9f);
    addTree(items, 'b', 1, 25.5f, 886.4f);
    addTree(items, 'c', 2, 316, 820.9f);
    addTree(items, 'b', 2, 310, 623.3f);
    addTree(items, 'b', 3, 247.6f, 754.4f);
    addTree(items, 'a', 2, 51.1f, 673.3f, 0.6f);
    addTree(items, 'd', 3, 84, 434.7f);
    addTree(items, 'a', 3, 285.5f, 491.6f, 0.7f);
    addTree(items, 'c', 3, 299, 262.8f);
    addTree(items, 'b', 4, 17.1f, 256.5f);
    return items;
}

// The branch with the ladybug, the leaves, and the path under the buttons from bottom to top.
std::vector<KPWorldSpriteItem> branchLeavesAndPath() {
    // Hangs from the branch. Its start offset (5.1, 99.7) is the same pair as the last waypoint
    // offset in ladybugWaypoints, where every cycle of the circuit ends.
    auto ladybug = picture(KPWorldFireNode::kLadybugUid, 5.1f, 99.7f, -145.8f);
    ladybug.parent = KPWorldFireNode::kBranchUid;
    // The branch comes just before the ladybug that hangs from it. The path pieces climb in steps
    // of about 178.1 phone points, from y 11.7 to 1436.4.
    return {
        picture(KPWorldFireNode::kBranchUid, 34.5f, 421.8f, 64.1f),
        ladybug,
        picture("fw_leave_a_1", 112, 1302, 106.5f),
        picture("fw_leave_b_1", 232, 598, 131),
        picture("fw_leave_b_2", 62, 982, -73.2f, 0.6f),
        picture("fw_leave_a_2", 282, 878, -104.7f),
        picture("fw_leave_b_3", 30, 302, -122.2f),
        picture("fw_path1_1", 262, 11.7f, 16.6f),
        picture("fw_path2_1", 204, 189.8f, -26),
        picture("fw_path3_1", 176, 367.9f, 3.2f),
        picture("fw_path4_1", 193, 546, -7.6f),
        picture("fw_path5_1", 172, 724.1f, 10.8f),
        picture("fw_path6_1", 161, 902.2f, -44.8f),
        picture("fw_path7_1", 211, 1080.3f, 12.6f),
        picture("fw_path8_1", 168, 1258.3f, -34.5f),
        picture("fw_path9_1", 136, 1436.4f, 31.5f),
    };
}

// Lets the table below read append(items, more). It is a plain function pointer, so
// KPWorldSpriteItem::append is a static member.
constexpr auto append = &KPWorldSpriteItem::append;

// One step of the ladybug's circuit: a wait, a turn on the spot (to an absolute angle, the shorter
// way) or a straight crawl to a waypoint.
fw::FiniteTimeActionPtr wait(double seconds) { return fw::DelayTime::create(seconds); }
fw::FiniteTimeActionPtr turn(float degrees, double seconds) { return fw::RotateTo::create(seconds, degrees); }
// MoveTo goes to an absolute point in the ladybug's parent space, here the branch.
fw::FiniteTimeActionPtr crawl(fw::Vec2 to, double seconds) { return fw::MoveTo::create(seconds, to); }

}  // namespace

// Every world goes through initWorld before create hands it out.
std::shared_ptr<KPWorldFireNode> KPWorldFireNode::create() {
    auto world = std::make_shared<KPWorldFireNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldFireNode::getBatchName() const { return "world_fire"; }
std::vector<KPWorldMapItem> KPWorldFireNode::getMapItems() const { return kMapItems; }
// 1510 phone points, scaled by forDevice. The highest button point, at y 1473.1, lies under it.
float KPWorldFireNode::getIdealContentHeight() const { return forDevice(1510.0f); }
float KPWorldFireNode::offsetFromPreviousWorld() const { return forDevice(-230.0f); }
bool KPWorldFireNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldFireNode::getCorrespondingPackName() const { return "packNameFireForest"; }
std::string KPWorldFireNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldFireNode::getBackgroundColor() const { return {0xC5, 0x3B, 0x48}; }

// Table order is drawing order: the ground, the trees, then the branch, leaves and path on top.
std::vector<KPWorldSpriteItem> KPWorldFireNode::getSpriteItems() const {
    // The ground edges start the table, so they are drawn behind everything appended after them.
    std::vector<KPWorldSpriteItem> items = groundSides();
    append(items, groundWrinkles());
    append(items, stumps());
    append(items, trees());
    append(items, branchLeavesAndPath());
    return items;
}

// Built once, on the first call. A uid that getSpriteItems never made is skipped by startParallax.
// Offsets are phone points: the branch gets forDevice(-16).
const std::vector<KPWorldFireNode::Parallax>& KPWorldFireNode::parallaxSprites() {
    static const std::vector<Parallax> sprites{
        {kBranchUid, -16.0f},        {"fw_tree_d_top_1", -5.0f}, {"fw_tree_d_top_2", -9.0f},
        {"fw_tree_c_top_1", 4.0f},   {"fw_tree_a_top_1", 8.0f},  {"fw_tree_b_top_1", -3.0f},
        {"fw_tree_a_top_2", -4.0f},  {"fw_tree_b_top_2", 3.0f},  {"fw_tree_c_top_2", 4.0f},
        {"fw_tree_b_top_3", 5.0f},   {"fw_tree_a_top_3", 10.0f}, {"fw_tree_c_top_3", 5.0f},
        {"fw_tree_d_top_3", -10.0f}, {"fw_tree_b_top_4", -4.0f}, {"fw_tree_d_top_4", -4.0f},
        {"fw_tree_b_top_5", 5.0f},
    };
    return sprites;
}

std::vector<fw::Vec2> KPWorldFireNode::ladybugWaypoints(fw::Size branchSize) {
    const fw::Vec2 offsets[] = {{25.4f, 28.1f}, {-7.5f, -94.0f}, {5.1f, 99.7f}};
    std::vector<fw::Vec2> waypoints;
    for (const fw::Vec2 offset : offsets) {
        // Each waypoint is measured from the branch's centre. Suppose the branch is 100 by 400 and
        // forDevice leaves values unchanged: (25.4, 28.1) gives (75.4, 228.1). With an empty size
        // the waypoints are just the scaled offsets.
        waypoints.push_back({branchSize.width / 2.0f + forDevice(offset.x), branchSize.height / 2.0f + forDevice(offset.y)});
    }
    return waypoints;
}

// Parallax and ladybug look sprites up by uid, so they run after the base class.
void KPWorldFireNode::goOnStage() {
    KPWorldBaseNode::goOnStage();
    startParallax();
    startLadybug();
}

void KPWorldFireNode::startParallax() {
    for (const Parallax& entry : parallaxSprites()) {
        // Skips entries that are missing or are not KPWorldSprite. The same offset is given as
        // both arguments below.
        const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(entry.uid));
        if (!sprite) continue;
        const float offset = forDevice(entry.phoneOffset);
        sprite->setAsMovableTopOffset({offset, 0.0f}, {offset, 0.0f});
    }
}

void KPWorldFireNode::startLadybug() {
    const auto ladybug = getSpriteByName(kLadybugUid);
    // Without a ladybug no circuit starts.
    if (!ladybug) return;
    const auto branch = getSpriteByName(kBranchUid);
    // A missing branch yields a zero size, and the waypoints fall back to the bare offsets. stops
    // always holds three points, so indexes 0 to 2 stay in range.
    const auto stops = ladybugWaypoints(branch ? branch->contentSize() : fw::Size{});
    // One cycle lasts 30 seconds. The ladybug turns in place three times, crawls to stop 0, then
    // to 1, back to 0, and ends at 2. Stop 2 matches its starting offset, so each repeat begins
    // where the last one ended.
    const auto cycle = fw::Sequence::create(std::vector<fw::FiniteTimeActionPtr>{
        wait(1.2), turn(50.0f, 2.1), wait(0.8), turn(-38.0f, 1.8), wait(1.0), turn(157.0f, 1.2),
        crawl(stops[0], 3.0), wait(1.5), turn(-170.0f, 1.5), wait(0.8), crawl(stops[1], 3.0),
        turn(23.0f, 1.4), crawl(stops[0], 3.5), wait(1.2), turn(-10.0f, 2.0), wait(0.8), crawl(stops[2], 3.2)});
    auto circuit = fw::RepeatForever::create(cycle);
    // The tag marks the circuit for lookup by tag. goOffStage stops all of the ladybug's actions
    // instead.
    circuit->setTag(kLadybugCycleTag);
    ladybug->runAction(circuit);
}

void KPWorldFireNode::goOffStage() {
    // Stops the circuit before the base class takes the band off stage, so each later goOnStage
    // starts a single fresh circuit.
    if (const auto ladybug = getSpriteByName(kLadybugUid)) ladybug->stopAllActions();
    KPWorldBaseNode::goOffStage();
}

}  // namespace zel

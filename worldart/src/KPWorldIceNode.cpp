/*
 * Describes the ice world as data and brings it to life when it goes on stage. The sprite table is
 * built from helper functions in drawing order, and the level buttons come from a fixed table of
 * phone points. On stage, clouds, floes and three landforms become scroll-driven movers, snow and
 * volcano smoke particle systems are added on capable devices, clouds are removed on low-end ones,
 * and the yeti is started. Random values all come through KPWorldRandom in a fixed order, with
 * clouds drawing before floes. mapScrolled then switches the snow on and off by its height on
 * screen, and goOffStage stops the yeti and detaches the particle systems.
 */
#include "worldart/KPWorldIceNode.h"

#include <cmath>

#include "fw/ParticleSystem.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSprite.h"
#include "worldart/KPYetiNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {161.1f, 6.0f}, {135.9f, 61.0f}, {114.7f, 113.0f},
    {146.2f, 160.0f}, {199.9f, 186.1f}, {245.7f, 221.5f},
    {242.7f, 282.6f}, {193.7f, 308.9f}, {140.3f, 324.9f},
    {115.8f, 371.9f}, {157.1f, 418.9f}, {197.1f, 458.6f},
    {229.7f, 505.6f}, {256.4f, 560.8f}, {274.3f, 616.8f},
    {269.0f, 680.2f}, {235.9f, 738.5f}, {83.9f, 833.3f},
    {47.9f, 868.8f}, {45.6f, 923.4f}, {81.6f, 965.9f},
    {131.3f, 983.0f}, {182.9f, 994.6f}, {229.7f, 1008.5f},
    {271.9f, 1039.3f},
};

// The emitters' places: the snow high in the band (world points), the smoke under the tip's top edge.
constexpr float kSnowY = 1100.0f;
constexpr float kSmokeBelowTipTop = 20.0f;
// Snow falls while its emitter stands at or above this share of the screen height.
constexpr double kSnowLine = 0.75;
// The clouds part below a line 2/7 of the screen height above the middle (11/14 H from the bottom).
constexpr float kCloudLineShareOfHeight = 2.0f / 7.0f;

// A picture's image is its uid without the running number.
std::string imageOf(const std::string& uid) { return uid.substr(0, uid.rfind('_')) + ".png"; }

// Builds a picture item whose image comes from its uid: "iw_tree_a_3" is cut at the last
// underscore to "iw_tree_a.png", and a uid with no underscore keeps its whole text because rfind
// gives npos. Rotation and parent are set only when given, so a zero rotation or a null parent
// leaves the item's defaults.
KPWorldSpriteItem picture(std::string uid, float x, float y, float rotation = 0.0f, const char* parent = nullptr) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    // The image name must be taken before the next line moves the uid out, or imageOf would read a
    // moved-from string.
    item.png = imageOf(uid);
    item.uid = std::move(uid);
    item.xpos = x;
    item.ypos = y;
    if (rotation != 0.0f) item.rotation = rotation;
    if (parent) item.parent = parent;
    return item;
}

// Same as picture with the parent moved ahead of the position, so the child tables read name,
// parent, then place.
KPWorldSpriteItem onParent(std::string uid, const char* parent, float x, float y, float rotation = 0.0f) {
    return picture(std::move(uid), x, y, rotation, parent);
}

KPWorldSpriteItem cloud(std::string uid, float x, float y, std::optional<std::uint32_t> tint = {},
                        std::optional<float> scale = {}) {
    // Every cloud is parented to kAboveEverything. Tint and scale stay empty unless given, so the
    // b clouds keep their image's own colour and size.
    KPWorldSpriteItem item = picture(std::move(uid), x, y, 0.0f, KPWorldSpriteItem::kAboveEverything);
    item.tintColor = tint;
    item.scale = scale;
    return item;
}

// Builds a filled shape with no image. w and h give its box, and pairs is a flat x, y list, so
// area3's eight numbers make four points. A null parent leaves the item's default parent.
KPWorldSpriteItem shape(std::string uid, const char* parent, float x, float y, std::uint32_t fill, float w, float h,
                        std::vector<float> pairs) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypeShape;
    item.uid = std::move(uid);
    if (parent) item.parent = parent;
    item.xpos = x;
    item.ypos = y;
    item.fillColor = fill;
    item.w = w;
    item.h = h;
    item.controlPairs = std::move(pairs);
    return item;
}

constexpr float kShadowRight = 145.9f;  // a tree's shadow falling to the lower right
constexpr float kShadowLeft = 34.1f;
// Tints for the back clouds, the three shaded ones and the front ones drawn at 0.7 scale.
constexpr std::uint32_t kCloudLight = 0xEFE7D0;
constexpr std::uint32_t kCloudShade = 0xEAE2CB;
constexpr std::uint32_t kCloudFront = 0xFEF2DD;

std::vector<KPWorldSpriteItem> floes() {
    // Row i places floe i + 1. The array is sized by kFloeCount, so the table needs one row per
    // floe; a shorter table would leave the last rows at zero.
    const float places[KPWorldIceNode::kFloeCount][2] = {
        {134, 58.5f},     {163.7f, 60},     {182.8f, 69.8f},  {200.2f, 66.7f},  {262.5f, 54.7f},
        {225.3f, 66.7f},  {284, 69},        {59.8f, 76.7f},   {258.5f, 79.8f},  {112.9f, 96.1f},
        {59.3f, 97.8f},   {205.1f, 93.8f},  {76, 116.9f},     {26.8f, 99.8f},   {249.6f, 91.5f},
        {121.7f, 123.2f}, {168.4f, 97.3f},  {191.4f, 113.2f}, {289.1f, 98.5f},  {237.6f, 132},
        {252.5f, 118.3f}, {170.8f, 130.3f}, {198.5f, 140},    {227, 145.8f},    {263.9f, 130.5f},
        {43.5f, 112.4f},
    };
    std::vector<KPWorldSpriteItem> items;
    for (int i = 0; i < KPWorldIceNode::kFloeCount; ++i) {
        // floeName gives the uid and picture derives the image, so i = 0 gives "iw_ice_01_1" and
        // "iw_ice_01.png". startFloes finds the floes again by these same names.
        items.push_back(picture(KPWorldIceNode::floeName(i + 1), places[i][0], places[i][1]));
    }
    return items;
}

// The top area with the back mountain, and the volcano standing on it.
std::vector<KPWorldSpriteItem> upperAreaAndVolcano() {
    // The volcano's parts name "iw_shape_volcano" as their parent, and startLandforms looks it up
    // by that text, so the uid must stay identical in every place.
    return {
        shape("iw_shape_back_mountain", nullptr, 158.1f, 1087.8f, 0x83797A, 402.85f, 251.4f,
              {-113, 125.4f, -170.8f, 68.5f, -201.3f, -125, 200.6f, -125, 162.3f, 83, 88.8f, 11, 59.3f, 42, 18.3f, -1.5f}),
        shape("iw_shape_area3", nullptr, 160, 842.8f, 0xFEF2DC, 321.5f, 401,
              {160.3f, 200, -159.7f, 136.6f, -160.2f, -200, 159.7f, -200}),
        picture("iw_treeline_1", 262, 992, -11.2f),
        picture("iw_round_tree_1", 292, 1004),
        picture("iw_tree_d_1", 24, 986),
        picture("iw_tree_shadow_1", 36, 972, kShadowRight),
        picture("iw_tree_a_1", 305, 962),
        shape("iw_shape_volcano", nullptr, 139, 894.4f, 0xD3CAAD, 331.4f, 554.65f,
              {-139.9f, -69.3f, 92, 52.2f, 168.9f, -222, -161.5f, -220}),
        shape("iw_shape_volcano_upper", "iw_shape_volcano", -23.9f, 103.3f, 0xD6CFB2, 232.95f, 346.25f,
              {-16.6f, 172.7f, -116, -172.6f, 116, -51, 54.1f, 167.7f}),
        shape("iw_shape_volcano_block_a", "iw_shape_volcano", -43.6f, 156.3f, 0xC7BCA0, 63.55f, 151.7f,
              {10.2f, 22.6f, -31.3f, -75.3f, 9.6f, -54.1f, 31.3f, 53, 1, 75.4f, -9, 23}),
        shape("iw_shape_volcano_block_b", "iw_shape_volcano", 40.2f, 167.9f, 0xC7BCA0, 33, 86.2f,
              {-14.8f, -26.2f, 16, -42.6f, 8.8f, -7.8f, -1.2f, -1.8f, 3.2f, 28.6f, -16, 42.6f}),
        shape("iw_shape_volcano_block_c", "iw_shape_volcano", 64, 52.5f, 0xC7BCA0, 26.2f, 57,
              {0.6f, 26.8f, 12.6f, -28, 3, -25.6f, -12.6f, 28}),
        shape("iw_shape_volcano_block_d", "iw_shape_volcano", -5, -83.1f, 0xC7BCA0, 308.2f, 302.6f,
              {-46.8f, -34.4f, -115.6f, 63.6f, -153.6f, -68.4f, 153.6f, -150.8f, 96.8f, 66.4f, 66, 69.6f,
               51, 111.5f, 14, 138, 13.2f, 150.4f, -4.4f, 150.8f, 9.2f, 71.6f, -36.8f, 92.4f}),
        onParent("iw_volcano_tip_1", "iw_shape_volcano", -2.4f, 259.2f),
    };
}

// The middle area: trees on the left, the left mountain, the footprints up to the yeti.
std::vector<KPWorldSpriteItem> middleArea() {
    return {
        shape("iw_shape_area2", nullptr, 160, 556, 0xFEF2DC, 320.45f, 413.1f,
              {-159.7f, 206.1f, 159.8f, 118.9f, 159.8f, -206, -159.7f, -206}),
        picture("iw_treeline_2", 62, 742, 15.2f),
        picture("iw_round_tree_2", 24, 706),
        picture("iw_round_tree_3", 112, 724),
        picture("iw_tree_c_1", 186, 700),
        picture("iw_footprint_03_1", 204, 772, -55.2f),
        picture("iw_left_mountain_1", 133.5f, 502),
        picture("iw_footprint_02_1", 226, 760, -69),
        picture("iw_footprint_01_1", 250, 752, -68.5f),
        picture("iw_tree_b_1", 36, 566),
        picture("iw_tree_a_2", 20, 632),
    };
}

// The body's uid is KPYetiNode::kBodyUid, which startYeti and stopYeti use to find it. Each side
// chains arm, forearm and palm, each parented to the one before.
std::vector<KPWorldSpriteItem> yeti() {
    return {
        picture(KPYetiNode::kBodyUid, 160.6f, 795.4f),
        onParent("iw_yeti_pupil_1", KPYetiNode::kBodyUid, -9.3f, 94.9f),
        onParent("iw_yeti_pupil_2", KPYetiNode::kBodyUid, 10.3f, 95),
        onParent("iw_yeti_eyebrow_1", KPYetiNode::kBodyUid, -8.9f, 99.9f, 12.9f),
        onParent("iw_yeti_eyebrow_2", KPYetiNode::kBodyUid, 9.4f, 99.6f, -8.7f),
        onParent("iw_yeti_sunglasses_1", KPYetiNode::kBodyUid, 0.3f, 93.9f),
        onParent("iw_yeti_left_arm_1", KPYetiNode::kBodyUid, 66.2f, 39.4f),
        onParent("iw_yeti_left_forearm_1", "iw_yeti_left_arm_1", -3.9f, -88.5f),
        onParent("iw_yeti_left_palm_1", "iw_yeti_left_forearm_1", 7.1f, -66.7f),
        onParent("iw_yeti_right_arm_1", KPYetiNode::kBodyUid, -64, 38.9f),
        onParent("iw_yeti_right_forearm_1", "iw_yeti_right_arm_1", 6, -83.2f),
        onParent("iw_yeti_right_palm_1", "iw_yeti_right_forearm_1", -7.5f, -65.2f),
    };
}

// The right mountain with its snowy tip and rocks (placed from the mountain's centre).
std::vector<KPWorldSpriteItem> rightMountain() {
    // One name for the shape and all its children; startLandforms uses the same text to find the
    // mountain.
    constexpr const char* kMountain = "iw_shape_right_mountain";
    return {
        shape(kMountain, nullptr, 290.9f, 586, 0xC9C3AD, 268.15f, 463.2f, {-2.1f, 229.9f, -134, -229.8f, 133.1f, -229.8f}),
        onParent("iw_right_mountain_tip_1", kMountain, -2.1f, 196),
        onParent("iw_right_mountain_deco_1", kMountain, -34, 92),
        onParent("iw_right_mountain_deco_2", kMountain, 22, 40),
        onParent("iw_right_mountain_deco_3", kMountain, -62, -34),
        onParent("iw_right_mountain_deco_4", kMountain, 48, -96),
        onParent("iw_right_mountain_deco_5", kMountain, -8, -150),
    };
}

// The lowest area above the water: woods on both sides of the path.
std::vector<KPWorldSpriteItem> lowerArea() {
    return {
        shape("iw_shape_area1", nullptr, 160, 307, 0xFEF2DC, 320.95f, 272.95f,
              {-159.9f, 50.6f, -159.9f, -136, 160, -136, 160, 136}),
        picture("iw_area1_bottom_1", 160, 166),
        picture("iw_treeline_3", 56, 348, -15),
        picture("iw_tree_shadow_2", 24, 318, kShadowLeft),
        picture("iw_tree_shadow_3", 84, 330, kShadowLeft),
        picture("iw_round_tree_4", 52, 334),
        picture("iw_tree_shadow_4", 298, 392, kShadowRight),
        picture("iw_tree_shadow_5", 286, 300, kShadowRight),
        picture("iw_round_tree_5", 290, 402),
        picture("iw_tree_shadow_6", 30, 246, kShadowRight),
        picture("iw_round_tree_6", 24, 256),
        picture("iw_tree_shadow_7", 70, 272, kShadowLeft),
        picture("iw_tree_shadow_8", 290, 232, kShadowRight),
        picture("iw_tree_a_3", 64, 282),
        picture("iw_tree_a_4", 284, 242),
        picture("iw_tree_b_2", 30, 198),
        picture("iw_tree_b_3", 292, 310),
        picture("iw_tree_shadow_9", 96, 204, kShadowRight),
        picture("iw_tree_c_2", 90, 214),
        picture("iw_tree_c_3", 300, 190),
        picture("iw_tree_d_2", 18, 296),
        picture("iw_tree_shadow_10", 240, 196, kShadowLeft),
        picture("iw_tree_d_3", 236, 206),
        picture("iw_footprint_01_2", 170, 236),
        picture("iw_footprint_01_3", 182, 250),
        picture("iw_footprint_02_2", 214, 254),
        picture("iw_footprint_03_2", 228, 268),
    };
}

// Path pieces between the buttons of levels 36 to 46.
std::vector<KPWorldSpriteItem> pathPieces() {
    return {
        picture("iw_path_01_1", 149, 34, -14.7f),   picture("iw_path_02_1", 124, 87, -33.4f),
        picture("iw_path_03_1", 130, 137, 4.2f),    picture("iw_path_04_1", 173, 173, 25.2f),
        picture("iw_path_05_1", 223, 204, 33.1f),   picture("iw_path_06_1", 244, 252),
        picture("iw_path_07_1", 218, 296, -34.7f),  picture("iw_path_08_1", 167, 317, -45.9f),
        picture("iw_path_09_1", 128, 348, 15.7f),   picture("iw_path_10_1", 136, 395, -20),
    };
}

// Nineteen a clouds and three b clouds, the same uids cloudNames lists, because startClouds and
// removeClouds find them only by those names.
std::vector<KPWorldSpriteItem> clouds() {
    return {
        cloud("iw_cloud_a_1", 27.2f, 1101.4f, kCloudLight),   cloud("iw_cloud_a_2", 193.1f, 1091.5f, kCloudLight),
        cloud("iw_cloud_a_3", 306.3f, 1108.3f, kCloudLight),  cloud("iw_cloud_a_4", 306.3f, 1143.3f, kCloudLight),
        cloud("iw_cloud_a_5", 37, 1254.9f, kCloudLight),      cloud("iw_cloud_a_6", 171.8f, 1313.1f, kCloudLight),
        cloud("iw_cloud_a_7", 270, 1279.6f, kCloudLight),     cloud("iw_cloud_a_8", 181.6f, 1219, kCloudLight),
        cloud("iw_cloud_a_9", 273.1f, 1202, kCloudLight),     cloud("iw_cloud_a_10", 43.8f, 1184.9f, kCloudLight),
        cloud("iw_cloud_a_11", 177.9f, 1159, kCloudLight),    cloud("iw_cloud_a_12", 85.9f, 1149, kCloudLight),
        cloud("iw_cloud_a_13", 229, 1142, kCloudLight),       cloud("iw_cloud_b_1", 270.1f, 1259.6f),
        cloud("iw_cloud_b_2", 1.1f, 1203),                    cloud("iw_cloud_b_3", 345, 1181.9f),
        cloud("iw_cloud_a_14", 92.9f, 1279.6f, kCloudShade),  cloud("iw_cloud_a_15", 277.2f, 1219.8f, kCloudShade),
        cloud("iw_cloud_a_16", 105.8f, 1117.6f, kCloudShade), cloud("iw_cloud_a_17", 124, 1235.9f, kCloudFront, 0.7f),
        cloud("iw_cloud_a_18", 22.5f, 1141.7f, kCloudFront, 0.7f),
        cloud("iw_cloud_a_19", 205.6f, 1151.7f, kCloudFront, 0.7f),
    };
}

// Pointer to the static helper, so the steps in getSpriteItems read as plain calls.
constexpr auto append = &KPWorldSpriteItem::append;

// Asked anew at each use; goOnStage and startYeti both branch on it.
bool isLowEnd() { return KPDeviceHelper::sharedHelper().isDeviceThatSucks(); }

// Gives null when the node is null or is not a KPWorldSprite, and every caller skips those.
std::shared_ptr<KPWorldSprite> asWorldSprite(std::shared_ptr<fw::Node> node) {
    return std::dynamic_pointer_cast<KPWorldSprite>(std::move(node));
}

// A particle definition under its phone or iPad name.
std::string particleFile(const std::string& name) {
    // For example, "snowForMap" becomes "snowForMap-ipad.plist" on an iPad and "snowForMap.plist"
    // elsewhere.
    return name + (KPDeviceHelper::isiPad() ? "-ipad.plist" : ".plist");
}

}  // namespace

std::shared_ptr<KPWorldIceNode> KPWorldIceNode::create() {
    // initWorld runs on the shared object right after construction, so worlds made through create
    // are always initialised.
    auto world = std::make_shared<KPWorldIceNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldIceNode::getBatchName() const { return "world_ice"; }
std::vector<KPWorldMapItem> KPWorldIceNode::getMapItems() const { return kMapItems; }
// 1328 phone points, scaled by forDevice.
float KPWorldIceNode::getIdealContentHeight() const { return forDevice(1328.0f); }
float KPWorldIceNode::offsetFromPreviousWorld() const { return 0.0f; }
bool KPWorldIceNode::shouldRenderAllInBatch() const { return false; }
std::string KPWorldIceNode::getCorrespondingPackName() const { return "packNameAntarctic"; }
std::string KPWorldIceNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldIceNode::getBackgroundColor() const { return {0x23, 0x30, 0x67}; }

// Table order is drawing order: water and floes, the far areas down to the near one, clouds last.
std::vector<KPWorldSpriteItem> KPWorldIceNode::getSpriteItems() const {
    std::vector<KPWorldSpriteItem> items = floes();
    append(items, upperAreaAndVolcano());
    append(items, middleArea());
    append(items, yeti());
    append(items, rightMountain());
    append(items, lowerArea());
    append(items, pathPieces());
    append(items, clouds());
    return items;
}

std::string KPWorldIceNode::floeName(int number) {
    // Pads to two digits: 7 gives "iw_ice_07_1" and 12 gives "iw_ice_12_1". Numbering starts at 1.
    return (number < 10 ? "iw_ice_0" : "iw_ice_") + std::to_string(number) + "_1";
}

std::vector<std::string> KPWorldIceNode::cloudNames() {
    // Lists the a clouds before the b clouds. This order, not the table's order, fixes which
    // random draws each cloud gets in startClouds.
    std::vector<std::string> names;
    for (int i = 1; i <= 19; ++i) names.push_back("iw_cloud_a_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("iw_cloud_b_" + std::to_string(i));
    return names;
}

// Returns a sideways travel of at least two and under three screen widths. It goes right when the
// first draw lands in the lower half and left otherwise. Each call uses two draws, the side first
// and then the extra width.
float KPWorldIceNode::getRandYPos() {
    // Worked from the raw draws in double precision, so the far end stays out of reach.
    constexpr double kUnit = 1.0 / 2147483648.0;
    const double width = KPPositionHelper::getScreenWidth();
    // For draws from 0 to 2^31 − 1, side runs from −1 up to just under 1, and extra runs from 0 up
    // to just under one width.
    const double side = KPWorldRandom::draw() * kUnit * 2.0 - 1.0;
    const double extra = width * (KPWorldRandom::draw() * kUnit);
    const float travel = static_cast<float>(side < 0.0 ? 2.0 * width + extra : -2.0 * width - extra);
    // The nearest float to a travel just short of three widths can be three widths itself.
    const float farEnd = static_cast<float>(3.0 * width);
    if (std::fabs(travel) < farEnd) return travel;
    // Worked example: a width of 320 and a second draw of 2^31 − 1 give 959.99999985, which rounds
    // to the float 960. nextafter steps it to 959.99994, so the travel stays below three widths.
    return std::nextafter(travel, 0.0f);
}

void KPWorldIceNode::goOnStage() {
    // Base setup comes first so the sprites exist. Clouds then start before floes, so each mover
    // keeps its place in the random sequence.
    KPWorldBaseNode::goOnStage();
    startClouds();
    startFloes();
    startLandforms();
    // Low-end devices get no snow or smoke. Their clouds are removed only after startClouds has
    // used its draws.
    if (!isLowEnd()) {
        startSnow();
        startVolcanoSmoke();
    } else {
        removeClouds();
    }
    startYeti();
}

void KPWorldIceNode::startClouds() {
    // The distance to the cloud line; for example, a screen 568 high gives a shift of about 162.3.
    const float shift = KPPositionHelper::getScreenHeight() * kCloudLineShareOfHeight;
    for (const std::string& name : cloudNames()) {
        // Clouds sit on the world's parent, not on the world, so they are looked up there. With no
        // parent, every lookup gives null.
        const auto sprite = parent() ? asWorldSprite(parent()->getChildByName(name)) : nullptr;
        // Drawn for a missing cloud too, so that every build uses the same draws.
        const float travel = getRandYPos();
        // The top offset stays zero, and the random travel becomes the bottom offset's x.
        if (sprite) sprite->setAsMovableTopOffset({0.0f, 0.0f}, {travel, 0.0f}, shift);
    }
}

void KPWorldIceNode::startFloes() {
    // Three draws are taken for each floe before the null check, so a missing floe does not shift
    // the values the others get.
    for (int i = 1; i <= kFloeCount; ++i) {
        const auto floe = asWorldSprite(getSpriteByName(floeName(i)));
        const float r1 = KPWorldRandom::unit();
        const float r2 = KPWorldRandom::unit();
        const float r3 = KPWorldRandom::unit();
        // With all three draws at 0.5, top is (−25, 250) and bottom is (0, 42.5) in phone points
        // before forDevice. For unit values in [0, 1), top x lies in [−50, 0), top y in [150, 350)
        // and bottom y in [15, 70).
        const fw::Vec2 top{forDevice(r1 * 50.0f - 50.0f), forDevice(r2 * 200.0f + 150.0f)};
        const fw::Vec2 bottom{0.0f, forDevice(r3 * 55.0f + 15.0f)};
        if (floe) floe->setAsMovableTopOffset(top, bottom);
    }
}

void KPWorldIceNode::startLandforms() {
    struct Landform {
        const char* uid;
        fw::Vec2 top;
        fw::Vec2 bottom;
    };
    // The right mountain and the volcano slide sideways in opposite senses, and the left mountain
    // keeps the same 14-point drop at both ends. No random draws are used here.
    const Landform landforms[] = {
        {"iw_shape_right_mountain", {16.0f, 0.0f}, {-16.0f, 0.0f}},
        {"iw_shape_volcano", {-20.0f, 0.0f}, {20.0f, 0.0f}},
        {"iw_left_mountain_1", {0.0f, -14.0f}, {0.0f, -14.0f}},
    };
    for (const Landform& landform : landforms) {
        if (const auto sprite = asWorldSprite(getSpriteByName(landform.uid))) {
            sprite->setAsMovableTopOffset({forDevice(landform.top.x), forDevice(landform.top.y)},
                                          {forDevice(landform.bottom.x), forDevice(landform.bottom.y)});
        }
    }
}

void KPWorldIceNode::startSnow() {
    // Replaces any earlier pointer. The emitter sits at x 0, 1100 phone points up the band, at z
    // 0.
    snowParticleSystem_ = fw::ParticleSystem::create(particleFile("snowForMap"));
    snowParticleSystem_->setPosition(0.0f, forDevice(kSnowY));
    addChild(snowParticleSystem_, 0);
}

void KPWorldIceNode::startVolcanoSmoke() {
    // The system is made before the tip lookup, so with no tip it is kept in the member but never
    // added to the tree.
    volcanoSmokeParticleSystem_ = fw::ParticleSystem::create(particleFile("VolcanoSmoke"));
    const auto tip = getSpriteByName("iw_volcano_tip_1");
    if (!tip) return;
    const fw::Size size = tip->contentSize();
    // Centred on the tip, 20 phone points under its top edge; a tip 60 by 40 gets (30, 40 −
    // forDevice(20)). z −1 puts the smoke behind the tip.
    volcanoSmokeParticleSystem_->setPosition(size.width * 0.5f, size.height - forDevice(kSmokeBelowTipTop));
    tip->addChild(volcanoSmokeParticleSystem_, -1);
}

void KPWorldIceNode::removeClouds() {
    // Clouds were added to the parent, so they are removed from there by name. The forget step
    // still runs when there is no parent.
    if (fw::Node* map = parent()) {
        for (const std::string& name : cloudNames()) {
            if (const auto sprite = map->getChildByName(name)) sprite->removeFromParent(true);
        }
    }
    forgetSpritesAddedToParent();
}

void KPWorldIceNode::startYeti() {
    // Null when the body is missing or is not a KPYetiNode, and then nothing happens.
    const auto yeti = std::dynamic_pointer_cast<KPYetiNode>(getSpriteByName(KPYetiNode::kBodyUid));
    if (!yeti) return;
    // The yeti is initialised before any play call. Low-end devices get the static pose instead of
    // random sequences.
    yeti->initializeYeti();
    if (isLowEnd()) {
        yeti->playStatic();
    } else {
        yeti->playRandomSequence();
    }
}

void KPWorldIceNode::stopYeti() {
    const auto yeti = std::dynamic_pointer_cast<KPYetiNode>(getSpriteByName(KPYetiNode::kBodyUid));
    if (!yeti) return;
    // The sequence is stopped before deinitialising, the reverse of startYeti.
    yeti->stopSequence();
    yeti->deinitializeYeti();
}

void KPWorldIceNode::goOffStage() {
    stopYeti();
    // The yeti and the particles are torn down before the base goOffStage. Null systems, as on
    // low-end devices, are skipped.
    for (const auto& system : {snowParticleSystem_, volcanoSmokeParticleSystem_}) {
        if (!system) continue;
        system->stopSystem();
        system->removeFromParent(true);
    }
    KPWorldBaseNode::goOffStage();
}

// Runs the base first, then changes the snow only when its emitter crosses the snow line. Repeated
// scrolls on one side of the line leave the rate alone.
void KPWorldIceNode::mapScrolled() {
    KPWorldBaseNode::mapScrolled();
    if (!snowParticleSystem_) return;
    fw::Node* holder = snowParticleSystem_->parent();
    const fw::Vec2 at = snowParticleSystem_->position();
    // The position is converted to world space through its holder; without a holder, its own
    // position is used.
    const double y = holder ? holder->convertToWorldSpace(at).y : at.y;
    const double line = kSnowLine * KPPositionHelper::getScreenHeight();
    const double rate = snowParticleSystem_->definition().emissionRate;
    // For example, a screen height of 568 puts the line at 426. An emitter at 400 stops emitting,
    // and one at 500 with a zero rate is set back to kSnowRate.
    if (y < line && rate != 0.0) {
        snowParticleSystem_->setEmissionRate(0.0);
    } else if (y >= line && rate == 0.0) {
        snowParticleSystem_->setEmissionRate(kSnowRate);
    }
}

}  // namespace zel

/*
 * Builds the space world band: a fixed table of picture entries becomes the band's sprite items,
 * and fixed getters give its map points, height, batch name, pack, music and background colour.
 * Once the base class has staged the world, goOnStage adds two spinning planets and puts five
 * bodies on orbit nodes around a shared centre, with a moon orbiting inside the blue planet. It
 * then starts ambient actions on stars, shines, bursts, meteorites and wiggles. The staging steps
 * find sprites by uid, so each uid they build must match a kEntries uid. Devices for which
 * isDeviceThatSucks holds skip star, shine and burst animation.
 */
#include "worldart/KPWorldSpaceNode.h"

#include <cstdint>

#include "model/KPDeviceHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPOrbitCenterNode.h"
#include "worldart/KPSpinningPlanetNode.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSprite.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {192.3f, -157.8f}, {172.9f, -105.8f}, {150.8f, -55.6f},
    {140.3f, -0.9f}, {153.6f, 57.8f}, {189.1f, 107.3f},
    {231.1f, 149.3f}, {273.8f, 185.8f}, {285.8f, 240.5f},
    {231.1f, 263.1f}, {172.9f, 274.2f}, {113.7f, 289.5f},
    {83.7f, 336.3f}, {125.7f, 376.5f}, {185.9f, 389.2f},
    {239.1f, 414.5f}, {256.0f, 472.4f}, {230.9f, 530.6f},
    {197.1f, 587.1f}, {169.6f, 644.2f}, {148.6f, 702.3f},
    {135.2f, 762.3f}, {132.2f, 822.7f}, {133.2f, 883.8f},
    {143.9f, 941.1f},
};

// One picture on the band: uid is the name the staging steps look it up by, png its image, and x,
// y its position in phone points.
struct Entry {
    const char* uid;
    const char* png;
    float x;
    float y;
    float rotation = 0.0f;  // degrees; 0 leaves it out
    float scale = 0.0f;     // 0 leaves it out
    std::uint32_t tint = 0;  // 0xRRGGBB; 0 leaves it out
    bool flipX = false;
    // The uid of another entry to hang this picture under; in this table only the blue moon sets
    // it, naming spw_planet_blue_1, which comes earlier.
    const char* parent = nullptr;
};

// Table order is drawing order. The celestial line circles lie on four rays from the orbits'
// centre, one rotation per ray; the ovals trace the tilted orbits; the path pieces climb the band.
const Entry kEntries[] = {
    {"spw_burst_1", "spw_burst.png", 61.6f, 506.8f},
    {"spw_burst_2", "spw_burst.png", 297, 71.5f, 0, 0.5f},
    {"spw_burst_3", "spw_burst.png", 88, 71, 0, 0.3f},
    {"spw_burst_4", "spw_burst.png", 65.4f, 831.3f, 0, 0.2f},
    {"spw_celestial_line_circle_c_1", "spw_celestial_line_circle_c.png", 241.6f, 475.5f, -66.2f},
    {"spw_celestial_line_circle_b_1", "spw_celestial_line_circle_b.png", 171.1f, 506.6f, -66.2f},
    {"spw_celestial_line_circle_a_1", "spw_celestial_line_circle_a.png", 118.1f, 530, -66.2f},
    {"spw_celestial_line_circle_d_1", "spw_celestial_line_circle_d.png", 63.2f, 554.2f, -66.2f},
    {"spw_celestial_line_circle_c_2", "spw_celestial_line_circle_c.png", 294.1f, 525.8f, -21.2f},
    {"spw_celestial_line_circle_b_2", "spw_celestial_line_circle_b.png", 266.3f, 597.6f, -21.2f},
    {"spw_celestial_line_circle_a_2", "spw_celestial_line_circle_a.png", 245.3f, 651.6f, -21.2f},
    {"spw_celestial_line_circle_d_2", "spw_celestial_line_circle_d.png", 223.6f, 707.6f, -21.2f},
    {"spw_celestial_line_circle_c_3", "spw_celestial_line_circle_c.png", 239.9f, 402.8f, -111.2f},
    {"spw_celestial_line_circle_b_3", "spw_celestial_line_circle_b.png", 168.1f, 375, -111.2f},
    {"spw_celestial_line_circle_a_3", "spw_celestial_line_circle_a.png", 114.1f, 354, -111.2f},
    {"spw_celestial_line_circle_d_3", "spw_celestial_line_circle_d.png", 58.1f, 332.3f, -111.2f},
    {"spw_celestial_line_circle_c_4", "spw_celestial_line_circle_c.png", 290.2f, 350.3f, -156.2f},
    {"spw_celestial_line_circle_b_4", "spw_celestial_line_circle_b.png", 259.1f, 279.8f, -156.2f},
    {"spw_celestial_line_circle_a_4", "spw_celestial_line_circle_a.png", 235.7f, 226.8f, -156.2f},
    {"spw_celestial_line_circle_d_4", "spw_celestial_line_circle_d.png", 211.5f, 171.9f, -156.2f},
    {"spw_celestial_line_oval_1", "spw_celestial_line_oval.png", 240, 612, -142.8f},
    {"spw_celestial_line_oval_2", "spw_celestial_line_oval.png", 150, 680, 37.2f, 0, 0, true},
    {"spw_celestial_line_oval_3", "spw_celestial_line_oval.png", 250, 262, 126.5f},
    {"spw_celestial_line_oval_4", "spw_celestial_line_oval.png", 150, 200, -53.5f, 0, 0, true},
    {"spw_celestial_line_oval_5", "spw_celestial_line_oval.png", 60, 440, 90},
    {"spw_celestial_line_oval_6", "spw_celestial_line_oval.png", 120, 540, -40, 0, 0, true},
    {"spw_celestial_line_oval_7", "spw_celestial_line_oval.png", 462.1f, 730, 45},
    {"spw_celestial_line_oval_8", "spw_celestial_line_oval.png", 431.8f, 150, -45},
    {"spw_shine_1", "spw_shine.png", 200.6f, 240.5f, 45},
    {"spw_shine_2", "spw_shine.png", 56.3f, 725.8f, -32.2f},
    {"spw_star_1", "spw_star.png", 39, 923.3f},
    {"spw_star_2", "spw_star.png", 287.1f, 926.2f, 33.7f, 0.6f},
    {"spw_star_3", "spw_star.png", 232.4f, 930.3f, 33.7f, 0.3f},
    {"spw_star_4", "spw_star.png", 24.5f, 824.9f, -36.2f, 0.3f},
    {"spw_star_5", "spw_star.png", 166.5f, 795.9f, -29.4f, 0.6f},
    {"spw_star_6", "spw_star.png", 297, 752, -36.9f, 0.3f},
    {"spw_star_7", "spw_star.png", 97.6f, 639.1f, -36.9f, 0.3f},
    {"spw_star_8", "spw_star.png", 255.6f, 633.5f, -28.3f, 0.7f},
    {"spw_star_9", "spw_star.png", 287.9f, 537.7f, -32.7f, 1.1f},
    {"spw_star_10", "spw_star.png", 41.6f, 456.3f, -32.7f, 0.6f},
    {"spw_star_11", "spw_star.png", 289.8f, 448.4f, -41.7f, 0.3f},
    {"spw_star_12", "spw_star.png", 238.8f, 306.3f, -10.8f, 0.7f},
    {"spw_star_13", "spw_star.png", 30.3f, 339.1f, -26.5f, 0.3f},
    {"spw_star_14", "spw_star.png", 122.8f, 158.8f, 0.2f, 0.7f},
    {"spw_star_15", "spw_star.png", 37.4f, 90, -31.7f, 0.4f},
    {"spw_star_16", "spw_star.png", 282.6f, 80.8f, -104.4f, 0.4f},
    {"spw_star_17", "spw_star.png", 261.7f, 42.2f, -87.8f},
    {"spw_star_18", "spw_star.png", 90.8f, -13.1f, -31.7f, 0.6f},
    {"spw_meteorite_w_tail_1", "spw_meteorite_w_tail.png", 385.9f, 1000.5f, -30.5f},
    {"spw_meteorite_w_tail_2", "spw_meteorite_w_tail.png", 374.2f, 956.4f, -30.5f, 0.7f},
    {"spw_meteorite_w_tail_3", "spw_meteorite_w_tail.png", 374.2f, 920, -30.5f, 0.7f},
    {"spw_wiggle_1", "spw_wiggle.png", 139.9f, 221, -22.7f, 0, 0xFF7652},
    {"spw_wiggle_2", "spw_wiggle.png", 278.1f, 350.3f, -22.7f, 0, 0x615FB2},
    {"spw_wiggle_3", "spw_wiggle.png", 43.2f, 19, -22.7f, 0, 0xFF7652},
    {"spw_wiggle_4", "spw_wiggle.png", 160.7f, 490.7f, -22.7f, 0, 0xFF7652},
    {"spw_wiggle_5", "spw_wiggle.png", 37.3f, 895.4f, -22.7f, 0, 0xFF7652},
    {"spw_wiggle_6", "spw_wiggle.png", 79.2f, 585.2f, -22.7f, 0, 0x615FB2},
    {"spw_wiggle_7", "spw_wiggle.png", 276.8f, 850.2f, -22.7f, 0, 0x615FB2},
    {"spw_planet_blue_1", "spw_planet_blue.png", 54.4f, 146.8f},
    {"spw_planet_blue_moon_1", "spw_planet_blue_moon.png", 25, 38.7f, 0, 0, 0, false, "spw_planet_blue_1"},
    {"spw_meteorite_1", "spw_meteorite.png", 307.3f, 734.1f},
    {"spw_planet_saturn_1", "spw_planet_saturn.png", 152.3f, 538.8f},
    {"spw_path_a_1", "spw_path_a.png", 170, 80, 30},
    {"spw_path_b_1", "spw_path_b.png", 250, 210, -40},
    {"spw_path_c_1", "spw_path_c.png", 160, 300, 80},
    {"spw_path_d_1", "spw_path_d.png", 200, 440, -20},
    {"spw_path_e_1", "spw_path_e.png", 200, 610, 25},
    {"spw_path_f_1", "spw_path_f.png", 140, 820, 5},
};

// Sets only the fields an entry gives, so unset ones keep KPWorldSpriteItem's defaults. For
// example, spw_burst_2 {297, 71.5, 0, 0.5} sets scale 0.5 but leaves rotation, tint and parent
// untouched.
KPWorldSpriteItem itemOf(const Entry& entry) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    item.uid = entry.uid;
    item.png = entry.png;
    item.xpos = entry.x;
    item.ypos = entry.y;
    if (entry.rotation != 0.0f) item.rotation = entry.rotation;
    if (entry.scale != 0.0f) item.scale = entry.scale;
    if (entry.tint != 0) item.tintColor = entry.tint;
    item.flipX = entry.flipX;
    if (entry.parent) item.parent = entry.parent;
    return item;
}

// One elliptical path. radiusY comes before radiusX to match KPOrbitCenterNode::create's argument
// order. The centre and both radii go through devicePoints; tilt and speed are angles and pass
// unchanged.
struct Orbit {
    fw::Vec2 centre;  // phone points, world-local
    float radiusY;
    float radiusX;
    float tilt;   // degrees
    float speed;  // degrees per 60 Hz frame; negative: clockwise
};

// Bodies, in order: the red planet, saturn, the meteorite, the blue planet, the green planet.
constexpr Orbit kOrbits[] = {
    {{328.5f, 437.2f}, 316.5f, 316.5f, 0, -0.09f}, {{328.5f, 437.2f}, 172, 172, 0, -0.11f},
    {{328.5f, 440}, 290, 290, 0, -0.13f},           {{328.5f, 437.2f}, 57, 418, 45, -0.13f},
    {{328.5f, 445}, 57, 418, -45, -0.08f},
};
// Phone points, scaled when the moon orbit is built. kMoonSpeed is an angle per frame like the
// orbit speeds, so it is not scaled.
constexpr float kMoonRadius = 49.0f;
constexpr float kMoonSpeed = -0.2f;

// Phone points to device points, worked in double precision.
float devicePoints(double phone) { return static_cast<float>(KPDeviceHelper::isiPad() ? phone * 2.4 : phone); }

// Asked again at each call rather than cached.
bool isLowEnd() { return KPDeviceHelper::sharedHelper().isDeviceThatSucks(); }

// The middle of the node's content in its own local coordinates, which is where a child sits to be
// centred on it; a null node gives the origin.
fw::Vec2 centreOf(const std::shared_ptr<fw::Node>& node) {
    if (!node) return {0.0f, 0.0f};
    return {node->contentSize().width / 2.0f, node->contentSize().height / 2.0f};
}

}  // namespace

// Construction and initWorld always run together here, so callers only ever receive an initialised
// world.
std::shared_ptr<KPWorldSpaceNode> KPWorldSpaceNode::create() {
    auto world = std::make_shared<KPWorldSpaceNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldSpaceNode::getBatchName() const { return "world_space"; }
std::vector<KPWorldMapItem> KPWorldSpaceNode::getMapItems() const { return kMapItems; }
// The ideal height of 1072 phone points goes through forDevice like the offset below.
float KPWorldSpaceNode::getIdealContentHeight() const { return forDevice(1072.0f); }
float KPWorldSpaceNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldSpaceNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldSpaceNode::getCorrespondingPackName() const { return "packNameSpace"; }
std::string KPWorldSpaceNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldSpaceNode::getBackgroundColor() const { return {32, 23, 44}; }

// A new vector on each call, in table order, which is also drawing order.
std::vector<KPWorldSpriteItem> KPWorldSpaceNode::getSpriteItems() const {
    std::vector<KPWorldSpriteItem> items;
    items.reserve(std::size(kEntries));
    for (const Entry& entry : kEntries) items.push_back(itemOf(entry));
    return items;
}

// The base goes first, then planets and orbits, then the animations. Meteorites and wiggles run on
// every device. Wiggle movement still stops on devices for which isDeviceThatSucks holds, because
// the two-argument setAsMovableTopOffset turns that check on inside KPWorldSprite.
void KPWorldSpaceNode::goOnStage() {
    KPWorldBaseNode::goOnStage();
    addPlanetsAndOrbits();
    if (!isLowEnd()) twinkleStars();
    if (!isLowEnd()) blinkShines();
    if (!isLowEnd()) turnBursts();
    shootMeteorites();
    stretchWiggles();
}

void KPWorldSpaceNode::addPlanetsAndOrbits() {
    // Over the decoration; their orbits place them from the first frame.
    auto red = KPSpinningPlanetNode::create("spw_planet_red_mask.png", "spw_planet_red_bg.png", std::nullopt,
                                            "spw_planet_red_hilight.png");
    // The red and green planets are not in kEntries; they exist only as these spinning nodes, and
    // each gets its position from its orbit.
    red->setName(kRedPlanetName);
    addChild(red);
    auto green = KPSpinningPlanetNode::create("spw_planet_green_mask.png", "spw_planet_green_texture.png",
                                              "spw_planet_green.png", std::nullopt);
    green->setName(kGreenPlanetName);
    addChild(green);
    // May be null if the table lacks the uid. The surface is still built and placed at the origin,
    // but it is only attached when the blue sprite exists.
    const auto blue = getSpriteByName("spw_planet_blue_1");
    auto surface = KPSpinningPlanetNode::create("spw_planet_blue_mask.png", "spw_planet_blue_texture.png",
                                                std::nullopt, std::nullopt);
    surface->setName(kBlueSurfaceName);
    surface->setPosition(centreOf(blue));
    if (blue) blue->addChild(surface);

    // The decoration's bodies sit in the container at the world's origin: the same space as the centres.
    const std::shared_ptr<fw::Node> bodies[] = {red, getSpriteByName("spw_planet_saturn_1"),
                                                getSpriteByName("spw_meteorite_1"), blue, green};
    // Orbits are named with kOrbitNameFormat followed by 1 to 5.
    for (std::size_t i = 0; i < std::size(kOrbits); ++i) {
        const Orbit& o = kOrbits[i];
        // When isiPad holds, every length is multiplied by 2.4: the centre 328.5 becomes 788.4 and
        // radius 316.5 becomes 759.6. Otherwise the phone values pass unchanged.
        auto orbit = KPOrbitCenterNode::create({devicePoints(o.centre.x), devicePoints(o.centre.y)},
                                               devicePoints(o.radiusY), devicePoints(o.radiusX), o.tilt, o.speed,
                                               bodies[i]);
        orbit->setName(kOrbitNameFormat + std::to_string(i + 1));
        addChild(orbit);
    }
    // The centre comes from the blue sprite's own content size, already in device points, so it is
    // not scaled again; the radius is, for example 49 → 117.6 when isiPad holds. Because this
    // orbit is added to the blue sprite, the moon rides along with the blue planet's own orbit.
    auto moon = KPOrbitCenterNode::create(centreOf(blue), devicePoints(kMoonRadius), devicePoints(kMoonRadius), 0.0f,
                                          kMoonSpeed, getSpriteByName("spw_planet_blue_moon_1"));
    moon->setName(kMoonOrbitName);
    if (blue) blue->addChild(moon);
}

void KPWorldSpaceNode::twinkleStars() {
    // The count 18 matches spw_star_1 to spw_star_18 in kEntries.
    blinkAndDriftStars("spw_star_", 18);
}

void KPWorldSpaceNode::blinkShines() {
    for (const char* uid : {"spw_shine_1", "spw_shine_2"}) {
        // The shine's current scaleX is handed over as the base scale that the blink works from.
        if (const auto shine = getSpriteByName(uid)) runActionStarBlink(*shine, shine->scaleX());
    }
}

void KPWorldSpaceNode::turnBursts() {
    for (int n = 1; n <= 4; ++n) {
        const auto burst = getSpriteByName("spw_burst_" + std::to_string(n));
        if (!burst) continue;
        // Each burst gets its own loop length, 1 plus a random unit. Odd-numbered bursts (1, 3)
        // turn by -22.5 per loop and even ones (2, 4) by 22.5, so neighbours turn opposite ways.
        const float loopSeconds = 1.0f + KPWorldRandom::unit();
        runActionContinusRotation(*burst, loopSeconds, n % 2 == 1 ? -22.5f : 22.5f);
    }
}

void KPWorldSpaceNode::shootMeteorites() {
    for (int n = 1; n <= 3; ++n) {
        const auto meteorite = getSpriteByName("spw_meteorite_w_tail_" + std::to_string(n));
        if (!meteorite) continue;
        // Each meteorite gets its own period of 1.5 plus a random unit, so the three do not fire
        // together.
        runActionContinusShootingStar(*meteorite, 1.5f + KPWorldRandom::unit());
    }
}

void KPWorldSpaceNode::stretchWiggles() {
    for (int n = 1; n <= 7; ++n) {
        // Only a KPWorldSprite can take a movable offset; any other node under a wiggle uid is
        // skipped.
        const auto wiggle = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName("spw_wiggle_" + std::to_string(n)));
        if (!wiggle) continue;
        runActionContinusStretch(*wiggle);
        // Random scale for the wiggle's travel. For unit() = 0.5, k = 0.25, giving a top offset of
        // (34.5, 12.5) and a bottom offset of (-34.5, 12.5) phone points. Through
        // moveTowardTarget, this moves the wiggle right and up above the middle line, and left and
        // down below it.
        const float k = static_cast<float>(KPWorldRandom::unit() * 0.3 + 0.1);
        wiggle->setAsMovableTopOffset({devicePoints(138.0 * k), devicePoints(50.0 * k)},
                                      {devicePoints(-138.0 * k), devicePoints(50.0 * k)});
    }
}

}  // namespace zel

/*
 * Describes and stages the desert band. getSpriteItems builds its picture list with Entry, a small
 * builder whose chained setters fill one sprite item. Side tables name the cactus arms to swing,
 * the prickly-pear pads to sway and the sprites that shift with the scroll. goOnStage adds two
 * colour layers and runs the base set-up; it then animates the fox and the cacti, sets the shifts,
 * adds the sand-storm and sleep-mark emitters and lays an invisible button over the skull.
 * goOffStage stops and removes the emitters before handing over to the base, and a tap on the
 * skull is ignored while the skull is still moving.
 */
#include "worldart/KPWorldDesertNode.h"

#include <string>

#include "fw/Button.h"
#include "fw/LayerColor.h"
#include "fw/LayerGradient.h"
#include "fw/ParticleSystem.h"
#include "fw/SpriteFrameCache.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPWorldSprite.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {200.8f, 63.8f}, {224.1f, 110.8f}, {240.5f, 166.2f},
    {211.5f, 213.2f}, {156.8f, 234.6f}, {31.7f, 334.2f},
    {59.5f, 386.2f}, {104.9f, 422.6f}, {162.3f, 444.7f},
    {224.1f, 464.6f}, {275.6f, 506.6f}, {245.6f, 567.2f},
    {184.8f, 560.5f}, {125.5f, 546.7f}, {67.6f, 562.5f},
    {35.9f, 614.4f}, {61.6f, 675.4f}, {104.9f, 723.4f},
    {148.6f, 765.4f}, {189.6f, 816.8f}, {190.6f, 920.5f},
    {142.5f, 1025.3f}, {117.3f, 1088.6f}, {101.9f, 1148.6f},
    {104.9f, 1212.1f},
};

// Every triangle made by triangle() shares this tint.
constexpr std::uint32_t kTriangleTint = 0xE69539;
// Every piece made by roundedRectangle() shares this tint.
constexpr std::uint32_t kRoundedRectangleTint = 0xF6B34B;

// One entry of the table; the setters below add its optional keys.
struct Entry {
    // The item being filled; each setter writes one field and returns *this, so calls can be
    // chained.
    KPWorldSpriteItem item;

    // Fields not set here or by a setter keep KPWorldSpriteItem's defaults.
    Entry(const char* uid, const char* png, float x, float y) {
        item.type = KPWorldSpriteItem::kTypePicture;
        item.uid = uid;
        item.png = png;
        item.xpos = x;
        item.ypos = y;
    }
    Entry& rotation(float degrees) {
        item.rotation = degrees;
        return *this;
    }
    // Turned half round and flipped top to bottom: the piece mirrored left to right.
    Entry& mirrored() {
        item.rotation = 180.0f;
        item.flipX = true;
        return *this;
    }
    Entry& scale(float factor) {
        item.scale = factor;
        return *this;
    }
    // Stretches only vertically, as the shadows and side gradients do, e.g. 10.3 for the first
    // side gradient.
    Entry& scaleY(float factor) {
        item.scaleY = factor;
        return *this;
    }
    Entry& tint(std::uint32_t rgb) {
        item.tintColor = rgb;
        return *this;
    }
    // The parent must come earlier in the list than this entry.
    Entry& parent(const char* uid) {
        item.parent = uid;
        return *this;
    }
    // Implicit, so that Entry values can stand directly in the braced list of getSpriteItems; each
    // conversion returns a copy of the item.
    operator KPWorldSpriteItem() const { return item; }  // NOLINT(google-explicit-constructor)
};

// Fixes the picture and the tint; only the place and the scale vary.
Entry triangle(const char* uid, float x, float y, float scale) {
    return Entry(uid, "dw_triangle.png", x, y).tint(kTriangleTint).scale(scale);
}

Entry roundedRectangle(const char* uid, float x, float y, float scale) {
    return Entry(uid, "dw_rounded_rectangle.png", x, y).tint(kRoundedRectangleTint).scale(scale);
}

// Cactus arms swing up and down by this many phone points (negative: down first).
struct ArmSwing {
    const char* uid;
    // Passed through forDevice; arms with opposite signs move in opposite directions.
    float distance;
};
const ArmSwing kArmSwings[]{
    {"dw_cactus_hand_a_1", 2.0f}, {"dw_cactus_hand_a_2", 2.0f},  {"dw_cactus_hand_b_1", -2.0f},
    {"dw_cactus_hand_b_2", 2.0f}, {"dw_cactus_hand_b_3", -2.0f},
};

// Prickly-pear pads: each pivots at its foot (phone points from its centre) and leans at rest.
struct PadSway {
    const char* uid;
    // Handed to adjustAnchorBy after forDevice, so the pad turns about its foot.
    fw::Vec2 pivot;
    // Set before the sway starts, so the sway begins from this lean.
    float rotation;
};
const PadSway kPadSways[]{
    {"dw_prickly_pear_cactus_f_1", {0.0f, -9.35f}, 0.0f},
    {"dw_prickly_pear_cactus_e_1", {-1.85f, -16.5f}, 33.4f},
    {"dw_prickly_pear_cactus_d_1", {-1.15f, -15.05f}, -25.4f},
    {"dw_prickly_pear_cactus_c_1", {-0.75f, -13.45f}, 0.0f},
    {"dw_prickly_pear_cactus_b_1", {1.2f, -15.2f}, -23.5f},
    {"dw_prickly_pear_cactus_a_1", {-1.3f, -14.1f}, 15.3f},
};

// Sprites that shift sideways with the scroll: phone x offsets at the top and at the bottom.
struct Shift {
    const char* uid;
    float top;
    float bottom;
};
// The top and bottom offsets mirror each other. Mountain a moves the opposite way from b and c,
// and the three move by 10, 15 and 20 points.
const Shift kShifts[]{
    {"dw_mountain_a_1", -10.0f, 10.0f},
    {"dw_mountain_b_1", 15.0f, -15.0f},
    {"dw_mountain_c_1", 20.0f, -20.0f},
};
// The crack's halves shift apart, in opposite directions.
const Shift kCrackShifts[]{
    {"dw_crack_upper_1", 7.0f, -7.0f},
    {"dw_crack_lower_1", -7.0f, 7.0f},
};

constexpr fw::Color3B kFireBackground{0xC5, 0x3B, 0x48};  // the band below's colour
// Also the band's background colour, so the blend ends in the colour of the band itself.
constexpr fw::Color3B kDesertBackground{0xFE, 0xBF, 0x53};
constexpr fw::Color3B kTopStripColor{0x1F, 0x16, 0x31};
// Passed through forDevice to runActionBlownAwayAndJumpBack.
constexpr float kSkullBlowDistance = -30.0f;
// The y of the sand-storm emitter; its x is the screen width.
constexpr float kSandStormY = 755.0f;
// The sleep marks sit this far above the position of the fox's head.
constexpr float kSleepMarksAboveHead = 20.0f;
// An offset handed to adjustAnchorBy, so the tail turns about that point rather than about its
// centre.
constexpr fw::Vec2 kFoxTailPivot{-2.5f, -68.25f};

}  // namespace

// The same pattern as the other bands: construct the node, then run initWorld.
std::shared_ptr<KPWorldDesertNode> KPWorldDesertNode::create() {
    auto world = std::make_shared<KPWorldDesertNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldDesertNode::getBatchName() const { return "world_desert"; }
std::vector<KPWorldMapItem> KPWorldDesertNode::getMapItems() const { return kMapItems; }
// 1598 phone points; the top strip's upper edge is placed to meet this height.
float KPWorldDesertNode::getIdealContentHeight() const { return forDevice(1598.0f); }
// Returns −45 phone points through forDevice.
float KPWorldDesertNode::offsetFromPreviousWorld() const { return forDevice(-45.0f); }
bool KPWorldDesertNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldDesertNode::getCorrespondingPackName() const { return "packNameDesert"; }
std::string KPWorldDesertNode::getBackgroundMusicForWorld() const { return "Music_Theme_Desert.mp3"; }
fw::Color3B KPWorldDesertNode::getBackgroundColor() const { return kDesertBackground; }

// The list is built anew on each call. The prickly-pear pads form a chain: e, c and b hang on f, d
// hangs on e and a hangs on b.
std::vector<KPWorldSpriteItem> KPWorldDesertNode::getSpriteItems() const {
    // List order is drawing order; a parent comes before its children.
    return {
        Entry("dw_sky_1", "dw_sky.png", 160.0f, 1463.5f),
        Entry("dw_mountain_a_1", "dw_mountain_a.png", 286.6f, 1434.0f),
        Entry("dw_mountain_b_1", "dw_mountain_b.png", 62.1f, 1451.2f),
        Entry("dw_mountain_c_1", "dw_mountain_c.png", 180.6f, 1378.5f),
        Entry("dw_bg_1", "dw_bg.png", 64.0f, 1253.1f),
        Entry("dw_bg_gradient_1", "dw_bg_gradient.png", 40.0f, 243.0f),
        Entry("dw_bg_2", "dw_bg.png", 64.0f, 1053.1f).scaleY(1.1f),
        Entry("dw_bg_3", "dw_bg.png", 64.0f, 841.1f).scaleY(1.1f),
        Entry("dw_bg_4", "dw_bg.png", 64.0f, 629.1f).scaleY(1.1f),
        Entry("dw_bg_5", "dw_bg.png", 64.0f, 417.1f).scaleY(1.1f),
        Entry("dw_bg_6", "dw_bg.png", 306.8f, 1251.6f).mirrored(),
        Entry("dw_bg_7", "dw_bg.png", 306.8f, 1051.6f).mirrored(),
        Entry("dw_bg_8", "dw_bg.png", 306.8f, 851.6f).mirrored(),
        Entry("dw_bg_9", "dw_bg.png", 306.8f, 651.6f).mirrored(),
        Entry("dw_bg_10", "dw_bg.png", 306.8f, 451.6f).mirrored(),
        Entry("dw_bg_11", "dw_bg.png", 306.8f, 251.6f).mirrored(),
        Entry("dw_bg_gradient_2", "dw_bg_gradient.png", 280.0f, 83.0f).mirrored(),
        Entry("dw_side_gradient_1", "dw_side_gradient.png", 30.1f, 638.5f).scaleY(10.3f),
        Entry("dw_side_gradient_2", "dw_side_gradient.png", 289.9f, 638.5f).mirrored().scaleY(10.2f),
        Entry("dw_bg_end_1", "dw_bg_end.png", 160.0f, 1336.0f),
        triangle("dw_triangle_1", 44.5f, 748.7f, 1.5f),
        triangle("dw_triangle_2", 270.3f, 655.2f, 0.6f),
        triangle("dw_triangle_3", 120.4f, 188.9f, 0.8f),
        triangle("dw_triangle_4", 285.0f, 402.6f, 1.1f),
        triangle("dw_triangle_5", 30.8f, 482.0f, 0.5f),
        triangle("dw_triangle_6", 244.7f, 872.3f, 0.9f),
        triangle("dw_triangle_7", 62.2f, 975.5f, 1.2f),
        triangle("dw_triangle_8", 262.5f, 1096.4f, 0.4f),
        triangle("dw_triangle_9", 178.1f, 1126.8f, 0.7f),
        triangle("dw_triangle_10", 40.3f, 1114.0f, 1.0f),
        roundedRectangle("dw_rounded_rectangle_1", 205.0f, 508.3f, 0.7f),
        roundedRectangle("dw_rounded_rectangle_2", 96.2f, 605.0f, 0.5f),
        roundedRectangle("dw_rounded_rectangle_3", 289.4f, 300.2f, 1.0f),
        roundedRectangle("dw_rounded_rectangle_4", 48.6f, 248.1f, 0.4f),
        roundedRectangle("dw_rounded_rectangle_5", 230.7f, 790.5f, 0.8f),
        roundedRectangle("dw_rounded_rectangle_6", 85.3f, 880.4f, 0.6f),
        roundedRectangle("dw_rounded_rectangle_7", 275.9f, 990.8f, 1.3f),
        roundedRectangle("dw_rounded_rectangle_8", 150.4f, 1160.2f, 0.5f),
        roundedRectangle("dw_rounded_rectangle_9", 20.5f, 690.6f, 0.9f),
        triangle("dw_triangle_11", 150.2f, 24.0f, 0.6f),
        Entry("dw_wavy_lines_1", "dw_wavy_lines.png", 98.4f, 1004.2f),
        Entry("dw_wavy_lines_2", "dw_wavy_lines.png", 236.0f, 724.6f),
        Entry("dw_fox_shadow_1", "dw_fox_shadow.png", 158.1f, 1276.9f),
        Entry("dw_skull_shadow_1", "dw_skull_shadow.png", 240.1f, 353.0f),
        Entry("dw_skull_1", "dw_skull.png", 230.2f, 383.5f),
        Entry("dw_cactus_shadow_a_1", "dw_cactus_shadow_a.png", 52.0f, 121.1f).rotation(43.7f).scaleY(3.3f),
        Entry("dw_cactus_shadow_b_1", "dw_cactus_shadow_b.png", 262.4f, 652.3f).rotation(51.2f).scaleY(5.6f),
        Entry("dw_cactus_hand_a_1", "dw_cactus_hand_a.png", 214.6f, 701.8f).scale(0.9f),
        Entry("dw_cactus_trunk_1", "dw_cactus_trunk.png", 236.4f, 688.0f).scale(0.9f),
        Entry("dw_cactus_hand_b_1", "dw_cactus_hand_b.png", 261.1f, 1186.9f).scale(0.9f),
        Entry("dw_cactus_hand_b_2", "dw_cactus_hand_b.png", 211.1f, 1200.3f).mirrored().scale(0.9f),
        Entry("dw_cactus_shadow_c_1", "dw_cactus_shadow_c.png", 262.0f, 1140.5f).rotation(57.8f).scaleY(4.2f),
        Entry("dw_cactus_trunk_2", "dw_cactus_trunk.png", 236.1f, 1176.0f).scale(0.9f),
        Entry("dw_wheel_shadow_1", "dw_wheel_shadow.png", 286.0f, 196.5f),
        Entry("dw_wheel_1", "dw_wheel.png", 280.0f, 206.0f),
        Entry("dw_prickly_pear_cactus_shadow_1", "dw_prickly_pear_cactus_shadow.png", 72.3f, 1214.6f)
            .rotation(43.6f)
            .scaleY(2.4f),
        Entry("dw_prickly_pear_cactus_f_1", "dw_prickly_pear_cactus_f.png", 53.8f, 1230.5f),
        Entry("dw_prickly_pear_cactus_e_1", "dw_prickly_pear_cactus_e.png", 8.0f, 20.0f)
            .parent("dw_prickly_pear_cactus_f_1"),
        Entry("dw_prickly_pear_cactus_d_1", "dw_prickly_pear_cactus_d.png", -2.0f, 26.4f)
            .parent("dw_prickly_pear_cactus_e_1"),
        Entry("dw_prickly_pear_cactus_c_1", "dw_prickly_pear_cactus_c.png", 1.0f, 24.7f)
            .parent("dw_prickly_pear_cactus_f_1"),
        Entry("dw_prickly_pear_cactus_b_1", "dw_prickly_pear_cactus_b.png", -10.1f, 16.0f)
            .parent("dw_prickly_pear_cactus_f_1"),
        Entry("dw_prickly_pear_cactus_a_1", "dw_prickly_pear_cactus_a.png", 2.2f, 24.3f)
            .parent("dw_prickly_pear_cactus_b_1"),
        Entry("dw_crack_lower_1", "dw_crack_lower.png", 162.0f, 846.6f),
        Entry("dw_crack_upper_1", "dw_crack_upper.png", 162.0f, 968.6f),
        Entry("dw_path_a_1", "dw_path_a.png", 209.1f, 83.1f).rotation(26.9f),
        Entry("dw_path_b_1", "dw_path_b.png", 236.3f, 140.4f).rotation(12.5f),
        Entry("dw_path_c_1", "dw_path_c.png", 180.2f, 226.8f).rotation(-64.0f),
        Entry("dw_path_d_1", "dw_path_d.png", 48.0f, 361.3f).rotation(-48.2f),
        Entry("dw_path_e_1", "dw_path_e.png", 196.5f, 456.1f).rotation(-75.4f),
        Entry("dw_path_f_1", "dw_path_f.png", 155.0f, 552.0f).rotation(84.6f),
        Entry("dw_path_g_1", "dw_path_g.png", 82.4f, 700.3f).rotation(-42.1f),
        Entry("dw_path_h_1", "dw_path_h.png", 176.0f, 870.7f).rotation(-5.0f),
        Entry("dw_fox_tail_1", "dw_fox_tail.png", 220.1f, 1372.5f),
        Entry("dw_fox_body_1", "dw_fox_body.png", 165.6f, 1313.4f),
        Entry("dw_fox_head_1", "dw_fox_head.png", 128.5f, 1291.4f),
        Entry("dw_cactus_hand_a_2", "dw_cactus_hand_a.png", 78.5f, 287.5f),
        Entry("dw_cactus_hand_b_3", "dw_cactus_hand_b.png", 128.0f, 310.0f),
        Entry("dw_cactus_trunk_3", "dw_cactus_trunk.png", 103.2f, 280.0f),
    };
}

void KPWorldDesertNode::goOnStage() {
    // The layers first, so that the container the base adds next draws all decoration above them.
    addBackgroundLayers();
    KPWorldBaseNode::goOnStage();
    // Every animation step comes after the base set-up and skips any uid it doesn't find.
    animateFox();
    animateCacti();
    setUpParallax();
    addEmitters();
    addSkullButton();
}

void KPWorldDesertNode::goOffStage() {
    // Null emitters are skipped; each one that exists is stopped before it is removed.
    for (const auto& emitter : {sandStormParticleSystem_, zzzParticleSystem_}) {
        if (!emitter) continue;
        emitter->stopSystem();
        emitter->removeFromParent(true);
    }
    // The base takes the stage down only after the emitters are gone.
    KPWorldBaseNode::goOffStage();
}

void KPWorldDesertNode::addBackgroundLayers() {
    // Blends the fire band's colour at the bottom edge into this band's.
    auto blend = fw::LayerGradient::create(kFireBackground, kDesertBackground);
    blend->setAnchorPoint({0.5f, 0.5f});
    blend->setContentSize({forDevice(320.0f), forDevice(175.0f)});
    blend->setPosition(forDevice(160.0f), forDevice(86.0f));
    blend->setName(kBottomBlendName);
    addChild(blend);
    // An opaque strip 48 points tall; its y of 1574 is 1598 less half of that height.
    auto strip = fw::LayerColor::create(kTopStripColor, 1.0f, {forDevice(320.0f), forDevice(48.0f)});
    strip->setAnchorPoint({0.5f, 0.5f});
    strip->setPosition(forDevice(160.0f), forDevice(1574.0f));
    strip->setName(kTopStripName);
    addChild(strip);
}

void KPWorldDesertNode::animateFox() {
    // The same head uid also places the sleep marks in addEmitters.
    if (const auto head = getSpriteByName(kFoxHeadUid)) runActionNod(*head);
    if (const auto tail = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName("dw_fox_tail_1"))) {
        // The pivot is moved first, in device points; a random rotation of up to 10 degrees is
        // then passed to the action.
        tail->adjustAnchorBy({forDevice(kFoxTailPivot.x), forDevice(kFoxTailPivot.y)});
        runActionRandomRotation(*tail, 10.0f);
    }
}

void KPWorldDesertNode::animateCacti() {
    for (const ArmSwing& arm : kArmSwings) {
        // Each arm's distance is scaled by forDevice.
        if (const auto sprite = getSpriteByName(arm.uid)) runActionUpAndDown(*sprite, forDevice(arm.distance), true);
    }
    for (const PadSway& pad : kPadSways) {
        const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(pad.uid));
        if (!sprite) continue;
        // Order matters: the anchor must move before the lean is set, so that the lean pivots at
        // the foot.
        sprite->adjustAnchorBy({forDevice(pad.pivot.x), forDevice(pad.pivot.y)});
        sprite->setRotation(pad.rotation);
        // Sprites that are not a KPWorldSprite were skipped just above.
        runActionBlownAndBounceBack(*sprite);
    }
}

void KPWorldDesertNode::setUpParallax() {
    // Shared by both tables; only the x offsets vary, and y stays 0.
    const auto shift = [this](const Shift& row) {
        if (const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(row.uid))) {
            sprite->setAsMovableTopOffset({forDevice(row.top), 0.0f}, {forDevice(row.bottom), 0.0f});
        }
    };
    for (const Shift& row : kShifts) shift(row);
    for (const Shift& row : kCrackShifts) shift(row);
}

void KPWorldDesertNode::addEmitters() {
    // On low-end devices no emitter is made, and goOffStage then has none to stop.
    if (KPDeviceHelper::sharedHelper().isDeviceThatSucks()) return;
    const bool pad = KPDeviceHelper::isiPad();
    // An unreadable definition gives an emitter that emits nothing; the world goes on as usual.
    sandStormParticleSystem_ = fw::ParticleSystem::create(pad ? "sandStorm-ipad.plist" : "sandStorm.plist");
    // x is set to the screen width; y is kSandStormY in device points.
    sandStormParticleSystem_->setPosition(KPPositionHelper::getScreenWidth(), forDevice(kSandStormY));
    addChild(sandStormParticleSystem_);
    zzzParticleSystem_ = fw::ParticleSystem::create(pad ? "zzz-ipad.plist" : "zzz.plist");
    const auto head = getSpriteByName(kFoxHeadUid);
    // If the head is missing, the sleep marks go at x 0, kSleepMarksAboveHead above the origin.
    const fw::Vec2 headPosition = head ? head->position() : fw::Vec2{};
    zzzParticleSystem_->setPosition(headPosition.x, headPosition.y + forDevice(kSleepMarksAboveHead));
    addChild(zzzParticleSystem_);
}

void KPWorldDesertNode::addSkullButton() {
    // Only the hit area counts: the skull decoration itself is what moves and shows.
    auto button = fw::Button::buttonWithTitle("", fw::SpriteFrameCache::shared().spriteFrameByName("dw_skull.png"));
    for (const auto state : {fw::Button::State::Normal, fw::Button::State::Selected, fw::Button::State::Highlighted,
                             fw::Button::State::Disabled}) {
        // The background of every state is transparent, so the button never shows.
        button->setBackgroundOpacity(0.0f, state);
    }
    const auto skull = getSpriteByName(kSkullUid);
    // Placed on the skull, or at the origin when no skull is found.
    button->setPosition(skull ? skull->position() : fw::Vec2{});
    button->setName(kSkullButtonName);
    // Weak, so the button's target does not keep the world alive; a tap after the world is gone
    // does nothing.
    std::weak_ptr<KPWorldDesertNode> weakWorld = std::static_pointer_cast<KPWorldDesertNode>(shared_from_this());
    button->setTarget([weakWorld](fw::Button&) {
        if (const auto world = weakWorld.lock()) world->onSkullTapped();
    });
    addChild(button);
}

void KPWorldDesertNode::onSkullTapped() {
    const auto skull = getSpriteByName(kSkullUid);
    // A tap is ignored when there is no skull or while any action still runs on it, so taps during
    // the blow-away and the return start nothing new.
    if (!skull || skull->numberOfRunningActions() > 0) return;
    // The last argument is passed as false.
    runActionBlownAwayAndJumpBack(*skull, forDevice(kSkullBlowDistance), false);
}

}  // namespace zel

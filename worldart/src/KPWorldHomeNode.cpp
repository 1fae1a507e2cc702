/*
 * Builds the home-base band: a wall of decorations, ten button points in one straight column, and
 * the band's getters. goOnStage seats two blinking characters, hides the trophy sprites, and sets
 * dial rotations and sideways slides. It also swings the monkey mask, adds a fish tank, and fades
 * in as many trophies as the player's progress allows, one after another. goOffStage and onExit
 * both cancel the fades and stop the characters. goOffStage also drops its references to the
 * characters and trophies.
 */
#include "worldart/KPWorldHomeNode.h"

#include <algorithm>

#include "fw/Actions.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPFishTankNode.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"
#include "worldart/KPWorldSprite.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {159.7f, 147.1f}, {159.7f, 214.6f}, {159.7f, 283.6f},
    {159.7f, 351.6f}, {159.7f, 421.1f}, {159.7f, 488.1f},
    {159.7f, 557.1f}, {159.7f, 625.6f}, {159.7f, 694.1f},
    {159.7f, 762.6f},
};

KPWorldSpriteItem picture(const char* uid, const char* png, float x, float y) {
    return KPWorldSpriteItem::picture(uid, png, x, y);
}

// dx and dy are measured in the parent sprite's space, not the band's.
KPWorldSpriteItem hanging(const char* uid, const char* png, float dx, float dy, const char* parent) {
    KPWorldSpriteItem item = picture(uid, png, dx, dy);
    item.parent = parent;
    return item;
}

// Dials: the scroll turns them by these many degrees at the top of the band and the opposite at
// its bottom.
struct DialTurn {
    const char* uid;
    float top;
    float bottom;
};
// Each pair goes to setAsRotatableTopOffset. Dial 1 turns -360 at the top and 360 at the bottom.
const DialTurn kDialTurns[]{
    {"hb_dial_1", -360.0f, 360.0f},
    {"hb_dial_2", 240.0f, -240.0f},
    {"hb_dial_3", -120.0f, 120.0f},
    {"hb_dial_4", 360.0f, -360.0f},
};

// Sprites that slide sideways (phone points) as they leave the middle of the screen.
struct Slide {
    const char* uid;
    float x;
};
// Each x is scaled by forDevice and passed as both arguments of setAsMovableTopOffset.
const Slide kSlides[]{
    {"hb_pegs_left_1", -15.0f}, {"hb_pegs_right_1", 15.0f},   {"hb_shelf_1", -10.0f},
    {"hb_shelf_2", -12.0f},     {"hb_camera_1", -10.0f},      {"hb_trophy_planet_1", -12.0f},
};

// Phone points; forDevice converts them where the characters and the tank are placed.
constexpr fw::Vec2 kNerysPosition{80.0f, 90.0f};
constexpr fw::Vec2 kTobinPosition{238.5f, 90.0f};
constexpr fw::Vec2 kFishTankPosition{274.0f, 467.0f};

}  // namespace

std::shared_ptr<KPWorldHomeNode> KPWorldHomeNode::create() {
    auto world = std::make_shared<KPWorldHomeNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldHomeNode::getBatchName() const { return "world_home"; }
std::vector<KPWorldMapItem> KPWorldHomeNode::getMapItems() const { return kMapItems; }
// The top wood tile sits at 1003, just under this height.
float KPWorldHomeNode::getIdealContentHeight() const { return forDevice(1023.0f); }
float KPWorldHomeNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldHomeNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldHomeNode::getCorrespondingPackName() const { return "packNameHomeBase"; }
std::string KPWorldHomeNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldHomeNode::getBackgroundColor() const { return {35, 48, 103}; }

std::vector<KPWorldSpriteItem> KPWorldHomeNode::getSpriteItems() const {
    // Rotation 180 with flipX mirrors it left to right. x = 31 mirrors dial base 1 at 289 across
    // the centre line at 160 (160 ± 129).
    KPWorldSpriteItem mirroredDialBase = picture("hb_dial_base_2", "hb_dial_base.png", 31.0f, 891.0f);
    mirroredDialBase.rotation = 180.0f;
    mirroredDialBase.flipX = true;
    KPWorldSpriteItem lowerShelf = picture("hb_shelf_2", "hb_shelf.png", 42.3f, 585.5f);
    lowerShelf.scale = 0.9f;
    // List order is drawing order: the wall first, then what hangs on it.
    return {
        picture("hb_seat_1", "hb_seat.png", 160.0f, 58.0f),
        picture("hb_woodtile_1", "hb_woodtile.png", 160.0f, 170.0f),
        picture("hb_woodtile_2", "hb_woodtile.png", 160.0f, 330.0f),
        picture("hb_woodtile_3", "hb_woodtile.png", 160.0f, 490.0f),
        picture("hb_woodtile_4", "hb_woodtile.png", 160.0f, 650.0f),
        picture("hb_woodtile_5", "hb_woodtile.png", 160.0f, 810.0f),
        picture("hb_woodtile_top_1", "hb_woodtile_top.png", 160.0f, 1003.0f),
        picture("hb_woodtile_6", "hb_woodtile.png", 160.0f, 943.0f),
        picture("hb_porthole_with_wall_1", "hb_porthole_with_wall.png", 160.0f, 880.0f),
        picture("hb_dial_base_1", "hb_dial_base.png", 289.0f, 891.0f),
        mirroredDialBase,
        picture("hb_shelf_1", "hb_shelf.png", 64.5f, 723.0f),
        lowerShelf,
        picture("hb_photograph_frame_1", "hb_photograph_frame.png", 254.6f, 566.0f),
        picture("hb_pegs_left_1", "hb_pegs_left.png", 68.5f, 338.5f),
        hanging("hb_icepick_1", "hb_icepick.png", -15.5f, -85.2f, "hb_pegs_left_1"),
        hanging("hb_compass_1", "hb_compass.png", 25.5f, -22.7f, "hb_pegs_left_1"),
        picture("hb_pegs_right_1", "hb_pegs_right.png", 261.1f, 302.3f),
        hanging("hb_key_1", "hb_key.png", 38.8f, -22.7f, "hb_pegs_right_1"),
        hanging("hb_lamp_1", "hb_lamp.png", -18.7f, -71.7f, "hb_pegs_right_1"),
        picture("hb_nail_1", "hb_nail.png", 70.5f, 492.0f),
        picture("hb_nail_2", "hb_nail.png", 254.6f, 596.0f),
        picture("hb_nail_3", "hb_nail.png", 246.1f, 756.0f),
        picture("hb_antlers_1", "hb_antlers.png", 70.5f, 465.4f),
        picture("hb_seashell_1", "hb_seashell.png", 249.1f, 373.0f),
        picture("hb_photograph_1", "hb_photograph.png", 254.6f, 566.0f),
        picture("hb_trophy_planet_1", "hb_trophy_planet.png", 48.5f, 652.5f),
        picture("hb_monkey_mask_1", "hb_monkey_mask.png", 246.1f, 727.0f),
        picture("hb_camera_1", "hb_camera.png", 66.0f, 769.4f),
        picture("hb_dial_1", "hb_dial.png", 16.3f, 890.5f),
        picture("hb_dial_2", "hb_dial.png", 42.8f, 890.5f),
        picture("hb_dial_3", "hb_dial.png", 277.4f, 890.6f),
        picture("hb_dial_4", "hb_dial.png", 303.9f, 890.6f),
        picture("hb_path_1", "hb_path.png", 160.0f, 181.0f),
        picture("hb_path_2", "hb_path.png", 160.0f, 318.0f),
        picture("hb_path_3", "hb_path.png", 160.0f, 454.5f),
        picture("hb_path_4", "hb_path.png", 160.0f, 591.0f),
        picture("hb_path_5", "hb_path.png", 160.0f, 728.0f),
        picture("hb_yellow_tag_1", "hb_yellow_tag.png", 214.0f, 30.0f),
    };
}

// Order is reward order: a progress of n shows the first n trophies that exist. Built once on
// first call.
const std::vector<std::string>& KPWorldHomeNode::trophyUids() {
    static const std::vector<std::string> uids{
        "hb_compass_1",   "hb_lamp_1",       "hb_icepick_1",       "hb_key_1",    "hb_seashell_1",
        "hb_antlers_1",   "hb_photograph_1", "hb_trophy_planet_1", "hb_camera_1", "hb_monkey_mask_1",
    };
    return uids;
}

// The base class runs first so sprites can be found by uid. collectTrophies must fill and hide the
// trophy list before showTrophiesWithProgress reads it.
void KPWorldHomeNode::goOnStage() {
    KPWorldBaseNode::goOnStage();
    addNerysAndTobin();
    collectTrophies();
    setUpParallax();
    if (const auto mask = getSpriteByName("hb_monkey_mask_1")) runActionRandomRotation(*mask, 10.0f);
    auto fishTank = KPFishTankNode::create();
    fishTank->setPosition(forDevice(kFishTankPosition.x), forDevice(kFishTankPosition.y));
    addChild(fishTank);
    showTrophiesWithProgress(KivoPuzzlePlayerManager::sharedManager().playerMe()->getProgress());
}

void KPWorldHomeNode::goOffStage() {
    // Fades and blink sequences stop before the base class leaves the stage.
    cancelShowTrophies();
    stopNerysAndTobin();
    KPWorldBaseNode::goOffStage();
    // Off stage the world holds none of its pictures: they are made again when it comes back.
    nerys_.reset();
    tobin_.reset();
    trophiesSpritesArr_.clear();
}

// Stops the same animations but keeps the references that goOffStage releases.
void KPWorldHomeNode::onExit() {
    cancelShowTrophies();
    stopNerysAndTobin();
    KPWorldBaseNode::onExit();
}

void KPWorldHomeNode::addNerysAndTobin() {
    // Scale 1 on every phone: the characters' frames are drawn for the phone's own resolution.
    const auto seat = [this](const std::shared_ptr<KPCharacter>& character, fw::Vec2 phonePosition) {
        character->setAnchorPoint({0.5f, 0.5f});
        character->setScale(1.0f);
        character->addHat(false);
        character->setPosition(forDevice(phonePosition.x), forDevice(phonePosition.y));
        addChild(character);
        character->playBlinkSequence();
    };
    nerys_ = KPNerys::createWithBlinkingAbilityOnly();
    seat(nerys_, kNerysPosition);
    tobin_ = KPTobin::createWithBlinkingAbilityOnly();
    seat(tobin_, kTobinPosition);
}

// Does nothing for a character not yet created or already released by goOffStage.
void KPWorldHomeNode::stopNerysAndTobin() {
    if (tobin_) tobin_->stopSequence();
    if (nerys_) nerys_->stopSequence();
}

void KPWorldHomeNode::collectTrophies() {
    // Cleared first, so a repeated goOnStage does not list trophies twice. A missing trophy is
    // skipped, which shifts later ones forward. Without hb_lamp_1, a progress of 2 shows the
    // compass and the icepick.
    trophiesSpritesArr_.clear();
    for (const std::string& uid : trophyUids()) {
        const auto trophy = getSpriteByName(uid);
        if (!trophy) continue;
        trophy->setOpacity(0.0f);
        trophiesSpritesArr_.push_back(trophy);
    }
}

void KPWorldHomeNode::setUpParallax() {
    for (const DialTurn& dial : kDialTurns) {
        if (const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(dial.uid))) {
            sprite->setAsRotatableTopOffset(dial.top, dial.bottom);
        }
    }
    for (const Slide& slide : kSlides) {
        if (const auto sprite = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(slide.uid))) {
            const fw::Vec2 offset{forDevice(slide.x), 0.0f};
            sprite->setAsMovableTopOffset(offset, offset);
        }
    }
}

void KPWorldHomeNode::showTrophiesWithProgress(int progress) {
    // Progress is clamped to [0, kTrophyCount] and then limited to the trophies found. Negative
    // progress shows none.
    const auto earned = static_cast<std::size_t>(std::clamp(progress, 0, kTrophyCount));
    for (std::size_t i = 0; i < std::min(earned, trophiesSpritesArr_.size()); ++i) {
        fw::Node& trophy = *trophiesSpritesArr_[i];
        // A trophy already fully visible gets no new fade.
        if (trophy.opacity() == 1.0f) continue;
        // Trophy i starts after i * kTrophyStagger. With progress 3, they start at 0, one stagger
        // and two staggers.
        trophy.runAction(fw::Sequence::create(fw::DelayTime::create(static_cast<double>(i) * kTrophyStagger),
                                              fw::FadeIn::create(kTrophyFade)));
    }
}

void KPWorldHomeNode::cancelShowTrophies() {
    // A fade stopped part way leaves that trophy at whatever opacity it had reached.
    for (const auto& trophy : trophiesSpritesArr_) trophy->stopAllActions();
}

}  // namespace zel

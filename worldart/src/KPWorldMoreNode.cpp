/*
 * Describes a world without level buttons: a background rock, 24 numbered rocks, larger pieces and
 * a title picture, drawn over a gradient background. Its height is 350 scaled phone points or
 * reachedHeight_, whichever is larger. On capable devices, every rock and five of the larger
 * pieces start random walks when the world goes on stage.
 */
#include "worldart/KPWorldMoreNode.h"

#include <algorithm>
#include <string>

#include "fw/LayerGradient.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"

namespace zel {
namespace {

// Every picture here is its uid without the trailing "_1".
KPWorldSpriteItem piece(const std::string& name, float x, float y) {
    // The uid gets "_1" and the image gets ".png", so "more_rock7" gives uid "more_rock7_1" and
    // image "more_rock7.png".
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    item.uid = name + "_1";
    item.png = name + ".png";
    item.xpos = x;
    item.ypos = y;
    return item;
}

KPWorldSpriteItem rock(int number, float x, float y) { return piece("more_rock" + std::to_string(number), x, y); }

// The pieces that wander besides the 24 rocks, in the order they start.
const char* const kWanderingPieces[]{"more_bigPiece2_1", "more_bigPiece1_1", "more_landPiece3_1", "more_landPiece2_1",
                                     "more_landPiece1_1"};

}  // namespace

std::shared_ptr<KPWorldMoreNode> KPWorldMoreNode::create() {
    auto world = std::make_shared<KPWorldMoreNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldMoreNode::getBatchName() const { return "world_more"; }
std::vector<KPWorldMapItem> KPWorldMoreNode::getMapItems() const { return {}; }
float KPWorldMoreNode::getIdealContentHeight() const { return std::max(forDevice(350.0f), reachedHeight_); }
float KPWorldMoreNode::offsetFromPreviousWorld() const { return forDevice(-115.0f); }
bool KPWorldMoreNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldMoreNode::getCorrespondingPackName() const { return "noPackName"; }
std::string KPWorldMoreNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldMoreNode::getBackgroundColor() const { return {131, 45, 72}; }

std::vector<KPWorldSpriteItem> KPWorldMoreNode::getSpriteItems() const {
    // Rocks 1 to kRockCount must be here, because goOnStage rebuilds their uids as "more_rock" + n
    // + "_1". The background rock and more_type never wander.
    return {
        piece("more_backgroundRock", 160.0f, 200.3f),
        rock(1, 175.0f, 125.5f),
        rock(2, 96.4f, 52.0f),
        rock(3, 185.7f, 40.6f),
        rock(4, 154.3f, 83.4f),
        rock(5, 23.8f, 104.1f),
        rock(6, 8.2f, 143.3f),
        rock(7, 27.1f, 43.2f),
        rock(8, 123.9f, 150.7f),
        rock(9, 41.8f, 72.6f),
        rock(10, 219.3f, 168.4f),
        rock(11, 135.5f, 107.9f),
        rock(12, 274.5f, 36.8f),
        rock(13, 242.4f, 72.3f),
        rock(14, 67.4f, 30.2f),
        rock(15, 92.2f, 149.2f),
        rock(16, 57.3f, 124.9f),
        rock(17, 212.4f, 104.4f),
        rock(18, 127.5f, 39.2f),
        rock(19, 281.0f, 120.1f),
        rock(20, 193.7f, 72.4f),
        rock(21, 93.8f, 105.5f),
        rock(22, 131.7f, 73.8f),
        rock(23, 254.9f, 152.1f),
        rock(24, 154.6f, 176.0f),
        piece("more_bigPiece2", 299.5f, 217.5f),
        piece("more_landPiece3", 210.0f, 271.5f),
        piece("more_landPiece2", 69.0f, 286.5f),
        piece("more_landPiece1", 16.5f, 221.5f),
        piece("more_bigPiece1", 76.5f, 122.5f),
        piece("more_type", 159.0f, 206.3f),
    };
}

void KPWorldMoreNode::goOnStage() {
    KPWorldBaseNode::goOnStage();
    // Low-end devices keep the base setup, but nothing wanders.
    if (KPDeviceHelper::sharedHelper().isDeviceThatSucks()) return;
    for (int number = 1; number <= kRockCount; ++number) {
        // A missing rock is skipped.
        if (const auto rockSprite = getSpriteByName("more_rock" + std::to_string(number) + "_1")) {
            runActionAsRandomWalker(*rockSprite);
        }
    }
    // These uids already carry "_1", unlike the names passed to piece.
    for (const char* uid : kWanderingPieces) {
        if (const auto sprite = getSpriteByName(uid)) runActionAsRandomWalker(*sprite);
    }
}

std::shared_ptr<fw::Node> KPWorldMoreNode::createBackgroundNode() const {
    // The gradient runs from the background colour to a darker end. It is sized once, from the
    // screen width and the height at call time, placed at the world's position and named so it can
    // be found by name.
    auto layer = fw::LayerGradient::create(getBackgroundColor(), {0x46, 0x1F, 0x3C});
    layer->setContentSize({KPPositionHelper::getScreenWidth(), getIdealContentHeight()});
    layer->setPosition(position());
    layer->setName(backgroundNodeName());
    return layer;
}

}  // namespace zel

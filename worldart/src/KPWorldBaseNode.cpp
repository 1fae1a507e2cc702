/*
 * Base for the world bands on the map: a subclass supplies its sheet name, decoration and map
 * items and sizes, and this code builds, places and tears down the band from them. switchToStatus
 * drives goOnStage, which loads the sheet, adds the picture and shape items in list order and
 * starts listening for map scrolls. It also drives goOffStage, which undoes all of it, including
 * sprites put on the band's parent and the shapes' polygon textures. On each scroll the band
 * reports itself to its KPWorldParent when it holds the screen's middle, and holds still itself or
 * single frame-driven nodes while they are off screen.
 */
#include "worldart/KPWorldBaseNode.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/ResourceLocator.h"
#include "fw/Scheduler.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPOrbitCenterNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldRandom.h"
#include "worldart/KPWorldSprite.h"
#include "worldart/KPYetiNode.h"

namespace zel {

KPWorldBaseNode::~KPWorldBaseNode() { stopReceivingNotifications(); }

// Phone points times kIPadFactor on iPad, worked in double. Band sizes go through here, while item
// positions go through devicePoints.
float KPWorldBaseNode::forDevice(float phonePoints) {
    return KPDeviceHelper::isiPad() ? static_cast<float>(static_cast<double>(phonePoints) * kIPadFactor) : phonePoints;
}

// Stars are named prefix plus 1..count, so prefix "s" with count 3 gives s1 to s3. Missing ones
// are skipped, and a count below 1 does nothing. Each star blinks around its current X scale and
// drifts by one random amount of up to 50 phone points.
void KPWorldBaseNode::blinkAndDriftStars(const std::string& prefix, int count) {
    for (int n = 1; n <= count; ++n) {
        const auto star = std::dynamic_pointer_cast<KPWorldSprite>(getSpriteByName(prefix + std::to_string(n)));
        if (!star) continue;
        runActionStarBlink(*star, star->scaleX());
        const float phone = 50.0f * KPWorldRandom::unit();
        // The drift's iPad factor is the double 2.4, as the bands have always scaled it.
        const float drift = KPDeviceHelper::isiPad() ? static_cast<float>(phone * 2.4) : phone;
        star->setAsMovableTopOffset({0.0f, drift}, {0.0f, drift});
    }
}

// Progress is clamped to the registry's total so it always maps to a pack. The band counts as
// completed when that pack comes after this band's pack, unless this band's pack is still recorded
// as completed in progress; endOfWorldAnimation clears that record. With the progress pack at 3
// and this band at 2, the band is completed unless the record names this pack.
void KPWorldBaseNode::initWorld() {
    status_ = kStatusCreated;
    spritesAddedToParentArr_.clear();
    shapeTextureNamesArr_.clear();
    const auto& registry = KivoPuzzlePackFactory::sharedFactory();
    const auto& me = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    const int progress = std::min(me.getProgress(), registry.getTotalPuzzlesNum());
    const int packOfProgress = registry.getIndexOfPackWithPuzzleWithIndex(progress);
    isCompleted_ = packOfProgress > getCorrespondingPackIndex() &&
                   me.getCompletedPackNameInProgress() != getCorrespondingPackName();
}

std::string KPWorldBaseNode::getCorrespondingPackName() const {
    plat::logError("KPWorldBaseNode :: getCorrespondingPackIndex OVERRIDE THIS METHOD!!!");
    return "THIS IS NOT A REAL PACK NAME";
}

int KPWorldBaseNode::getCorrespondingPackIndex() const {
    return KivoPuzzlePackFactory::sharedFactory().getPackIndexByPackName(getCorrespondingPackName());
}

// A repeated status is ignored. Every status but kStatusOnStage takes the off-stage path, and
// status_ changes only after the transition, so code run during it still sees the old status.
void KPWorldBaseNode::switchToStatus(int status) {
    if (status == status_) return;
    if (status == kStatusOnStage) {
        goOnStage();
    } else {
        goOffStage();
    }
    status_ = status;
}

std::shared_ptr<void> KPWorldBaseNode::prefetchArt() const {
    if (status_ == kStatusOnStage) return nullptr;
    const auto batch = getBatchName();
    return batch ? fw::SpriteFrameCache::shared().prefetchSheetTexture(*batch + ".plist") : nullptr;
}

// Frames are loaded before items are made from their names. Items are added in list order and look
// up a named parent by uid at that moment, so a parent must come earlier in the list.
void KPWorldBaseNode::goOnStage() {
    if (const auto batch = getBatchName()) {
        // A missing sheet is logged once by the frame cache; the items then show placeholders.
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile(*batch + ".plist");
        containerNode_ = fw::Node::create();
        addChild(containerNode_, 0);
    }
    missingPictures_ = 0;
    for (const KPWorldSpriteItem& item : getSpriteItems()) addSpriteWithItem(item);
    if (missingPictures_ > 0) {
        // One line for the whole world: a missing sheet would otherwise give one per item.
        plat::logError("world {}: {} decoration pictures not found (is its sheet missing?); built without them",
                       getBatchName().value_or("(no sheet)"), missingPictures_);
    }
    startReceivingNotifications();
}

// Children go before the sheet's frames and texture, so no sprite of the band still uses the
// texture when it leaves the cache. If the texture name does not resolve, only the frames are
// removed.
void KPWorldBaseNode::goOffStage() {
    stopAllActions();
    removeAllChildren(true);
    // The container held every picture drawn in one batch: kept, it would keep them (and their
    // sheet's texture) until the world next comes on stage.
    containerNode_.reset();
    removeDecorationOnParent();
    removeShapeTextures();
    if (const auto batch = getBatchName()) {
        fw::SpriteFrameCache::shared().removeSpriteFramesFromFile(*batch + ".plist");
        if (const auto texture = fw::ResourceLocator::shared().resolve(*batch + ".pvr.ccz")) {
            fw::TextureCache::shared().removeTextureForKey(texture->name);
        }
    }
    stopReceivingNotifications();
    setHeldStill(false);
}

// These sprites live on the band's parent, out of reach of removeAllChildren.
void KPWorldBaseNode::removeDecorationOnParent() {
    for (const auto& sprite : spritesAddedToParentArr_) sprite->removeFromParent(true);
    spritesAddedToParentArr_.clear();
}

void KPWorldBaseNode::removeShapeTextures() {
    for (const auto& key : shapeTextureNamesArr_) fw::TextureCache::shared().removeTextureForKey(key);
    shapeTextureNamesArr_.clear();
}

// ---- Decoration ---------------------------------------------------------------------------------

std::shared_ptr<KPWorldSprite> KPWorldBaseNode::makePictureSprite(const KPWorldSpriteItem& item) const {
    if (item.uid == KPYetiNode::kBodyUid) return KPYetiNode::create(item.png);
    return KPWorldSprite::create(item.png);
}

void KPWorldBaseNode::addSpriteWithItem(const KPWorldSpriteItem& item) {
    if (item.type == KPWorldSpriteItem::kTypePicture) {
        addPictureSprite(item);
    } else if (item.type == KPWorldSpriteItem::kTypeShape) {
        addShape(item);
    }
}

namespace {

// Missing and zero both count as unset. A rotation of 0 is therefore never applied, and a scale of
// 0 falls through to the per-axis scales.
bool isSet(const std::optional<float>& value) { return value && *value != 0.0f; }

// Phone points to device points (2.4 times on iPad), worked in double precision.
float devicePoints(float phone) {
    return KPDeviceHelper::isiPad() ? static_cast<float>(phone * 2.4)
                                    : phone;
}

}  // namespace

void KPWorldBaseNode::addPictureSprite(const KPWorldSpriteItem& item) {
    const auto sprite = makePictureSprite(item);
    if (!sprite->hasPicture()) ++missingPictures_;
    sprite->setType(item.type);
    sprite->setShouldHideOnceOffScreen(true);
    sprite->setName(item.uid);
    // Flips first, then the item's scales, then the retina factor: a flip keeps its sign.
    if (item.flipX) sprite->setScaleY(-sprite->scaleY());
    if (item.flipY) sprite->setScaleX(-sprite->scaleX());
    if (isSet(item.rotation)) sprite->setRotation(*item.rotation);
    if (item.tintColor) sprite->setColor(colorFromHex(*item.tintColor).toColor3B());
    if (isSet(item.scale)) {
        // Multiplies the current values, so an axis flipped to -1 with a scale of 0.5 ends at
        // -0.5.
        sprite->setScale(sprite->scaleX() * *item.scale, sprite->scaleY() * *item.scale);
    } else {
        if (isSet(item.scaleX)) sprite->setScaleX(sprite->scaleX() * *item.scaleX);
        if (isSet(item.scaleY)) sprite->setScaleY(sprite->scaleY() * *item.scaleY);
    }
    // Retina phones show the standard-resolution iPad art, shrunk by this rate.
    const float hdRate = KPDeviceHelper::isHDPhone() ? KPDeviceHelper::iPadSDToiPhoneHDConversionRate() : 1.0f;
    const int z = item.zOrder.value_or(0);
    bool carriesHdRate = true;
    // With no parent, the sprite goes in band space, inside the container when batching. With
    // kAboveEverything, it goes on the band's own parent, offset from the band's position and
    // tracked for removal. Any other value names a sprite added earlier, and the offset is
    // measured from that sprite's centre.
    if (!item.parent) {
        sprite->setPosition(devicePoints(item.xpos), devicePoints(item.ypos));
        fw::Node& holder = shouldRenderAllInBatch() && containerNode_ ? *containerNode_ : *this;
        holder.addChild(sprite, z);
    } else if (*item.parent == KPWorldSpriteItem::kAboveEverything) {
        sprite->setPosition(positionX() + devicePoints(item.xpos), positionY() + devicePoints(item.ypos));
        if (parent()) parent()->addChild(sprite, kAboveEverythingZ);
        spritesAddedToParentArr_.push_back(sprite);
    } else if (const auto holder = getSpriteByName(*item.parent)) {
        const auto* pictureHolder = dynamic_cast<const KPWorldSprite*>(holder.get());
        const bool holderIsShape = pictureHolder && pictureHolder->type() == KPWorldSpriteItem::kTypeShape;
        // A picture parent already carries the retina factor: its children's offsets grow by it
        // in the parent's space and the children keep their own scale.
        carriesHdRate = holderIsShape || !pictureHolder;
        // With a rate r, an offset of 10 device points is stored as 10 / r inside a picture
        // holder, whose own scale r brings it back to 10 on screen. Under a shape or a plain node
        // the offset stays 10.
        const double divisor = carriesHdRate ? 1.0 : hdRate;
        const fw::Size size = holder->contentSize();
        sprite->setPosition(static_cast<float>(size.width / 2.0 + devicePoints(item.xpos) / divisor),
                            static_cast<float>(size.height / 2.0 + devicePoints(item.ypos) / divisor));
        holder->addChild(sprite, z);
    }
    // Applied last, on top of the flips and item scales. Children of a picture skip it because
    // they inherit the parent's rate.
    if (carriesHdRate && hdRate != 1.0f) sprite->setScale(sprite->scaleX() * hdRate, sprite->scaleY() * hdRate);
    sprite->startReceivingNotifications();
}

// The shape is an empty KPWorldSprite holding one tinted polygon sprite. Control pairs scale by
// kIPadFactor while size and position go through devicePoints, and shapes never enter the batch
// container.
void KPWorldBaseNode::addShape(const KPWorldSpriteItem& item) {
    const auto holder = KPWorldSprite::create();
    holder->setType(item.type);
    std::vector<float> vertices = item.controlPairs;
    if (KPDeviceHelper::isiPad()) {
        for (float& v : vertices) v *= kIPadFactor;
    }
    const fw::Size size{devicePoints(item.w), devicePoints(item.h)};
    auto fill = fw::Sprite::createWithTexture(KPPolyTexture::makePolygonWithVerts(vertices, item.uid, size));
    fill->setColor(colorFromHex(item.fillColor).toColor3B());
    holder->addChild(fill);
    // The polygon texture is cached under the item uid, so removeShapeTextures drops it by that
    // key.
    shapeTextureNamesArr_.push_back(item.uid);
    holder->setShouldHideOnceOffScreen(false);
    holder->setPosition(devicePoints(item.xpos), devicePoints(item.ypos));
    holder->setName(item.uid);
    if (isSet(item.rotation)) holder->setRotation(*item.rotation);
    if (!item.parent) {
        addChild(holder);
    } else if (const auto parentNode = getSpriteByName(*item.parent)) {
        parentNode->addChild(holder);
    }
    holder->startReceivingNotifications();
}

// Looks in the container first, then the direct children, then the wider lookup. The first match
// wins, so a uid used twice resolves to the container's sprite.
std::shared_ptr<fw::Node> KPWorldBaseNode::getSpriteByName(const std::string& uid) const {
    if (shouldRenderAllInBatch() && containerNode_) {
        if (auto found = containerNode_->getChildByName(uid)) return found;
    }
    if (auto found = getChildByName(uid)) return found;
    return getChildByName(uid, true);
}

// Each item takes the band's current Y, so the result holds only once the band is positioned.
std::vector<KPYPosAdjustedMapItem> KPWorldBaseNode::getYPosAdjustedMapItems() const {
    std::vector<KPYPosAdjustedMapItem> adjusted;
    for (const KPWorldMapItem& item : getMapItems()) adjusted.push_back({item.xpos, item.ypos, positionY()});
    return adjusted;
}

std::string KPWorldBaseNode::backgroundNodeName() const { return "backgroundNode " + getBatchName().value_or(""); }

std::shared_ptr<fw::Node> KPWorldBaseNode::createBackgroundNode() const {
    auto layer = fw::LayerColor::create(getBackgroundColor(), 1.0f,
                                        {KPPositionHelper::getScreenWidth(), getIdealContentHeight()});
    layer->setPosition(position());
    layer->setName(backgroundNodeName());
    return layer;
}

// Clearing the record lets the next initWorld count this pack as completed.
void KPWorldBaseNode::endOfWorldAnimation() {
    KivoPuzzlePlayerManager::sharedManager().playerMe()->clearCompletedPackNameInProgress();
}

void KPWorldBaseNode::startReceivingNotifications() {
    if (scrolledObserver_.isActive()) return;
    // The token goes with the node, so the handler never outlives it.
    scrolledObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationMapScrolled, [this](const plat::Notification&) { mapScrolled(); });
}

void KPWorldBaseNode::stopReceivingNotifications() { scrolledObserver_.reset(); }

// The band spans from its bottom minus offsetFromPreviousWorld to its bottom plus its height, in
// screen points. Take the beyond band on a phone with its bottom at -1000 and a screen 568 high:
// the span is -918.5 to 644, which holds the middle at 284, so the band becomes the current world.
void KPWorldBaseNode::mapScrolled() {
    fw::Node* holder = parent();
    if (!holder) return;
    const float bottom = holder->convertToWorldSpace(position()).y;
    holdStillWhileOffScreen(bottom);
    const float middle = KPPositionHelper::getScreenHeight() / 2.0f;
    if (bottom - offsetFromPreviousWorld() < middle && middle < bottom + getIdealContentHeight()) {
        if (auto* worldParent = dynamic_cast<KPWorldParent*>(holder)) worldParent->setCurWorldOnScreen(*this);
    }
}

// The band is off screen when its top is under the lower threshold or its lower edge is above the
// upper one. Only while the band shows are its frame-driven nodes checked one by one.
void KPWorldBaseNode::holdStillWhileOffScreen(float bandBottomOnScreen) {
    const float lowest = bandBottomOnScreen - offsetFromPreviousWorld();
    const float highest = bandBottomOnScreen + getIdealContentHeight();
    const bool offScreen = highest < KPPositionHelper::getScreenBottomWithThreshold() ||
                           lowest > KPPositionHelper::getScreenTopWithThreshold();
    // Nothing of the band shows: its waves, characters and emitters wait (keeping no frames coming
    // while the map rests) and go on from where they were once it scrolls back into view.
    setHeldStill(offScreen);
    for (const auto& sprite : spritesAddedToParentArr_) sprite->setBandOffScreen(offScreen);
    if (!offScreen) holdFrameDrivenNodesOffScreen(*this);
}

namespace {

// The bodies the band's orbits move, each with its orbit.
using Carriers = std::unordered_map<const fw::Node*, const KPOrbitCenterNode*>;

// Depth-first over all descendants. It collects the nodes the scheduler updates each frame and
// maps each orbit's body to its orbit, so carriedAlong can look the orbit up from the body.
void gatherFrameDriven(fw::Node& node, std::vector<fw::Node*>& driven, Carriers& carriers) {
    for (const auto& child : node.children()) {
        if (fw::Director::shared().scheduler().hasUpdate(child.get())) driven.push_back(child.get());
        if (const auto* orbit = dynamic_cast<const KPOrbitCenterNode*>(child.get()); orbit && orbit->bodyNode()) {
            carriers.emplace(orbit->bodyNode().get(), orbit);
        }
        gatherFrameDriven(*child, driven, carriers);
    }
}

// `reach` (screen points) of something inside `node`, widened by every orbit that carries one of
// its ancestors below `band` along: a moon's orbit rides on its moving planet.
fw::DrawExtent carriedAlong(fw::DrawExtent reach, const fw::Node& node, const fw::Node& band, const Carriers& carriers) {
    // Walks upward from the node's parent, so nested orbits widen the reach innermost first. Each
    // step goes into the body's space, sweeps over the orbit and comes back to screen space.
    for (const fw::Node* holder = node.parent(); holder != nullptr && holder != &band; holder = holder->parent()) {
        const auto carrier = carriers.find(holder);
        if (carrier == carriers.end() || holder->parent() == nullptr) continue;
        reach = carrier->second->sweptInBodyParent(reach.through(holder->worldToNodeTransform()))
                    .through(holder->parent()->nodeToWorldTransform());
    }
    return reach;
}

bool meetsScreen(const fw::DrawExtent& reach) {
    if (reach.isAnywhere()) return true;
    if (reach.isNothing()) return false;
    // The screen itself: a held node goes on from its paused pose, and its reach already holds
    // every pose it could take.
    const fw::Rect screen{0.0f, 0.0f, KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    return reach.rect().intersectsRect(screen);
}

}  // namespace

// Each frame-driven node is held still when its widened reach misses the screen, and released when
// the reach meets it.
void KPWorldBaseNode::holdFrameDrivenNodesOffScreen(fw::Node& band) {
    std::vector<fw::Node*> driven;
    Carriers carriers;
    gatherFrameDriven(band, driven, carriers);
    for (fw::Node* node : driven) {
        const fw::DrawExtent reach = node->reachExtent().through(node->nodeToWorldTransform());
        node->setHeldStill(!meetsScreen(carriedAlong(reach, *node, band, carriers)));
    }
}

}  // namespace zel

#include "worldart/KPWorldBaseNode.h"

#include <algorithm>

#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "fw/SpriteFrameCache.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldParent.h"

namespace zel {

KPWorldBaseNode::~KPWorldBaseNode() { stopReceivingNotifications(); }

float KPWorldBaseNode::forDevice(float phonePoints) {
    return KPDeviceHelper::isiPad() ? static_cast<float>(static_cast<double>(phonePoints) * kIPadFactor) : phonePoints;
}

void KPWorldBaseNode::initWorld() {
    status_ = kStatusCreated;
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

void KPWorldBaseNode::switchToStatus(int status) {
    if (status == status_) return;
    if (status == kStatusOnStage) {
        goOnStage();
    } else {
        goOffStage();
    }
    status_ = status;
}

void KPWorldBaseNode::goOnStage() {
    if (const auto batch = getBatchName()) {
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile(*batch + ".plist");
        containerNode_ = fw::Node::create();
        addChild(containerNode_, 0);
    }
    startReceivingNotifications();
}

void KPWorldBaseNode::goOffStage() {
    stopAllActions();
    removeAllChildren(true);
    if (const auto batch = getBatchName()) fw::SpriteFrameCache::shared().removeSpriteFramesFromFile(*batch + ".plist");
    stopReceivingNotifications();
}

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

void KPWorldBaseNode::mapScrolled() {
    fw::Node* holder = parent();
    if (!holder) return;
    const float bottom = holder->convertToWorldSpace(position()).y;
    const float middle = KPPositionHelper::getScreenHeight() / 2.0f;
    if (bottom - offsetFromPreviousWorld() < middle && middle < bottom + getIdealContentHeight()) {
        if (auto* worldParent = dynamic_cast<KPWorldParent*>(holder)) worldParent->setCurWorldOnScreen(*this);
    }
}

}  // namespace zel

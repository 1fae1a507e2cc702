#include "worldart/KPWorldMoreNode.h"

#include "fw/LayerGradient.h"
#include "ui/KPPositionHelper.h"

namespace zel {

std::shared_ptr<KPWorldMoreNode> KPWorldMoreNode::create() {
    auto world = std::make_shared<KPWorldMoreNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldMoreNode::getBatchName() const { return "world_more"; }
std::vector<KPWorldMapItem> KPWorldMoreNode::getMapItems() const { return {}; }
float KPWorldMoreNode::getIdealContentHeight() const { return forDevice(350.0f); }
float KPWorldMoreNode::offsetFromPreviousWorld() const { return forDevice(-115.0f); }
bool KPWorldMoreNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldMoreNode::getCorrespondingPackName() const { return "noPackName"; }
std::string KPWorldMoreNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldMoreNode::getBackgroundColor() const { return {131, 45, 72}; }

std::shared_ptr<fw::Node> KPWorldMoreNode::createBackgroundNode() const {
    auto layer = fw::LayerGradient::create(getBackgroundColor(), {0x46, 0x1F, 0x3C});
    layer->setContentSize({KPPositionHelper::getScreenWidth(), getIdealContentHeight()});
    layer->setPosition(position());
    layer->setName(backgroundNodeName());
    return layer;
}

}  // namespace zel

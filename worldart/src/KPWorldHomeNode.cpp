#include "worldart/KPWorldHomeNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {159.7f, 147.1f}, {159.7f, 214.6f}, {159.7f, 283.6f},
    {159.7f, 351.6f}, {159.7f, 421.1f}, {159.7f, 488.1f},
    {159.7f, 557.1f}, {159.7f, 625.6f}, {159.7f, 694.1f},
    {159.7f, 762.6f},
};

}  // namespace

std::shared_ptr<KPWorldHomeNode> KPWorldHomeNode::create() {
    auto world = std::make_shared<KPWorldHomeNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldHomeNode::getBatchName() const { return "world_home"; }
std::vector<KPWorldMapItem> KPWorldHomeNode::getMapItems() const { return kMapItems; }
float KPWorldHomeNode::getIdealContentHeight() const { return forDevice(1023.0f); }
float KPWorldHomeNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldHomeNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldHomeNode::getCorrespondingPackName() const { return "packNameHomeBase"; }
std::string KPWorldHomeNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldHomeNode::getBackgroundColor() const { return {35, 48, 103}; }

}  // namespace zel

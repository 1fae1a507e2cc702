#include "worldart/KPWorldSeaNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {159.7f, 57.5f}, {164.9f, 205.6f}, {187.0f, 257.2f},
    {230.0f, 304.2f}, {266.0f, 351.2f}, {289.8f, 411.2f},
    {295.0f, 480.0f}, {253.8f, 536.9f}, {200.9f, 507.0f},
    {187.0f, 442.9f}, {159.9f, 391.9f}, {100.9f, 379.9f},
    {54.9f, 426.9f}, {70.9f, 489.9f}, {128.9f, 545.9f},
    {187.0f, 592.9f}, {173.0f, 662.0f}, {113.9f, 684.0f},
    {50.9f, 709.0f}, {54.9f, 781.0f}, {123.9f, 777.0f},
    {195.9f, 756.0f}, {266.0f, 767.0f}, {259.0f, 841.0f},
    {187.0f, 876.0f},
};

}  // namespace

std::shared_ptr<KPWorldSeaNode> KPWorldSeaNode::create() {
    auto world = std::make_shared<KPWorldSeaNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldSeaNode::getBatchName() const { return "world_sea"; }
std::vector<KPWorldMapItem> KPWorldSeaNode::getMapItems() const { return kMapItems; }
float KPWorldSeaNode::getIdealContentHeight() const { return forDevice(1212.0f); }
float KPWorldSeaNode::offsetFromPreviousWorld() const { return forDevice(-195.0f); }
bool KPWorldSeaNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldSeaNode::getCorrespondingPackName() const { return "packNameUnderseas"; }
std::string KPWorldSeaNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldSeaNode::getBackgroundColor() const { return {35, 48, 103}; }

}  // namespace zel

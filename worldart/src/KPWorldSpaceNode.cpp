#include "worldart/KPWorldSpaceNode.h"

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

}  // namespace

std::shared_ptr<KPWorldSpaceNode> KPWorldSpaceNode::create() {
    auto world = std::make_shared<KPWorldSpaceNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldSpaceNode::getBatchName() const { return "world_space"; }
std::vector<KPWorldMapItem> KPWorldSpaceNode::getMapItems() const { return kMapItems; }
float KPWorldSpaceNode::getIdealContentHeight() const { return forDevice(1072.0f); }
float KPWorldSpaceNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldSpaceNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldSpaceNode::getCorrespondingPackName() const { return "packNameSpace"; }
std::string KPWorldSpaceNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldSpaceNode::getBackgroundColor() const { return {32, 23, 44}; }

}  // namespace zel

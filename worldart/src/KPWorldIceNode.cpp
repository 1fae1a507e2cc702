#include "worldart/KPWorldIceNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {161.1f, 6.0f}, {135.9f, 61.0f}, {114.7f, 113.0f},
    {146.2f, 160.0f}, {199.9f, 186.1f}, {245.7f, 221.5f},
    {242.7f, 282.6f}, {193.7f, 308.9f}, {140.3f, 324.9f},
    {115.8f, 371.9f}, {157.1f, 418.9f}, {197.1f, 458.6f},
    {229.7f, 505.6f}, {256.4f, 560.8f}, {274.3f, 616.8f},
    {269.0f, 680.2f}, {235.9f, 738.5f}, {83.9f, 833.3f},
    {47.9f, 868.8f}, {45.6f, 923.4f}, {81.6f, 965.9f},
    {131.3f, 983.0f}, {182.9f, 994.6f}, {229.7f, 1008.5f},
    {271.9f, 1039.3f},
};

}  // namespace

std::shared_ptr<KPWorldIceNode> KPWorldIceNode::create() {
    auto world = std::make_shared<KPWorldIceNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldIceNode::getBatchName() const { return "world_ice"; }
std::vector<KPWorldMapItem> KPWorldIceNode::getMapItems() const { return kMapItems; }
float KPWorldIceNode::getIdealContentHeight() const { return forDevice(1328.0f); }
float KPWorldIceNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldIceNode::shouldRenderAllInBatch() const { return false; }
std::string KPWorldIceNode::getCorrespondingPackName() const { return "packNameAntarctic"; }
std::string KPWorldIceNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldIceNode::getBackgroundColor() const { return {35, 48, 103}; }

}  // namespace zel

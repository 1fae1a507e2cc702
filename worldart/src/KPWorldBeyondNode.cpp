#include "worldart/KPWorldBeyondNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {150.8f, 8.0f}, {159.9f, 74.3f}, {167.7f, 139.8f},
    {167.7f, 205.2f}, {159.9f, 270.5f}, {150.8f, 336.0f},
    {159.8f, 401.3f}, {171.2f, 466.8f}, {168.4f, 532.2f},
    {162.2f, 597.6f}, {158.9f, 663.0f}, {158.4f, 728.4f},
    {158.9f, 793.8f}, {159.6f, 859.2f}, {159.6f, 924.6f},
    {159.9f, 990.0f}, {160.1f, 1055.4f}, {159.4f, 1120.8f},
    {159.4f, 1186.2f}, {159.4f, 1251.6f}, {159.4f, 1327.0f},
    {159.9f, 1398.4f}, {159.4f, 1473.0f}, {159.4f, 1558.0f},
    {159.9f, 1660.1f},
};

}  // namespace

std::shared_ptr<KPWorldBeyondNode> KPWorldBeyondNode::create() {
    auto world = std::make_shared<KPWorldBeyondNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldBeyondNode::getBatchName() const { return "world_beyond"; }
std::vector<KPWorldMapItem> KPWorldBeyondNode::getMapItems() const { return kMapItems; }
float KPWorldBeyondNode::getIdealContentHeight() const { return forDevice(1644.0f); }
float KPWorldBeyondNode::offsetFromPreviousWorld() const { return forDevice(-81.5f); }
bool KPWorldBeyondNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldBeyondNode::getCorrespondingPackName() const { return "packNameBeyond"; }
std::string KPWorldBeyondNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldBeyondNode::getBackgroundColor() const { return {92, 91, 171}; }

}  // namespace zel

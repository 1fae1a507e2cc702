#include "worldart/KPWorldBeyondTwoNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {160.8f, 138.8f}, {160.8f, 331.6f}, {101.6f, 445.6f},
    {54.0f, 502.6f}, {109.3f, 547.6f}, {206.6f, 548.6f},
    {262.1f, 615.6f}, {183.1f, 626.6f}, {122.3f, 677.8f},
    {206.6f, 703.6f}, {141.1f, 777.6f}, {155.0f, 854.6f},
    {263.0f, 920.6f}, {118.5f, 930.6f}, {60.5f, 967.6f},
    {209.6f, 1009.6f}, {209.6f, 1081.6f}, {133.0f, 1082.6f},
    {51.0f, 1115.6f}, {133.0f, 1159.6f}, {197.0f, 1215.4f},
    {95.0f, 1264.6f}, {151.3f, 1313.6f}, {188.3f, 1379.6f},
    {188.3f, 1463.6f},
};

}  // namespace

std::shared_ptr<KPWorldBeyondTwoNode> KPWorldBeyondTwoNode::create() {
    auto world = std::make_shared<KPWorldBeyondTwoNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldBeyondTwoNode::getBatchName() const { return "world_beyond_two"; }
std::vector<KPWorldMapItem> KPWorldBeyondTwoNode::getMapItems() const { return kMapItems; }
float KPWorldBeyondTwoNode::getIdealContentHeight() const { return forDevice(1572.0f); }
float KPWorldBeyondTwoNode::offsetFromPreviousWorld() const { return forDevice(0.0f); }
bool KPWorldBeyondTwoNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldBeyondTwoNode::getCorrespondingPackName() const { return "packNameBeyondTwo"; }
std::string KPWorldBeyondTwoNode::getBackgroundMusicForWorld() const { return "Music_Theme_Space.mp3"; }
fw::Color3B KPWorldBeyondTwoNode::getBackgroundColor() const { return {131, 45, 72}; }

}  // namespace zel

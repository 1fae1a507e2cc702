#include "worldart/KPWorldDesertNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {200.8f, 63.8f}, {224.1f, 110.8f}, {240.5f, 166.2f},
    {211.5f, 213.2f}, {156.8f, 234.6f}, {31.7f, 334.2f},
    {59.5f, 386.2f}, {104.9f, 422.6f}, {162.3f, 444.7f},
    {224.1f, 464.6f}, {275.6f, 506.6f}, {245.6f, 567.2f},
    {184.8f, 560.5f}, {125.5f, 546.7f}, {67.6f, 562.5f},
    {35.9f, 614.4f}, {61.6f, 675.4f}, {104.9f, 723.4f},
    {148.6f, 765.4f}, {189.6f, 816.8f}, {190.6f, 920.5f},
    {142.5f, 1025.3f}, {117.3f, 1088.6f}, {101.9f, 1148.6f},
    {104.9f, 1212.1f},
};

}  // namespace

std::shared_ptr<KPWorldDesertNode> KPWorldDesertNode::create() {
    auto world = std::make_shared<KPWorldDesertNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldDesertNode::getBatchName() const { return "world_desert"; }
std::vector<KPWorldMapItem> KPWorldDesertNode::getMapItems() const { return kMapItems; }
float KPWorldDesertNode::getIdealContentHeight() const { return forDevice(1598.0f); }
float KPWorldDesertNode::offsetFromPreviousWorld() const { return forDevice(-45.0f); }
bool KPWorldDesertNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldDesertNode::getCorrespondingPackName() const { return "packNameDesert"; }
std::string KPWorldDesertNode::getBackgroundMusicForWorld() const { return "Music_Theme_Desert.mp3"; }
fw::Color3B KPWorldDesertNode::getBackgroundColor() const { return {254, 191, 83}; }

}  // namespace zel

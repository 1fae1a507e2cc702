#include "worldart/KPWorldFireNode.h"

namespace zel {
namespace {

// Phone points from the band's bottom-left corner, in level order.
const std::vector<KPWorldMapItem> kMapItems{
    {248.8f, 127.8f}, {214.0f, 177.8f}, {182.4f, 234.3f},
    {173.0f, 297.0f}, {174.5f, 357.9f}, {181.0f, 417.7f},
    {188.0f, 474.8f}, {193.2f, 534.0f}, {196.5f, 594.4f},
    {186.6f, 651.7f}, {171.5f, 721.9f}, {161.3f, 780.6f},
    {156.5f, 839.1f}, {163.0f, 907.5f}, {184.6f, 966.6f},
    {208.5f, 1023.9f}, {212.8f, 1086.5f}, {185.2f, 1133.5f},
    {146.4f, 1172.1f}, {161.3f, 1233.3f}, {178.0f, 1286.2f},
    {158.5f, 1341.2f}, {123.0f, 1379.1f}, {135.3f, 1426.1f},
    {170.0f, 1473.1f},
};

}  // namespace

std::shared_ptr<KPWorldFireNode> KPWorldFireNode::create() {
    auto world = std::make_shared<KPWorldFireNode>();
    world->initWorld();
    return world;
}

std::optional<std::string> KPWorldFireNode::getBatchName() const { return "world_fire"; }
std::vector<KPWorldMapItem> KPWorldFireNode::getMapItems() const { return kMapItems; }
float KPWorldFireNode::getIdealContentHeight() const { return forDevice(1510.0f); }
float KPWorldFireNode::offsetFromPreviousWorld() const { return forDevice(-230.0f); }
bool KPWorldFireNode::shouldRenderAllInBatch() const { return true; }
std::string KPWorldFireNode::getCorrespondingPackName() const { return "packNameFireForest"; }
std::string KPWorldFireNode::getBackgroundMusicForWorld() const { return "Music_Theme.mp3"; }
fw::Color3B KPWorldFireNode::getBackgroundColor() const { return {197, 59, 72}; }

}  // namespace zel

#include "worldart/KPWorldBeyondNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "worldart/KPWorldRandom.h"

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

// The band's palette; a draw past the last index (r = 1) takes the last colour.
constexpr std::array<std::uint32_t, 4> kPalette{0xFA715F, 0xFEC459, 0x458C8E, 0x919F88};

// truncated(floor(r · n)): 0..n-1, or n when r = 1.
int pick(int n) { return static_cast<int>(std::floor(KPWorldRandom::unit() * static_cast<float>(n))); }

struct ShapeChoice {
    const char* frame;
    float primitiveScale;
    bool centroidAnchor;
};

ShapeChoice chooseShape() {
    switch (pick(3)) {
        case 0: return {"bw_filled_circle.png", 0.5f, false};
        case 1: return {"bw_triangle.png", 0.3f, true};
        default: return {"bw_square.png", 0.4f, false};
    }
}

std::shared_ptr<fw::Sprite> makeShape(const ShapeChoice& choice) {
    auto sprite = fw::Sprite::createWithSpriteFrameName(choice.frame);
    // The triangle's centroid lies a third of the way up its height.
    if (choice.centroidAnchor) sprite->setAnchorPoint({0.5f, 0.335f});
    return sprite;
}

}  // namespace

std::shared_ptr<fw::Sprite> KPWorldBeyondNode::getARandomShape() { return makeShape(chooseShape()); }

std::shared_ptr<fw::Sprite> KPWorldBeyondNode::getARandomPrimitiveShape() {
    const ShapeChoice choice = chooseShape();
    auto sprite = makeShape(choice);
    sprite->setScale(choice.primitiveScale);
    return sprite;
}

int KPWorldBeyondNode::tintARandomColor(fw::Node& node, int excludeColor) {
    int index = pick(4);
    while (index == excludeColor) index = pick(4);
    const std::size_t entry = std::min<std::size_t>(static_cast<std::size_t>(index), kPalette.size() - 1);
    node.setColor(colorFromHex(kPalette[entry]).toColor3B());
    return index;
}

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

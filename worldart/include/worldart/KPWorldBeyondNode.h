#pragma once
// The world node of the beyond band: levels 136-160; the last lies above the band's top.
#include "worldart/KPWorldBaseNode.h"

namespace fw {
class Node;
class Sprite;
}  // namespace fw

namespace zel {

class KPWorldBeyondNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldBeyondNode> create();

    // The exclusion that excludes no colour.
    static constexpr int kExcludeNoColor = 999;

    // One of the band's three primitive shapes (filled circle, triangle, square) at scale 1, the
    // triangle anchored at its centroid; one draw picks it.
    static std::shared_ptr<fw::Sprite> getARandomShape();
    // The same choice, each shape at its own small scale (circle 0.5, triangle 0.3, square 0.4).
    static std::shared_ptr<fw::Sprite> getARandomPrimitiveShape();
    // Colours the node with one of the band's four colours, drawing again while the draw equals
    // excludeColor, and answers the colour's index. Pass one call's answer to the next as its
    // exclusion to get two different colours; kExcludeNoColor excludes nothing.
    static int tintARandomColor(fw::Node& node, int excludeColor);

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;
};

}  // namespace zel

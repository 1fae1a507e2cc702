#pragma once
// The world node of the top band that closes the map: no levels, no registered pack. Floating
// rocks and land pieces; all but the background rock and the sign wander around their places
// (still on a low-end device). Levels added beyond the worlds' own places climb above the band
// below into this one; the band then reaches higher (reachUpTo), its art staying at its bottom.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldMoreNode : public KPWorldBaseNode {
public:
    static constexpr int kRockCount = 24;

    static std::shared_ptr<KPWorldMoreNode> create();

    // The band is at least `height` device points high (before it is stacked on the map).
    void reachUpTo(float height) { reachedHeight_ = height; }

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;
    // A gradient from the band's colour up to a darker one, instead of the plain layer.
    std::shared_ptr<fw::Node> createBackgroundNode() const override;

protected:
    void goOnStage() override;

private:
    float reachedHeight_ = 0.0f;
};

}  // namespace zel

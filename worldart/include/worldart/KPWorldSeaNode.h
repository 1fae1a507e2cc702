#pragma once
// The world node of the undersea band: levels 11-35; level 11 lies in the strip shared with the home base.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldSeaNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldSeaNode> create();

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

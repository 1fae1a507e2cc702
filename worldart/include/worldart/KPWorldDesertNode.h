#pragma once
// The world node of the desert band: levels 86-110.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldDesertNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldDesertNode> create();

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

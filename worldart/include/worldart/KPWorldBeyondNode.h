#pragma once
// The world node of the beyond band: levels 136-160; the last lies above the band's top.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldBeyondNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldBeyondNode> create();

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

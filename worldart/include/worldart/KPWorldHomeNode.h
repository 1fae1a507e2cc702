#pragma once
// The world node of the home base, the lowest band: levels 1-10.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldHomeNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldHomeNode> create();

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

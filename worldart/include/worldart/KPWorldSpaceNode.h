#pragma once
// The world node of the space band: levels 111-135; the first four lie below its origin, inside the desert band.
#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldSpaceNode : public KPWorldBaseNode {
public:
    static std::shared_ptr<KPWorldSpaceNode> create();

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

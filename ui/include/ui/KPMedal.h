#pragma once
// The gold, silver and bronze medals of the friends' ranking: big ones on a ribbon for the
// end-of-level badge, small ones from the map atlas for the map and the leaderboards. Medal type
// codes: 0 gold, 1 silver, 2 bronze; any other type has no picture.
#include <memory>
#include <optional>
#include <string>

#include "fw/Node.h"

namespace zel {

class KPMedal : public fw::Node {
public:
    static constexpr const char* kMapAtlas = "map.plist";

    // The big medal above "ribbonBig.png"; anchor (0, 0), 157 by 38 (314 by 76 on iPad).
    static std::shared_ptr<KPMedal> bigMedalWithType(int type);
    // The small medal on "mapitem_ribbon.png", or the ribbon alone for a type without a medal.
    // Loads the map atlas first if it is not in the caches.
    static std::shared_ptr<KPMedal> smallMedalWithType(int type);

    static std::optional<std::string> getLargeMedalFileName(int type);
    static std::optional<std::string> getBigMedalFileName(int type);
    static std::optional<std::string> getSmallMedalFileName(int type);

    const std::shared_ptr<fw::Node>& batchNode() const { return batchNode_; }
    void setBatchNode(std::shared_ptr<fw::Node> node) { batchNode_ = std::move(node); }

private:
    std::shared_ptr<fw::Node> batchNode_;
};

}  // namespace zel

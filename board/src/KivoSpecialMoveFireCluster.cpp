#include "board/KivoSpecialMoveFireCluster.h"

#include <algorithm>

namespace zel {

// Holds a group of dots started from one fire dot and tests membership by pointer identity.
std::shared_ptr<KivoSpecialMoveFireCluster> KivoSpecialMoveFireCluster::clusterWithFireDot(DotPtr fireDot) {
    auto cluster = std::make_shared<KivoSpecialMoveFireCluster>();
    cluster->addDot(std::move(fireDot));
    return cluster;
}

bool KivoSpecialMoveFireCluster::contains(const Dot* dot) const {
    // Raw addresses are compared, so only the very same dot object counts as contained.
    return std::any_of(zezu_.begin(), zezu_.end(), [dot](const DotPtr& d) { return d.get() == dot; });
}

}  // namespace zel

#pragma once
// One group of touching fire zezu (up, down, left, right) and whether it may spread at the end of
// the current move; a move that clears a dot next to the group puts that part of it out instead.
#include <memory>
#include <vector>

#include "board/Dot.h"

namespace zel {

class KivoSpecialMoveFireCluster {
public:
    // A cluster holding that one dot, free to spread.
    static std::shared_ptr<KivoSpecialMoveFireCluster> clusterWithFireDot(DotPtr fireDot);

    void addDot(DotPtr dot) { zezu_.push_back(std::move(dot)); }
    bool contains(const Dot* dot) const;

    const std::vector<DotPtr>& zezu() const { return zezu_; }
    void setZezu(std::vector<DotPtr> zezu) { zezu_ = std::move(zezu); }
    bool expand() const { return expand_; }
    void setExpand(bool v) { expand_ = v; }

private:
    std::vector<DotPtr> zezu_;
    bool expand_ = true;
};

using KivoSpecialMoveFireClusterPtr = std::shared_ptr<KivoSpecialMoveFireCluster>;

}  // namespace zel

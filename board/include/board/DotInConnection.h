#pragma once
// One entry of a chain: the dot it holds. A closed square holds one dot in two entries, which are
// distinct objects.
#include <memory>

#include "board/Dot.h"
#include "fw/Node.h"

namespace zel {

class DotInConnection : public fw::Node {
public:
    static std::shared_ptr<DotInConnection> connectionWithDot(DotPtr dot);

    const DotPtr& dot() const { return dot_; }
    void setDot(DotPtr dot) { dot_ = std::move(dot); }

private:
    DotPtr dot_;
};

using DotInConnectionPtr = std::shared_ptr<DotInConnection>;

}  // namespace zel

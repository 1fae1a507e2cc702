#pragma once
// A fan of dial lines (KPDialLineNode) spread over an angle from the node's origin, one travel
// style for all of them. The lines end themselves after about nine seconds; the circle stays,
// empty, until its owner sends stopSequence.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KPDialLineCircleNode : public fw::Node {
public:
    // 30 to 59 lines (60 at r = 1) over 90 to 359 whole degrees (360 at r = 1), count drawn first.
    static std::shared_ptr<KPDialLineCircleNode> createWithRandomValues();
    // count lines, line i turned to -(maxAngle / count · i) degrees; one style drawn even for an
    // empty circle (count 0 or less).
    static std::shared_ptr<KPDialLineCircleNode> create(int count, float maxAngle);

    // Stops the circle and every line still running and takes it out of the tree.
    void stopSequence();
};

}  // namespace zel

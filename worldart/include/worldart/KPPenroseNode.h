#pragma once
// An animated impossible triangle of the beyond-two band: three penrose beams at 0, 120 and -120
// degrees, each a step (3 s) apart in its cycle. It animates by itself from its creation; the
// owner sets its scale and position.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KPPenroseBeamNode;

class KPPenroseNode : public fw::Node {
public:
    static std::shared_ptr<KPPenroseNode> initPenroseNode();

    // The beam of side id 1 to 3.
    std::shared_ptr<KPPenroseBeamNode> beam(int sideId) const;
};

}  // namespace zel

#pragma once
// The home world's fish tank: an underwater scene seen through the tank's glass (clipped to the
// glass's shape) under the tank's frame. On a retina phone the art is shown at the standard iPad
// art's rate, like the rest of the world's decoration.
#include <memory>

#include "fw/Node.h"

namespace fw {
class ClippingNode;
}

namespace zel {

class KPFishTankNode : public fw::Node {
public:
    static constexpr float kMaskAlphaThreshold = 0.01f;

    static std::shared_ptr<KPFishTankNode> create();

    // The clipped scene: where whatever lives in the tank goes.
    const std::shared_ptr<fw::ClippingNode>& scene() const { return scene_; }

private:
    void initFishTankNode();

    std::shared_ptr<fw::ClippingNode> scene_;
};

}  // namespace zel

#pragma once
// Draws its children only where its stencil node has drawn: a pixel of the content is kept where
// the stencil's alpha there is above alphaThreshold (0..1), or, inverted, where it is not.
//
// The stencil is not a child: it is drawn (invisibly) in the clipping node's own space, takes part
// in the clipping node's life cycle (its actions run while the clipping node runs) and may be shared
// by nothing else. With the default threshold 0 every pixel the stencil touches counts. Without a
// stencil nothing is drawn, or everything when inverted.
#include <memory>

#include "fw/Node.h"

namespace fw {

class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(std::shared_ptr<Node> stencil = nullptr);

    const std::shared_ptr<Node>& stencil() const { return stencil_; }
    void setStencil(std::shared_ptr<Node> stencil);
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    std::shared_ptr<Node> stencil_;
    float alphaThreshold_ = 0.0f;
    bool inverted_ = false;
};

using ClippingNodePtr = std::shared_ptr<ClippingNode>;

}  // namespace fw

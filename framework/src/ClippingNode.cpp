/*
 * Clips its children to a stencil node that is not one of them: the stencil is only drawn as a
 * mask, so its lifecycle calls are passed on by hand to keep it entered, exited and cleaned up
 * along with this node.
 */
#include "fw/ClippingNode.h"

#include <algorithm>

#include "fw/Canvas.h"

namespace fw {

std::shared_ptr<ClippingNode> ClippingNode::create(std::shared_ptr<Node> stencil) {
    auto node = std::make_shared<ClippingNode>();
    node->setStencil(std::move(stencil));
    return node;
}

void ClippingNode::setStencil(std::shared_ptr<Node> stencil) {
    if (stencil == stencil_) return;
    // Swapping while running exits the old stencil and enters the new one, so only an on-stage
    // stencil is running.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { alphaThreshold_ = std::clamp(threshold, 0.0f, 1.0f); }

void ClippingNode::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // No visible stencil: inverted shows all children, otherwise nothing is drawn.
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(canvas, parentToWorld);
        return;
    }
    const AffineTransform world = parentToWorld.after(nodeToParentTransform());
    canvas.beginClippedContent();
    // Children go first, then the stencil in this node's own world space; endStencil combines
    // them.
    Node::visit(canvas, parentToWorld);
    canvas.beginStencil();
    stencil_->visit(canvas, world);
    canvas.endStencil(alphaThreshold_, inverted_);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

// Exit reaches the stencil first, the reverse of the enter order.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace fw

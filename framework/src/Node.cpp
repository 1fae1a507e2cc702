/*
 * Node is a scene-graph node. It owns its children through shared_ptrs, holds a raw parent
 * pointer, sorts its children by z-order and then by arrival, and composes affine transforms up
 * the parent chain. Entering a running tree resumes its scheduler and actions and registers a
 * touch responder; leaving it pauses them and drops the responder; cleanup stops them. visit draws
 * negative-z children, then the node itself, then the rest, skipping any child whose cached extent
 * misses the visible area. Extents are cached and invalidated up the ancestor chain, and holding
 * still pauses a whole subtree until no hold on it remains.
 */
#include "fw/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "fw/Action.h"
#include "fw/ActionManager.h"
#include "fw/Canvas.h"
#include "fw/Director.h"
#include "fw/Scheduler.h"
#include "fw/Touch.h"
#include "fw/TouchDispatcher.h"
#include "fw/TouchHandler.h"

namespace fw {
namespace {

// Arrival counter shared by all nodes: equal z-orders draw in order of arrival.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

std::uint8_t multiplyChannel(std::uint8_t a, std::uint8_t b) {
    // The product of two 0..255 channels is rounded to the nearest value. For example, 128 × 128 =
    // 16384, and (16384 + 127) / 255 gives 64.
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * static_cast<unsigned>(b) + 127u) / 255u);
}

}  // namespace

// Connects a node to the touch dispatcher: hit test first, one touch at a time unless the node
// takes several, and a count of the touches it holds.
class NodeTouchResponder : public TouchHandler {
public:
    // The node pointer is raw; the node's destructor calls detach before the responder can outlive
    // it.
    explicit NodeTouchResponder(Node* node) : node_(node) {}
    void detach() { node_ = nullptr; }

    bool touchBegan(const Touch& touch) override {
        if (node_ == nullptr) return false;
        // Without multi-touch, a second touch is refused while one is already held.
        if (!node_->isMultipleTouchEnabled() && held_ > 0) return false;
        if (!node_->hitTest(touch.location())) return false;
        // A touch is counted only once the node accepts it, so held_ matches the touches it will
        // later end or cancel.
        if (!node_->touchBegan(touch)) return false;
        ++held_;
        return true;
    }
    void touchMoved(const Touch& touch) override {
        if (node_ != nullptr) node_->touchMoved(touch);
    }
    void touchEnded(const Touch& touch) override {
        // The count never drops below zero.
        if (held_ > 0) --held_;
        if (node_ != nullptr) node_->touchEnded(touch);
    }
    void touchCancelled(const Touch& touch) override {
        if (held_ > 0) --held_;
        if (node_ != nullptr) node_->touchCancelled(touch);
    }

private:
    Node* node_;
    int held_ = 0;
};

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    // A child can outlive this node through another owner, so its parent pointer is cleared to
    // keep it from reaching freed memory.
    for (auto& child : children_) child->parent_ = nullptr;
    Director& director = Director::shared();
    if (responder_) {
        responder_->detach();  // too late to hear a cancel
        director.touchDispatcher().removeHandler(responder_.get());
    }
    // Actions and schedules registered with this node's address are removed, so none of them calls
    // into the node after it is destroyed.
    director.actionManager().removeAllActionsFromTarget(this);
    director.scheduler().unscheduleAllForTarget(this);
}

// ---- Geometry -------------------------------------------------------------------------------

void Node::setZOrder(int z) {
    // Under a parent, the parent stores the z-order and gives the node a new arrival; a node
    // without a parent just keeps z until addChild reads it.
    if (parent_ != nullptr) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

void Node::setOpacity(float opacity) { opacity_ = std::clamp(opacity, 0.0f, 1.0f); }

// Example: a node at 0.5 under a cascading parent at 0.5 shows 0.25. The product stops at the
// first ancestor that does not cascade.
float Node::displayedOpacity() const {
    if (parent_ != nullptr && parent_->cascadeOpacity_) return opacity_ * parent_->displayedOpacity();
    return opacity_;
}

Color3B Node::displayedColor() const {
    if (parent_ == nullptr || !parent_->cascadeColor_) return color_;
    const Color3B above = parent_->displayedColor();
    return {multiplyChannel(color_.r, above.r), multiplyChannel(color_.g, above.g), multiplyChannel(color_.b, above.b)};
}

// ---- Hierarchy ------------------------------------------------------------------------------

template <class Fn>
void Node::forEachChildSnapshot(Fn fn) {
    // The vector of shared_ptrs is copied, so callbacks that add or remove children cannot
    // invalidate the loop, and each child stays alive during its own call.
    const auto snapshot = children_;
    for (const auto& child : snapshot) {
        // A child removed by an earlier sibling's step is no longer ours to pass the step to.
        if (child->parent_ == this) fn(*child);
    }
}

// The walk starts at node itself, so a node counts as its own ancestor. This also makes
// insertChild reject adding a node to itself.
bool Node::isAncestorOf(const Node* node) const {
    for (const Node* n = node; n != nullptr; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

// These overloads keep the child's existing z-order and tag when they are not given, and all of
// them end in insertChild.
void Node::addChild(const std::shared_ptr<Node>& child) {
    if (child) addChild(child, child->zOrder_);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z) {
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::addChild(const std::shared_ptr<Node>& child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, z);
}

void Node::insertChild(const std::shared_ptr<Node>& child, int z) {
    // Both checks throw before anything has been changed.
    if (child->parent_ != nullptr) throw std::logic_error("fw::Node::addChild: the child already has a parent");
    if (child->isAncestorOf(this)) throw std::logic_error("fw::Node::addChild: a node cannot contain its ancestor");
    child->zOrder_ = z;
    // A fresh arrival number sorts the child after any siblings with the same z-order.
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(child);
    childrenNeedSort_ = true;
    drawExtentChanged();
    // A child joining a running parent is entered at once; otherwise it is entered later, when the
    // parent's onEnter reaches it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    // A node that is not one of this node's children is ignored.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto child = getChildByTag(tag)) removeChild(child.get(), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

// Exit and cleanup run while the child is still attached (so it can still reach its parent), then it
// is detached. The local reference keeps it alive until it is fully out.
void Node::detachChild(std::size_t index, bool cleanup) {
    const std::shared_ptr<Node> child = children_[index];
    // Exit callbacks run only when both the parent and the child are running.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    const auto it = std::find(children_.begin(), children_.end(), child);  // callbacks may have moved it
    if (it != children_.end()) children_.erase(it);
    // The parent pointer is cleared only after the callbacks, so they can still reach this node.
    child->parent_ = nullptr;
    drawExtentChanged();
}

void Node::reorderChild(Node* child, int z) {
    if (child == nullptr || child->parent_ != this) return;
    child->zOrder_ = z;
    // A reorder counts as a new arrival, so among siblings with equal z the child moves to the
    // end.
    child->orderOfArrival_ = nextArrival();
    childrenNeedSort_ = true;
}

void Node::sortAllChildren() {
    if (!childrenNeedSort_) return;
    // std::sort is not stable, but arrival numbers are unique, so the order is fully determined.
    std::sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

// The first match is returned, in the current child order.
std::shared_ptr<Node> Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// The search is depth-first: each child and then its whole subtree are checked before the next
// sibling.
std::shared_ptr<Node> Node::getChildByName(const std::string& name, bool recursively) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child;
        if (!recursively) continue;
        if (auto found = child->getChildByName(name, true)) return found;
    }
    return nullptr;
}

// ---- Transforms -----------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    const Vec2 anchor = anchorPointInPoints();
    Vec2 origin = position_;
    // With the anchor ignored for position, the lower-left corner lands on position_ when scale is
    // 1.
    if (ignoreAnchorPointForPosition_) origin += anchor;
    // The angle is negated so that positive rotation turns clockwise with y pointing up.
    const double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    // An exact zero angle skips cos and sin, avoiding rounding error in the common case.
    const float cs = rotation_ == 0.0f ? 1.0f : static_cast<float>(std::cos(radians));
    const float sn = rotation_ == 0.0f ? 0.0f : static_cast<float>(std::sin(radians));
    // translate(origin) * rotate * scale * translate(-anchor)
    AffineTransform t{cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, origin.x, origin.y};
    // Example: position (100,50), anchor (20,10) in points, scale 2, no rotation. tx = 100 − 2·20
    // = 60 and ty = 50 − 2·10 = 30, so the anchor lands on the position.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent's transform is applied after the accumulated child transform, working outward to
    // the root.
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

// The result is an axis-aligned box around the four transformed corners, so under rotation it is
// larger than the content.
Rect Node::boundingBox() const {
    const AffineTransform t = nodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                             t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
// The AR variants measure from the anchor point rather than from the lower-left corner.
Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - anchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const { return convertToWorldSpace(nodePoint + anchorPointInPoints()); }
Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch& touch) const { return convertToNodeSpaceAR(touch.location()); }

// ---- Life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    // If any ancestor holds still, the node is entered but stays paused.
    if (!isHeldStillInTree()) resumeSchedulerAndActions();
    registerResponder();
    // A child added during an earlier callback was already entered by insertChild, because
    // running_ is set first, so it is skipped here.
    forEachChildSnapshot([](Node& child) {
        if (!child.running_) child.onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSnapshot([](Node& child) { child.onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSnapshot([](Node& child) { child.onExitTransitionDidStart(); });
}

void Node::onExit() {
    // The node stops taking touches and pauses before running_ is cleared, and it exits before its
    // children do.
    unregisterResponder();
    pauseSchedulerAndActions();
    running_ = false;
    forEachChildSnapshot([](Node& child) {
        if (child.running_) child.onExit();
    });
}

// cleanup leaves running_ and the responder alone; it only stops actions and schedules,
// recursively.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChildSnapshot([](Node& child) { child.cleanup(); });
}

// ---- Touches --------------------------------------------------------------------------------

void Node::setUserInteractionEnabled(bool enabled) {
    // registerResponder also requires running_, so enabling interaction outside a running tree
    // takes effect at onEnter.
    if (enabled == userInteractionEnabled_) return;
    userInteractionEnabled_ = enabled;
    if (enabled) {
        registerResponder();
    } else {
        unregisterResponder();
    }
}

void Node::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Without a responder the priority is only stored, and it is used at the next registration.
    if (responder_) Director::shared().touchDispatcher().setPriority(responder_.get(), priority);
}

void Node::setSwallowsTouches(bool swallows) {
    swallowsTouches_ = swallows;
    if (responder_) {
        // The existing responder is passed to addTargetedHandler again with the new swallow flag.
        Director::shared().touchDispatcher().addTargetedHandler(responder_, touchPriority_, swallowsTouches_,
                                                                weak_from_this().lock());
    }
}

void Node::registerResponder() {
    if (responder_ || !running_ || !userInteractionEnabled_) return;
    responder_ = std::make_shared<NodeTouchResponder>(this);
    // A node owned by a shared_ptr is bound for drawing order; others rank after bound handlers.
    Director::shared().touchDispatcher().addTargetedHandler(responder_, touchPriority_, swallowsTouches_,
                                                            weak_from_this().lock());
}

void Node::unregisterResponder() {
    if (!responder_) return;
    // The responder is taken out and cleared before removeHandler, so a call back into this node
    // during removal sees none.
    const std::shared_ptr<NodeTouchResponder> responder = std::move(responder_);
    responder_ = nullptr;
    Director::shared().touchDispatcher().removeHandler(responder.get());
}

bool Node::hitTest(Vec2 worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    const float e = hitAreaExpansion_;
    // Example: content 100×40 with an expansion of 10 accepts x from −10 to 110 and y from −10 to
    // 50.
    return p.x >= -e && p.y >= -e && p.x <= contentSize_.width + e && p.y <= contentSize_.height + e;
}

// By default every touch is refused, so a node takes touches only if it overrides touchBegan.
bool Node::touchBegan(const Touch&) { return false; }
void Node::touchMoved(const Touch&) {}
void Node::touchEnded(const Touch&) {}
void Node::touchCancelled(const Touch&) {}

// ---- Drawing --------------------------------------------------------------------------------

void Node::draw(Canvas&, const AffineTransform&) {}

void Node::prefetchForVisit() const {
    // The fields run from the object's start to the extent found by the parent.
    constexpr std::ptrdiff_t kCacheLine = 64;
    const char* const start = reinterpret_cast<const char*>(this);
    const auto bytes = reinterpret_cast<const char*>(&extentInParent_ + 1) - start;
    for (std::ptrdiff_t offset = 0; offset < bytes; offset += kCacheLine) __builtin_prefetch(start + offset);
}

void Node::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    // An invisible node skips its own draw and its whole subtree.
    if (!visible_) return;
    // Each child is an allocation of its own, most often not in the cache by the next frame: its
    // fields that a visit reads are asked for at once for all children, not one child at a time.
    for (const auto& child : children_) child->prefetchForVisit();
    AffineTransform world = parentToWorld.after(nodeToParentTransform());
    // Only the translation is shifted, by the fraction needed to reach a whole target pixel.
    if (drawnOnWholePixels_) world = AffineTransform::translation(toWholePixel(world.tx), toWholePixel(world.ty)).after(world);
    sortAllChildren();
    // This refreshes every child's extentInParent_ before visitChild reads it.
    subtreeExtent();  // the children's extents, current
    std::size_t i = 0;
    // Children with negative z are drawn beneath the node; those with zero or higher z are drawn
    // above it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) visitChild(*children_[i], canvas, world);
    // The transform is set again here because the children's visits may have left the canvas with
    // their own.
    canvas.setTransform(world);
    draw(canvas, world);
    for (; i < children_.size(); ++i) visitChild(*children_[i], canvas, world);
}

float Node::toWholePixel(float points) {
    // Target pixels are points times the content scale from a whole-pixel origin (y counted from
    // the bottom of a target a whole number of pixels high): a whole pixel in points is 1 / scale.
    const double scale = Director::shared().contentScaleFactor();
    const double pixels = static_cast<double>(points) * scale;
    // Example: at scale 2, 10.3 points is 20.6 pixels, which rounds to 21, so the offset is 0.2
    // and the result lands on 10.5 points. A non-finite value gives no offset.
    return std::isfinite(pixels) ? static_cast<float>((std::round(pixels) - pixels) / scale) : 0.0f;
}

void Node::visitChild(Node& child, Canvas& canvas, const AffineTransform& world) {
    // A child whose extent changed during this visit (a label drawn at a new scale) is visited.
    if (child.extentInParentValid_) {
        const DrawExtent& extent = child.extentInParent_;
        // A child with nothing to draw is skipped; an extent that can be anywhere is never culled.
        if (extent.isNothing()) return;
        if (!extent.isAnywhere() && canvas.missesVisibleArea(world, extent.rect())) return;
    }
    child.visit(canvas, world);
}

// The default extent is the content rectangle; a node that draws outside it needs a wider extent.
DrawExtent Node::drawExtent() const { return DrawExtent::of(Rect({0.0f, 0.0f}, contentSize_)); }

const DrawExtent& Node::subtreeExtent() const {
    // The cached result stays in use until invalidateExtents clears it.
    if (extentValid_) return subtreeExtent_;
    DrawExtent extent = drawExtent();
    // Hidden children are brought up to date as well: the invariant holds for every descendant.
    for (const auto& child : children_) {
        if (!child->extentInParentValid_) {
            child->extentInParent_ = child->subtreeExtent().through(child->nodeToParentTransform());
            child->extentInParentValid_ = true;
        }
        // Hidden children are left out of this node's extent, although their own cache is still
        // refreshed.
        if (child->visible_) extent.add(child->extentInParent_);
    }
    subtreeExtent_ = extent;
    extentValid_ = true;
    return subtreeExtent_;
}

void Node::invalidateExtents() {
    // The walk stops at the first ancestor already invalid: an invalid node's ancestors are all
    // invalid already, so climbing further changes nothing.
    for (Node* n = this; n != nullptr && n->extentValid_; n = n->parent_) {
        n->extentValid_ = false;
        n->extentInParentValid_ = false;
    }
}

// ---- Actions --------------------------------------------------------------------------------

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    return Director::shared().actionManager().addAction(action, *this, startsPaused());
}

void Node::stopAllActions() { Director::shared().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(const std::shared_ptr<Action>& action) {
    // Only actions whose original target is this node are removed.
    if (action && action->originalTarget() == this) Director::shared().actionManager().removeAction(action.get());
}

void Node::stopActionByTag(int tag) { Director::shared().actionManager().removeActionByTag(tag, this); }

std::shared_ptr<Action> Node::getActionByTag(int tag) const {
    return Director::shared().actionManager().getActionByTag(tag, this);
}

std::size_t Node::numberOfRunningActions() const {
    return Director::shared().actionManager().numberOfRunningActionsInTarget(this);
}

// ---- Scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // The callbacks capture a raw this; it is the destructor's unscheduleAllForTarget that stops
    // them once the node is gone.
    Director::shared().scheduler().scheduleUpdate(this, weak_from_this(), priority, startsPaused(),
                                                  [this](double dt) { update(dt); },
                                                  [this] { return updateIsResting(); });
}

void Node::unscheduleUpdate() { Director::shared().scheduler().unscheduleUpdate(this); }

void Node::update(double) {}

void Node::schedule(const std::string& key, std::function<void(double)> fn, double interval, double delay) {
    Director::shared().scheduler().schedule(this, weak_from_this(), key, std::move(fn), interval,
                                            Scheduler::kRepeatForever, delay, startsPaused());
}

std::string Node::scheduleOnce(std::function<void()> fn, double delay, std::string key) {
    // Generated keys run "once#1", "once#2" and so on, per node, so they are unique only within
    // one target.
    if (key.empty()) key = "once#" + std::to_string(++onceCounter_);
    Director::shared().scheduler().schedule(
        this, weak_from_this(), key, [fn = std::move(fn)](double) { fn(); }, 0.0, 1, delay, startsPaused());
    return key;
}

void Node::unschedule(const std::string& key) { Director::shared().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return Director::shared().scheduler().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { Director::shared().scheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    Director& director = Director::shared();
    director.scheduler().pauseTarget(this);
    director.actionManager().pauseTarget(this);
}

bool Node::isHeldStillInTree() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (node->heldStill_) return true;
    }
    return false;
}

void Node::setHeldStill(bool held) {
    if (held == heldStill_) return;
    heldStill_ = held;
    // Letting go resumes only what no other hold (an ancestor's or a descendant's own) still keeps.
    if (!held && isHeldStillInTree()) return;
    applyHold(*this, held);
}

void Node::applyHold(Node& node, bool held) {
    // A descendant with its own hold stops the release from going into its subtree.
    if (!held && node.heldStill_) return;
    // Only running nodes are paused or resumed; a node entered later checks isHeldStillInTree in
    // onEnter.
    if (node.running_) {
        if (held) {
            node.pauseSchedulerAndActions();
        } else {
            node.resumeSchedulerAndActions();
        }
    }
    for (const auto& child : node.children_) applyHold(*child, held);
}

void Node::resumeSchedulerAndActions() {
    Director& director = Director::shared();
    director.scheduler().resumeTarget(this);
    director.actionManager().resumeTarget(this);
}

}  // namespace fw

/*
 * A scrolling viewport over one container node. Touches are tracked one at a time: past a drag
 * threshold the view claims the touch from inner controls and moves the container, resisting
 * beyond edges when bouncing. On release, a sampled velocity feeds per-frame inertia in update,
 * which also runs animated scrolls and pulls an out-of-bounds view back. Scroll position 0 shows
 * the content's top when flipY_ is set and its bottom-left otherwise. Drawing snaps the content to
 * whole pixels and records its motion, so visitAhead can pre-draw the strip about to scroll in.
 */
#include "fw/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "fw/Canvas.h"
#include "fw/Director.h"
#include "fw/Ease.h"
#include "fw/Touch.h"
#include "fw/TouchDispatcher.h"

namespace fw {

namespace {

// Frames of 1/60 s in a step of dt seconds, for the per-frame factors.
double framesIn(double dt) { return dt / Director::kFrameInterval; }

// The upper limit is raised to the lower one first, so content smaller than the view clamps to lo
// instead of giving std::clamp an inverted range.
float clampAxis(float value, float lo, float hi) { return std::clamp(value, lo, std::max(lo, hi)); }

// A drag step on one axis: the part of `delta` that goes beyond an edge counts by the resistance.
float dragAxis(float position, float delta, float lo, float hi, bool bounces) {
    hi = std::max(lo, hi);
    if (!bounces) return std::clamp(position + delta, lo, hi);
    // Only the part of delta beyond the edge is scaled: at position 90 with hi 100 and delta 20,
    // 10 moves freely and the other 10 counts by kDragResistance.
    if (delta > 0.0f && position + delta > hi) {
        const float free = std::clamp(hi - position, 0.0f, delta);
        return position + free + (delta - free) * ScrollView::kDragResistance;
    }
    if (delta < 0.0f && position + delta < lo) {
        // Mirror of the upper edge: free is the distance still left above lo, and (delta + free)
        // is the negative remainder.
        const float free = std::clamp(position - lo, 0.0f, -delta);
        return position - free + (delta + free) * ScrollView::kDragResistance;
    }
    return position + delta;
}

struct AxisMotion {
    float position;
    float velocity;
};

// One step of inertia on one axis. Inside the limits the velocity decays by the deceleration;
// beyond them (bouncing) it brakes hard while the overscroll shrinks geometrically to the edge.
AxisMotion settleAxis(AxisMotion m, float lo, float hi, bool bounces, double dt) {
    hi = std::max(lo, hi);
    // Factors are given per 1/60 s frame and raised to the number of frames in dt, so decay does
    // not depend on frame rate: a 1/30 s step applies each factor squared.
    const double frames = framesIn(dt);
    const bool beyond = m.position < lo || m.position > hi;
    if (beyond && bounces) {
        m.velocity *= static_cast<float>(std::pow(ScrollView::kOverscrollBrakePerFrame, frames));
        m.position += m.velocity * static_cast<float>(dt);
        const float edge = std::clamp(m.position, lo, hi);
        // The distance beyond the edge is multiplied by kBounceReturnPerFrame each frame, so the
        // overscroll shrinks toward the edge whatever the velocity.
        m.position = edge + (m.position - edge) * static_cast<float>(std::pow(ScrollView::kBounceReturnPerFrame, frames));
        if (std::fabs(m.velocity) < ScrollView::kMinimumVelocity) {
            m.velocity = 0.0f;
            // Snaps onto the edge only once both the velocity and the remaining overscroll are
            // negligible, which ends the bounce.
            if (std::fabs(m.position - edge) < ScrollView::kRestDistance) m.position = edge;
        }
        return m;
    }
    m.velocity *= static_cast<float>(std::pow(ScrollView::kDecelerationPerFrame, frames));
    if (std::fabs(m.velocity) < ScrollView::kMinimumVelocity) m.velocity = 0.0f;
    m.position += m.velocity * static_cast<float>(dt);
    // Without bouncing, the view stops dead at the limit it crossed.
    if (!bounces && (m.position < lo || m.position > hi)) {
        m.position = std::clamp(m.position, lo, hi);
        m.velocity = 0.0f;
    }
    return m;
}

}  // namespace

// Given no container, an empty node is made, so the view always has one after create.
std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, std::shared_ptr<Node> container) {
    auto view = std::make_shared<ScrollView>(viewSize);
    view->setContainer(container ? std::move(container) : Node::create());
    return view;
}

ScrollView::ScrollView(Size viewSize) {
    setAnchorPoint({0.0f, 0.0f});
    setContentSize(viewSize);
    // Not swallowing: the controls inside get the touch too, until a drag takes it.
    setSwallowsTouches(false);
    setTouchPriority(kDefaultTouchPriority);
    setTouchesAheadOfDescendants(true);
    setUserInteractionEnabled(true);
}

ScrollView::~ScrollView() = default;

// ---- Content --------------------------------------------------------------------------------

void ScrollView::setContainer(std::shared_ptr<Node> container) {
    // The old container is detached, and any animation or inertia that belonged to it is dropped.
    if (container_) container_->removeFromParent();
    container_ = std::move(container);
    animation_.reset();
    velocity_ = {};
    if (!container_) return;
    // Detached from any other parent before becoming the view's child. It is anchored at its
    // bottom-left so its position is its offset, and it is shown from scroll position zero.
    container_->removeFromParent();
    container_->setAnchorPoint({0.0f, 0.0f});
    addChild(container_);
    setScrollPosition({0.0f, 0.0f});
}

// ---- Scroll position ------------------------------------------------------------------------

float ScrollView::minScrollX() const { return 0.0f; }

float ScrollView::maxScrollX() const {
    if (!container_) return 0.0f;
    // The scaled content's overhang beyond the view, or 0 when it fits: content 500 tall at scale
    // 1 in a 300 view gives 200.
    return std::max(0.0f, container_->contentSize().width * container_->scaleX() - viewSize().width);
}

float ScrollView::minScrollY() const { return 0.0f; }

float ScrollView::maxScrollY() const {
    if (!container_) return 0.0f;
    return std::max(0.0f, container_->contentSize().height * container_->scaleY() - viewSize().height);
}

Vec2 ScrollView::scrollPosition() const {
    if (!container_) return {};
    const Vec2 offset = container_->position();
    if (!flipY_) return -offset;
    const float height = container_->contentSize().height * container_->scaleY();
    // Flipped, for content 500 tall in a 300 view: y 0 puts the container at -200 with its top at
    // the view's top, and y 200 puts it at 0.
    return {-offset.x, offset.y + height - viewSize().height};
}

Vec2 ScrollView::contentOffset() const { return container_ ? container_->position() : Vec2{}; }

void ScrollView::moveTo(Vec2 position) {
    if (!container_) return;
    const Vec2 before = container_->position();
    if (!flipY_) {
        container_->setPosition(-position);
    } else {
        const float height = container_->contentSize().height * container_->scaleY();
        container_->setPosition(-position.x, position.y - height + viewSize().height);
    }
    // The delegate hears of a scroll only when the container really moved.
    if (container_->position() != before) notifyDidScroll();
}

Vec2 ScrollView::clamped(Vec2 position) const {
    return {clampAxis(position.x, minScrollX(), maxScrollX()), clampAxis(position.y, minScrollY(), maxScrollY())};
}

void ScrollView::setScrollPosition(Vec2 position, bool animated) {
    // Any running inertia ends, with its end notice, and a previous animation is dropped, whether
    // the change then moves at once or starts a new animation.
    const Vec2 target = clamped(position);
    stopSettling();
    animation_.reset();
    if (animated && target != scrollPosition()) {
        // An animated change only records its two ends; update moves the container over
        // kAnimationDuration.
        animation_ = Animation{scrollPosition(), target, 0.0};
        return;
    }
    moveTo(target);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!container_) return;
    const Vec2 now = contentOffset();
    // The offset change is turned into a scroll change; on y the sign depends on flipY_, matching
    // scrollPosition.
    setScrollPosition(scrollPosition() + Vec2{now.x - offset.x, flipY_ ? offset.y - now.y : now.y - offset.y}, animated);
}

Vec2 ScrollView::minContentOffset() const {
    if (!container_) return {};
    const float height = container_->contentSize().height * container_->scaleY();
    // Offset bounds are the container positions at the scroll limits, through moveTo's mapping.
    // For x and an unflipped y, the largest scroll gives the smallest offset.
    const float y = flipY_ ? minScrollY() - height + viewSize().height : -maxScrollY();
    return {-maxScrollX(), y};
}

Vec2 ScrollView::maxContentOffset() const {
    if (!container_) return {};
    const float height = container_->contentSize().height * container_->scaleY();
    const float y = flipY_ ? maxScrollY() - height + viewSize().height : -minScrollY();
    return {-minScrollX(), y};
}

// An axis scrolls only when it is enabled and its content overhangs the view.
bool ScrollView::scrollsX() const { return horizontalEnabled_ && maxScrollX() > minScrollX(); }

bool ScrollView::scrollsY() const { return verticalEnabled_ && maxScrollY() > minScrollY(); }

bool ScrollView::isOutOfBounds(Vec2 position) const {
    const Vec2 inside = clamped(position);
    // Overscroll on a disabled axis does not count.
    return (horizontalEnabled_ && position.x != inside.x) || (verticalEnabled_ && position.y != inside.y);
}

// ---- Touch ----------------------------------------------------------------------------------

bool ScrollView::isInsideView(Vec2 worldPoint) const {
    return Rect({0.0f, 0.0f}, viewSize()).containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::passesTouchAt(Vec2 worldPoint) const { return !clipsToBounds_ || isInsideView(worldPoint); }

Vec2 ScrollView::scrollDeltaForFinger(Vec2 fromWorld, Vec2 toWorld) const {
    const Vec2 moved = convertToNodeSpace(toWorld) - convertToNodeSpace(fromWorld);
    // The finger's motion in the view's own space, with signs chosen so the content follows the
    // finger in both y modes.
    return {scrollsX() ? -moved.x : 0.0f, scrollsY() ? (flipY_ ? moved.y : -moved.y) : 0.0f};
}

bool ScrollView::hitTest(Vec2 worldPoint) const {
    return Node::hitTest(worldPoint) && !TouchClipping::isClippedAway(*this, worldPoint);
}

bool ScrollView::touchBegan(const Touch& touch) {
    // A second finger is refused while one is tracked, and any touch is refused without a
    // container.
    if (trackedTouchId_ || !container_) return false;
    trackedTouchId_ = touch.id();
    dragging_ = false;
    // A finger on the view catches it.
    animation_.reset();
    if (settling_) stopSettling();
    velocity_ = {};
    return true;
}

void ScrollView::touchMoved(const Touch& touch) {
    if (trackedTouchId_ != touch.id()) return;
    if (!dragging_) {
        // The threshold is in the finger's points, along the axes that scroll.
        const Vec2 moved = touch.location() - touch.startLocation();
        const Vec2 along{scrollsX() ? moved.x : 0.0f, scrollsY() ? moved.y : 0.0f};
        if (along.length() <= kDragThreshold) return;
        // The crossing move only starts the drag and sets the reference point; the content moves
        // from the next move on.
        beginDrag(touch);
        return;
    }
    const Vec2 delta = scrollDeltaForFinger(lastDragLocation_, touch.location());
    lastDragLocation_ = touch.location();
    dragBy(delta);
}

void ScrollView::touchEnded(const Touch& touch) {
    if (trackedTouchId_ != touch.id()) return;
    trackedTouchId_.reset();
    if (!dragging_) return;
    // Movement since the last frame counts as one more frame of the flick.
    if (dragSinceLastFrame_ != Vec2{}) sampleVelocity(Director::kFrameInterval);
    endDrag();
}

// A cancelled touch (the window lost focus, a pop-up took over) throws nothing: the view only
// settles back within its limits.
void ScrollView::touchCancelled(const Touch& touch) {
    if (trackedTouchId_ != touch.id()) return;
    trackedTouchId_.reset();
    if (!dragging_) return;
    // The velocity is cleared, so only a bounce back within the limits can follow.
    velocity_ = {};
    endDrag();
}

void ScrollView::beginDrag(const Touch& touch) {
    dragging_ = true;
    lastDragLocation_ = touch.location();
    dragSinceLastFrame_ = {};
    velocity_ = {};
    // The inner controls lose the touch before anyone hears of the drag.
    Director::shared().touchDispatcher().claimTouchExclusively(touch.id(), *this);
    if (auto delegate = delegate_.lock()) delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(Vec2 delta) {
    const Vec2 from = scrollPosition();
    const Vec2 to{dragAxis(from.x, delta.x, minScrollX(), maxScrollX(), bounces_),
                  dragAxis(from.y, delta.y, minScrollY(), maxScrollY(), bounces_)};
    // Accumulated in scroll units after resistance until the next velocity sample, so drags beyond
    // an edge throw weaker.
    dragSinceLastFrame_ += to - from;
    moveTo(to);
}

void ScrollView::endDrag() {
    dragging_ = false;
    dragSinceLastFrame_ = {};
    const bool moving = std::fabs(velocity_.x) >= kMinimumVelocity || std::fabs(velocity_.y) >= kMinimumVelocity;
    // Deceleration follows if the throw is fast enough or the view is beyond an edge and must
    // bounce back; otherwise the end of deceleration is announced at once.
    const bool willDecelerate = moving || (bounces_ && isOutOfBounds(scrollPosition()));
    if (!willDecelerate) velocity_ = {};
    settling_ = willDecelerate;
    if (auto delegate = delegate_.lock()) delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (!willDecelerate) notifyDidEndDecelerating();
}

// ---- Motion ---------------------------------------------------------------------------------

void ScrollView::update(double dt) {
    if (dt <= 0.0 || !container_) return;
    // While a finger is down nothing moves here; only a dragging finger's velocity is sampled.
    if (trackedTouchId_) {
        if (dragging_) sampleVelocity(dt);
        return;
    }
    if (animation_) {
        stepAnimation(dt);
        return;
    }
    if (!settling_ && isOutOfBounds(scrollPosition())) settling_ = true;  // the limits changed under the view
    if (settling_) stepSettling(dt);
}

bool ScrollView::updateIsResting() const {
    // Resting also requires being in bounds, because update would otherwise start settling.
    return !container_ || (!trackedTouchId_ && !animation_ && !settling_ && !isOutOfBounds(scrollPosition()));
}

void ScrollView::sampleVelocity(double dt) {
    // A moving average: a finger that pauses before lifting throws gently.
    constexpr float kLatestWeight = 0.6f;
    const Vec2 latest = dragSinceLastFrame_ / static_cast<float>(dt);
    // With weight 0.6, a previous 100 pt/s and a latest 200 pt/s give 160 pt/s, which is then
    // clamped to kMaximumVelocity on each axis.
    velocity_ = velocity_ * (1.0f - kLatestWeight) + latest * kLatestWeight;
    velocity_.x = std::clamp(velocity_.x, -kMaximumVelocity, kMaximumVelocity);
    velocity_.y = std::clamp(velocity_.y, -kMaximumVelocity, kMaximumVelocity);
    dragSinceLastFrame_ = {};
}

void ScrollView::stepAnimation(double dt) {
    Animation& animation = *animation_;
    animation.elapsed += dt;
    const double t = std::min(1.0, animation.elapsed / kAnimationDuration);
    const float eased = static_cast<float>(ease::out(t, 3.0));
    const Vec2 to = animation.to;
    const Vec2 position = t >= 1.0 ? to : animation.from + (to - animation.from) * eased;
    // Cleared before moveTo, so a delegate handling the last scroll sees no animation running.
    if (t >= 1.0) animation_.reset();
    moveTo(position);
}

void ScrollView::stepSettling(double dt) {
    const Vec2 from = scrollPosition();
    Vec2 to = from;
    if (horizontalEnabled_) {
        const AxisMotion x = settleAxis({from.x, velocity_.x}, minScrollX(), maxScrollX(), bounces_, dt);
        to.x = x.position;
        velocity_.x = x.velocity;
    } else {
        // A disabled axis loses its velocity and keeps its position.
        velocity_.x = 0.0f;
    }
    if (verticalEnabled_) {
        const AxisMotion y = settleAxis({from.y, velocity_.y}, minScrollY(), maxScrollY(), bounces_, dt);
        to.y = y.position;
        velocity_.y = y.velocity;
    } else {
        velocity_.y = 0.0f;
    }
    // Settled: nothing left to move and nothing beyond an edge. Checked before moving, so that the
    // scroll callback of the last step already sees a view at rest.
    const bool restAfter = velocity_ == Vec2{} && !isOutOfBounds(to);
    if (restAfter) settling_ = false;
    moveTo(to);
    if (restAfter) notifyDidEndDecelerating();
}

void ScrollView::stopSettling() {
    velocity_ = {};
    if (!settling_) return;
    settling_ = false;
    notifyDidEndDecelerating();
}

void ScrollView::notifyDidScroll() {
    if (auto delegate = delegate_.lock()) delegate->scrollViewDidScroll(*this);
}

void ScrollView::notifyDidEndDecelerating() {
    if (auto delegate = delegate_.lock()) delegate->scrollViewDidEndDecelerating(*this);
}

// ---- Node -----------------------------------------------------------------------------------

AffineTransform ScrollView::contentOnWholePixels(const AffineTransform& parentToWorld) const {
    if (!container_) return parentToWorld;
    const AffineTransform content = parentToWorld.after(nodeToParentTransform()).after(container_->nodeToParentTransform());
    return AffineTransform::translation(toWholePixel(content.tx), toWholePixel(content.ty)).after(parentToWorld);
}

void ScrollView::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // The content is drawn on whole pixels, less than half a pixel from where it lies: scrolled
    // by any amount, each picture in it lands on the pixels it took before, moved by whole rows,
    // so a target that keeps its pixels moves them (and pictures painted for their place within
    // a pixel are painted once).
    const AffineTransform drawnAt = contentOnWholePixels(parentToWorld);
    // Kept for visitAhead, which draws outside this visit: the view's own world transform for its
    // clip strip, and the content's snapped one.
    drawnToWorld_ = parentToWorld.after(nodeToParentTransform());
    contentToWorld_ = drawnAt.after(nodeToParentTransform());
    // Once a frame (a frame drawn twice is no move).
    if (const std::uint64_t frame = Director::shared().totalFrames(); container_ && (!containerAt_ || frame != drawnFrame_)) {
        const Vec2 at = container_->position();
        const Vec2 moved = containerAt_ ? Vec2{at.x - containerAt_->x, at.y - containerAt_->y} : Vec2{};
        // Records the last nonzero move and counts frames without one. The count is capped just
        // past kAheadFramesAtRest, so visitAhead stops once the view has rested that long.
        if (moved.x != 0.0f || moved.y != 0.0f) {
            lastMove_ = moved;
            framesAtRest_ = 0;
        } else if (framesAtRest_ <= kAheadFramesAtRest) {
            ++framesAtRest_;
        }
        containerAt_ = at;
        drawnFrame_ = frame;
    }
    if (!clipsToBounds_) {
        Node::visit(canvas, drawnAt);
        return;
    }
    canvas.save();
    // The clip rectangle is in the view's own coordinates, so it uses the unsnapped view
    // transform, not the content's.
    canvas.setTransform(parentToWorld.after(nodeToParentTransform()));
    canvas.clipRect(Rect({0.0f, 0.0f}, viewSize()));
    // A clip that misses the canvas hides the whole subtree: it is not visited.
    if (!canvas.clipIsEmpty()) Node::visit(canvas, drawnAt);
    canvas.restore();
}

void ScrollView::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    // The motion history is reset on entering, so the first frame after entering records no move.
    containerAt_.reset();
    lastMove_ = {};
    framesAtRest_ = 0;
    // Registered for drawing ahead only when aheadPoints_ is positive at the moment of entering.
    if (aheadPoints_ > 0.0f) Director::shared().addDrawnAhead(std::static_pointer_cast<ScrollView>(shared_from_this()));
}

void ScrollView::onExit() {
    Director::shared().removeDrawnAhead(this);
    Node::onExit();
}

bool ScrollView::visitAhead(Canvas& canvas) const {
    if (aheadPoints_ <= 0.0f || !container_ || !isVisible() || !containerAt_ || framesAtRest_ > kAheadFramesAtRest) {
        return false;
    }
    const Size view = viewSize();
    // The axis with the larger last move is used, and ties go to y.
    const bool alongY = std::fabs(lastMove_.y) >= std::fabs(lastMove_.x);
    const float moved = alongY ? lastMove_.y : lastMove_.x;
    if (moved == 0.0f) return false;
    // The container moved on by `ahead` the same way; what that brings in enters by the edge it
    // moves away from.
    const float ahead = std::min(aheadPoints_, alongY ? view.height : view.width);
    // For a view 300 tall with aheadPoints_ 100 and a last y move of -5: the shift is -100 and the
    // strip spans y 200 to 300.
    const float shift = moved < 0.0f ? -ahead : ahead;
    Rect strip;
    if (alongY) {
        strip = Rect({0.0f, shift < 0.0f ? view.height - ahead : 0.0f}, {view.width, ahead});
    } else {
        strip = Rect({shift < 0.0f ? view.width - ahead : 0.0f, 0.0f}, {ahead, view.height});
    }
    canvas.save();
    canvas.setTransform(drawnToWorld_);
    canvas.clipRect(strip);
    if (!canvas.clipIsEmpty()) {
        // The container is drawn shifted by that amount into the strip, as it would appear after
        // moving that much further.
        container_->visit(canvas, contentToWorld_.after(AffineTransform::translation(alongY ? 0.0f : shift,
                                                                                      alongY ? shift : 0.0f)));
    }
    canvas.restore();
    // Returns true once the strip was attempted, even if the clip missed the canvas.
    return true;
}

}  // namespace fw

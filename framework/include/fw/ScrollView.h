#pragma once
// A window of viewSize() points onto a larger container node that the finger drags around, with
// inertia after a flick and a bounce back when dragged beyond the edges.
//
// Scroll position: how far the view has scrolled, in points, clamped to [minScroll, maxScroll] per
// axis whenever it is set in code (subclasses may override the limits). By default y is measured
// from the top of the container downward (flipYCoordinates, the natural reading of a list: scroll
// position (0, 0) shows the container's top-left corner). With flipping off, y grows upward and the
// container's bottom-left corner sits at the negated scroll position. The position is read back from
// the container's position, so moving the container with actions scrolls the view (without
// scrollViewDidScroll calls: the view does not watch such moves).
//
// Drawing is clipped to the view rectangle (clipsToBounds), and inner touch handlers ignore touches
// outside it.
//
// Drawing ahead (setDrawsAhead): while the container moves, the director's drawAhead() draws what
// the next few frames bring into view, so a host can prepare its pictures before they show:
// the container as it will be once it moved that many points further the way it last moved
// between two frames drawn, clipped to the strip of the view at the edge it enters by. A move the
// other way draws the other edge's strip; once the container has rested kAheadFramesAtRest frames
// (a flick that stopped at a loading world goes on the same way) nothing is drawn ahead.
//
// Touches: a touch that begins inside the view is claimed without swallowing, so the controls
// inside also get it and a tap works as usual. Once the finger has moved more than kDragThreshold
// points along a scrollable axis the view takes the touch for itself: the inner controls hear
// touchCancelled and the drag begins. For this the view hears touches before the controls inside it
// (it goes ahead of its own descendants), while anything drawn over it (a modal layer, a pop-up)
// still comes first; its priority is a button's default. An axis scrolls when it is enabled and its
// limits leave room (maxScroll > minScroll).
//
// Motion runs in update(dt) on the director's clock (the scheduler's per-frame update), so it is the
// same in a window and headless. Velocities are points per second; the per-frame factors below are
// for frames of 1/60 s and are scaled for other steps. Subclasses that override update call the base
// version first.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "fw/Geometry.h"
#include "fw/Node.h"
#include "fw/ScrollViewDelegate.h"
#include "fw/TouchClipping.h"

namespace fw {

class ScrollView : public Node, public TouchClipping {
public:
    static constexpr int kDefaultTouchPriority = 0;
    static constexpr float kDragThreshold = 10.0f;            // points
    static constexpr double kDecelerationPerFrame = 0.95;     // velocity kept per frame of inertia
    static constexpr double kOverscrollBrakePerFrame = 0.6;   // velocity kept per frame beyond an edge
    static constexpr double kBounceReturnPerFrame = 0.8;      // overscroll left after each frame back
    static constexpr float kDragResistance = 0.5f;            // beyond an edge the container follows half the finger
    static constexpr float kMinimumVelocity = 10.0f;          // points per second; slower is rest
    static constexpr float kMaximumVelocity = 4000.0f;        // points per second
    static constexpr float kRestDistance = 0.5f;              // points of overscroll that snap to the edge
    static constexpr double kAnimationDuration = 0.3;         // seconds of an animated scroll
    static constexpr int kAheadFramesAtRest = 60;             // frames drawn ahead after a move stops

    static std::shared_ptr<ScrollView> create(Size viewSize, std::shared_ptr<Node> container = nullptr);

    explicit ScrollView(Size viewSize);
    ~ScrollView() override;

    // ---- Content ----------------------------------------------------------------------------
    // The scrolled node; its content size (times its scale) is the scrollable area and its anchor
    // point becomes (0, 0). Setting a container puts the scroll position back to (0, 0). With y
    // flipped the container's place depends on its height: after resizing it, set the scroll
    // position again (until then the view may find itself beyond an edge and bounce).
    const std::shared_ptr<Node>& container() const { return container_; }
    void setContainer(std::shared_ptr<Node> container);
    Size viewSize() const { return contentSize(); }
    void setViewSize(Size size) { setContentSize(size); }

    // ---- Scroll position --------------------------------------------------------------------
    Vec2 scrollPosition() const;
    // Clamped to the limits. Animated: eases there over kAnimationDuration; a touch stops it.
    void setScrollPosition(Vec2 position, bool animated = false);
    virtual float minScrollX() const;
    virtual float maxScrollX() const;
    virtual float minScrollY() const;
    virtual float maxScrollY() const;

    // The container's position (the negated scroll position when y is not flipped), and its limits.
    Vec2 contentOffset() const;
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 minContentOffset() const;
    Vec2 maxContentOffset() const;

    bool isHorizontalScrollEnabled() const { return horizontalEnabled_; }
    void setHorizontalScrollEnabled(bool enabled) { horizontalEnabled_ = enabled; }
    bool isVerticalScrollEnabled() const { return verticalEnabled_; }
    void setVerticalScrollEnabled(bool enabled) { verticalEnabled_ = enabled; }
    // With bouncing off, dragging and inertia stop at the edges.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // Changing it keeps the container where it is (the scroll position is read differently).
    bool flipYCoordinates() const { return flipY_; }
    void setFlipYCoordinates(bool flip) { flipY_ = flip; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }

    bool isDragging() const { return dragging_; }
    // Inertia or a bounce is running.
    bool isDecelerating() const { return settling_; }
    bool isAnimating() const { return animation_.has_value(); }
    // Scroll position units per second (inertia after a drag).
    Vec2 velocity() const { return velocity_; }

    // Held weakly (a subclass may be its own delegate).
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    // ---- Touch ------------------------------------------------------------------------------
    // A scroll view is a touch responder from the start: user interaction on, not swallowing, at
    // kDefaultTouchPriority, ahead of its descendants. A cancelled touch ends a drag where it is
    // (nothing is thrown; beyond an edge the view bounces back). Switching user interaction off
    // cancels a drag in progress.
    // The view rectangle, less what a clipping ancestor hides.
    bool hitTest(Vec2 worldPoint) const override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    bool passesTouchAt(Vec2 worldPoint) const override;

    // ---- Node -------------------------------------------------------------------------------
    void update(double dt) override;
    // At rest: no finger on the view, no animated scroll, no inertia or bounce, nothing beyond an
    // edge (an edge that moves under the view wakes it by the frame that moved it).
    bool updateIsResting() const override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

    // ---- Drawing ahead ----------------------------------------------------------------------
    // Points beyond the view's edge drawn ahead while the container moves; 0 (the default) draws
    // nothing ahead. Takes effect when the view next enters the stage.
    void setDrawsAhead(float points) { aheadPoints_ = std::max(points, 0.0f); }
    float drawsAhead() const { return aheadPoints_; }
    // Draws the strip that moving on brings into view (see above); false when there is none (at
    // rest, drawing ahead off, not drawn yet).
    bool visitAhead(Canvas& canvas) const;

private:
    struct Animation {
        Vec2 from;
        Vec2 to;
        double elapsed = 0.0;
    };

    bool scrollsX() const;
    bool scrollsY() const;
    bool isInsideView(Vec2 worldPoint) const;
    // `parentToWorld` moved by less than half a pixel (at the director's content scale) so that
    // the container's origin lands on a whole pixel.
    AffineTransform contentOnWholePixels(const AffineTransform& parentToWorld) const;
    // Beyond the limits on an enabled axis.
    bool isOutOfBounds(Vec2 position) const;
    Vec2 clamped(Vec2 position) const;
    // The scroll position's change for a finger movement in world points.
    Vec2 scrollDeltaForFinger(Vec2 fromWorld, Vec2 toWorld) const;
    // Moves to the position (unclamped) and tells the delegate when it changed.
    void moveTo(Vec2 position);
    void beginDrag(const Touch& touch);
    void dragBy(Vec2 delta);
    void endDrag();
    void sampleVelocity(double dt);
    void stepAnimation(double dt);
    void stepSettling(double dt);
    void stopSettling();
    void notifyDidScroll();
    void notifyDidEndDecelerating();

    std::shared_ptr<Node> container_;
    std::weak_ptr<ScrollViewDelegate> delegate_;

    bool horizontalEnabled_ = true;
    bool verticalEnabled_ = true;
    bool bounces_ = true;
    bool flipY_ = true;
    bool clipsToBounds_ = true;

    std::optional<int> trackedTouchId_;
    bool dragging_ = false;
    Vec2 lastDragLocation_;     // world points
    Vec2 dragSinceLastFrame_;   // scroll units, for the velocity

    bool settling_ = false;     // inertia or bounce
    Vec2 velocity_;
    std::optional<Animation> animation_;

    float aheadPoints_ = 0.0f;
    // Where the view was last drawn (its clip, and its content on whole pixels), how the container
    // last moved between two frames drawn, and how many frames drawn since then it stayed where it was.
    AffineTransform drawnToWorld_;
    AffineTransform contentToWorld_;
    std::optional<Vec2> containerAt_;
    std::uint64_t drawnFrame_ = 0;
    Vec2 lastMove_;
    int framesAtRest_ = 0;
};

}  // namespace fw

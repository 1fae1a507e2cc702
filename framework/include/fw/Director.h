#pragma once
// The director runs the scenes and the frame loop.
//
// A frame (mainLoop(dt), called by the host 60 times a second with dt = 1/60, never negative and
// clamped by the host after a stall):
//   1. a scene change asked for since the previous frame takes effect (the old scene exits, and is
//      cleaned up unless it stays on the scene stack; the new one enters);
//   2. the game clock moves on by dt and the main run loop runs its due delayed calls and timers
//      (plat::RunLoop::main().runDue());
//   3. the scheduler updates with the same dt: actions, per-node updates, node timers.
// The host then draws with drawScene(). One step drives the run loop and the actions alike, so they
// never drift apart; the wall clock (dates) plays no part in a frame.
//
// The shared director lives for the whole process; resetShared() puts it back in its initial state
// (tests). The scheduler, action manager and touch dispatcher belong to the director.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fw/Geometry.h"

namespace fw {

class ActionManager;
class Canvas;
class Scene;
class ScrollView;
class Scheduler;
class TouchDispatcher;
class TransitionScene;

class Director {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;

    static Director& shared();
    // Ends the running scene (exit and cleanup), drops the scene stack, every scheduled callback,
    // action and touch handler, and restores the default view (320 x 480 points, scale 1).
    // Purge hooks stay registered.
    static void resetShared();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // ---- View ---------------------------------------------------------------------------------
    // The view size in points, and pixels per point (1 or 2 by device class).
    Size winSize() const { return winSize_; }
    void setWinSize(Size points) { winSize_ = points; }
    Size winSizeInPixels() const { return winSize_ * contentScaleFactor_; }
    float contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float scale) { contentScaleFactor_ = scale > 0.0f ? scale : 1.0f; }
    // A point of the view with y down from the top-left (window convention) to world points (y up).
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, winSize_.height - viewPoint.y}; }
    // The other way: a world point (y up) to a point of the view with y down from the top-left, where
    // platform views (an activity indicator, a pop-over's anchor) are placed.
    Vec2 convertToUI(Vec2 worldPoint) const { return {worldPoint.x, winSize_.height - worldPoint.y}; }
    double animationInterval() const { return kFrameInterval; }

    // ---- Scenes -------------------------------------------------------------------------------
    // All scene changes take effect at the start of the next frame (mainLoop); until then
    // runningScene() is the old scene. A fw::TransitionScene given in place of the next scene
    // changes over time with both scenes drawn; while it runs it is the running scene.
    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    void pushScene(std::shared_ptr<Scene> scene);
    // Returns to the scene below the top one; with only one scene on the stack nothing happens.
    void popScene();
    // The scene that is on stage now (nullptr before the first one enters).
    std::shared_ptr<Scene> runningScene() const { return running_; }
    // The scene that will be on stage after the next frame starts.
    std::shared_ptr<Scene> nextScene() const;
    std::size_t sceneStackSize() const { return stack_.size(); }
    // Performs a pending scene change now (mainLoop does it first thing; harnesses may call it).
    void applyPendingSceneChange();

    // ---- Frame --------------------------------------------------------------------------------
    void mainLoop(double dt);
    // Seconds until a frame would change anything: 0 while a scene change is pending, an action
    // changes what it acts on in every step or a node updates every frame; otherwise until the
    // next change an action is due to make (an animation's next picture, a delay's end), node
    // timer or run-loop call (+infinity when nothing waits). A window may sleep that long (input
    // wakes it sooner) and then step by the whole time slept.
    double secondsUntilDue() const;
    // Draws the running scene onto the canvas (which covers the whole view).
    void drawScene(Canvas& canvas);
    // Draws what the running scene's moving scroll views bring into view next (see
    // ScrollView::setDrawsAhead), after drawScene drew the frame: a host passes a canvas that only
    // prepares what the renderer will need for it. Nothing while they rest.
    void drawAhead(Canvas& canvas);
    // A scroll view that draws ahead, from its entering the stage to its leaving it (held weakly).
    void addDrawnAhead(std::weak_ptr<ScrollView> view);
    void removeDrawnAhead(const ScrollView* view);
    std::uint64_t totalFrames() const { return totalFrames_; }
    // While paused, frames still run the run loop but not the scheduler (nothing animates).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // While the animation is stopped (the program is in the background) the host runs no frames
    // and draws nothing; time still passes.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The program is ending: the running scene exits and is cleaned up with the whole scene stack,
    // the caches are purged and the frames stop.
    void end();

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    TouchDispatcher& touchDispatcher() { return *touchDispatcher_; }

    // ---- Caches -------------------------------------------------------------------------------
    // Caches (textures, sprite frames...) register a purge function; purgeCachedData() calls them all
    // in order of registration.
    using HookId = std::uint64_t;
    HookId addPurgeHook(std::function<void()> purge);
    void removePurgeHook(HookId id);
    void purgeCachedData();
    // Called by drawAhead() after the scroll views drew ahead (a cache that hands its new images to
    // the canvas); like purge hooks.
    HookId addDrawAheadHook(std::function<void(Canvas&)> hook);
    void removeDrawAheadHook(HookId id);

private:
    friend class TransitionScene;

    Director();
    ~Director();
    void endRunningScene();
    double secondsUntilActionsChange() const;
    // The running scene and every scene on the stack exit and are cleaned up; touches are cancelled.
    void endScenes();
    // A transition whose time is up asks for its incoming scene to take its place next frame.
    void finishTransition(TransitionScene& transition);
    // Puts the running transition's incoming scene on stage now; the outgoing scene exits.
    void completeRunningTransition();
    void startTransition(const std::shared_ptr<TransitionScene>& transition);
    bool isOnStack(const std::shared_ptr<Scene>& scene) const;
    void resetState();

    Size winSize_{320.0f, 480.0f};
    float contentScaleFactor_ = 1.0f;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;

    std::shared_ptr<Scene> running_;
    std::vector<std::shared_ptr<Scene>> stack_;
    bool sceneChangePending_ = false;
    bool touchesBeforeTransition_ = true;  // the touch dispatch state to restore after a transition
    bool paused_ = false;
    bool animating_ = true;
    std::uint64_t totalFrames_ = 0;
    std::vector<std::weak_ptr<ScrollView>> drawnAhead_;
    std::map<HookId, std::function<void(Canvas&)>> drawAheadHooks_;

    std::map<HookId, std::function<void()>> purgeHooks_;
    HookId nextHookId_ = 1;
};

}  // namespace fw

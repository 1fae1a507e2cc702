/*
 * Runs a single shared director that owns the scene stack, the running scene, and the touch
 * dispatcher, action manager and scheduler driving each frame. Run, replace, push and pop only
 * edit the stack and set sceneChangePending_; mainLoop applies the change at the start of the next
 * frame, before timers and actions advance. A TransitionScene on top is put on stage while both
 * scenes play, and completeRunningTransition swaps in its incoming scene, restores touch dispatch
 * and cleans up whatever left the stack. It also keeps draw-ahead views and hooks, and purge hooks
 * for caches.
 */
#include "fw/Director.h"

#include <algorithm>
#include <limits>

#include "fw/ActionManager.h"
#include "fw/Canvas.h"
#include "fw/Scene.h"
#include "fw/Scheduler.h"
#include "fw/ScrollView.h"
#include "fw/TouchDispatcher.h"
#include "fw/TransitionScene.h"
#include "platform/GameClock.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace fw {

Director& Director::shared() {
    // Never destroyed: nodes that outlive static destruction still find their director.
    static Director* director = new Director();
    return *director;
}

// Resets the one shared instance in place, so references already taken stay valid.
void Director::resetShared() { shared().resetState(); }

Director::Director() { resetState(); }

Director::~Director() { endRunningScene(); }

void Director::resetState() {
    endScenes();
    // The old managers go only after the scenes are gone, so dying nodes unregister from them.
    touchDispatcher_ = std::make_unique<TouchDispatcher>();
    actionManager_ = std::make_unique<ActionManager>();
    scheduler_ = std::make_unique<Scheduler>();
    ActionManager* actions = actionManager_.get();
    // Actions advance as one scheduler update at system priority, so they share its time scale and
    // stop with it while paused.
    scheduler_->scheduleUpdate(actions, {}, Scheduler::kSystemPriority, false, [actions](double dt) { actions->update(dt); });
    winSize_ = {320.0f, 480.0f};
    contentScaleFactor_ = 1.0f;
    paused_ = false;
    animating_ = true;
    totalFrames_ = 0;
    drawnAhead_.clear();
}

void Director::end() {
    endScenes();
    purgeCachedData();
    stopAnimation();
}

void Director::endScenes() {
    // Touches are cancelled first and a running transition completed, so its scenes are on the
    // stack or running and get cleaned up below.
    if (touchDispatcher_) touchDispatcher_->cancelAllTouches();
    completeRunningTransition();
    const std::shared_ptr<Scene> ended = running_;
    endRunningScene();
    // The running scene is on the stack too; it is cleaned up once.
    for (const auto& waiting : stack_) {
        if (waiting != ended) waiting->cleanup();
    }
    stack_.clear();
    sceneChangePending_ = false;
}

void Director::endRunningScene() {
    completeRunningTransition();
    if (!running_) return;
    // running_ is emptied before the exit calls, so code they run sees no running scene.
    const std::shared_ptr<Scene> scene = std::move(running_);
    running_ = nullptr;
    // Only a scene that entered gets exit calls; cleanup runs either way.
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

// ---- Scenes ---------------------------------------------------------------------------------

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    // A second runWithScene acts as replaceScene, with a warning.
    if (running_ || !stack_.empty()) {
        plat::logWarning("Director: runWithScene while a scene is already set; replacing it");
        replaceScene(std::move(scene));
        return;
    }
    stack_.push_back(std::move(scene));
    sceneChangePending_ = true;
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    // On an empty stack a replace acts as a push.
    if (stack_.empty()) {
        stack_.push_back(std::move(scene));
    } else {
        stack_.back() = std::move(scene);
    }
    sceneChangePending_ = true;
}

void Director::pushScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    stack_.push_back(std::move(scene));
    sceneChangePending_ = true;
}

void Director::popScene() {
    // The bottom scene cannot be popped: with one scene on the stack this only warns.
    if (stack_.size() <= 1) {
        plat::logWarning("Director: popScene with no scene below the top one; ignored");
        return;
    }
    stack_.pop_back();
    sceneChangePending_ = true;
}

std::shared_ptr<Scene> Director::nextScene() const { return stack_.empty() ? nullptr : stack_.back(); }

bool Director::isOnStack(const std::shared_ptr<Scene>& scene) const {
    return std::find(stack_.begin(), stack_.end(), scene) != stack_.end();
}

// The scene leaving the stage is cleaned up only when it is no longer on the stack (a pushed-over
// scene keeps its actions and timers, paused, for when it comes back).
void Director::applyPendingSceneChange() {
    // Requests made within one frame collapse: only the final top of the stack counts, so a push
    // followed by a pop leaves the stage as it was.
    if (!sceneChangePending_) return;
    sceneChangePending_ = false;
    std::shared_ptr<Scene> next = nextScene();
    if (next == running_) return;
    // A transition still running is finished first; if its incoming scene is the new top, nothing
    // more is to do.
    completeRunningTransition();
    if (next == running_) return;
    if (auto transition = std::dynamic_pointer_cast<TransitionScene>(next)) {
        if (transition->inScene() != running_) {
            startTransition(transition);
            return;
        }
        // A transition to the scene already on stage has nothing to show: the scene just stays.
        std::replace(stack_.begin(), stack_.end(), next, transition->inScene());
        transition->releaseScenes();
        return;
    }
    const std::shared_ptr<Scene> previous = running_;
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (!isOnStack(previous)) previous->cleanup();
    }
    running_ = next;
    if (next) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// The outgoing scene stays running while the transition runs; only touches stop.
void Director::startTransition(const std::shared_ptr<TransitionScene>& transition) {
    // The outgoing scene gets only onExitTransitionDidStart here; its onExit waits for
    // completeRunningTransition.
    const std::shared_ptr<Scene> outgoing = running_;
    transition->setOutScene(outgoing);
    // The dispatch setting is saved so completion restores it rather than simply switching touches
    // on.
    touchesBeforeTransition_ = touchDispatcher_->isDispatchEvents();
    touchDispatcher_->setDispatchEvents(false);
    if (outgoing) outgoing->onExitTransitionDidStart();
    running_ = transition;
    transition->onEnter();
    transition->onEnterTransitionDidFinish();
}

// Only puts the incoming scene in the transition's place and flags a change; the next
// applyPendingSceneChange calls completeRunningTransition, which swaps running_ and runs the exit
// calls.
void Director::finishTransition(TransitionScene& transition) {
    for (auto& scene : stack_) {
        if (scene.get() != &transition) continue;
        scene = transition.inScene();
        sceneChangePending_ = true;
    }
}

void Director::completeRunningTransition() {
    const auto transition = std::dynamic_pointer_cast<TransitionScene>(running_);
    if (!transition) return;
    const std::shared_ptr<Scene> outgoing = transition->outScene();
    const std::shared_ptr<Scene> incoming = transition->inScene();
    // The stack is fixed before any callback, so isOnStack below sees the final stack.
    for (auto& scene : stack_) {
        if (scene == transition) scene = incoming;
    }
    running_ = incoming;
    // The transition exits and is cleaned before the outgoing scene's onExit; the outgoing scene
    // is cleaned only once gone from the stack, as after a replace but not a push.
    transition->onExit();
    transition->cleanup();
    transition->releaseScenes();
    if (outgoing && outgoing->isRunning()) outgoing->onExit();
    if (outgoing && !isOnStack(outgoing)) outgoing->cleanup();
    touchDispatcher_->setDispatchEvents(touchesBeforeTransition_);
    if (incoming) incoming->onEnterTransitionDidFinish();
}

// ---- Frame ----------------------------------------------------------------------------------

void Director::mainLoop(double dt) {
    // Per frame: pending scene change, game clock, due run-loop tasks, then timers and actions;
    // pause stops only the last step.
    ++totalFrames_;
    applyPendingSceneChange();
    plat::gameClock().advance(dt);
    plat::RunLoop::main().runDue();
    if (!paused_) {
        actionManager_->setInFrame(true);
        scheduler_->update(dt);
        actionManager_->setInFrame(false);
    }
}

double Director::secondsUntilDue() const {
    // 0 while a scene change waits; otherwise the soonest of run-loop tasks, action changes and
    // timers, leaving out the last two while paused.
    if (sceneChangePending_) return 0.0;
    double soonest = std::max(0.0, plat::RunLoop::main().nextDue() - plat::gameClock().now());
    if (!paused_) {
        soonest = std::min(soonest, secondsUntilActionsChange());
        // Actions already due settle the answer, so the scheduler is not asked.
        if (soonest <= 0.0) return 0.0;
        soonest = std::min(soonest, scheduler_->secondsUntilDue());
    }
    return soonest;
}

// The actions step by the scheduler's scaled time: their answer in the seconds a frame is given.
double Director::secondsUntilActionsChange() const {
    const double actions = actionManager_->secondsUntilChange();
    if (actions <= 0.0) return 0.0;
    const double scale = scheduler_->timeScale();
    // Actions changing in 0.4 s of action time at time scale 2 change in 0.2 s; at scale 0 they
    // never do.
    return scale > 0.0 ? actions / scale : std::numeric_limits<double>::infinity();
}

void Director::drawScene(Canvas& canvas) {
    canvas.clear({0.0f, 0.0f, 0.0f, 1.0f});
    if (running_) running_->visit(canvas, AffineTransform::identity());
}

void Director::drawAhead(Canvas& canvas) {
    // Dead views are pruned before the copy.
    std::erase_if(drawnAhead_, [](const std::weak_ptr<ScrollView>& view) { return view.expired(); });
    // A copy: drawing never changes the list, but a view may go with its last holder meanwhile.
    const auto views = drawnAhead_;
    for (const auto& weak : views) {
        if (const auto view = weak.lock(); view && view->isRunning()) view->visitAhead(canvas);
    }
    const auto hooks = drawAheadHooks_;
    for (const auto& [id, hook] : hooks) {
        if (hook) hook(canvas);
    }
}

Director::HookId Director::addDrawAheadHook(std::function<void(Canvas&)> hook) {
    // Draw-ahead and purge hooks take ids from one counter, so an id never names hooks in both
    // maps.
    const HookId id = nextHookId_++;
    drawAheadHooks_.emplace(id, std::move(hook));
    return id;
}

void Director::removeDrawAheadHook(HookId id) { drawAheadHooks_.erase(id); }

void Director::addDrawnAhead(std::weak_ptr<ScrollView> view) {
    // An expired view is ignored; adding a view again moves it to the end instead of listing it
    // twice.
    const ScrollView* added = view.lock().get();
    if (added == nullptr) return;
    removeDrawnAhead(added);
    drawnAhead_.push_back(std::move(view));
}

void Director::removeDrawnAhead(const ScrollView* view) {
    std::erase_if(drawnAhead_, [view](const std::weak_ptr<ScrollView>& held) {
        const auto alive = held.lock();
        // Expired entries are dropped in the same pass.
        return !alive || alive.get() == view;
    });
}

// ---- Caches ---------------------------------------------------------------------------------

Director::HookId Director::addPurgeHook(std::function<void()> purge) {
    const HookId id = nextHookId_++;
    purgeHooks_.emplace(id, std::move(purge));
    return id;
}

void Director::removePurgeHook(HookId id) { purgeHooks_.erase(id); }

void Director::purgeCachedData() {
    // A copy: a hook may remove itself.
    const auto hooks = purgeHooks_;
    for (const auto& [id, purge] : hooks) {
        if (purge) purge();
    }
}

}  // namespace fw

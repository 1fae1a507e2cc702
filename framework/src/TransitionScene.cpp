/*
 * Holds a transition's duration and incoming scene, and advances elapsed time on each update. Once
 * the time runs out, it asks the Director to finish the transition. Subclasses draw the scenes in
 * drawScenes from a progress value between 0 and 1.
 */
#include "fw/TransitionScene.h"

#include <algorithm>

#include "fw/Director.h"
#include "platform/Log.h"

namespace fw {

TransitionScene::TransitionScene(double duration, std::shared_ptr<Scene> incoming)
    : duration_(std::max(0.0, duration)), in_(std::move(incoming)) {}

bool TransitionScene::isValidIncoming(const std::shared_ptr<Scene>& incoming) {
    if (!incoming) {
        plat::logError("Transition: no scene to change to; no transition made");
        return false;
    }
    // A transition cannot be the incoming scene, so nesting transitions is refused.
    if (std::dynamic_pointer_cast<TransitionScene>(incoming)) {
        plat::logError("Transition: the scene to change to is itself a transition; no transition made");
        return false;
    }
    return true;
}

float TransitionScene::progress() const {
    // With zero duration, progress jumps straight to 1 after any elapsed time or a finish request;
    // otherwise it stays at 0.
    if (duration_ <= 0.0) return elapsed_ > 0.0 || finishRequested_ ? 1.0f : 0.0f;
    // For example, 0.3 s of 0.5 s gives 0.6. An update that overshoots is clamped to 1.
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Entering the incoming scene lets it run during the transition. The check avoids a second
    // onEnter.
    if (in_ && !in_->isRunning()) in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(double dt) {
    // This guard ensures finishTransition is called only once, even if updates keep arriving.
    if (finishRequested_) return;
    elapsed_ += dt;
    if (elapsed_ < duration_) return;
    finishRequested_ = true;
    Director::shared().finishTransition(*this);
}

void TransitionScene::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    drawScenes(canvas, parentToWorld.after(nodeToParentTransform()), progress());
}

void TransitionScene::drawScene(Scene* scene, Canvas& canvas, const AffineTransform& world, Vec2 offset) {
    if (scene == nullptr) return;
    scene->visit(canvas, world.after(AffineTransform::translation(offset.x, offset.y)));
}

void TransitionScene::releaseScenes() {
    in_.reset();
    out_.reset();
}

}  // namespace fw

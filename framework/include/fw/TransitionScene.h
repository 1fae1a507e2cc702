#pragma once
// A scene change that takes time, with both scenes drawn: the scene on stage goes on running and
// drawing while the next one comes in over it. Given to the director in place of the next scene:
//
//   fw::Director::shared().replaceScene(fw::TransitionFade::create(0.1, next, {255, 255, 255}));
//
// When the director puts the transition on stage (at the start of a frame), the outgoing scene
// (the one on stage until then) gets onExitTransitionDidStart and keeps running: its actions,
// timers and updates go on. The incoming scene enters at once (onEnter), so its own entry
// animations start with the transition. Touches are not dispatched while it runs. Progress moves
// from 0 to 1 over the duration in game time (the director's scheduler; it stands still while the
// director is paused). At the start of the frame after it reaches 1, the director puts the
// incoming scene in the transition's place: the outgoing scene exits (and is cleaned up unless it
// stays on the scene stack, as under a push), the incoming scene gets onEnterTransitionDidFinish.
//
// A scene change asked for while a transition runs first completes the transition as if its time
// were up, then takes effect as usual.
#include <memory>

#include "fw/Scene.h"

namespace fw {

class TransitionScene : public Scene {
public:
    double duration() const { return duration_; }
    const std::shared_ptr<Scene>& inScene() const { return in_; }
    // The scene that was on stage when the transition started (nullptr before that, or when there
    // was none).
    const std::shared_ptr<Scene>& outScene() const { return out_; }
    // 0 when it starts, 1 once its duration has passed.
    float progress() const;

    void onEnter() override;
    void update(double dt) override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;
    // It draws the two scenes, which are not its children.
    DrawExtent drawExtent() const override { return DrawExtent::anywhere(); }

protected:
    // Both scenes must be given; `incoming` may not itself be a transition (see isValidIncoming).
    TransitionScene(double duration, std::shared_ptr<Scene> incoming);
    // Whether a transition into `incoming` can be made; logs why not.
    static bool isValidIncoming(const std::shared_ptr<Scene>& incoming);

    // Draws the two scenes at the current progress p (0 to 1). `world` is the transition's own
    // node-to-world transform, the one a scene drawn in place would get. Either scene may be
    // nullptr (no scene was on stage before).
    virtual void drawScenes(Canvas& canvas, const AffineTransform& world, float p) = 0;
    // Draws a whole scene moved by `offset` points.
    static void drawScene(Scene* scene, Canvas& canvas, const AffineTransform& world, Vec2 offset = {});

private:
    friend class Director;
    // Called by the director when it puts the transition on stage, before onEnter.
    void setOutScene(std::shared_ptr<Scene> outgoing) { out_ = std::move(outgoing); }
    // Called by the director once the transition is done: it lets go of both scenes.
    void releaseScenes();

    double duration_;
    double elapsed_ = 0.0;
    bool finishRequested_ = false;
    std::shared_ptr<Scene> in_;
    std::shared_ptr<Scene> out_;
};

}  // namespace fw

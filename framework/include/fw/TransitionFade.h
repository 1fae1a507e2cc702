#pragma once
// A scene change through a colour: in the first half the colour covers the outgoing scene more and
// more until nothing else shows, in the second half it uncovers the incoming scene. The colour's
// opacity rises and falls linearly with the transition's progress.
//
//   director.replaceScene(fw::TransitionFade::create(0.1, next, {255, 255, 255}));  // through white
#include <memory>

#include "fw/TransitionScene.h"

namespace fw {

class TransitionFade : public TransitionScene {
public:
    // nullptr (logged) when `incoming` is missing or a transition itself; the director ignores a
    // missing scene, so the scene on stage stays.
    static std::shared_ptr<TransitionFade> create(double duration, std::shared_ptr<Scene> incoming,
                                                  Color3B color = {0, 0, 0});

    TransitionFade(double duration, std::shared_ptr<Scene> incoming, Color3B color);

    Color3B fadeColor() const { return color_; }

protected:
    void drawScenes(Canvas& canvas, const AffineTransform& world, float p) override;

private:
    Color3B color_;
};

}  // namespace fw

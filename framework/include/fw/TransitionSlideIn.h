#pragma once
// A scene change in which the incoming scene slides in over the outgoing one from an edge of the
// view, at constant speed, while the outgoing scene stays where it is.
//
//   director.replaceScene(fw::TransitionSlideIn::create(0.3, next, fw::TransitionSlideIn::Edge::Right));
#include <memory>

#include "fw/TransitionScene.h"

namespace fw {

class TransitionSlideIn : public TransitionScene {
public:
    // The edge of the view the incoming scene comes in from.
    enum class Edge { Left, Right, Top, Bottom };

    // nullptr (logged) when `incoming` is missing or a transition itself.
    static std::shared_ptr<TransitionSlideIn> create(double duration, std::shared_ptr<Scene> incoming, Edge from);

    TransitionSlideIn(double duration, std::shared_ptr<Scene> incoming, Edge from);

    Edge edge() const { return edge_; }
    // Where the incoming scene is drawn at progress p: one view width or height away at 0, in place
    // at 1.
    Vec2 incomingOffset(float p) const;

protected:
    void drawScenes(Canvas& canvas, const AffineTransform& world, float p) override;

private:
    Edge edge_;
};

}  // namespace fw

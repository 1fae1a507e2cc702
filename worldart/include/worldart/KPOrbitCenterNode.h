#pragma once
// The invisible centre of an orbit: every frame it moves its body one step along an ellipse around
// its own position, the ellipse turned counter-clockwise by its tilt. The body stays wherever the
// caller put it in the tree, in the same coordinate space as the centre (the centre's parent's).
//
// Units: points; the tilt in degrees at the build, radians after; the speed in degrees per 60 Hz
// frame, scaled by the frame's length so the body keeps its speed in time at any frame rate. A
// negative speed turns clockwise; the angle then decreases without bound, while a positive one
// restarts at 0 once it passes 2π. The start angle is drawn from KPWorldRandom at the build.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KPOrbitCenterNode : public fw::Node {
public:
    static std::shared_ptr<KPOrbitCenterNode> create(fw::Vec2 centre, float radiusY, float radiusX,
                                                     float rotationInDegrees, float speed,
                                                     std::shared_ptr<fw::Node> body);

    // One orbit step.
    void update(double dt) override;

    // Where the body sits at that angle, from the centre.
    fw::Vec2 offsetAt(float theta) const;
    // The bounds of offsetAt over a whole turn: the tilted ellipse's box, about the centre.
    fw::Rect offsetBounds() const;
    // Where the body can be drawn anywhere on its ellipse, in this node's points; an orbit centred
    // on the body (a moon's) rides along with it. Nothing without a body in the tree.
    fw::DrawExtent reachExtent() const override;
    // The body's own reach in its parent's points, with the whole ellipse swept: where it can be
    // drawn as this orbit moves it. `bodyReach` is in the body's points.
    fw::DrawExtent sweptInBodyParent(const fw::DrawExtent& bodyReach) const;

    float radiusY() const { return radiusY_; }
    float radiusX() const { return radiusX_; }
    float rotationInRadian() const { return rotationInRadian_; }
    float speed() const { return speed_; }
    const std::shared_ptr<fw::Node>& bodyNode() const { return bodyNode_; }
    float currentTheta() const { return curTheta_; }

private:
    float radiusY_ = 0.0f;
    float radiusX_ = 0.0f;
    float rotationInRadian_ = 0.0f;
    float speed_ = 0.0f;
    std::shared_ptr<fw::Node> bodyNode_;
    float curTheta_ = 0.0f;
    float cosRotation_ = 1.0f;
    float sinRotation_ = 0.0f;
};

}  // namespace zel

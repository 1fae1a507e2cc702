/*
 * Moves a body node around a possibly tilted ellipse centred on this node's position, once per
 * update. Each orbit starts at a random angle. reachExtent bounds everything the orbit may draw:
 * this node's own subtree plus the body swept over every ellipse point, including bodies of orbits
 * that ride on the body.
 */
#include "worldart/KPOrbitCenterNode.h"

#include <cmath>

#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

std::shared_ptr<KPOrbitCenterNode> KPOrbitCenterNode::create(fw::Vec2 centre, float radiusY, float radiusX,
                                                             float rotationInDegrees, float speed,
                                                             std::shared_ptr<fw::Node> body) {
    auto orbit = std::make_shared<KPOrbitCenterNode>();
    orbit->setPosition(centre);
    orbit->radiusY_ = radiusY;
    orbit->radiusX_ = radiusX;
    // Degrees to radians (π/180).
    orbit->rotationInRadian_ = rotationInDegrees * 0.017453292f;
    orbit->speed_ = speed;
    orbit->bodyNode_ = std::move(body);
    orbit->curTheta_ = static_cast<float>(KPWorldRandom::unit() * kPi * 2.0);
    orbit->cosRotation_ = std::cos(orbit->rotationInRadian_);
    orbit->sinRotation_ = std::sin(orbit->rotationInRadian_);
    // From here on, update moves the body every frame.
    orbit->scheduleUpdate();
    return orbit;
}

fw::Vec2 KPOrbitCenterNode::offsetAt(float theta) const {
    float y = radiusY_ * std::sin(theta);
    float x = radiusX_ * std::cos(theta);
    // The rotation is skipped when the tilt is zero, because cos and sin would give the point
    // unchanged.
    if (rotationInRadian_ != 0.0f) {
        const float turnedX = x * cosRotation_ - y * sinRotation_;
        y = y * cosRotation_ + x * sinRotation_;
        x = turnedX;
    }
    return {x, y};
}

fw::Rect KPOrbitCenterNode::offsetBounds() const {
    const double c = cosRotation_, s = sinRotation_, rx = radiusX_, ry = radiusY_;
    // These are the half sizes of the tilted ellipse's axis-aligned box: rx 10, ry 5 turned 90°
    // give half width 5 and half height 10.
    const auto halfWidth = static_cast<float>(std::sqrt(rx * rx * c * c + ry * ry * s * s));
    const auto halfHeight = static_cast<float>(std::sqrt(rx * rx * s * s + ry * ry * c * c));
    return {-halfWidth, -halfHeight, 2.0f * halfWidth, 2.0f * halfHeight};
}

fw::DrawExtent KPOrbitCenterNode::sweptInBodyParent(const fw::DrawExtent& bodyReach) const {
    if (!bodyNode_) return fw::DrawExtent::nothing();
    // The body goes from where it is to the centre plus any offset on the ellipse.
    const fw::Rect bounds = offsetBounds();
    const fw::Vec2 from = bodyNode_->position();
    // The box is shifted by the centre's distance from the body's current position, so it covers
    // every move the body can make.
    const fw::Rect moves{positionX() - from.x + bounds.minX(), positionY() - from.y + bounds.minY(),
                         bounds.size.width, bounds.size.height};
    return bodyReach.through(bodyNode_->nodeToParentTransform()).swept(moves);
}

fw::DrawExtent KPOrbitCenterNode::reachExtent() const {
    fw::DrawExtent reach = subtreeExtent();
    // A body that is missing or not in a parent adds nothing beyond this node's subtree.
    if (!bodyNode_ || !bodyNode_->parent()) return reach;
    fw::DrawExtent bodyReach = bodyNode_->subtreeExtent();
    for (const auto& child : bodyNode_->children()) {
        // Orbits riding on the body swing wider than the body's own subtree, so their reach is
        // added to it recursively.
        if (const auto* rider = dynamic_cast<const KPOrbitCenterNode*>(child.get())) {
            bodyReach.add(rider->reachExtent().through(rider->nodeToParentTransform()));
        }
    }
    // The body lives in its own parent's points (the centre's parent's by contract, though not
    // necessarily the same node): carried through the screen into this node's points.
    const fw::AffineTransform bodyParentToHere =
        worldToNodeTransform().after(bodyNode_->parent()->nodeToWorldTransform());
    reach.add(sweptInBodyParent(bodyReach).through(bodyParentToHere));
    return reach;
}

void KPOrbitCenterNode::update(double dt) {
    // The speed is per 60 Hz frame.
    double theta = curTheta_ + speed_ * kPi / 180.0 * dt * 60.0;
    // Past 2π the angle restarts at 0.
    if (theta > kTwoPi) theta = 0.0;
    curTheta_ = static_cast<float>(theta);
    if (!bodyNode_) return;
    const fw::Vec2 offset = offsetAt(curTheta_);
    // The offset is added to this node's own position, so the body keeps the centre's parent's
    // points.
    bodyNode_->setPosition(positionX() + offset.x, positionY() + offset.y);
}

}  // namespace zel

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
    orbit->rotationInRadian_ = rotationInDegrees * 0.017453292f;
    orbit->speed_ = speed;
    orbit->bodyNode_ = std::move(body);
    orbit->curTheta_ = static_cast<float>(KPWorldRandom::unit() * kPi * 2.0);
    orbit->cosRotation_ = std::cos(orbit->rotationInRadian_);
    orbit->sinRotation_ = std::sin(orbit->rotationInRadian_);
    orbit->scheduleUpdate();
    return orbit;
}

fw::Vec2 KPOrbitCenterNode::offsetAt(float theta) const {
    float y = radiusY_ * std::sin(theta);
    float x = radiusX_ * std::cos(theta);
    if (rotationInRadian_ != 0.0f) {
        const float turnedX = x * cosRotation_ - y * sinRotation_;
        y = y * cosRotation_ + x * sinRotation_;
        x = turnedX;
    }
    return {x, y};
}

void KPOrbitCenterNode::update(double dt) {
    // The speed is per 60 Hz frame.
    double theta = curTheta_ + speed_ * kPi / 180.0 * dt * 60.0;
    if (theta > kTwoPi) theta = 0.0;
    curTheta_ = static_cast<float>(theta);
    if (!bodyNode_) return;
    const fw::Vec2 offset = offsetAt(curTheta_);
    bodyNode_->setPosition(positionX() + offset.x, positionY() + offset.y);
}

}  // namespace zel

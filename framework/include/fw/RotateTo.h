#pragma once
// Rotation actions, degrees clockwise. RotateTo takes the shorter way round (at most 180 degrees)
// from the current angle taken modulo 360; RotateBy turns by exactly the given angle.
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class RotateTo : public ActionInterval {
public:
    RotateTo(double duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    static std::shared_ptr<RotateTo> create(double duration, float degrees) { return std::make_shared<RotateTo>(duration, degrees); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<RotateTo>(*this); }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float end_;
    float start_ = 0.0f;
    float diff_ = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    RotateBy(double duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    static std::shared_ptr<RotateBy> create(double duration, float degrees) { return std::make_shared<RotateBy>(duration, degrees); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<RotateBy>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float delta_;
    float start_ = 0.0f;
};

}  // namespace fw

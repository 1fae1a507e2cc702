#pragma once
// Moves the target by an offset. Moves add up: the action shifts its path by whatever moved the
// target meanwhile (another MoveBy, a drag), so two MoveBys running together sum their offsets.
#include <memory>

#include "fw/ActionInterval.h"
#include "fw/Geometry.h"

namespace fw {

class MoveBy : public ActionInterval {
public:
    MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    static std::shared_ptr<MoveBy> create(double duration, Vec2 delta) { return std::make_shared<MoveBy>(duration, delta); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<MoveBy>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the target to a point; the last update puts it exactly there.
class MoveTo : public ActionInterval {
public:
    MoveTo(double duration, Vec2 end) : ActionInterval(duration), end_(end) {}
    static std::shared_ptr<MoveTo> create(double duration, Vec2 end) { return std::make_shared<MoveTo>(duration, end); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<MoveTo>(*this); }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace fw

#pragma once
// Runs an action a number of times in a row (restarting it from the target's state at each round).
// Duration: the action's duration times the count, exactly.
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class Repeat : public ActionInterval {
public:
    Repeat(FiniteTimeActionPtr action, unsigned times);
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr action, unsigned times) {
        return std::make_shared<Repeat>(std::move(action), times);
    }

    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // The round's answer, at the latest the round's end when another round starts then.
    double secondsUntilChangeAt(double elapsed) const override;

    const FiniteTimeActionPtr& innerAction() const { return inner_; }
    unsigned times() const { return times_; }

private:
    FiniteTimeActionPtr inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

}  // namespace fw

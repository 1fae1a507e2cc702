#pragma once
// Waits: does nothing for its duration.
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class DelayTime : public ActionInterval {
public:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
    static std::shared_ptr<DelayTime> create(double duration) { return std::make_shared<DelayTime>(duration); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<DelayTime>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override { return std::make_shared<DelayTime>(*this); }
    void update(double) override {}
    // Nothing changes before it ends: the time it has left.
    double secondsUntilChangeAt(double elapsed) const override { return elapsed < duration() ? duration() - elapsed : 0.0; }
};

}  // namespace fw

#pragma once
// Blinks the target `times` times over the duration: each blink is hidden for the first half of its
// slice and shown for the second. The target's visibility from before the blink is restored at the
// end, and when the blink is stopped early.
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class Blink : public ActionInterval {
public:
    Blink(double duration, unsigned times) : ActionInterval(duration), times_(times) {}
    static std::shared_ptr<Blink> create(double duration, unsigned times) { return std::make_shared<Blink>(duration, times); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<Blink>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override { return std::make_shared<Blink>(*this); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

private:
    unsigned times_;
    bool originalVisible_ = true;
};

}  // namespace fw

#pragma once
// Runs a timed action again and again until stopped. Time left over at the end of a round carries
// into the next round, so rounds keep their exact length. A round of zero length runs once a frame.
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionIntervalPtr action);
    static std::shared_ptr<RepeatForever> create(ActionIntervalPtr action) {
        return std::make_shared<RepeatForever>(std::move(action));
    }

    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }
    // The round's answer, at the latest the round's end (the next round starts then).
    double secondsUntilChange() const override;

    const ActionIntervalPtr& innerAction() const { return inner_; }

private:
    ActionIntervalPtr inner_;
};

}  // namespace fw

#pragma once
// Base of every timed action: keeps the elapsed time and turns it into update(t) calls.
// Subclass it for new timed actions (frame animations, game-specific movements): implement
// update(t) (and startWithTarget to capture start values), clone() and, if it makes sense, reverse().
#include "fw/Action.h"

namespace fw {

class ActionInterval : public FiniteTimeAction {
public:
    explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}

    void startWithTarget(Node* target) override;
    // Adds dt to the elapsed time and calls update with the new fraction (1 once the end is reached).
    void step(double dt) override;
    bool isDone() const override { return done_; }
    // The answer at the elapsed time; 0 once done (the end is reached at the next step).
    double secondsUntilChange() const override;

    double elapsed() const { return elapsed_; }

    // Fraction for an elapsed time: elapsed / duration, 1 within kActionTimeEpsilon of the end
    // or beyond it, 1 for a zero duration.
    double fractionAt(double elapsed) const;

private:
    double elapsed_ = 0.0;
    bool done_ = false;
};

using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

}  // namespace fw

#pragma once
// Runs actions one after the other. Its duration is the exact sum of theirs; each action starts at
// the moment the previous one ends (measured on the sequence's own elapsed time, so no frame is
// lost at the joins), instant actions act in the frame the sequence reaches them, and every action
// gets its final update(1) before the next one starts.
#include <initializer_list>
#include <memory>
#include <vector>

#include "fw/ActionInterval.h"

namespace fw {

class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);

    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions) {
        return std::make_shared<Sequence>(std::move(actions));
    }
    template <class... Actions>
    static std::shared_ptr<Sequence> create(const std::shared_ptr<Actions>&... actions) {
        return std::make_shared<Sequence>(std::vector<FiniteTimeActionPtr>{actions...});
    }

    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // The running action's answer, at the latest its end (the next one starts then); 0 while the
    // action it reached has not started yet.
    double secondsUntilChangeAt(double elapsed) const override;

    const std::vector<FiniteTimeActionPtr>& actions() const { return actions_; }

private:
    // Finishes every action before `index` that has not finished yet and starts `index`.
    bool advanceTo(std::size_t index);

    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<double> startTimes_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace fw

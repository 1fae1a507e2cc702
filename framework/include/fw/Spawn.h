#pragma once
// Runs actions at the same time. Its duration is the longest of theirs; a shorter action gets its
// final update(1) once, at its own end, and is left alone afterwards.
#include <memory>
#include <vector>

#include "fw/ActionInterval.h"

namespace fw {

class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);

    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions) {
        return std::make_shared<Spawn>(std::move(actions));
    }
    template <class... Actions>
    static std::shared_ptr<Spawn> create(const std::shared_ptr<Actions>&... actions) {
        return std::make_shared<Spawn>(std::vector<FiniteTimeActionPtr>{actions...});
    }

    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // The soonest answer of the actions still running (each ends with its own final update).
    double secondsUntilChangeAt(double elapsed) const override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
};

}  // namespace fw

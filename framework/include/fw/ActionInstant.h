#pragma once
// Actions that take no time: they act in their first step and are done.
// In a sequence they act at the exact frame the sequence reaches them.
#include <memory>

#include "fw/Action.h"
#include "fw/Geometry.h"

namespace fw {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant() : FiniteTimeAction(0.0) {}

    void startWithTarget(Node* target) override;
    // Calls update(1) once.
    void step(double dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

// Makes the target visible.
class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<Show>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(double t) override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<Hide>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(double t) override;
};

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<ToggleVisibility>(*this); }
    void update(double t) override;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<RemoveSelf>(*this); }
    void update(double t) override;

private:
    bool cleanup_;
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    explicit Place(Vec2 position) : position_(position) {}
    static std::shared_ptr<Place> create(Vec2 position) { return std::make_shared<Place>(position); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<Place>(*this); }
    void update(double t) override;

private:
    Vec2 position_;
};

}  // namespace fw

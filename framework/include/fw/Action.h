#pragma once
// Actions change a node over time. The action manager steps every running action once per
// scheduler update with the frame's time step (seconds).
//
// Life of an action: startWithTarget(node) -> step(dt) ... until isDone() -> stop().
// Timed actions turn their elapsed time into a fraction t of their duration and call update(t);
// update(1) is always the last call of a finished timed action, so it lands exactly on its end state.
// Eases may pass fractions outside 0..1 (overshoot); the "by" and "to" actions extrapolate.
//
// The target is a plain pointer: the action manager keeps the node alive while it steps it and drops
// the node's actions when the node goes away.
//
// Between frames a host may sleep while nothing is due to change (fw::Director::secondsUntilDue):
// each running action says how long that is for it (secondsUntilChange). A step by that many
// seconds, or more, reaches the change; no step shorter than it changes anything the action acts on.
// Anything that moves by a share of its time (moves, fades, eases, scrolls) changes every frame: 0.
#include <limits>
#include <memory>

namespace fw {

class Node;

// Boundaries closer than this many seconds count as reached (frame steps add up in floating point).
inline constexpr double kActionTimeEpsilon = 1e-6;
// What an action that changes nothing more answers to secondsUntilChange().
inline constexpr double kNoChangeDue = std::numeric_limits<double>::infinity();

class Action {
public:
    static constexpr int kInvalidTag = -1;

    Action() = default;
    Action(const Action& other) : tag_(other.tag_) {}  // a copy is never running
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    // A fresh copy, not running, with the same parameters and tag.
    virtual std::shared_ptr<Action> clone() const = 0;

    virtual void startWithTarget(Node* target);
    // Ends the action (it is being removed or has finished); the target is forgotten.
    virtual void stop();
    virtual void step(double dt) = 0;
    // Applies the state at fraction t of the action. The base does nothing.
    virtual void update(double t);
    virtual bool isDone() const = 0;
    // Seconds (the action's own time, as step() counts it) until the action next changes what it
    // acts on or, inside a compound action, ends; kNoChangeDue when it never will. The base
    // answers 0: it changes something in every step.
    virtual double secondsUntilChange() const { return 0.0; }

    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Whether the action manager stepped it since it started (see ActionManager::update).
    bool hasTakenAStep() const { return tookAStep_; }
    void tookAStep() { tookAStep_ = true; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
    bool tookAStep_ = false;
};

// An action with a known duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(double duration = 0.0) : duration_(duration > 0.0 ? duration : 0.0) {}

    double duration() const { return duration_; }
    // The action that undoes this one when run from its end state. Actions without a meaningful
    // reverse ("to" actions, calls) return a copy of themselves.
    virtual std::shared_ptr<FiniteTimeAction> reverse() const;
    // secondsUntilChange() for the running action when `elapsed` seconds of it have passed: what a
    // compound action asks of the part it drives with update(t) (whose own step count stands
    // still). The base answers 0.
    virtual double secondsUntilChangeAt(double elapsed) const;
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    void setDuration(double duration) { duration_ = duration > 0.0 ? duration : 0.0; }

private:
    double duration_;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

}  // namespace fw

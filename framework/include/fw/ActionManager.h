#pragma once
// Runs the actions of all nodes. The director's scheduler calls update(dt) once a frame, before any
// per-node update. Nodes are held weakly: the actions of a node that is gone are dropped, and a node
// is kept alive while its actions step (so a call that removes it finishes safely).
//
// Order: targets in the order they first got an action; a target's actions in the order they were
// added. Actions added during an update start stepping in the next update; actions removed during an
// update are not stepped again. A paused target's actions wait without losing time.
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "fw/Scheduler.h"

namespace fw {

class Action;
class Node;

class ActionManager {
public:
    // The most an action's first step takes: one frame, as for a timer's first frame.
    static constexpr double kLongestFirstStep = Scheduler::kLongestFirstStep;

    ActionManager() = default;
    // While a frame's update runs (timers, per-frame updates, actions): what starts then starts
    // at that frame's time. What starts between frames takes one frame at most as its first step.
    void setInFrame(bool inFrame) { inFrame_ = inFrame; }
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the node (calls startWithTarget at once). An action that is already
    // running is not run twice: a copy runs instead (with a log line).
    // Returns the action that runs.
    std::shared_ptr<Action> addAction(const std::shared_ptr<Action>& action, Node& target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(const Action* action);
    void removeActionByTag(int tag, const Node* target);
    std::shared_ptr<Action> getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    // Actions held for live nodes, every target together (tests of what a scene leaves behind).
    std::size_t numberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;
    // Whether the next update would step any action (a live, unpaused target with an action).
    bool hasRunningActions() const;
    // Seconds of the actions' own time until the next update changes what any running action of a
    // live, unpaused target acts on: the soonest of their secondsUntilChange(); +infinity when none.
    double secondsUntilChange() const;

    void update(double dt);

private:
    struct Element {
        const Node* key = nullptr;  // nullptr once removed
        std::weak_ptr<Node> node;
        std::vector<std::shared_ptr<Action>> actions;  // nullptr slots are removed actions
        bool paused = false;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    std::shared_ptr<Action> stopAndClear(std::shared_ptr<Action>& slot);
    void removeFirst(const Node* target, const std::function<bool(const Action&)>& matches);
    void compact();

    std::vector<Element> elements_;
    std::unordered_map<const Node*, std::size_t> index_;
    bool updating_ = false;
    bool inFrame_ = false;
    bool needsCompaction_ = false;
};

}  // namespace fw

#include "fw/ActionManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "fw/Action.h"
#include "fw/Node.h"
#include "platform/Log.h"

namespace fw {

ActionManager::Element* ActionManager::find(const Node* target) {
    const auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    const auto it = index_.find(target);
    return it == index_.end() ? nullptr : &elements_[it->second];
}

std::shared_ptr<Action> ActionManager::addAction(const std::shared_ptr<Action>& given, Node& target, bool paused) {
    if (!given) return nullptr;
    std::shared_ptr<Action> action = given;
    if (action->target() != nullptr) {
        // Stepping one instance twice a frame (or for two nodes) would corrupt both runs.
        plat::logError("ActionManager: an action that is already running was run again; running a copy");
        action = action->clone();
    }
    Element* element = find(&target);
    if (element == nullptr) {
        Element fresh;
        fresh.key = &target;
        fresh.node = target.weak_from_this();
        fresh.paused = paused;
        index_[&target] = elements_.size();
        elements_.push_back(std::move(fresh));
        element = &elements_.back();
    }
    element->actions.push_back(action);
    action->startWithTarget(&target);
    // Started by a frame's own work, it began at that frame's time: the next frame's whole step
    // is its time, however long the window sleeps before it.
    if (inFrame_) action->tookAStep();
    return action;
}

// The slot is cleared before stop() runs, so an action stopping others from its stop() cannot
// reach it twice. The caller keeps the returned action until the lists are consistent again: the
// action may hold the last reference to another node, whose destructor removes that node's actions.
std::shared_ptr<Action> ActionManager::stopAndClear(std::shared_ptr<Action>& slot) {
    if (!slot) return nullptr;
    std::shared_ptr<Action> action = std::exchange(slot, nullptr);
    needsCompaction_ = true;
    action->stop();
    return action;
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> targets;
    for (const auto& element : elements_) {
        if (element.key != nullptr) targets.push_back(element.key);
    }
    for (const Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    const auto it = index_.find(target);
    if (it == index_.end()) return;
    Element& element = elements_[it->second];
    std::vector<std::shared_ptr<Action>> removed = std::exchange(element.actions, {});
    element.key = nullptr;
    index_.erase(it);
    needsCompaction_ = true;
    if (!updating_) compact();
    // Stopped only now: stop() callbacks may add or remove actions of any node.
    for (const auto& action : removed) {
        if (action) action->stop();
    }
}

void ActionManager::removeAction(const Action* action) {
    if (action == nullptr) return;
    removeFirst(action->originalTarget(), [action](const Action& slot) { return &slot == action; });
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    removeFirst(target, [tag](const Action& slot) { return slot.tag() == tag; });
}

void ActionManager::removeFirst(const Node* target, const std::function<bool(const Action&)>& matches) {
    Element* element = find(target);
    if (element == nullptr) return;
    std::shared_ptr<Action> removed;
    for (auto& slot : element->actions) {
        if (slot && matches(*slot)) {
            removed = std::exchange(slot, nullptr);
            needsCompaction_ = true;
            break;
        }
    }
    if (!updating_) compact();
    if (removed) removed->stop();
}

std::shared_ptr<Action> ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (element == nullptr) return nullptr;
    for (const auto& slot : element->actions) {
        if (slot && slot->tag() == tag) return slot;
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (element == nullptr) return 0;
    return static_cast<std::size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                                  [](const auto& slot) { return slot != nullptr; }));
}

std::size_t ActionManager::numberOfRunningActions() const {
    std::size_t count = 0;
    for (const Element& element : elements_) {
        if (element.key == nullptr || element.node.expired()) continue;
        count += numberOfRunningActionsInTarget(element.key);
    }
    return count;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element != nullptr && element->paused;
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(elements_.begin(), elements_.end(), [](const Element& e) {
        return e.key != nullptr && !e.paused && !e.node.expired() &&
               std::any_of(e.actions.begin(), e.actions.end(), [](const auto& slot) { return slot != nullptr; });
    });
}

double ActionManager::secondsUntilChange() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Element& element : elements_) {
        if (element.key == nullptr || element.paused || element.node.expired()) continue;
        for (const auto& slot : element.actions) {
            if (!slot) continue;
            // One started between frames begins at the next frame, whatever it answers.
            const double answer = slot->secondsUntilChange();
            soonest = std::min(soonest, slot->hasTakenAStep() ? answer : std::min(answer, kLongestFirstStep));
            if (soonest <= 0.0) return 0.0;
        }
    }
    return soonest;
}

void ActionManager::update(double dt) {
    updating_ = true;
    const std::size_t elementCount = elements_.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        if (elements_[e].key == nullptr || elements_[e].paused) continue;
        // Keep the node alive while its actions run; a node not owned by a shared_ptr is kept
        // alive by whoever owns it (its destructor removes its actions).
        const std::shared_ptr<Node> keepAlive = elements_[e].node.lock();
        const Node* const key = elements_[e].key;
        const std::size_t actionCount = elements_[e].actions.size();
        for (std::size_t a = 0; a < actionCount; ++a) {
            if (elements_[e].key == nullptr || elements_[e].paused) break;
            std::shared_ptr<Action> action = elements_[e].actions[a];
            if (!action) continue;
            // An action started between frames (by input, or a call that woke a window asleep for
            // seconds) begins now: the time slept before it is not its time.
            const double step = action->hasTakenAStep() ? dt : std::min(dt, kLongestFirstStep);
            action->tookAStep();
            action->step(step);
            // The action may have been removed while it stepped; then it was stopped already.
            // Found again by key: stepping may have added elements (and moved the vector).
            if (Element* element = find(key); element != nullptr && element->actions.size() > a &&
                                              element->actions[a] == action && action->isDone()) {
                stopAndClear(element->actions[a]);
            }
        }
    }
    updating_ = false;
    if (needsCompaction_) compact();
}

void ActionManager::compact() {
    std::vector<Element> kept;
    kept.reserve(elements_.size());
    for (auto& element : elements_) {
        if (element.key == nullptr) continue;
        element.actions.erase(std::remove(element.actions.begin(), element.actions.end(), nullptr), element.actions.end());
        if (element.actions.empty()) continue;
        kept.push_back(std::move(element));
    }
    elements_ = std::move(kept);
    index_.clear();
    for (std::size_t i = 0; i < elements_.size(); ++i) index_[elements_[i].key] = i;
    needsCompaction_ = false;
}

}  // namespace fw

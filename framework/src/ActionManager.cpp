#include "fw/ActionManager.h"

#include <algorithm>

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
    return action;
}

// The slot is cleared before stop() runs, so an action stopping others from its stop() cannot
// reach it twice.
void ActionManager::stopAndClear(std::shared_ptr<Action>& slot) {
    if (!slot) return;
    const std::shared_ptr<Action> action = std::move(slot);
    slot = nullptr;
    needsCompaction_ = true;
    action->stop();
}

void ActionManager::removeAllActions() {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].key != nullptr) removeAllActionsFromTarget(elements_[i].key);
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    const auto it = index_.find(target);
    if (it == index_.end()) return;
    const std::size_t at = it->second;
    index_.erase(it);
    elements_[at].key = nullptr;
    needsCompaction_ = true;
    // Index-based: stop() callbacks may add elements (and move the vector).
    for (std::size_t i = 0; i < elements_[at].actions.size(); ++i) stopAndClear(elements_[at].actions[i]);
    if (!updating_) compact();
}

void ActionManager::removeAction(const Action* action) {
    if (action == nullptr) return;
    Element* element = find(action->originalTarget());
    if (element == nullptr) return;
    for (auto& slot : element->actions) {
        if (slot.get() == action) {
            stopAndClear(slot);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (element == nullptr) return;
    for (auto& slot : element->actions) {
        if (slot && slot->tag() == tag) {
            stopAndClear(slot);
            break;
        }
    }
    if (!updating_) compact();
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

void ActionManager::update(double dt) {
    updating_ = true;
    const std::size_t elementCount = elements_.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        if (elements_[e].key == nullptr || elements_[e].paused) continue;
        // Keep the node alive while its actions run; a node not owned by a shared_ptr is kept
        // alive by whoever owns it (its destructor removes its actions).
        const std::shared_ptr<Node> keepAlive = elements_[e].node.lock();
        const std::size_t actionCount = elements_[e].actions.size();
        for (std::size_t a = 0; a < actionCount; ++a) {
            if (elements_[e].key == nullptr || elements_[e].paused) break;
            std::shared_ptr<Action> action = elements_[e].actions[a];
            if (!action) continue;
            action->step(dt);
            // The action may have been removed while it stepped; then it was stopped already.
            if (e < elements_.size() && elements_[e].actions.size() > a && elements_[e].actions[a] == action &&
                action->isDone()) {
                stopAndClear(elements_[e].actions[a]);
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

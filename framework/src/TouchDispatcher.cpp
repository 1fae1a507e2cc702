#include "fw/TouchDispatcher.h"

#include <algorithm>

namespace fw {

TouchDispatcher::Entry* TouchDispatcher::find(const TouchHandler* handler) {
    for (auto& entry : entries_) {
        if (entry.key == handler && !entry.removed) return &entry;
    }
    return nullptr;
}

const TouchDispatcher::Entry* TouchDispatcher::find(const TouchHandler* handler) const {
    for (const auto& entry : entries_) {
        if (entry.key == handler && !entry.removed) return &entry;
    }
    return nullptr;
}

void TouchDispatcher::sortEntries() {
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
}

void TouchDispatcher::addTargetedHandler(const std::shared_ptr<TouchHandler>& handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    if (Entry* existing = find(handler.get())) {
        existing->handler = handler;
        existing->priority = priority;
        existing->swallows = swallowsTouches;
        existing->order = nextOrder_++;
    } else {
        Entry entry;
        entry.handler = handler;
        entry.key = handler.get();
        entry.priority = priority;
        entry.swallows = swallowsTouches;
        entry.order = nextOrder_++;
        entries_.push_back(std::move(entry));
    }
    // During a dispatch the loop walks a snapshot, so sorting the live list is safe.
    sortEntries();
}

void TouchDispatcher::removeHandler(const TouchHandler* handler) {
    Entry* entry = find(handler);
    if (entry == nullptr) return;
    entry->removed = true;
    const std::shared_ptr<TouchHandler> alive = entry->handler.lock();
    // Its claimed touches end for it now, as cancelled.
    std::vector<std::shared_ptr<Touch>> cancelled;
    for (auto& [id, active] : touches_) {
        auto& claimants = active.claimants;
        const auto it = std::find(claimants.begin(), claimants.end(), handler);
        if (it == claimants.end()) continue;
        claimants.erase(it);
        cancelled.push_back(active.touch);
    }
    if (dispatchDepth_ == 0) compact();
    if (alive) {
        for (const auto& touch : cancelled) alive->touchCancelled(*touch);
    }
}

void TouchDispatcher::removeAllHandlers() {
    std::vector<const TouchHandler*> keys;
    for (const auto& entry : entries_) {
        if (!entry.removed) keys.push_back(entry.key);
    }
    for (const TouchHandler* key : keys) removeHandler(key);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const { return find(handler) != nullptr; }

void TouchDispatcher::setPriority(const TouchHandler* handler, int priority) {
    if (Entry* entry = find(handler)) {
        entry->priority = priority;
        sortEntries();
    }
}

void TouchDispatcher::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed || e.handler.expired(); }),
                   entries_.end());
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (touches_.count(id) != 0) finishTouch(id, location, Phase::Cancelled);
    if (!enabled_) return;
    auto touch = std::make_shared<Touch>(id, location);
    touches_[id] = ActiveTouch{touch, {}};

    ++dispatchDepth_;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& candidate : snapshot) {
        const Entry* live = find(candidate.key);
        if (live == nullptr) continue;  // removed during this dispatch
        const std::shared_ptr<TouchHandler> handler = live->handler.lock();
        if (!handler) continue;
        const bool swallows = live->swallows;
        if (!handler->touchBegan(*touch)) continue;
        // The handler may have removed itself (or ended the touch) inside touchBegan: then it
        // does not become a claimant.
        const auto active = touches_.find(id);
        if (active == touches_.end() || active->second.touch != touch) {
            handler->touchCancelled(*touch);  // the touch ended inside touchBegan
            break;
        }
        if (find(candidate.key) == nullptr) {
            handler->touchCancelled(*touch);  // claimed, then removed itself: its one end
            continue;
        }
        active->second.claimants.push_back(candidate.key);
        if (swallows) break;
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) compact();

    const auto active = touches_.find(id);
    if (active != touches_.end() && active->second.touch == touch && active->second.claimants.empty()) touches_.erase(active);
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    const auto active = touches_.find(id);
    if (active == touches_.end()) return;
    const std::shared_ptr<Touch> touch = active->second.touch;
    touch->moveTo(location);
    ++dispatchDepth_;
    const std::vector<const TouchHandler*> claimants = active->second.claimants;
    for (const TouchHandler* key : claimants) {
        // Still a claimant? (removal cancels it; the touch may have ended meanwhile)
        const auto now = touches_.find(id);
        if (now == touches_.end() || now->second.touch != touch) break;
        const auto& current = now->second.claimants;
        if (std::find(current.begin(), current.end(), key) == current.end()) continue;
        const Entry* entry = find(key);
        const std::shared_ptr<TouchHandler> handler = entry != nullptr ? entry->handler.lock() : nullptr;
        if (handler) handler->touchMoved(*touch);
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) compact();
}

void TouchDispatcher::touchEnded(int id, Vec2 location) { finishTouch(id, location, Phase::Ended); }

void TouchDispatcher::touchCancelled(int id, Vec2 location) { finishTouch(id, location, Phase::Cancelled); }

// The touch leaves the table before any handler hears of it, so nothing can end it twice.
void TouchDispatcher::finishTouch(int id, Vec2 location, Phase phase) {
    const auto active = touches_.find(id);
    if (active == touches_.end()) return;
    ActiveTouch finished = std::move(active->second);
    touches_.erase(active);
    if (finished.touch->location() != location) finished.touch->moveTo(location);

    // Taken before any callback: a claimant removed by an earlier one still gets this, its one end.
    std::vector<std::weak_ptr<TouchHandler>> recipients;
    for (const TouchHandler* key : finished.claimants) {
        if (const Entry* entry = find(key)) recipients.push_back(entry->handler);
    }
    ++dispatchDepth_;
    for (const auto& recipient : recipients) {
        const std::shared_ptr<TouchHandler> handler = recipient.lock();
        if (!handler) continue;
        if (phase == Phase::Ended) {
            handler->touchEnded(*finished.touch);
        } else {
            handler->touchCancelled(*finished.touch);
        }
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) compact();
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> down;
    for (const auto& [id, active] : touches_) down.emplace_back(id, active.touch->location());
    for (const auto& [id, location] : down) finishTouch(id, location, Phase::Cancelled);
}

}  // namespace fw

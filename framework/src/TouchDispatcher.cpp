/*
 * Routes touches to registered handlers. Entries are kept sorted by priority, then by registration
 * order. touchBegan offers a new touch in offeringOrder, which also places handlers bound to nodes
 * by the running scene's drawing order; each handler that accepts becomes a claimant, stopping at
 * the first that swallows. Moves, ends and cancels go only to a touch's claimants. Removal marks
 * an entry, and compaction waits until dispatchDepth_ is back to zero, so entries stay in place
 * while callbacks run; the handler, and usually its node, is locked before each callback.
 */
#include "fw/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"

namespace fw {

TouchDispatcher::Entry* TouchDispatcher::find(const TouchHandler* handler) {
    for (auto& entry : entries_) {
        // Removed entries are skipped, so a handler vanishes from lookups as soon as it is
        // removed, before compaction.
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
    // Stable, lowest priority number first; ties go by order, the registration counter.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
}

void TouchDispatcher::addTargetedHandler(const std::shared_ptr<TouchHandler>& handler, int priority, bool swallowsTouches,
                                         const std::shared_ptr<Node>& boundNode) {
    if (!handler) return;
    Entry* entry = find(handler.get());
    // A handler already present is updated in place rather than listed twice.
    if (entry == nullptr) {
        entries_.emplace_back();
        entry = &entries_.back();
        entry->key = handler.get();
    }
    entry->handler = handler;
    entry->priority = priority;
    entry->swallows = swallowsTouches;
    // Re-adding takes a fresh order, so the handler moves behind others of equal priority.
    entry->order = nextOrder_++;
    entry->bound = boundNode != nullptr;
    entry->node = boundNode;
    // During a dispatch the loop walks a snapshot, so sorting the live list is safe.
    sortEntries();
}

void TouchDispatcher::removeHandler(const TouchHandler* handler) {
    Entry* entry = find(handler);
    if (entry == nullptr) return;
    // Marked rather than erased, so a dispatch walking entries_ doesn't lose its place.
    entry->removed = true;
    // The handler and its node are held for the cancel callbacks below.
    const std::shared_ptr<TouchHandler> alive = entry->handler.lock();
    const std::shared_ptr<Node> keepNode = entry->node.lock();
    // Its claimed touches end for it now, as cancelled.
    std::vector<std::shared_ptr<Touch>> cancelled;
    for (auto& [id, active] : touches_) {
        auto& claimants = active.claimants;
        const auto it = std::find(claimants.begin(), claimants.end(), handler);
        if (it == claimants.end()) continue;
        claimants.erase(it);
        cancelled.push_back(active.touch);
    }
    // Compaction waits while any dispatch is running; that dispatch compacts when it finishes.
    if (dispatchDepth_ == 0) compact();
    if (alive) {
        // Cancels come after the handler has left every claimant list, so its callbacks already
        // see it gone.
        for (const auto& touch : cancelled) alive->touchCancelled(*touch);
    }
}

void TouchDispatcher::removeAllHandlers() {
    // Keys are gathered first because each removeHandler may compact entries_.
    std::vector<const TouchHandler*> keys;
    for (const auto& entry : entries_) {
        if (!entry.removed) keys.push_back(entry.key);
    }
    for (const TouchHandler* key : keys) removeHandler(key);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const { return find(handler) != nullptr; }

void TouchDispatcher::setPriority(const TouchHandler* handler, int priority) {
    // A changed priority re-sorts at once but keeps the handler's registration order.
    if (Entry* entry = find(handler)) {
        entry->priority = priority;
        sortEntries();
    }
}

void TouchDispatcher::compact() {
    // Also drops entries whose handler died without being removed.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed || e.handler.expired(); }),
                   entries_.end());
}

namespace {

// Ranks the visible nodes of the running scene in drawing order (later = on top).
void rankDrawingOrder(Node& node, std::unordered_map<const Node*, std::size_t>& ranks) {
    // A hidden node's whole subtree gets no rank.
    if (!node.isVisible()) return;
    node.sortAllChildren();
    const auto& children = node.children();
    std::size_t i = 0;
    // Children with negative z are ranked before the node, the rest after: a node N with children
    // A (z -1) and B (z 0) ranks A 0, N 1, B 2. A rank is the map's size at insertion.
    for (; i < children.size() && children[i]->zOrder() < 0; ++i) rankDrawingOrder(*children[i], ranks);
    ranks.emplace(&node, ranks.size());
    for (; i < children.size(); ++i) rankDrawingOrder(*children[i], ranks);
}

}  // namespace

std::vector<TouchDispatcher::Entry> TouchDispatcher::offeringOrder() const {
    std::vector<Entry> live;
    bool anyBound = false;
    for (const Entry& entry : entries_) {
        if (entry.removed) continue;
        live.push_back(entry);
        anyBound = anyBound || entry.bound;
    }
    // With no bound entries, the sorted list is already the offering order.
    if (!anyBound) return live;

    std::unordered_map<const Node*, std::size_t> ranks;
    if (const auto scene = Director::shared().runningScene()) rankDrawingOrder(*scene, ranks);
    std::vector<std::pair<Entry, std::size_t>> ranked;
    for (Entry& entry : live) {
        std::size_t rank = 0;
        if (entry.bound) {
            const auto node = entry.node.lock();
            const auto it = node ? ranks.find(node.get()) : ranks.end();
            if (it == ranks.end()) continue;  // off stage or hidden
            rank = it->second;
        }
        ranked.emplace_back(std::move(entry), rank);
    }
    // Within a priority, bound entries come before unbound ones, with the node drawn last (highest
    // rank) first; unbound ones keep registration order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first.priority != b.first.priority) return a.first.priority < b.first.priority;
        if (a.first.bound != b.first.bound) return a.first.bound;
        if (a.first.bound) return a.second > b.second;
        return a.first.order < b.first.order;
    });
    std::vector<Entry> ordered;
    ordered.reserve(ranked.size());
    for (auto& [entry, rank] : ranked) ordered.push_back(std::move(entry));
    placeAheadOfDescendants(ordered);
    return ordered;
}

namespace {
bool isDescendantOf(const Node* node, const Node& ancestor) {
    // Strict: a node isn't its own descendant, and null has none.
    for (const Node* up = node != nullptr ? node->parent() : nullptr; up != nullptr; up = up->parent()) {
        if (up == &ancestor) return true;
    }
    return false;
}
}  // namespace

// A node that hears touches ahead of its descendants (a scroll view) moves up past the run of its
// descendants just before it, and past nothing else: a layer drawn over it keeps its turn. It stops
// at a descendant of the same kind, so an inner scroll view keeps its turn before the outer one.
void TouchDispatcher::placeAheadOfDescendants(std::vector<Entry>& ordered) {
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const auto node = ordered[i].bound ? ordered[i].node.lock() : nullptr;
        if (!node || !node->touchesAheadOfDescendants()) continue;
        // Bubbles left one step at a time: [child C, child D, scroll S] becomes [S, C, D]. An
        // unbound or dead neighbour has no node, so isDescendantOf is false and the loop stops
        // before that neighbour is dereferenced.
        for (std::size_t at = i; at > 0; --at) {
            const auto before = ordered[at - 1].bound ? ordered[at - 1].node.lock() : nullptr;
            if (!isDescendantOf(before.get(), *node) || before->touchesAheadOfDescendants()) break;
            std::swap(ordered[at - 1], ordered[at]);
        }
    }
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // A begin for an id still down cancels the old touch first, even while disabled.
    if (touches_.count(id) != 0) finishTouch(id, location, Phase::Cancelled);
    if (!enabled_) return;
    auto touch = std::make_shared<Touch>(id, location);
    // The touch is in the table before any handler hears of it, so a handler can move, end or
    // claim it from inside touchBegan.
    touches_[id] = ActiveTouch{touch, {}};

    ++dispatchDepth_;
    // Offered from a copy, so handlers added or removed by callbacks don't change this pass.
    const std::vector<Entry> snapshot = offeringOrder();
    for (const Entry& candidate : snapshot) {
        const Entry* live = find(candidate.key);
        if (live == nullptr) continue;  // removed during this dispatch
        const std::shared_ptr<TouchHandler> handler = live->handler.lock();
        const std::shared_ptr<Node> keepNode = live->node.lock();  // a responder may drop its last owner
        if (!handler) continue;
        // Read before the callback, which may add handlers and so reallocate entries_, leaving
        // live dangling.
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
        // A swallowing claimant stops the offer; later handlers never see this touch.
        if (swallows) break;
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) compact();

    const auto active = touches_.find(id);
    // A touch nobody claimed is dropped, so its moves and its end are ignored.
    if (active != touches_.end() && active->second.touch == touch && active->second.claimants.empty()) touches_.erase(active);
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    const auto active = touches_.find(id);
    if (active == touches_.end()) return;
    const std::shared_ptr<Touch> touch = active->second.touch;
    touch->moveTo(location);
    ++dispatchDepth_;
    // Copied because callbacks may change the claimant list.
    const std::vector<const TouchHandler*> claimants = active->second.claimants;
    for (const TouchHandler* key : claimants) {
        // Still a claimant? (removal cancels it; the touch may have ended meanwhile)
        const auto now = touches_.find(id);
        // Stops if the touch ended, or its id was reused by a new touch, during a callback.
        if (now == touches_.end() || now->second.touch != touch) break;
        const auto& current = now->second.claimants;
        if (std::find(current.begin(), current.end(), key) == current.end()) continue;
        const Entry* entry = find(key);
        const std::shared_ptr<TouchHandler> handler = entry != nullptr ? entry->handler.lock() : nullptr;
        const std::shared_ptr<Node> keepNode = entry != nullptr ? entry->node.lock() : nullptr;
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
    // Only a changed location is applied.
    if (finished.touch->location() != location) finished.touch->moveTo(location);

    // Taken before any callback: a claimant removed by an earlier one still gets this, its one end.
    std::vector<std::pair<std::weak_ptr<TouchHandler>, std::weak_ptr<Node>>> recipients;
    for (const TouchHandler* key : finished.claimants) {
        if (const Entry* entry = find(key)) recipients.emplace_back(entry->handler, entry->node);
    }
    ++dispatchDepth_;
    for (const auto& [recipient, node] : recipients) {
        const std::shared_ptr<TouchHandler> handler = recipient.lock();
        const std::shared_ptr<Node> keepNode = node.lock();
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
    // Ids are copied first because finishTouch erases from touches_.
    for (const auto& [id, location] : down) finishTouch(id, location, Phase::Cancelled);
}

void TouchDispatcher::claimTouchExclusively(int id, const TouchHandler* keeper) {
    const auto active = touches_.find(id);
    if (active == touches_.end()) return;
    auto& claimants = active->second.claimants;
    // A keeper that isn't a claimant changes nothing.
    if (std::find(claimants.begin(), claimants.end(), keeper) == claimants.end()) return;

    // The claimant list is settled before anyone hears of it, so a callback that moves or ends the
    // touch sees the keeper as its only claimant.
    std::vector<std::weak_ptr<TouchHandler>> losers;
    for (const TouchHandler* key : claimants) {
        if (key == keeper) continue;
        if (const Entry* entry = find(key)) losers.push_back(entry->handler);
    }
    claimants.assign(1, keeper);
    const std::shared_ptr<Touch> touch = active->second.touch;
    ++dispatchDepth_;
    for (const auto& loser : losers) {
        if (const std::shared_ptr<TouchHandler> handler = loser.lock()) handler->touchCancelled(*touch);
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) compact();
}

void TouchDispatcher::claimTouchExclusively(int id, const Node& keeper) {
    const auto active = touches_.find(id);
    if (active == touches_.end()) return;
    for (const TouchHandler* key : active->second.claimants) {
        const Entry* entry = find(key);
        // The first claimant bound to this node is kept; if none is, nothing changes.
        if (entry != nullptr && entry->bound && entry->node.lock().get() == &keeper) {
            claimTouchExclusively(id, key);
            return;
        }
    }
}

}  // namespace fw

#pragma once
// Routes touches to targeted handlers.
//
// Order: lower priority numbers first. Among equal priorities, handlers bound to a node (node
// responders) come first, the node drawn on top first; then unbound handlers in order of
// registration (earlier first). A node that hears touches ahead of its descendants
// (Node::touchesAheadOfDescendants, a scroll view) comes before the descendants just ahead of it in
// that order, and before nothing else. A bound handler is offered touches only while its node is in the
// running scene with it and all its ancestors visible.
// A began is offered to each handler in that order until one that swallows claims it. Moves and the
// end of a touch go only to the handlers that claimed its began, in the same order.
// Pairing: every claimed began gets exactly one ended or cancelled. Removing a handler that holds
// claimed touches sends it touchCancelled for each of them at once (if it is still alive).
//
// Handlers are held weakly: a handler that is destroyed simply drops out. Handlers added during a
// dispatch are offered touches from the next event on; handlers removed during one are skipped.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "fw/Geometry.h"
#include "fw/Touch.h"
#include "fw/TouchHandler.h"

namespace fw {

class Node;

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Registering a handler again changes its priority and swallowing (keeps its claimed touches;
    // its place among equal priorities becomes the latest).
    // `boundNode` (optional) ties the handler to a node for the drawing-order rule above.
    void addTargetedHandler(const std::shared_ptr<TouchHandler>& handler, int priority, bool swallowsTouches,
                            const std::shared_ptr<Node>& boundNode = nullptr);
    void removeHandler(const TouchHandler* handler);
    void removeAllHandlers();
    bool hasHandler(const TouchHandler* handler) const;
    void setPriority(const TouchHandler* handler, int priority);

    // While disabled, new touches reach nobody; touches already claimed still get their end.
    bool isDispatchEvents() const { return enabled_; }
    void setDispatchEvents(bool enabled) { enabled_ = enabled; }

    // Input from the host, in world points. Unknown ids of moved/ended/cancelled are ignored; a began
    // with an id that is still down ends the old touch as cancelled first.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Cancels every touch that is down (the window lost focus, the director was reset).
    void cancelAllTouches();

    // Leaves the touch to `keeper` alone: every other claimant hears touchCancelled now and nothing
    // more of it (a scroll view taking a drag away from the buttons inside it). Nothing happens when
    // the touch is not down or `keeper` has not claimed it.
    void claimTouchExclusively(int id, const TouchHandler* keeper);
    // The same for the responder of a node (a node with user interaction enabled).
    void claimTouchExclusively(int id, const Node& keeper);

    // Touches currently down.
    std::size_t activeTouchCount() const { return touches_.size(); }

private:
    struct Entry {
        std::weak_ptr<TouchHandler> handler;
        const TouchHandler* key = nullptr;
        int priority = 0;
        bool swallows = false;
        std::uint64_t order = 0;
        bool removed = false;
        bool bound = false;
        std::weak_ptr<Node> node;
    };
    struct ActiveTouch {
        std::shared_ptr<Touch> touch;
        std::vector<const TouchHandler*> claimants;  // in dispatch order
    };
    enum class Phase { Moved, Ended, Cancelled };

    Entry* find(const TouchHandler* handler);
    const Entry* find(const TouchHandler* handler) const;
    void sortEntries();
    // The handlers to offer a new touch to, in offering order.
    std::vector<Entry> offeringOrder() const;
    static void placeAheadOfDescendants(std::vector<Entry>& ordered);
    void finishTouch(int id, Vec2 location, Phase phase);
    void compact();

    std::vector<Entry> entries_;
    std::map<int, ActiveTouch> touches_;
    std::uint64_t nextOrder_ = 1;
    int dispatchDepth_ = 0;
    bool enabled_ = true;
};

}  // namespace fw

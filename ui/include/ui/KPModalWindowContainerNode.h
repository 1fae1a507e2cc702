#pragma once
// Shows pop-ups one at a time, first in first out, above a scene's content: the front pop-up over
// a black dimming layer, the others waiting. A tap outside the front pop-up (or anywhere, for one
// with fullScreenTapOffEnabled) closes it and shows the next at once. While a run is on, every
// touch that no button of the front pop-up takes is consumed here; while idle, touches go through.
// A tap before the front pop-up has begun to show (while it waits out its delay) closes nothing.
// For a button's lock time after a pop-up reaches the front behind a closed one, no control of it
// takes a tap (the second tap of a double tap stays with the queue's tap rule).
//
// The container is the parent of the pop-ups it shows; a hidden pop-up leaves it when its
// slide-out has ended, so a long session does not pile them up. Queue a new pop-up object each
// time.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "fw/Node.h"

namespace zel {

class KPModalWindowContainerNodeDelegate;
class PopUp;

class KPModalWindowContainerNode : public fw::Node {
public:
    static std::shared_ptr<KPModalWindowContainerNode> create();
    KPModalWindowContainerNode();

    // Appends the pop-up; into an empty queue it starts a run and shows after `delay` seconds
    // (a pop-up that has to wait ignores its delay).
    void enqueue(const std::shared_ptr<PopUp>& popUp, float delayIfFirst);
    // Hides and drops the front pop-up, then shows the next at once or ends the run.
    void dequeue();
    // Drops every waiting pop-up unseen, then dequeues the front one. Nothing on an empty queue.
    void dequeueAll();

    bool isPopUpShowing() const { return isPopUpShowing_; }
    // The kind of the front pop-up while a run is on.
    std::optional<std::type_index> getCurrentPopUpClass() const;
    const std::vector<std::shared_ptr<PopUp>>& queue() const { return queue_; }

    std::shared_ptr<KPModalWindowContainerNodeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KPModalWindowContainerNodeDelegate>& delegate) { delegate_ = delegate; }

    bool touchBegan(const fw::Touch& touch) override;
    // True while the front pop-up waits out its delay, before its slide in has begun.
    bool isFrontPopUpWaiting() const;

    void showPopup(const std::shared_ptr<PopUp>& popUp, float delay);
    void firstModalWindowWillAppear();
    void modalWindowsDidAllDisappear();

private:
    void removeHiddenWhenStill();
    // The container hears touches ahead of the front pop-up's controls for a while.
    void lockFrontControlsForTime(double seconds);

    std::vector<std::shared_ptr<PopUp>> queue_;
    std::vector<std::shared_ptr<PopUp>> hidden_;  // sliding out, still children
    bool isPopUpShowing_ = false;
    std::weak_ptr<KPModalWindowContainerNodeDelegate> delegate_;
};

}  // namespace zel

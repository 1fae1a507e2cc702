#pragma once
// What a modal queue tells its owner. Every step is optional: the defaults do nothing.
namespace zel {

class KPModalWindowContainerNode;
class PopUp;

class KPModalWindowContainerNodeDelegate {
public:
    virtual ~KPModalWindowContainerNodeDelegate() = default;
    // A pop-up was queued into an empty queue and is about to show.
    virtual void modalWindowContainerWillShowFirstModal(KPModalWindowContainerNode&) {}
    // A pop-up reached the front and comes on screen after `delay` seconds.
    virtual void modalWindowContainerWillShowModal(KPModalWindowContainerNode&, PopUp&, float /*delay*/) {}
    // The queue has run empty (also after a dequeue on an empty queue).
    virtual void modalWindowContainerAllDequeued(KPModalWindowContainerNode&) {}
};

}  // namespace zel

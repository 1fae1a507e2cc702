#pragma once
// What a modal queue tells its owner. Both steps are optional: the defaults do nothing.
namespace zel {

class KPModalWindowContainerNode;

class KPModalWindowContainerNodeDelegate {
public:
    virtual ~KPModalWindowContainerNodeDelegate() = default;
    // A pop-up was queued into an empty queue and is about to show.
    virtual void modalWindowContainerWillShowFirstModal(KPModalWindowContainerNode&) {}
    // The queue has run empty (also after a dequeue on an empty queue).
    virtual void modalWindowContainerAllDequeued(KPModalWindowContainerNode&) {}
};

}  // namespace zel

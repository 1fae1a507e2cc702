#pragma once
// What a scroll view tells its delegate. Every call is optional.
namespace fw {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // After every change of the scroll position: each drag move, each frame of inertia, bounce and
    // animated scrolling, and each position set in code.
    virtual void scrollViewDidScroll(ScrollView&) {}
    // The finger has moved far enough: a drag starts (inner controls have just lost the touch).
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The finger is up; `willDecelerate` when inertia or a bounce follows.
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    // The view has come to rest: its inertia or bounce has ended or a touch has stopped it, or a
    // drag has ended without inertia. Every drag is followed by exactly one such call.
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
};

}  // namespace fw

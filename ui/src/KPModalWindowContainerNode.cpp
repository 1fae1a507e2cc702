/*
 * Queues pop-ups and shows one at a time. The front pop-up is on screen over a dimming layer;
 * closing it slides it out and shows the next. Closed pop-ups wait in hidden_ until they stop
 * moving, and a scheduled check then removes them. Three named schedules hold the timing state:
 * the front still waiting out its delay, a short spell when this node takes touches ahead of the
 * new front's buttons, and the removal check. The delegate hears when the first pop-up appears,
 * when each is shown, and when all are gone.
 */
#include "ui/KPModalWindowContainerNode.h"

#include <algorithm>

#include "fw/LayerColor.h"
#include "fw/Touch.h"
#include "ui/KPBaseButton.h"
#include "ui/KPModalWindowContainerNodeDelegate.h"
#include "ui/KPPositionHelper.h"
#include "ui/PopUp.h"

namespace zel {
namespace {
constexpr fw::Color4F kDimming{0.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* kRemoveHiddenKey = "removeHiddenPopUps";
constexpr const char* kFrontWaitsKey = "frontPopUpWaits";
constexpr const char* kFrontControlsLockKey = "frontPopUpControlsLocked";
}  // namespace

std::shared_ptr<KPModalWindowContainerNode> KPModalWindowContainerNode::create() {
    return std::make_shared<KPModalWindowContainerNode>();
}

KPModalWindowContainerNode::KPModalWindowContainerNode() {
    setContentSize({KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()});
}

// Null is ignored. Only a pop-up that lands in an empty queue is shown at once, with delayIfFirst;
// later ones wait for dequeue.
void KPModalWindowContainerNode::enqueue(const std::shared_ptr<PopUp>& popUp, float delayIfFirst) {
    if (!popUp) return;
    queue_.push_back(popUp);
    if (queue_.size() != 1) return;
    firstModalWindowWillAppear();
    showPopup(queue_.front(), delayIfFirst);
}

// On an empty queue it still clears the wait and reports that all pop-ups are gone.
void KPModalWindowContainerNode::dequeue() {
    if (!queue_.empty()) {
        const std::shared_ptr<PopUp> front = queue_.front();
        front->fadeOutFadeOverlay();
        front->transitionOffScreenWithDelay(0.0f);
        queue_.erase(queue_.begin());
        hidden_.push_back(front);
        // The check runs on each update until it unschedules itself once hidden_ is empty.
        schedule(kRemoveHiddenKey, [this](double) { removeHiddenWhenStill(); });
    }
    unschedule(kFrontWaitsKey);
    if (queue_.empty()) {
        modalWindowsDidAllDisappear();
    } else {
        showPopup(queue_.front(), 0.0f);
        // The finger that closed the card before may tap again at once, where the new card's
        // buttons now are: that tap must not answer a card the player has not seen.
        lockFrontControlsForTime(KPBaseButton::kTouchLockSeconds);
    }
}

void KPModalWindowContainerNode::dequeueAll() {
    if (queue_.empty()) return;
    // Only the front is kept, so dequeue closes it and finds the queue empty. The others are
    // dropped without ever being shown.
    queue_.resize(1);
    dequeue();
}

std::optional<std::type_index> KPModalWindowContainerNode::getCurrentPopUpClass() const {
    // typeid of the dereferenced front gives its dynamic class, not PopUp.
    if (!isPopUpShowing_ || queue_.empty()) return std::nullopt;
    const PopUp& front = *queue_.front();
    return std::type_index(typeid(front));
}

void KPModalWindowContainerNode::showPopup(const std::shared_ptr<PopUp>& popUp, float delay) {
    // A pop-up shown again before its earlier slide-out ended stays.
    hidden_.erase(std::remove(hidden_.begin(), hidden_.end(), popUp), hidden_.end());
    // Adds the pop-up only when it isn't already a child, taking it from any other parent first.
    if (popUp->parent() != this) {
        if (popUp->parent() != nullptr) popUp->removeFromParent(false);
        addChild(popUp);
    }
    if (delay > 0.0f) {
        // The callback is empty because the key only marks the front as waiting until the delay
        // ends; touchBegan ignores taps meanwhile.
        scheduleOnce([] {}, delay, kFrontWaitsKey);
    } else {
        unschedule(kFrontWaitsKey);
    }
    popUp->fadeInFadeOverlayWithColor(kDimming, delay);
    popUp->transitionOnScreenWithDelay(delay);
    if (const auto owner = delegate()) owner->modalWindowContainerWillShowModal(*this, *popUp, delay);
}

void KPModalWindowContainerNode::firstModalWindowWillAppear() {
    isPopUpShowing_ = true;
    setUserInteractionEnabled(true);
    if (const auto owner = delegate()) owner->modalWindowContainerWillShowFirstModal(*this);
}

void KPModalWindowContainerNode::modalWindowsDidAllDisappear() {
    isPopUpShowing_ = false;
    unschedule(kFrontControlsLockKey);
    setTouchesAheadOfDescendants(false);
    setUserInteractionEnabled(false);
    if (const auto owner = delegate()) owner->modalWindowContainerAllDequeued(*this);
}

bool KPModalWindowContainerNode::touchBegan(const fw::Touch& touch) {
    // Taps are swallowed, and nothing closes, while no pop-up shows or the front is still waiting.
    if (!isPopUpShowing_ || queue_.empty() || isFrontPopUpWaiting()) return true;
    const PopUp& front = *queue_.front();
    if (front.fullScreenTapOffEnabled()) {
        dequeue();
        return true;
    }
    const fw::Vec2 at = convertTouchToNodeSpace(touch);
    const fw::Size size = front.contentSize();
    // The box treats the pop-up's position as its centre. A 300×200 pop-up at (160,240) spans x 10
    // to 310 and y 140 to 340, and a tap outside that closes it.
    const fw::Rect box{front.positionX() - size.width / 2.0f, front.positionY() - size.height / 2.0f, size.width,
                       size.height};
    if (!box.containsPoint(at)) dequeue();
    return true;
}

bool KPModalWindowContainerNode::isFrontPopUpWaiting() const { return isScheduled(kFrontWaitsKey); }

void KPModalWindowContainerNode::lockFrontControlsForTime(double seconds) {
    setTouchesAheadOfDescendants(true);
    // Once the lock ends, touches go back to the pop-up's own controls.
    scheduleOnce([this] { setTouchesAheadOfDescendants(false); }, seconds, kFrontControlsLockKey);
}

// A hidden pop-up leaves once nothing moves it or its dimming layer any more.
void KPModalWindowContainerNode::removeHiddenWhenStill() {
    // A pop-up is still when it has no running actions and its dimming layer is absent or already
    // detached.
    auto still = [](const std::shared_ptr<PopUp>& popUp) {
        const auto& layer = popUp->fadeOverlay();
        return popUp->numberOfRunningActions() == 0 && (!layer || layer->parent() == nullptr);
    };
    // The finished pop-ups are collected first, so they leave hidden_ before they are taken off
    // this node.
    std::vector<std::shared_ptr<PopUp>> done;
    for (const auto& popUp : hidden_) {
        if (still(popUp)) done.push_back(popUp);
    }
    hidden_.erase(std::remove_if(hidden_.begin(), hidden_.end(), still), hidden_.end());
    for (const auto& popUp : done) {
        // A pop-up that has since moved to another parent is left there.
        if (popUp->parent() == this) popUp->removeFromParentAndCleanup(true);
    }
    if (hidden_.empty()) unschedule(kRemoveHiddenKey);
}

}  // namespace zel

#pragma once
// The map's vertical scroll view. It owns the map content and limits scrolling to the window of
// loaded worlds; scrolling within 100 points (200 on iPad) of a loaded edge locks scrolling where
// it is, shows a loading bar at that edge and moves the window 1.5 s later; the new limits apply
// 1.0 s after the window changed (at once, with a jump to the last played level, when the change
// came from autoScrollToLastPlayed). Every scroll step, automatic scrolls included, posts the
// map-scrolled notification. A delayed load or limits step belongs to the window change it was
// made for: once another change (a load, or the reload around the last played level after a
// social-network refresh) came first, it does nothing.
//
// Scroll positions grow upward (the map scene turns flipped coordinates off); the content sits at
// the negated scroll position.
#include <memory>

#include "fw/ScrollView.h"
#include "fw/ScrollViewDelegate.h"
#include "platform/ObserverToken.h"

namespace fw {
class LayerColor;
}

namespace zel {

class KPMapContentNode;
class KPMapContentNodeDelegate;

class KPMapScrollView : public fw::ScrollView, public fw::ScrollViewDelegate {
public:
    static constexpr float kPhoneEdgeZone = 100.0f;
    static constexpr float kIPadEdgeZone = 200.0f;
    static constexpr double kLoadDelay = 1.5;
    static constexpr double kApplyLimitsDelay = 1.0;
    static constexpr double kAutoScrollSeconds = 1.0;
    static constexpr double kAutoScrollEaseRate = 3.0;
    static constexpr unsigned kLoadingBarColor = 0x738EBA;
    static constexpr unsigned kSideColor = 0x465766;

    // The map content and a screen-sized view around it; no world is loaded until
    // autoScrollToLastPlayed.
    static std::shared_ptr<KPMapScrollView> initKPMapContentNode();
    explicit KPMapScrollView(fw::Size viewSize);
    ~KPMapScrollView() override;

    float minScrollY() const override { return curMinScrollY_; }
    float maxScrollY() const override { return curMaxScrollY_; }
    float absMinScrollY() const { return absMinScrollY_; }
    float absMaxScrollY() const { return absMaxScrollY_; }
    // Kept within the absolute limits.
    void setCurMinScrollY(float y);
    void setCurMaxScrollY(float y);

    void setMapContentNodeDelegate(std::weak_ptr<KPMapContentNodeDelegate> delegate);
    const std::shared_ptr<KPMapContentNode>& mapContent() const { return content_; }

    // Loads the window around the last played level and centres that level once it is loaded.
    void autoScrollToLastPlayed();
    // Scrolls up by dy over 1.0 s (an eased move of the content).
    void autoScrollShiftY(float dy);
    void cleanUpBeforeTransitionOff();
    void disableMapScrollViewInteraction();
    void enableMapScrollViewInteraction();

    bool isLoading() const { return isLoading_; }
    bool isAutoScrolling() const { return isAutoScrolling_; }
    bool shouldAutoUpdateToLastPlayed() const { return shouldAutoUpdateToLastPlayed_; }
    const std::shared_ptr<fw::LayerColor>& loadingHUDTop() const { return loadingHUDTop_; }
    const std::shared_ptr<fw::LayerColor>& loadingHUDBottom() const { return loadingHUDBottom_; }
    // The y at which each bar rests while shown and while hidden.
    float topBarShownY() const;
    float topBarHiddenY() const;
    float bottomBarShownY() const;
    float bottomBarHiddenY() const;

    // The edge check and the map-scrolled notification.
    void scrollViewDidScroll(fw::ScrollView&) override;
    void scrollViewWillBeginDragging(fw::ScrollView&) override;
    void scrollViewDidEndDecelerating(fw::ScrollView&) override;
    void update(double dt) override;
    // Also busy while an automatic scroll runs (its edge checks happen in update).
    bool updateIsResting() const override;

    void onWorldsStatusUpdated();
    // Hides both bars, unlocks interaction and takes the content's window as the limits.
    void realOnWorldStatusUpdated();

private:
    void createLoadingMiniHUDs();
    void edgeCheck();
    void showBar(fw::LayerColor& bar, float y);
    void hideBar(fw::LayerColor& bar, float y);
    // Runs `step` after `delay` seconds, unless this view is gone or the window changed by then.
    void afterDelay(double delay, void (KPMapScrollView::*step)());
    // Every change of the window of loaded worlds this view asks for goes through here.
    void changeWindow(void (KPMapContentNode::*change)());
    void loadAbove();
    void loadBelow();
    float edgeZone() const;

    std::shared_ptr<KPMapContentNode> content_;
    float absMinScrollY_ = 0.0f;
    float absMaxScrollY_ = 0.0f;
    float curMinScrollY_ = 0.0f;
    float curMaxScrollY_ = 0.0f;
    bool isLoading_ = false;
    bool shouldAutoUpdateToLastPlayed_ = false;
    bool isAutoScrolling_ = false;
    // Counts the window changes; a delayed step made before the latest one is stale.
    unsigned windowGeneration_ = 0;
    std::shared_ptr<fw::LayerColor> loadingHUDTop_;
    std::shared_ptr<fw::LayerColor> loadingHUDBottom_;
    plat::ObserverToken statusObserver_;
    plat::ObserverToken dataProcessedObserver_;
    plat::ObserverToken sessionClosedObserver_;
};

}  // namespace zel

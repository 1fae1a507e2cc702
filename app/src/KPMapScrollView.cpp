/*
 * A vertical-only scroll view over a KPMapContentNode that holds a window of loaded worlds. When
 * scrolling comes within an edge zone of the current limits, it freezes touches, shows a loading
 * bar, prefetches, and after kLoadDelay has the content load one more world above or below. A
 * map-status notification then lifts the bars, re-enables touch and resets curMin/curMax from the
 * content's loaded extent, clamped to the absolute limits. windowGeneration_ is bumped on every
 * window change so that delayed steps scheduled for an older window are dropped. Every edge check
 * also posts the map-scrolled notification that map item buttons use to hide off screen.
 */
#include "app/KPMapScrollView.h"

#include <algorithm>
#include <cmath>

#include "app/KPMapContentNode.h"
#include "fw/Actions.h"
#include "fw/LayerColor.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPProgressBarNode.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

// The side layers draw above the loading bars (55 > 50).
constexpr int kSideLayersZOrder = 55;
constexpr int kLoadingBarsZOrder = 50;
constexpr float kTopBarHeight = 130.0f;
constexpr float kTopBarProgressY = 40.0f;
constexpr float kBottomBarHeight = 140.0f;
constexpr float kBottomBarProgressY = 100.0f;
constexpr float kTopBarHiddenGap = 10.0f;
constexpr float kBottomBarShownY = -30.0f;
constexpr float kBottomBarHiddenGap = 10.0f;

// Doubles phone values on iPad: a 140-point bottom bar becomes 280.
float forDevice(float phone) { return KPDeviceHelper::isiPad() ? phone * 2.0f : phone; }

// The waiting mark of a loading bar moves only while the bar is on screen: shown at once, hidden
// once the bar has slid away (an action on the bar, so sliding it again cancels the hiding).
void showLoadingMark(fw::Node& bar, bool shown) {
    // Only KPProgressBarNode children are affected; other children of the bar are skipped.
    for (const auto& child : bar.children()) {
        const auto mark = std::dynamic_pointer_cast<KPProgressBarNode>(child);
        if (!mark) continue;
        if (shown) {
            mark->setVisible(true);
            continue;
        }
        std::weak_ptr<KPProgressBarNode> weak = mark;
        bar.runAction(fw::Sequence::create(fw::DelayTime::create(KPTransitionHelper::kElasticDuration),
                                           fw::CallFunc::create([weak] {
                                               if (const auto alive = weak.lock()) alive->setVisible(false);
                                           })));
    }
}

}  // namespace

KPMapScrollView::KPMapScrollView(fw::Size viewSize) : fw::ScrollView(viewSize) {}

KPMapScrollView::~KPMapScrollView() = default;

std::shared_ptr<KPMapScrollView> KPMapScrollView::initKPMapContentNode() {
    const fw::Size screen{KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    auto view = std::make_shared<KPMapScrollView>(screen);
    view->content_ = KPMapContentNode::create();
    view->setFlipYCoordinates(false);
    view->setHorizontalScrollEnabled(false);
    view->setBounces(false);
    view->setContainer(view->content_);
    // The decoration within the bands' margin beyond the screen is shown (the rest hides): while
    // the map scrolls, that margin ahead is made ready for drawing before it comes into view.
    view->setDrawsAhead(KPPositionHelper::getScreenTopWithThreshold() - screen.height);
    view->isAutoScrolling_ = false;
    // Content top meets screen top at the absolute maximum: content 5000 high on a 568 screen
    // gives 4432.
    view->absMaxScrollY_ = view->content_->contentSize().height - screen.height;
    view->absMinScrollY_ = 0.0f;
    view->createLoadingMiniHUDs();
    view->isLoading_ = false;
    // The view is its own delegate, receiving the scroll callbacks below.
    view->setDelegate(std::static_pointer_cast<fw::ScrollViewDelegate>(view));

    // Full-screen layers just left and right of the view cover any horizontal spill: black on the
    // left, the side colour on the right.
    auto left = fw::LayerColor::create({0, 0, 0}, 1.0f, screen);
    left->setPosition(-screen.width, 0.0f);
    view->addChild(left, kSideLayersZOrder);
    auto right = fw::LayerColor::create(colorFromHex(kSideColor).toColor3B(), 1.0f, screen);
    right->setPosition(screen.width, 0.0f);
    view->addChild(right, kSideLayersZOrder);

    // The tokens go with the view, so the handlers never outlive it.
    KPMapScrollView* self = view.get();
    auto& centre = plat::NotificationCenter::defaultCenter();
    view->statusObserver_ = centre.addObserver(plat::kNotificationMapStatusUpdated,
                                               [self](const plat::Notification&) { self->onWorldsStatusUpdated(); });
    view->dataProcessedObserver_ = centre.addObserver(plat::kNotificationDBDataProcessed,
                                                      [self](const plat::Notification&) { self->autoScrollToLastPlayed(); });
    view->sessionClosedObserver_ = centre.addObserver(plat::kNotificationFBSessionClosed,
                                                      [self](const plat::Notification&) { self->autoScrollToLastPlayed(); });
    return view;
}

void KPMapScrollView::createLoadingMiniHUDs() {
    const float width = KPPositionHelper::getScreenWidth();
    const fw::Color3B colour = colorFromHex(kLoadingBarColor).toColor3B();
    loadingHUDTop_ = fw::LayerColor::create(colour, 1.0f, {width, forDevice(kTopBarHeight)});
    auto topMark = KPProgressBarNode::initWithProgressBarNode();
    topMark->setPosition(width / 2.0f, forDevice(kTopBarProgressY));
    loadingHUDTop_->addChild(topMark);
    loadingHUDTop_->setPosition(0.0f, 0.0f);
    addChild(loadingHUDTop_, kLoadingBarsZOrder);

    loadingHUDBottom_ = fw::LayerColor::create(colour, 1.0f, {width, forDevice(kBottomBarHeight)});
    auto bottomMark = KPProgressBarNode::initWithProgressBarNode();
    bottomMark->setPosition(width / 2.0f, forDevice(kBottomBarProgressY));
    // The bottom bar starts hidden below the screen, so its mark starts hidden too.
    bottomMark->setVisible(false);  // the bottom bar starts away
    loadingHUDBottom_->addChild(bottomMark);
    loadingHUDBottom_->setPosition(0.0f, bottomBarHiddenY());
    addChild(loadingHUDBottom_, kLoadingBarsZOrder);
}

// Example: screen 568 and bar 130 give 438, with the bar's top flush with the screen top.
float KPMapScrollView::topBarShownY() const {
    return KPPositionHelper::getScreenHeight() - loadingHUDTop_->contentSize().height;
}
// The hidden top bar sits 10 points above the screen.
float KPMapScrollView::topBarHiddenY() const { return KPPositionHelper::getScreenHeight() + kTopBarHiddenGap; }
float KPMapScrollView::bottomBarShownY() const { return forDevice(kBottomBarShownY); }
// On a phone this is -10 - 140 = -150, so the bar's top lies 10 points below the screen bottom.
float KPMapScrollView::bottomBarHiddenY() const {
    return -kBottomBarHiddenGap - loadingHUDBottom_->contentSize().height;
}

// Current limits never pass the absolute ones: setCurMinScrollY(-20) stores 0.
void KPMapScrollView::setCurMinScrollY(float y) { curMinScrollY_ = std::max(y, absMinScrollY_); }
void KPMapScrollView::setCurMaxScrollY(float y) { curMaxScrollY_ = std::min(y, absMaxScrollY_); }

void KPMapScrollView::setMapContentNodeDelegate(std::weak_ptr<KPMapContentNodeDelegate> delegate) {
    content_->setDelegate(std::move(delegate));
}

// Pins both current limits to the present position, so the view cannot scroll while a world loads.
void KPMapScrollView::showBar(fw::LayerColor& bar, float y) {
    KPTransitionHelper::transitionNodeToYPosition(bar, y);
    showLoadingMark(bar, true);
    isLoading_ = true;
    const float here = scrollPosition().y;
    setCurMaxScrollY(here);
    setCurMinScrollY(here);
}

// Limits are not restored here; realOnWorldStatusUpdated sets them afterwards.
void KPMapScrollView::hideBar(fw::LayerColor& bar, float y) {
    KPTransitionHelper::transitionNodeToYPosition(bar, y);
    showLoadingMark(bar, false);
    isLoading_ = false;
}

float KPMapScrollView::edgeZone() const { return KPDeviceHelper::isiPad() ? kIPadEdgeZone : kPhoneEdgeZone; }

// Runs the step only if the view is still alive and no window change happened since scheduling.
void KPMapScrollView::afterDelay(double delay, void (KPMapScrollView::*step)()) {
    std::weak_ptr<fw::Node> weak = shared_from_this();
    plat::RunLoop::main().performAfterDelay(delay, [weak, step, generation = windowGeneration_] {
        auto alive = std::static_pointer_cast<KPMapScrollView>(weak.lock());
        if (alive && alive->windowGeneration_ == generation) ((*alive).*step)();
    });
}

void KPMapScrollView::changeWindow(void (KPMapContentNode::*change)()) {
    // Incremented before the change, so any step already scheduled, such as a delayed
    // realOnWorldStatusUpdated, is discarded.
    ++windowGeneration_;
    ((*content_).*change)();
}

void KPMapScrollView::loadAbove() { changeWindow(&KPMapContentNode::loadOneWorldAbove); }
void KPMapScrollView::loadBelow() { changeWindow(&KPMapContentNode::loadOneWorldBelow); }

void KPMapScrollView::edgeCheck() {
    const float y = scrollPosition().y;
    const float zone = edgeZone();
    // Rounding to whole points avoids float mismatches against the absolute limit. The top load
    // starts only below the absolute maximum: with maxScrollY 2000 and a zone of 100, y ≥ 1900
    // triggers it. Because showBar sets isLoading_, at most one side starts per call.
    if (std::lround(maxScrollY()) != std::lround(absMaxScrollY_) && y >= maxScrollY() - zone && !isLoading_) {
        disableMapScrollViewInteraction();
        showBar(*loadingHUDTop_, topBarShownY());
        // Clearing the flag makes the next status update apply limits after a delay instead of
        // jumping to the last played item.
        shouldAutoUpdateToLastPlayed_ = false;
        content_->prefetchOneWorldAbove();
        afterDelay(kLoadDelay, &KPMapScrollView::loadAbove);
    }
    if (std::lround(minScrollY()) != std::lround(absMinScrollY_) && y <= minScrollY() + zone && !isLoading_) {
        disableMapScrollViewInteraction();
        showBar(*loadingHUDBottom_, bottomBarShownY());
        shouldAutoUpdateToLastPlayed_ = false;
        content_->prefetchOneWorldBelow();
        afterDelay(kLoadDelay, &KPMapScrollView::loadBelow);
    }
    // Posted on every check, even when nothing loads.
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
}

void KPMapScrollView::scrollViewDidScroll(fw::ScrollView&) { edgeCheck(); }

// Friend groups fold and map items ignore touches from the start of a drag until deceleration
// ends.
void KPMapScrollView::scrollViewWillBeginDragging(fw::ScrollView&) {
    content_->foldAllFriendGroups();
    content_->disableMapUserInteraction();
}

void KPMapScrollView::scrollViewDidEndDecelerating(fw::ScrollView&) { content_->enableMapUserInteraction(); }

void KPMapScrollView::update(double dt) {
    fw::ScrollView::update(dt);
    // An auto-scroll moves the content by an action rather than by scroll callbacks, so the edges
    // are checked each frame while it runs and touch is enabled.
    if (isUserInteractionEnabled() && isAutoScrolling_) edgeCheck();
}

bool KPMapScrollView::updateIsResting() const { return fw::ScrollView::updateIsResting() && !isAutoScrolling_; }

// The flag makes the next status update centre on the last played item.
void KPMapScrollView::autoScrollToLastPlayed() {
    shouldAutoUpdateToLastPlayed_ = true;
    changeWindow(&KPMapContentNode::loadWorldsAroundLastPlayedMapItem);
}

void KPMapScrollView::onWorldsStatusUpdated() {
    if (shouldAutoUpdateToLastPlayed_) {
        realOnWorldStatusUpdated();
        // Example: the item at y 3000 on a 568 screen gives a scroll y of 2716; the edge check
        // then runs from there.
        setScrollPosition({0.0f, content_->getUserLastPlayedMapItemYPos() - KPPositionHelper::getScreenHeight() / 2.0f});
        edgeCheck();
        shouldAutoUpdateToLastPlayed_ = false;
    } else {
        // Without centring, the new limits are applied after kApplyLimitsDelay, unless another
        // window change cancels them first.
        afterDelay(kApplyLimitsDelay, &KPMapScrollView::realOnWorldStatusUpdated);
    }
}

// Both bars are hidden whichever one was shown. The maximum is the content's top minus one screen
// height and the minimum its bottom, both clamped.
void KPMapScrollView::realOnWorldStatusUpdated() {
    hideBar(*loadingHUDBottom_, bottomBarHiddenY());
    hideBar(*loadingHUDTop_, topBarHiddenY());
    enableMapScrollViewInteraction();
    setCurMaxScrollY(content_->curTopY() - KPPositionHelper::getScreenHeight());
    setCurMinScrollY(content_->curBottomY());
}

// Moves the content down by dy (its y decreases) over kAutoScrollSeconds. isAutoScrolling_ is true
// only while the move runs, and the weak capture makes the flag changes no-ops once the view is
// gone.
void KPMapScrollView::autoScrollShiftY(float dy) {
    std::weak_ptr<fw::Node> weak = shared_from_this();
    auto setScrolling = [weak](bool scrolling) {
        return fw::CallFunc::create([weak, scrolling] {
            if (auto alive = std::static_pointer_cast<KPMapScrollView>(weak.lock())) alive->isAutoScrolling_ = scrolling;
        });
    };
    const fw::Vec2 here = content_->position();
    content_->runAction(fw::Sequence::create({
        setScrolling(true),
        fw::EaseInOut::create(fw::MoveTo::create(kAutoScrollSeconds, {here.x, here.y - dy}), kAutoScrollEaseRate),
        setScrolling(false),
    }));
}

void KPMapScrollView::cleanUpBeforeTransitionOff() { content_->cleanUpBeforeTransitionOffScreen(); }

// Paired with enableMapScrollViewInteraction: both the view and the map items are switched
// together.
void KPMapScrollView::disableMapScrollViewInteraction() {
    setUserInteractionEnabled(false);
    content_->disableMapUserInteraction();
}

void KPMapScrollView::enableMapScrollViewInteraction() {
    setUserInteractionEnabled(true);
    content_->enableMapUserInteraction();
}

}  // namespace zel

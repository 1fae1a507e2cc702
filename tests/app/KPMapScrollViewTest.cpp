/*
 * Tests for the map's scroll view and the window of loaded worlds it keeps around the screen. They
 * cover where the map opens, and the edge zone near the window's top or bottom that starts a load
 * and locks scrolling. They also follow a load's timeline (bar, move, new limits), the sheets
 * decoded ahead for a load, and reloads that overtake a pending load. The rest check which buttons
 * are shown, the level-up walk and a social-network refresh. Each test opens the map through
 * openMap on the fixture's scene and drives time and touches through the fixture's harness. The
 * prefetcher, texture cache and notification center are process-wide, so looping tests remove each
 * view before opening the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapItemButton.h"
#include "app/KPMapScrollView.h"
#include "fw/Director.h"
#include "fw/ImagePrefetcher.h"
#include "fw/LayerColor.h"
#include "fw/TextureCache.h"
#include "model/KivoPuzzlePackFactory.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldBaseNode.h"

namespace zeltest {
namespace {

using zel::KPMapScrollView;

// The map as its scene builds it: the scroll view on stage, then the first window.
std::shared_ptr<KPMapScrollView> openMap(fw::Scene& scene) {
    auto view = KPMapScrollView::initKPMapContentNode();
    // Called before the view joins the scene, so the position taken from the last played level is
    // already set when it goes on stage.
    view->autoScrollToLastPlayed();
    scene.addChild(view);
    return view;
}

// Scroll positions below centre a level by taking half of this from the level's y: the level then
// sits at mid-screen.
float screenHeight() { return zel::KPPositionHelper::getScreenHeight(); }

class KPMapScrollViewTest : public MapFixture {};
class KPMapScrollViewIPadTest : public IPadMapFixture {};

TEST_F(KPMapScrollViewTest, TheMapOpensCentredOnTheLastPlayedLevel) {
    me().setProgress(50);
    me().setLastPlayed(48);
    const auto view = openMap(*scene);
    const float levelY = view->mapContent()->getMapItemButtonByProgress(48)->positionY();
    // A scroll of the level's y minus half the screen puts level 48 at the middle of the screen.
    EXPECT_FLOAT_EQ(view->scrollPosition().y, levelY - screenHeight() / 2);
    // Level 48 makes world 2 the target, so the window holds worlds 1 to 3 and the limits span
    // exactly those worlds.
    EXPECT_FLOAT_EQ(view->minScrollY(), 1023.0f);  // worlds 1 to 3
    EXPECT_FLOAT_EQ(view->maxScrollY(), 4648.0f - screenHeight());
    EXPECT_FALSE(view->isLoading());
    EXPECT_FALSE(view->shouldAutoUpdateToLastPlayed());
}

TEST_F(KPMapScrollViewTest, WithNothingPlayedTheMapRestsAtItsBottom) {
    const auto view = openMap(*scene);
    EXPECT_FLOAT_EQ(view->scrollPosition().y, 0.0f);
    // With last played unset the target is world 1, so worlds 0 to 2 are on stage and world 3 is
    // not.
    EXPECT_EQ(view->mapContent()->worldsArr()[2]->status(), zel::KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(view->mapContent()->worldsArr()[3]->status(), zel::KPWorldBaseNode::kStatusOffStage);
}

// Scrolls to `distance` below the loaded top and answers whether a load started.
bool loadsAtDistanceBelowTop(KPMapScrollView& view, float distance) {
    // The view is read right after the scroll is set, so this relies on setScrollPosition itself
    // running the edge check.
    view.setScrollPosition({0.0f, view.maxScrollY() - distance});
    return view.isLoading();
}

TEST_F(KPMapScrollViewTest, ScrollingIntoTheEdgeZoneStartsALoadAndLocksScrolling) {
    me().setLastPlayed(3);
    {
        const auto view = openMap(*scene);
        // On a phone the edge zone is 100 points: 101 below the top stays outside it, 99 falls
        // inside.
        EXPECT_FALSE(loadsAtDistanceBelowTop(*view, 101.0f));
        EXPECT_TRUE(loadsAtDistanceBelowTop(*view, 99.0f));
        const float lockedAt = view->scrollPosition().y;
        // While loading, both limits collapse onto the current position, so neither a drag nor
        // inertia can move the map.
        EXPECT_FLOAT_EQ(view->minScrollY(), lockedAt);
        EXPECT_FLOAT_EQ(view->maxScrollY(), lockedAt);
        EXPECT_FALSE(view->isUserInteractionEnabled());
        // Removed before the second map is opened, so only one view reacts to the scroll below.
        view->removeFromParent();
    }
    const auto view = openMap(*scene);
    view->setScrollPosition({0.0f, 101.0f});  // the window 0-2 reaches the map's bottom: never loads below
    EXPECT_FALSE(view->isLoading());
}

TEST_F(KPMapScrollViewIPadTest, OnIPadTheEdgeZoneIsTwoHundredPoints) {
    const auto view = openMap(*scene);
    // The same check as the phone's, with the zone doubled.
    EXPECT_FALSE(loadsAtDistanceBelowTop(*view, 201.0f));
    EXPECT_TRUE(loadsAtDistanceBelowTop(*view, 199.0f));
}

TEST_F(KPMapScrollViewTest, ALoadMovesTheWindowAfterOnePointFiveSecondsAndUnlocksOneSecondLater) {
    const auto view = openMap(*scene);
    const auto& content = *view->mapContent();
    // Without this wait, the loading bar would still be on its way out from the opening animation.
    harness->advance(1.6);  // the bars have gone to their hidden places
    view->setScrollPosition({0.0f, view->maxScrollY() - 50.0f});
    ASSERT_TRUE(view->isLoading());
    // At the start of a load the top bar still sits at its hidden place, 10 points above the
    // screen.
    EXPECT_FLOAT_EQ(view->loadingHUDTop()->positionY(), screenHeight() + 10.0f);
    harness->advance(1.4);
    // At 1.4 s the bar has nearly reached its shown place and the window has not moved yet.
    EXPECT_FLOAT_EQ(content.curTargetWorldIndex(), 1.0f);
    EXPECT_NEAR(view->loadingHUDTop()->positionY(), view->topBarShownY(), 2.0f);
    harness->advance(0.2);
    // At 1.6 s the move has happened: the target jumps by two worlds, from 1 to 3, so the window
    // becomes worlds 2 to 4.
    EXPECT_FLOAT_EQ(content.curTargetWorldIndex(), 3.0f);
    EXPECT_TRUE(view->isLoading()) << "the old limits hold until the new ones apply";
    EXPECT_FALSE(view->isUserInteractionEnabled());
    // At 2.4 s the lock still holds: a drag now must leave the position unchanged.
    harness->advance(0.8);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    const float locked = view->scrollPosition().y;
    harness->drag({160, 300}, {160, 100});
    EXPECT_FLOAT_EQ(view->scrollPosition().y, locked) << "no drag while the window loads";
    harness->advance(0.3);  // 2.5 s after the load started
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->isUserInteractionEnabled());
    // The new limits are those of worlds 2 to 4.
    EXPECT_FLOAT_EQ(view->minScrollY(), 2040.0f);
    EXPECT_FLOAT_EQ(view->maxScrollY(), 6201.0f - screenHeight());
    harness->drag({160, 300}, {160, 100});
    harness->advance(1.0);
    // One second lets the drag's inertia run before the position is compared.
    EXPECT_GT(view->scrollPosition().y, locked) << "a drag scrolls again once the new limits apply";
}

// The sheets of the worlds a load brings are decoded off the main thread while its bar shows; what
// the move takes or leaves goes with it, also when another window change overtakes the load.
TEST_F(KPMapScrollViewTest, TheWorldsALoadBringsDecodeTheirSheetsAheadAndNothingOutlivesTheMove) {
    auto& prefetcher = fw::ImagePrefetcher::shared();
    for (const bool overtaken : {false, true}) {
        SCOPED_TRACE(overtaken ? "overtaken by a reload" : "the load itself");
        const auto view = openMap(*scene);
        const auto& content = *view->mapContent();
        harness->advance(1.6);
        view->setScrollPosition({0.0f, view->maxScrollY() - 50.0f});
        ASSERT_TRUE(view->isLoading());
        // Decoding happens on other threads, so the count is read only once they are idle.
        prefetcher.waitWhileBusy();
        // World 2 lies in both the old window (0 to 2) and the new (2 to 4), so only the two new
        // worlds' sheets are queued.
        EXPECT_EQ(prefetcher.pending(), 2u) << "worlds 3 and 4; world 2 stays loaded";
        if (overtaken) {
            me().setLastPlayed(1);
            // The reload puts the window back around level 1 while the load is still pending, so
            // the load's target of 3 must give way to 1.
            plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
        }
        harness->advance(1.6);
        EXPECT_FLOAT_EQ(content.curTargetWorldIndex(), overtaken ? 1.0f : 3.0f);
        // Zero in both cases: the move used the decoded sheets, or the reload dropped them.
        EXPECT_EQ(prefetcher.pending(), 0u);
        // Removed so the next pass opens a fresh map.
        view->removeFromParent(true);
    }
}

// A canvas that prepares every image handed to it ahead (the window host's uploads).
class PreparingCanvas final : public fw::Canvas {
public:
    // Fixed pixel size; every drawing call does nothing, and only the textures offered for upload
    // are recorded.
    int pixelsWide() const override { return 640; }
    int pixelsHigh() const override { return 1136; }
    void save() override {}
    void restore() override {}
    void setTransform(const fw::AffineTransform&) override {}
    void clipRect(const fw::Rect&) override {}
    void clear(fw::Color4F) override {}
    bool prepareTexture(const fw::Texture& texture) override {
        // Keys are kept in the order they are offered, which the checks below use to pair them
        // with the textures taken from the cache.
        prepared.push_back(texture.key());
        // Returning true reports each upload as done, so the draw ahead treats the sheet as handed
        // over.
        return true;
    }
    void drawTexture(const fw::Texture&, const fw::Rect&, const fw::Rect&, fw::Color4F, bool, bool, fw::BlendMode) override {}
    void fillRect(const fw::Rect&, fw::Color4F) override {}
    void fillGradient(const fw::Rect&, fw::Color4F, fw::Color4F, fw::Vec2, fw::Vec2) override {}
    void drawPolygon(const std::vector<fw::Vec2>&, fw::Color4F, float, fw::Color4F) override {}
    void drawSegment(fw::Vec2, fw::Vec2, float, fw::Color4F) override {}
    void drawDot(fw::Vec2, float, fw::Color4F) override {}
    void beginClippedContent() override {}
    void beginStencil() override {}
    void endStencil(float, bool) override {}

    std::vector<std::string> prepared;
};

// Where a window host draws ahead, the sheets a load brings are taken once decoded and handed over
// for their upload before the move, which builds its worlds over them; a load overtaken (the
// window changed another way) leaves none of them behind.
TEST_F(KPMapScrollViewTest, SheetsDecodedAheadAreReadyBeforeTheMoveAndGoWithAnOvertakenLoad) {
    auto& prefetcher = fw::ImagePrefetcher::shared();
    for (const bool overtaken : {false, true}) {
        SCOPED_TRACE(overtaken ? "overtaken by a reload" : "the load itself");
        const auto view = openMap(*scene);
        const auto& content = *view->mapContent();
        harness->advance(1.6);
        view->setScrollPosition({0.0f, view->maxScrollY() - 50.0f});
        ASSERT_TRUE(view->isLoading());
        prefetcher.waitWhileBusy();
        PreparingCanvas canvas;
        // The draw ahead takes the decoded sheets out of the prefetcher and offers each one to the
        // canvas for upload.
        fw::Director::shared().drawAhead(canvas);
        ASSERT_EQ(canvas.prepared.size(), 2u) << "worlds 3 and 4";
        std::vector<std::weak_ptr<fw::Texture>> taken;
        // Weak pointers let the test see later whether anything still holds these textures without
        // itself keeping them alive.
        for (const auto& key : canvas.prepared) taken.push_back(fw::TextureCache::shared().textureForKey(key));
        ASSERT_FALSE(taken[0].expired());
        // Once handed over, the sheets are no longer pending in the prefetcher.
        EXPECT_EQ(prefetcher.pending(), 0u);
        if (overtaken) {
            me().setLastPlayed(1);
            plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
        }
        harness->advance(1.6);
        ASSERT_FLOAT_EQ(content.curTargetWorldIndex(), overtaken ? 1.0f : 3.0f);
        // A second draw ahead after the move; it must offer nothing again.
        fw::Director::shared().drawAhead(canvas);
        for (std::size_t n = 0; n < taken.size(); ++n) {
            const auto now = fw::TextureCache::shared().textureForKey(canvas.prepared[n]);
            if (overtaken) {
                // After an overtaken load the cache has dropped the sheets, and nothing else holds
                // them, so the weak pointers have expired.
                EXPECT_EQ(now, nullptr) << canvas.prepared[n];
                EXPECT_TRUE(taken[n].expired()) << canvas.prepared[n];
            } else {
                // The move built its worlds on the very texture objects taken ahead, not on new
                // decodes.
                EXPECT_EQ(now, taken[n].lock()) << canvas.prepared[n] << ": used by the move as taken";
            }
        }
        EXPECT_EQ(canvas.prepared.size(), 2u) << "each handed over once";
        view->removeFromParent(true);
    }
}

TEST_F(KPMapScrollViewTest, AWindowChangeBeforeAPendingLoadEndsThatLoad) {
    const auto view = openMap(*scene);
    const auto& content = *view->mapContent();
    harness->advance(1.6);
    view->setScrollPosition({0.0f, view->maxScrollY() - 50.0f});
    ASSERT_TRUE(view->isLoading());
    // Half a second in, the load's move (due at 1.5 s) has not yet happened.
    harness->advance(0.5);
    // A social-network refresh reloads the window around the last played level and centres it.
    me().setProgress(70);
    me().setLastPlayed(66);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
    // The refresh sets the window at once, without waiting for the load's timer.
    ASSERT_FLOAT_EQ(content.curTargetWorldIndex(), 3.0f);
    const float centred = view->scrollPosition().y;
    ASSERT_FALSE(view->isLoading());
    // 3.0 s after the load began, which is beyond both its move and its new limits.
    harness->advance(2.5);  // past the moment the overtaken load was due, and its limits
    EXPECT_FLOAT_EQ(content.curTargetWorldIndex(), 3.0f) << "the worlds under the screen stay loaded";
    EXPECT_EQ(content.worldsArr()[3]->status(), zel::KPWorldBaseNode::kStatusOnStage);
    EXPECT_FLOAT_EQ(view->scrollPosition().y, centred);
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->isUserInteractionEnabled());
}

// Flicked up across the loaded worlds' top, the window moves up; flicked straight back down across
// its new bottom, it moves back. After each move the screen lies inside the loaded worlds and the
// limits are the window's, exactly the worlds of the window are on stage, and nothing decoded
// ahead for either move is left behind.
TEST_F(KPMapScrollViewTest, FlicksAcrossTheWindowsEdgesInOppositeDirectionsMoveItUpAndBack) {
    auto& prefetcher = fw::ImagePrefetcher::shared();
    const auto view = openMap(*scene);
    const auto& content = *view->mapContent();
    harness->advance(1.6);
    // Flicks at most 40 times, 0.3 s apart, and stops as soon as a load starts; it returns whether
    // one did.
    const auto flickUntilALoad = [&](fw::Vec2 from, fw::Vec2 to) {
        for (int flick = 0; flick < 40 && !view->isLoading(); ++flick) {
            harness->drag(from, to);
            harness->advance(0.3);
        }
        return view->isLoading();
    };
    const auto expectSettledOn = [&](float targetWorld) {
        // 2.6 s covers the 1.5 s move and the limits that follow at 2.5 s.
        harness->advance(2.6);  // the move, then its limits
        EXPECT_FLOAT_EQ(content.curTargetWorldIndex(), targetWorld);
        EXPECT_FALSE(view->isLoading());
        EXPECT_TRUE(view->isUserInteractionEnabled());
        const float y = view->scrollPosition().y;
        EXPECT_GE(y, view->minScrollY());
        EXPECT_LE(y, view->maxScrollY());
        // The screen, from y up to y plus its height, must lie within the loaded worlds' span.
        EXPECT_GE(y, content.curBottomY());
        EXPECT_LE(y + screenHeight(), content.curTopY());
        for (std::size_t n = 0; n < content.worldsArr().size(); ++n) {
            // A world is in the window when it is within one of the target: target 3 means worlds
            // 2, 3 and 4.
            const bool inWindow = std::fabs(static_cast<float>(n) - targetWorld) <= 1.0f;
            EXPECT_EQ(content.worldsArr()[n]->status() == zel::KPWorldBaseNode::kStatusOnStage, inWindow) << "world " << n;
        }
        prefetcher.waitWhileBusy();
        EXPECT_EQ(prefetcher.pending(), 0u);
    };
    ASSERT_TRUE(flickUntilALoad({160, 300}, {160, 100})) << "the flicks up never reached the window's top";
    expectSettledOn(3.0f);
    ASSERT_TRUE(flickUntilALoad({160, 100}, {160, 300})) << "the flicks down never reached the window's bottom";
    expectSettledOn(1.0f);
}

TEST_F(KPMapScrollViewTest, AtTheTopWindowTheTopOfTheMapNeverLoads) {
    me().setProgress(185);
    me().setLastPlayed(180);
    const auto view = openMap(*scene);
    // Level 180 makes world 7 the target, which is the top window for this map.
    ASSERT_FLOAT_EQ(view->mapContent()->curTargetWorldIndex(), 7.0f);
    harness->advance(1.6);
    // Scrolled to the map's absolute top, the position must be accepted there, with no world above
    // to load.
    view->setScrollPosition({0.0f, view->absMaxScrollY()});
    EXPECT_FLOAT_EQ(view->scrollPosition().y, view->absMaxScrollY());
    EXPECT_FALSE(view->isLoading());
    // The bar stays hidden, since no load began.
    EXPECT_FLOAT_EQ(view->loadingHUDTop()->positionY(), screenHeight() + 10.0f);
}

TEST_F(KPMapScrollViewTest, EveryScrollHidesTheButtonsOutsideTheVisibleBand) {
    me().setLastPlayed(40);
    const auto view = openMap(*scene);
    const auto& content = *view->mapContent();
    const auto checkBand = [&] {
        // The visible band reaches 150 points below the screen and 150 above it, in world space.
        const float bottom = -150.0f, top = screenHeight() + 150.0f;
        const int levels = zel::KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
        int shown = 0;
        for (int i = 1; i <= levels; ++i) {
            const auto button = content.getMapItemButtonByProgress(i);
            const float y = button->convertToWorldSpaceAR({}).y;
            const float half = button->boundingBox().size.height / 2;
            // A button counts as far only when it lies wholly outside the band; one that crosses
            // its edge by any amount stays visible.
            const bool far = y + half <= bottom || y - half >= top;
            EXPECT_EQ(button->isVisible(), !far) << "level " << i;
            shown += button->isVisible();
        }
        // These bounds rule out both all buttons hidden and all shown.
        EXPECT_GT(shown, 3);
        EXPECT_LT(shown, 40);
    };
    checkBand();
    // A direct scroll, a drag and the inertia after it: each kind of scroll must update the band.
    view->setScrollPosition({0.0f, view->scrollPosition().y - 700.0f});
    checkBand();
    harness->drag({160, 150}, {160, 400});
    harness->advance(1.0);
    checkBand();
}

TEST_F(KPMapScrollViewTest, TheWalkScrollsAlongAndAutomaticScrollsRunTheEdgeCheck) {
    me().setProgress(20);
    me().setLastPlayed(20);
    // Sets up the walk from level 20 to 21 that the map plays when it opens.
    me().levelUpFrom(20);
    int scrolls = 0;
    auto counter = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationMapScrolled, [&](const plat::Notification&) { ++scrolls; });
    const auto view = openMap(*scene);
    const auto& content = *view->mapContent();
    const float start = view->scrollPosition().y;
    // Reset after opening, so only the posts made during the walk are counted.
    scrolls = 0;
    harness->advance(0.5);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_GT(scrolls, 10) << "the automatic scroll posts on every frame";
    harness->advance(0.6);
    const float shift = content.getMapItemButtonByProgress(21)->positionY() - content.getMapItemButtonByProgress(20)->positionY();
    // After 1.1 s the walk has ended, and the scroll has moved by exactly the height between the
    // two levels' buttons.
    EXPECT_NEAR(view->scrollPosition().y, start + shift, 0.01f);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(KPMapScrollViewTest, ASocialNetworkChangeReloadsAroundTheLastPlayedLevel) {
    me().setLastPlayed(2);
    const auto view = openMap(*scene);
    me().setProgress(70);
    me().setLastPlayed(66);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
    // Level 66 moves the target from world 1 to world 3 at once, and the view centres on level 66.
    EXPECT_FLOAT_EQ(view->mapContent()->curTargetWorldIndex(), 3.0f);
    EXPECT_FLOAT_EQ(view->scrollPosition().y,
                    view->mapContent()->getMapItemButtonByProgress(66)->positionY() - screenHeight() / 2);
}

}  // namespace
}  // namespace zeltest

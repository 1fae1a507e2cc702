/*
 * Checks the loading scene from four sides: when it changes to its target scene, which scene each
 * target code builds, where its spinner sits and when it stops, and which loading tips are offered
 * for a given player progress and system version. secondsToChange installs a target builder that
 * moves the sandbox clock forward, then steps the harness one frame at a time at 60 frames per
 * second until another scene runs. The tip tests reseed the platform random source before every
 * batch of 400 draws, so each set of distinct tips comes out the same on every run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "AppTestSupport.h"
#include "app/KPHomeScene.h"
#include "app/KPLoadingScene.h"
#include "app/KPLoadingSpinner.h"
#include "app/KPMapScene.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/TransitionScene.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "services/CrashReporter.h"
#include "services/LocalyticsEventsManager.h"
#include "game/HUDwithGameMenu.h"
#include "ui/KPPositionHelper.h"
#include "../ui/SystemVersionScope.h"

namespace zeltest {
namespace {

using zel::KPLoadingScene;

class KPLoadingSceneTest : public AppFixture {
protected:
    // Runs a loading scene whose target takes `buildSeconds` of the process clock to build, and
    // returns the play time from its entry to the start of the change to the target.
    double secondsToChange(double buildSeconds) {
        auto target = fw::Scene::create();
        // The builder moves the process clock by buildSeconds instead of waiting, and it hands
        // back the same target, so the running scene can be compared to it.
        KPLoadingScene::setTargetBuilder([this, target, buildSeconds](int) {
            sandbox.clock().advance(buildSeconds);
            return target;
        });
        auto loading = KPLoadingScene::sceneWithTargetScene(KPLoadingScene::kTargetMap);
        harness->runScene(loading);
        // Gives up after 600 frames, which is 10 s at 60 frames per second, and returns -1 if the
        // loading scene is still running by then.
        for (int frame = 1; frame <= 600; ++frame) {
            harness->step();
            // Frames are converted to seconds at 60 per second: a change seen on frame 78 reads as
            // 1.3 s.
            if (harness->runningScene() != loading) return frame / 60.0;
        }
        return -1.0;
    }
};

TEST_F(KPLoadingSceneTest, TheTargetComesOnceTheShortestShowPassedOrRightAfterALongBuild) {
    // The build itself runs inside one frame; the 0.2 s it took count towards the 1.2 s. A change
    // is applied by the frames after the one that asks for it.
    const double kFrames = 2.5 / 60.0;
    // Each expected value is the 0.3 s of play before the build plus whatever is left of the 1.2 s
    // shortest show. A 0.2 s build leaves 1.0 s, a 0.0 s build leaves the whole 1.2 s, and a 2.0 s
    // build leaves nothing. The tolerance is two and a half frames.
    EXPECT_NEAR(secondsToChange(0.2), 0.3 + 1.0, kFrames);
    EXPECT_NEAR(secondsToChange(2.0), 0.3, kFrames);
    EXPECT_NEAR(secondsToChange(0.0), 0.3 + 1.2, kFrames);
}

// Codes 0 and 7 are neither map nor home: they must still build a home scene and log "unknown
// target".
TEST_F(KPLoadingSceneTest, TargetCodesBuildMapOrHomeAndAnyOtherGoesHome) {
    const struct {
        int code;
        bool map;
    } cases[] = {{KPLoadingScene::kTargetMap, true}, {KPLoadingScene::kTargetHome, false}, {0, false}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        plat::LogCapture log;
        auto loading = KPLoadingScene::sceneWithTargetScene(c.code);
        harness->runScene(loading);
        // Runs 0.35 s, just past the build at about 0.3 s, so actualTargetScene is already set.
        harness->advance(0.35);
        const auto& built = loading->actualTargetScene();
        ASSERT_TRUE(built);
        EXPECT_EQ(std::dynamic_pointer_cast<zel::KPMapScene>(built) != nullptr, c.map);
        EXPECT_EQ(std::dynamic_pointer_cast<zel::KPHomeScene>(built) != nullptr, !c.map);
        const bool known = c.code == KPLoadingScene::kTargetMap || c.code == KPLoadingScene::kTargetHome;
        EXPECT_EQ(log.contains("unknown target"), !known);
    }
}

TEST_F(KPLoadingSceneTest, TheSpinnerTurnsBelowTheCentreAndIsHiddenWhenTheTargetComesUp) {
    auto loading = KPLoadingScene::sceneWithTargetScene(KPLoadingScene::kTargetMap);
    harness->runScene(loading);
    const auto& spinner = loading->spinner();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_TRUE(spinner->isVisible());
    // The spinner is centred horizontally and sits 70 points below the vertical centre of the
    // screen.
    EXPECT_FLOAT_EQ(spinner->position().y, zel::KPPositionHelper::getScreenHeight() / 2.0f - 70.0f);
    EXPECT_FLOAT_EQ(spinner->position().x, zel::KPPositionHelper::getScreenWidth() / 2.0f);
    const float before = spinner->rotation();
    harness->advance(0.2);
    EXPECT_NE(spinner->rotation(), before);
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "Loading Screen");
    EXPECT_EQ(zel::CrashReporter::sharedReporter().valueForKey("Current Screen"), "Loading Screen");

    // With the 0.2 s above, this reaches 1.55 s, past the 1.5 s change that the timing test
    // expects for a build that takes no clock time.
    harness->advance(1.35);
    EXPECT_NE(harness->runningScene(), loading);
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_FALSE(spinner->isVisible());
    // A further 0.2 s lets the change finish, after which the map scene itself is the running
    // scene.
    harness->advance(0.2);
    EXPECT_TRUE(std::dynamic_pointer_cast<zel::KPMapScene>(harness->runningScene()));
}

TEST_F(KPLoadingSceneTest, TheAnchorAndIceTipsWaitForTheirLevels) {
    // At progress 37 under this version the full set has nine tips, the count the notifications
    // test expects where the menu offers the switch.
    const SystemVersionScope withNotificationsSwitch("7.1");
    const struct {
        int tip;
        int progress;
        bool allowed;
    } cases[] = {{2, 11, false}, {2, 12, true}, {3, 36, false}, {3, 37, true}, {0, 1, true}, {8, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tip) + " at " + std::to_string(c.progress));
        EXPECT_EQ(KPLoadingScene::isTipAllowed(c.tip, c.progress), c.allowed);
    }

    const std::string anchor = KPLoadingScene::tipText(2);
    const std::string ice = KPLoadingScene::tipText(3);
    // Sets the progress, reseeds the random source with 7 and collects the distinct tips among 400
    // draws.
    const auto tipsAt = [&](int progress) {
        player().setProgress(progress);
        plat::srandom(7);
        std::set<std::string> seen;
        for (int i = 0; i < 400; ++i) seen.insert(KPLoadingScene::getRandomTip());
        return seen;
    };
    const auto at11 = tipsAt(11);
    EXPECT_EQ(at11.count(anchor), 0u);
    EXPECT_EQ(at11.count(ice), 0u);
    // The count grows with progress: 7 tips at 11, 8 once the anchor tip joins at 36, and 9 once
    // the ice tip joins at 37.
    EXPECT_EQ(at11.size(), 7u);
    const auto at36 = tipsAt(36);
    EXPECT_EQ(at36.count(anchor), 1u);
    EXPECT_EQ(at36.count(ice), 0u);
    EXPECT_EQ(tipsAt(37).size(), 9u);
}

TEST_F(KPLoadingSceneTest, TheNotificationsTipShowsOnlyWhereTheMenuHoldsTheSwitch) {
    const std::string notifications = KPLoadingScene::tipText(KPLoadingScene::kNotificationsTip);
    // The tip sends the player to the game menu, so it may only be offered where that menu has the
    // switch.
    ASSERT_NE(notifications.find("Disable them in the game menu."), std::string::npos);
    // Progress 40 unlocks the anchor and ice tips, so across versions the switch is the only thing
    // that changes the count, 9 with it and 8 without.
    player().setProgress(40);
    for (const char* version : {"7.1", "8.0", "12.4"}) {
        SCOPED_TRACE(version);
        const SystemVersionScope system(version);
        // Compared against the menu's own check rather than a fixed list of versions, so both
        // sides decide from the same rule.
        const bool hasSwitch = zel::HUDwithGameMenu::offersNotificationsSwitch();
        EXPECT_EQ(KPLoadingScene::isTipAllowed(KPLoadingScene::kNotificationsTip, 40), hasSwitch);
        plat::srandom(11);
        std::set<std::string> seen;
        for (int i = 0; i < 400; ++i) seen.insert(KPLoadingScene::getRandomTip());
        EXPECT_EQ(seen.count(notifications), hasSwitch ? 1u : 0u);
        EXPECT_EQ(seen.size(), hasSwitch ? 9u : 8u);
    }
}

}  // namespace
}  // namespace zeltest

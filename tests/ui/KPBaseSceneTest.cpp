/*
 * Tests the base scene's construction, its entry fade and music, and its ways of leaving. The
 * fixture registers a Director purge hook that records clock times in purges. It removes the hook
 * and resets the shared player manager afterwards, so no state carries between tests. enter()
 * creates and runs a base scene and returns it. secondsUntilRunning steps the harness until a
 * given scene runs and returns the elapsed time, or -1 once the limit passes. The leave tests
 * compare that time and the purge times with the fade and replace delays, and check that a scene
 * leaves only once.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "fw/Director.h"
#include "fw/Sprite.h"
#include "model/KPDefaultHelper.h"
#include "model/KPSettingsToggle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "ui/KPBaseScene.h"
#include "ui/KPColor.h"

namespace zel {
namespace {

class KPBaseSceneTest : public zeltest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The hook captures this, so TearDown removes it before the fixture is destroyed.
        purgeHook = fw::Director::shared().addPurgeHook([this] { purges.push_back(harness->clock().now()); });
        start = harness->clock().now();
    }
    void TearDown() override {
        fw::Director::shared().removePurgeHook(purgeHook);
        KivoPuzzlePlayerManager::resetSharedManager();
        UiFixture::TearDown();
    }

    // Runs `scene` and lets it enter; returns the time it entered.
    std::shared_ptr<KPBaseScene> enter() {
        auto base = KPBaseScene::create();
        harness->runScene(base);
        return base;
    }
    // Seconds from the start until `next` became the running scene (or -1).
    double secondsUntilRunning(const std::shared_ptr<fw::Scene>& next, double limit = 2.0) {
        const double from = harness->clock().now();
        // The harness advances one frame at a time, so results are accurate only to a frame. This
        // is why callers allow 0.02 s.
        while (harness->clock().now() - from < limit) {
            harness->step();
            if (harness->runningScene() == next) return harness->clock().now() - from;
        }
        return -1.0;
    }

    fw::Director::HookId purgeHook = 0;
    std::vector<double> purges;
    double start = 0.0;
};

TEST_F(KPBaseSceneTest, BuildsItsLayersInTheThemeInForce) {
    // Theme 2 supplies the background colour. The background fills 320x480 centred at (160, 240),
    // and the first of the two children sits at z -2 with colour FE F2 DC.
    KPThemeManager::sharedManager().switchToTheme(2);
    auto base = KPBaseScene::create();
    ASSERT_NE(base->background(), nullptr);
    EXPECT_EQ(base->background()->color(),
              toColor3B(*KPThemeManager::sharedManager().currentTheme()->backgroundColor));
    EXPECT_EQ(base->background()->contentSize(), fw::Size(320, 480));
    EXPECT_EQ(base->background()->position(), fw::Vec2(160, 240));
    ASSERT_EQ(base->childrenCount(), 2u);
    EXPECT_EQ(base->children()[0]->zOrder(), -2);
    EXPECT_EQ(base->children()[0]->color(), (fw::Color3B{0xFE, 0xF2, 0xDC}));
    // Switching to theme 0 afterwards leaves the built background with theme 2's colour.
    KPThemeManager::sharedManager().switchToTheme(0);
    EXPECT_EQ(base->background()->color(),
              toColor3B(*KPThemeManager::sharedManager().themeOfType(2, false)->backgroundColor))
        << "a later theme change shows only through setBackgroundColor";
}

TEST_F(KPBaseSceneTest, EnteringFadesInAndStartsTheMenuThemeOnlyWhenNothingPlays) {
    // With music off, entering still starts Music_Theme.mp3 at volume 0.6 but muted. Opacity
    // starts at 0 and reaches 1 after 0.1 s.
    KPDefaultHelper::disableSettingForKey(*KPSettingsToggle::settingsWithType(kSettingsToggleMusic));
    auto base = enter();
    EXPECT_EQ(base->opacity(), 0.0f);
    EXPECT_EQ(audio->currentBackgroundMusic(), "Music_Theme.mp3");
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.6f);
    EXPECT_TRUE(audio->isBackgroundMusicMuted()) << "music off mutes the theme it started";
    harness->advance(0.1);
    EXPECT_EQ(base->opacity(), 1.0f);

    KPDefaultHelper::enableSettingForKey(*KPSettingsToggle::settingsWithType(kSettingsToggleMusic));
    // With music on and another track already playing, entering keeps that track and its 0.2
    // volume.
    audio->playBackgroundMusic("Music_Theme_Space.mp3", true);
    audio->setBackgroundMusicVolume(0.2f);
    enter();
    EXPECT_EQ(audio->currentBackgroundMusic(), "Music_Theme_Space.mp3");
    EXPECT_EQ(audio->backgroundMusicVolume(), 0.2f);
    EXPECT_FALSE(audio->isBackgroundMusicMuted());
}

TEST_F(KPBaseSceneTest, LeavingPurgesAfterTheFadeAndReplacesAtFourTenths) {
    auto base = enter();
    harness->advance(0.2);
    auto next = fw::Scene::create();
    // The purge runs about 0.1 s after the request, at the end of the fade, and the next scene
    // runs at about 0.4 s.
    base->transitionOffScreenWithNewScene(next);
    const double from = harness->clock().now();
    EXPECT_NEAR(secondsUntilRunning(next), 0.4, 0.02);
    ASSERT_EQ(purges.size(), 1u);
    EXPECT_NEAR(purges[0] - from, 0.1, 0.02);
}

TEST_F(KPBaseSceneTest, LeavingWithoutAFadeTakesThreeTenths) {
    auto base = enter();
    auto next = fw::Scene::create();
    // Without a fade the purge happens at once, and the new scene runs after about 0.3 s.
    base->exitToAndReplaceScene(next);
    EXPECT_EQ(purges.size(), 1u) << "purged at once";
    EXPECT_NEAR(secondsUntilRunning(next), 0.3, 0.02);
}

// A second leave request used to restart the fade towards the newer scene.
TEST_F(KPBaseSceneTest, ASceneLeavesOnceWhateverIsAskedMeanwhile) {
    auto base = enter();
    auto first = fw::Scene::create();
    auto second = fw::Scene::create();
    // The first request wins. 0.05 s of its 0.4 s has already passed, which leaves 0.35 s, and the
    // later requests neither redirect it nor add a purge.
    base->transitionOffScreenWithNewScene(first);
    harness->advance(0.05);
    base->transitionOffScreenWithNewScene(second);
    base->exitToAndReplaceScene(second);
    EXPECT_TRUE(base->isLeaving());
    EXPECT_NEAR(secondsUntilRunning(first), 0.35, 0.02);
    harness->advance(1.0);
    EXPECT_EQ(harness->runningScene(), first);
    EXPECT_EQ(purges.size(), 1u);
}

TEST_F(KPBaseSceneTest, ASceneReleasedDuringItsFadeOutReplacesNothing) {
    auto base = enter();
    auto next = fw::Scene::create();
    base->transitionOffScreenWithNewScene(next);
    auto other = fw::Scene::create();
    // After the Director replaces the scene directly and the last reference is dropped, the
    // pending leave neither replaces anything nor purges.
    fw::Director::shared().replaceScene(other);
    std::weak_ptr<KPBaseScene> weak = base;
    base.reset();
    harness->step();
    EXPECT_TRUE(weak.expired());
    harness->advance(1.0);
    EXPECT_EQ(harness->runningScene(), other);
    EXPECT_TRUE(purges.empty());
}

TEST_F(KPBaseSceneTest, ExitToScenePushesWithoutPurging) {
    auto base = enter();
    auto next = fw::Scene::create();
    // exitToScene pushes rather than replaces, so the stack holds two scenes and no purge happens.
    base->exitToScene(next);
    EXPECT_NEAR(secondsUntilRunning(next), 0.3, 0.02);
    EXPECT_EQ(fw::Director::shared().sceneStackSize(), 2u);
    EXPECT_TRUE(purges.empty());
}

}  // namespace
}  // namespace zel

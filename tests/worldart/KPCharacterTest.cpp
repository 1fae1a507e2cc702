#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/Director.h"
#include "fw/ActionManager.h"
#include "fw/ResourceLocator.h"
#include "fw/Sprite.h"
#include "fw/TextureCache.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"

namespace zeltest {
namespace {

class KPCharacterTest : public WorldFixture {
protected:
    // Seeds the random source so that the next loop step draws k.
    static void seedForFirstDraw(std::uint32_t k) {
        for (std::uint64_t seed = 1; seed < 1000; ++seed) {
            plat::seedArc4random(seed);
            if (plat::arc4random_uniform(5) == k) {
                plat::seedArc4random(seed);
                return;
            }
        }
        FAIL() << "no seed draws " << k;
    }
    std::shared_ptr<zel::KPNerys> onStage(std::shared_ptr<zel::KPNerys> character) {
        scene->addChild(character);
        return character;
    }
};

TEST_F(KPCharacterTest, TheFirstAnimationComesKPlusOneSecondsInAndTheNextStepAtKPlusFour) {
    struct Case {
        std::uint32_t k;
        int framesBeforeFirst;  // 1/60 s frames until just before the first animation
    };
    for (const Case c : {Case{0, 59}, Case{4, 299}}) {
        SCOPED_TRACE(c.k);
        const auto nerys = onStage(zel::KPNerys::createWithBlinkingAbilityOnly());
        seedForFirstDraw(c.k);
        nerys->playBlinkSequence();
        harness->step(c.framesBeforeFirst);
        EXPECT_EQ(nerys->animationsStarted(), 0);
        harness->step(2);
        EXPECT_EQ(nerys->animationsStarted(), 1);
        // The next step comes 3 s after the animation and starts its own at least 1 s later.
        harness->step(60 * 4 - 3);
        EXPECT_EQ(nerys->animationsStarted(), 1);
        nerys->stopSequence();
        nerys->removeFromParent();
    }
}

// Held still (out of view on the map) or off stage, the loop waits and keeps no frames coming;
// let go, it goes on.
TEST_F(KPCharacterTest, HeldStillTheLoopWaits) {
    const auto nerys = onStage(zel::KPNerys::createWithBlinkingAbilityOnly());
    nerys->playBlinkSequence();
    nerys->setHeldStill(true);
    EXPECT_GT(fw::Director::shared().secondsUntilDue(), 60.0);
    harness->advance(30.0);
    EXPECT_EQ(nerys->animationsStarted(), 0);
    nerys->setHeldStill(false);
    harness->advance(5.1);  // the first animation comes 1 to 5 s into the loop
    EXPECT_EQ(nerys->animationsStarted(), 1);
}

TEST_F(KPCharacterTest, StopSequenceCancelsAnAnimationThatWasDue) {
    const auto nerys = onStage(zel::KPNerys::create());
    nerys->playRandomSequence();
    harness->advance(0.9);  // every first animation is at least a second away
    nerys->stopSequence();
    EXPECT_FALSE(nerys->isPlayingSequence());
    harness->advance(30.0);
    EXPECT_EQ(nerys->animationsStarted(), 0);
}

TEST_F(KPCharacterTest, ABlinkOnlyCharacterNeverIdlesOrLooks) {
    const auto nerys = onStage(zel::KPNerys::createWithBlinkingAbilityOnly());
    EXPECT_TRUE(nerys->isBlinkOnly());
    nerys->playIdle();
    nerys->playLook();
    EXPECT_EQ(nerys->animationsStarted(), 0);
    nerys->playBlink();
    EXPECT_EQ(nerys->animationsStarted(), 1);
}

// The home scene makes both characters before its first frame, which shows only their first idle
// frame: the blink and look pictures wait until the random loop first plays them.
TEST_F(KPCharacterTest, OnlyTheIdlePictureIsDecodedBeforeItsMotionPlays) {
    const auto decoded = [](const char* picture) {
        const auto where = fw::ResourceLocator::shared().resolve(picture);
        return where && fw::TextureCache::shared().textureForKey(where->name) != nullptr;
    };
    const auto nerys = onStage(zel::KPNerys::create());
    harness->step(1);
    EXPECT_TRUE(decoded("Nerys_Idle.png"));
    EXPECT_FALSE(decoded("Nerys_Blink.png"));
    EXPECT_FALSE(decoded("Nerys_Look.png"));

    nerys->playBlink();
    EXPECT_TRUE(decoded("Nerys_Blink.png"));
    EXPECT_FALSE(decoded("Nerys_Look.png"));
    harness->step(60);
    nerys->playLook();
    EXPECT_TRUE(decoded("Nerys_Look.png"));
    nerys->playIdle();
    EXPECT_EQ(nerys->animationsStarted(), 3);
}

TEST_F(KPCharacterTest, EachHatRequestWithNoAddsAHatAndYesAddsNone) {
    const auto nerys = onStage(zel::KPNerys::create());
    nerys->addHat(true);
    EXPECT_FALSE(nerys->hasHat());
    nerys->addHat(false);
    nerys->addHat(false);
    EXPECT_EQ(nerys->hatCount(), 2);
}

TEST_F(KPCharacterTest, TobinsIdleAndLookAreLongerThanNeryss) {
    const auto tobin = zel::KPTobin::create();
    EXPECT_EQ(tobin->motionFrames(), 48);
    EXPECT_EQ(zel::KPNerys::create()->motionFrames(), 42);
}

// The random loop run as a window runs it now (a frame only when something is due, the animation
// between its pictures slept through) shows the same pictures in the same order as a window that
// ran every frame while an animation played (sleeping only until the loop's next step): each one
// at the instant it is due, where that window showed it at its next frame (less than 1/60 s on).
// Each frame it runs shows a new picture.
TEST_F(KPCharacterTest, TheLoopShowsTheSamePicturesAtTheirInstantsWithoutTheFramesBetween) {
    struct Shown {
        std::string picture;
        double at;  // seconds since the loop started
    };
    const double interval = harness->frameInterval();
    // How long until the next frame: every frame while an action runs, or as the window runs now.
    const auto everyFrameWhileAnimating = [&] {
        auto& director = fw::Director::shared();
        const double quiet = director.actionManager().hasRunningActions() ? 0.0 : director.secondsUntilDue();
        return quiet > 2.0 * interval ? quiet : interval;
    };
    const auto onlyWhenDue = [&] {
        const double quiet = fw::Director::shared().secondsUntilDue();
        return quiet > interval ? quiet : interval;
    };
    int idleFrames = 0;
    const auto run = [&](const std::function<double()>& untilNextFrame) {
        plat::seedArc4random(41);
        const auto nerys = onStage(zel::KPNerys::create());
        const auto& body = static_cast<const fw::Sprite&>(*nerys->children().front());
        const auto pictureOf = [&body] {
            const auto frame = body.displayFrame();
            const fw::Rect r = frame->rectInPixels();
            return frame->texture()->key() + "@" + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y);
        };
        // Started between frames (as a tap starts it): it begins at the next frame.
        nerys->playRandomSequence();
        harness->stepBy(interval);
        std::vector<Shown> shown{{pictureOf(), 0.0}};
        idleFrames = 0;
        for (double at = 0.0;;) {
            const double next = untilNextFrame();
            if (at + next > 30.0) break;
            harness->stepBy(next);
            at += next;
            if (pictureOf() == shown.back().picture) {
                ++idleFrames;
            } else {
                shown.push_back({pictureOf(), at});
            }
        }
        nerys->stopSequence();
        nerys->removeFromParent();
        return shown;
    };
    const std::vector<Shown> before = run(everyFrameWhileAnimating);
    const int framesBetween = idleFrames;
    const std::vector<Shown> now = run(onlyWhenDue);
    EXPECT_EQ(idleFrames, 0) << "frames that showed no new picture";
    EXPECT_GT(framesBetween, 0) << "every frame while animating shows the frames between pictures";
    ASSERT_EQ(now.size(), before.size());
    ASSERT_GT(now.size(), 20u) << "several animations in 30 s";
    for (std::size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(now[i].picture, before[i].picture);
        EXPECT_LE(now[i].at, before[i].at + 1e-9);
        EXPECT_LT(before[i].at - now[i].at, interval - 1e-9);
    }
}

TEST_F(KPCharacterTest, ALoopCallThatOutlivesItsCharacterDoesNothing) {
    auto nerys = onStage(zel::KPNerys::create());
    nerys->playRandomSequence();
    nerys->removeFromParent();
    std::weak_ptr<zel::KPNerys> weak = nerys;
    nerys.reset();
    EXPECT_TRUE(weak.expired()) << "pending calls do not keep it alive";
    harness->advance(20.0);
}

}  // namespace
}  // namespace zeltest

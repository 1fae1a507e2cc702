// When a running action next changes what it acts on (Action::secondsUntilChange), which lets a
// window sleep between an animation's pictures: the answers of each kind of action and of the
// compound ones around them, and a sprite stepped by those answers lands on each picture on time.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "fw/ActionManager.h"
#include "fw/Actions.h"
#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/Director.h"
#include "fw/Scene.h"
#include "fw/Scheduler.h"
#include "fw/Sprite.h"
#include "fw/TestHarness.h"

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kPicture = 0.04;  // seconds each picture shows

class ActionChangeDueTest : public fwtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        texture_ = fw::Texture::create(fwtest::solidPixels(40, 10, fwtest::kWhite));
        for (int i = 0; i < 4; ++i) frames_.push_back(fw::SpriteFrame::create(texture_, fw::Rect(10.0f * i, 0, 10, 10)));
        // A frame of its own name on picture 1's place of the sheet (an alias).
        frames_.push_back(fw::SpriteFrame::create(texture_, fw::Rect(10.0f, 0, 10, 10)));
        original_ = fw::SpriteFrame::create(texture_, fw::Rect(0, 0, 40, 10));
    }

    // Pictures 0..3 of frames_, or the ones listed (4: the alias of 1), kPicture seconds each.
    std::shared_ptr<fw::Animate> animate(std::vector<int> order = {0, 1, 2, 3}, unsigned loops = 1, bool restore = false) const {
        std::vector<std::shared_ptr<fw::SpriteFrame>> pictures;
        for (const int i : order) pictures.push_back(frames_[static_cast<std::size_t>(i)]);
        auto animation = fw::Animation::create(std::move(pictures), kPicture, loops);
        animation->setRestoreOriginalFrame(restore);
        return fw::Animate::create(std::move(animation));
    }
    int shownIndex(const fw::Sprite& sprite) const {
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (sprite.displayFrame() == frames_[i]) return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<fw::Texture> texture_;
    std::vector<std::shared_ptr<fw::SpriteFrame>> frames_;
    std::shared_ptr<fw::SpriteFrame> original_;
};

TEST_F(ActionChangeDueTest, EachActionSaysWhenItNextChangesWhatItActsOn) {
    struct Case {
        const char* name;
        std::function<fw::ActionPtr()> make;
        std::vector<double> steps;  // seconds, after the start (a step of 0 runs the first frame)
        double expected;
    };
    const Case cases[] = {
        {"an animation not yet stepped: its first picture", [&] { return animate(); }, {}, 0.0},
        {"an animation mid-picture", [&] { return animate(); }, {0.0, 0.01}, kPicture - 0.01},
        {"an animation at a picture's edge", [&] { return animate(); }, {0.0, kPicture}, kPicture},
        {"an animation stepped long, at its third picture", [&] { return animate(); }, {0.09}, 0.03},
        {"an animation on its last picture: nothing more", [&] { return animate(); }, {0.13}, kNever},
        {"the last picture, the original frame coming back at the end", [&] { return animate({0, 1, 2, 3}, 1, true); }, {0.13}, 0.03},
        {"a picture shown twice running is no change", [&] { return animate({0, 1, 1, 2}); }, {0.05}, 0.07},
        {"two frames naming one place of a sheet are no change", [&] { return animate({0, 1, 4, 2}); }, {0.05}, 0.07},
        {"a looping animation's last picture: the first again", [&] { return animate({0, 1, 2, 3}, 2); }, {0.13}, 0.03},
        {"a delay: the time it has left", [] { return fw::DelayTime::create(1.0); }, {0.25}, 0.75},
        {"a sequence in a delay: the delay's rest",
         [] { return fw::Sequence::create(fw::DelayTime::create(1.0), fw::MoveBy::create(1.0, {10.0f, 0.0f})); }, {0.25}, 0.75},
        {"a sequence in a move: every frame",
         [] { return fw::Sequence::create(fw::DelayTime::create(1.0), fw::MoveBy::create(1.0, {10.0f, 0.0f})); }, {1.25}, 0.0},
        {"a sequence's last picture: the call after it",
         [&] { return fw::Sequence::create(animate(), fw::CallFunc::create([] {})); }, {0.13}, 0.03},
        {"a repeat mid-round", [&] { return fw::Repeat::create(animate(), 2); }, {0.05}, 0.03},
        {"a repeat's last picture of a round: the next round's first",
         [&] { return fw::Repeat::create(animate(), 2); }, {0.13}, 0.03},
        {"a repeat forever in its delay: the delay's rest",
         [&] { return fw::RepeatForever::create(fw::Sequence::create(animate(), fw::DelayTime::create(1.0))); }, {0.5}, 0.66},
        {"a repeat forever past a round's end: into the next round",
         [&] { return fw::RepeatForever::create(fw::Sequence::create(animate(), fw::DelayTime::create(1.0))); }, {1.17}, 0.03},
        {"a spawn: the soonest of its actions",
         [&] { return fw::Spawn::create(animate(), fw::DelayTime::create(1.0)); }, {0.05}, 0.03},
        {"a spawn whose animation ended: the rest",
         [&] { return fw::Spawn::create(animate(), fw::DelayTime::create(1.0)); }, {0.2}, 0.8},
        {"a spawn with a move: every frame",
         [&] { return fw::Spawn::create(animate(), fw::MoveBy::create(1.0, {10.0f, 0.0f})); }, {0.05}, 0.0},
        {"an eased animation: every frame", [&] { return fw::EaseIn::create(animate(), 2.0); }, {0.05}, 0.0},
        {"a move", [] { return fw::MoveBy::create(1.0, {10.0f, 0.0f}); }, {0.5}, 0.0},
        {"a fade", [] { return fw::FadeTo::create(1.0, 0.5f); }, {0.5}, 0.0},
        {"a scale", [] { return fw::ScaleTo::create(1.0, 2.0f); }, {0.5}, 0.0},
        {"a call not yet run", [] { return fw::CallFunc::create([] {}); }, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = fw::Sprite::createWithSpriteFrame(original_);
        const fw::ActionPtr action = c.make();
        action->startWithTarget(sprite.get());
        for (const double dt : c.steps) action->step(dt);
        if (c.expected == kNever) {
            EXPECT_EQ(action->secondsUntilChange(), kNever);
        } else {
            EXPECT_NEAR(action->secondsUntilChange(), c.expected, 1e-9);
        }
        action->stop();
    }
}

// Stepped by exactly its answers (as a window that sleeps until then), an animation shows each
// picture from its own instant, k times the delay, and never runs a step that changes nothing.
TEST_F(ActionChangeDueTest, StepsOfItsAnswersLandOnEachPicture) {
    auto sprite = fw::Sprite::createWithSpriteFrame(frames_[0]);
    auto action = fw::Repeat::create(animate({0, 1, 1, 2, 3}), 3);
    action->startWithTarget(sprite.get());
    EXPECT_NEAR(action->secondsUntilChange(), kPicture, 1e-9) << "the sprite shows the first picture already";
    // Pictures at 0.04 (1), 0.12 (2), 0.16 (3), then the next round's 0 at 0.20...
    const std::vector<int> order = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    double elapsed = 0.0;
    int shownBefore = 0;
    for (const int expected : order) {
        const double due = action->secondsUntilChange();
        ASSERT_GT(due, 0.0);
        ASSERT_LT(due, kNever);
        action->step(due);
        elapsed += due;
        EXPECT_EQ(shownIndex(*sprite), expected) << "at " << elapsed << " s";
        EXPECT_NE(shownIndex(*sprite), shownBefore) << "a step that changed nothing, at " << elapsed << " s";
        shownBefore = shownIndex(*sprite);
    }
    EXPECT_NEAR(elapsed, 2 * 0.2 + 0.16, 1e-9);
    EXPECT_EQ(action->secondsUntilChange(), kNever) << "the last picture stays";
}

// The director answers for the actions of live, unpaused targets, in the seconds a frame is
// given: a scheduler running at twice the speed halves the wait.
TEST_F(ActionChangeDueTest, TheDirectorWaitsForTheSoonestChangeOfTheRunningActions) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    auto& director = harness.director();
    EXPECT_EQ(director.secondsUntilDue(), kNever);

    auto slow = fw::Sprite::createWithSpriteFrame(frames_[0]);
    scene->addChild(slow);
    slow->runAction(fw::Sequence::create(fw::DelayTime::create(2.0), fw::Show::create()));
    auto blinking = fw::Sprite::createWithSpriteFrame(frames_[0]);
    scene->addChild(blinking);
    blinking->runAction(animate());
    harness.step();
    EXPECT_NEAR(director.secondsUntilDue(), kPicture - harness.frameInterval(), 1e-9);

    director.actionManager().pauseTarget(blinking.get());
    EXPECT_NEAR(director.secondsUntilDue(), 2.0 - harness.frameInterval(), 1e-9) << "a paused target waits";
    director.actionManager().resumeTarget(blinking.get());

    director.scheduler().setTimeScale(2.0);
    EXPECT_NEAR(director.secondsUntilDue(), (kPicture - harness.frameInterval()) / 2.0, 1e-9);
    director.scheduler().setTimeScale(1.0);

    // Each frame run when due shows the next picture; after the last only the delay's end is due.
    for (int picture = 1; picture <= 3; ++picture) {
        harness.stepBy(director.secondsUntilDue());
        EXPECT_EQ(shownIndex(*blinking), picture);
    }
    EXPECT_NEAR(director.secondsUntilDue(), 2.0 - 3 * kPicture, 1e-9);
    blinking->runAction(fw::MoveBy::create(1.0, {1.0f, 0.0f}));
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "a move changes every frame";
}

}  // namespace

/*
 * Tests the formatting of numbered frame names and the Animate action, which moves a sprite
 * through the frames of an Animation built from names in the sprite-frame cache. The fixture cuts
 * four 10x10 frames from one 40x10 texture and registers them as "Anim_00.png" to "Anim_03.png",
 * plus a full-width original frame. shownIndex maps the sprite's display frame back to its place
 * in frames_. Some tests drive an Animate by hand with startWithTarget and step, and others let a
 * TestHarness run the director clock. SetUp must fill the cache before fourFrames looks the names
 * up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssetFixture.h"
#include "fw/Animate.h"
#include "fw/Animation.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TestHarness.h"

namespace {

using fw::Animate;
using fw::Animation;

TEST(FrameNames, FormatsOneNumber) {
    struct Case {
        const char* format;
        int number;
        const char* expected;
    };
    // The rows cover zero padding, space padding, the %ld and %i forms and a literal %%. They also
    // show that %s is left as written and that a negative number keeps its sign inside the padded
    // width: -4 with %03d gives "-04".
    const Case cases[] = {
        {"TeleporterParticles_%02d.png", 7, "TeleporterParticles_07.png"},
        {"TeleporterParticles_%02d.png", 59, "TeleporterParticles_59.png"},
        {"frame%d.png", 123, "frame123.png"},
        {"sw_red_seaweed_a%ld.png", 2, "sw_red_seaweed_a2.png"},
        {"pad%3d", 5, "pad  5"},
        {"item%i", 4, "item4"},
        {"100%%_%d", 1, "100%_1"},
        {"odd%s_%d", 2, "odd%s_2"},
        {"neg%03d", -4, "neg-04"},
    };
    // Streaming c.format into the expectation names the failing row in the message.
    for (const auto& c : cases) EXPECT_EQ(fw::frameName(c.format, c.number), c.expected) << c.format;

    // Both ends are included, so 0 to 2 gives three names.
    EXPECT_EQ(fw::numberedFrameNames("f%02d", 0, 2), (std::vector<std::string>{"f00", "f01", "f02"}));
    // A first number above the last counts down: 59, 58, 57.
    EXPECT_EQ(fw::numberedFrameNames("f%02d", 59, 57), (std::vector<std::string>{"f59", "f58", "f57"}));
}

class AnimateTest : public fwtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // The texture is 40 wide so that four 10-point frames fit side by side.
        texture_ = fw::Texture::create(fwtest::solidPixels(40, 10, fwtest::kWhite));
        for (int i = 0; i < 4; ++i) {
            // Frame i covers x from 10i to 10i + 10; frame 2, for example, covers 20 to 30.
            frames_.push_back(fw::SpriteFrame::create(texture_, fw::Rect(10.0f * i, 0, 10, 10)));
            // These names are the ones fourFrames asks for, so createWithFrameNames finds these
            // exact frame objects.
            fw::SpriteFrameCache::shared().addSpriteFrame(frames_.back(), fw::frameName("Anim_%02d.png", i));
        }
        // The original is none of frames_, so shownIndex gives -1 for it, and its 40x10 size tells
        // it apart after a restore.
        original_ = fw::SpriteFrame::create(texture_, fw::Rect(0, 0, 40, 10));
    }

    // Which of frames_ the sprite shows (-1: none of them).
    int shownIndex(const fw::Sprite& sprite) const {
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            // This compares shared pointers, so it matches only the very frame objects made in
            // SetUp.
            if (sprite.displayFrame() == frames_[i]) return static_cast<int>(i);
        }
        return -1;
    }

    std::shared_ptr<Animation> fourFrames() {
        return Animation::createWithFrameNames(fw::numberedFrameNames("Anim_%02d.png", 0, 3));
    }

    std::shared_ptr<fw::Texture> texture_;
    std::vector<std::shared_ptr<fw::SpriteFrame>> frames_;
    std::shared_ptr<fw::SpriteFrame> original_;
};

TEST_F(AnimateTest, ShowsFrameKFromKTimesTheDelay) {
    auto animation = fourFrames();
    ASSERT_EQ(animation->frames().size(), 4u);
    EXPECT_DOUBLE_EQ(animation->delayPerUnit(), 0.033);
    auto sprite = fw::Sprite::createWithSpriteFrame(original_);
    auto animate = Animate::create(animation);
    // 4 frames times 0.033 s gives 0.132 s.
    EXPECT_NEAR(animate->duration(), 0.132, 1e-12);

    animate->startWithTarget(sprite.get());
    animate->step(0.0);
    EXPECT_EQ(shownIndex(*sprite), 0);
    // Whole 0.033 s steps: each lands exactly on the next frame.
    for (int k = 1; k <= 3; ++k) {
        animate->step(0.033);
        EXPECT_EQ(shownIndex(*sprite), k) << "after " << k << " steps";
        EXPECT_FALSE(animate->isDone());
    }
    // The elapsed time now reaches 4 times 0.033 = 0.132 s, the full duration.
    animate->step(0.033);
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(shownIndex(*sprite), 3);  // the last frame stays
    animate->stop();
    EXPECT_EQ(shownIndex(*sprite), 3);
}

TEST_F(AnimateTest, FramesOnTheDirectorClockAndLoops) {
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    auto sprite = fw::Sprite::createWithSpriteFrame(original_);
    scene->addChild(sprite);
    harness.runScene(scene);

    auto animation = fourFrames();
    // Two loops double the run to 8 frame slots, or 0.264 s.
    animation->setLoops(2);
    sprite->runAction(Animate::create(animation));
    // 60 frames a second: frame k of 8 (two loops of 4) from k * 0.033 s on.
    struct Expect {
        int frames;  // director frames run so far
        int index;
    };
    // Director frame n brings the elapsed time to n/60 s. After 4 frames, 0.0667 s passes 2 x
    // 0.033 = 0.066, so frame 2 shows. After 8 frames, 0.133 s passes 0.132, the fifth slot, which
    // is frame 0 of the second loop. After 16 frames, 0.267 s passes 0.264, so the action ends on
    // frame 3.
    const Expect table[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 3}, {8, 0}, {10, 1}, {15, 3}, {16, 3}};
    int run = 0;
    for (const auto& row : table) {
        harness.step(row.frames - run);
        run = row.frames;
        EXPECT_EQ(shownIndex(*sprite), row.index) << "after " << row.frames << " frames";
    }
    // The finished action has been removed from the sprite.
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAskedAndSurvivesTheSpriteGoing) {
    auto animation = fourFrames();
    animation->setRestoreOriginalFrame(true);
    auto sprite = fw::Sprite::createWithSpriteFrame(original_);
    auto animate = Animate::create(animation);
    animate->startWithTarget(sprite.get());
    // 0.05 s lies between 0.033 and 0.066, so this is frame 1.
    animate->step(0.05);
    EXPECT_EQ(shownIndex(*sprite), 1);
    // One long step past the duration finishes the action.
    animate->step(1.0);
    ASSERT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_EQ(sprite->displayFrame(), original_);
    EXPECT_EQ(sprite->contentSize(), fw::Size(40, 10));

    // A sprite destroyed mid-animation: its actions stop without touching it.
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    auto doomed = fw::Sprite::createWithSpriteFrame(original_);
    scene->addChild(doomed);
    harness.runScene(scene);
    // The same animation is reused, so the restore flag still applies.
    doomed->runAction(Animate::create(animation));
    harness.step(2);
    doomed->removeFromParent(false);
    // After this the test holds no reference to the sprite, and the following frames must run
    // without using it; passing means no crash.
    doomed.reset();
    harness.step(2);
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwards) {
    auto sprite = fw::Sprite::createWithSpriteFrame(original_);
    // reverse gives an action that shows the frames from 3 down to 0.
    auto reversed = Animate::create(fourFrames())->reverse();
    reversed->startWithTarget(sprite.get());
    reversed->step(0.0);
    EXPECT_EQ(shownIndex(*sprite), 3);
    // 0.1 s is past 3 x 0.033 = 0.099, so the fourth reversed frame is showing, which is
    // frames_[0].
    reversed->step(0.1);
    EXPECT_EQ(shownIndex(*sprite), 0);
}

}  // namespace

// The daily-quest card: open and complete layouts, the reward texts, and the crate reveal on the
// virtual clock (sounds, the crates' resting look, the flash).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../ui/PopUpTestSupport.h"
#include "GameViewTestSupport.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "game/KivoHUDQuestGoal.h"
#include "game/PopUpQuest.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleGoal.h"

namespace zel {
namespace {

std::shared_ptr<KPQuest> questWith(int current, int target, int reward) {
    auto quest = KPQuest::questWithTitle("Quest Apprentice", kGoalAnchors, target, reward, 11);
    quest->questGoal()->setCurrentAmount(current);
    return quest;
}

class PopUpQuestTest : public zeltest::PopUpFixture {
protected:
    void SetUp() override {
        PopUpFixture::SetUp();
        // Registers the card's sprite frames before every test; TearDown removes them before the
        // base fixture tears down, so each test starts with no questPop frames loaded.
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile("questPop.plist");
    }
    void TearDown() override {
        fw::SpriteFrameCache::shared().removeSpriteFramesFromFile("questPop.plist");
        PopUpFixture::TearDown();
    }
    // Wraps the built card in onStage, so it is already in the scene and its reveal clock runs.
    std::shared_ptr<PopUpQuest> show(const std::shared_ptr<KPQuest>& quest) { return onStage(PopUpQuest::popUpWithQuest(quest)); }
    // Flash sprites still beside the crates.
    static int flashesBeside(const PopUpQuest& card) {
        // Counts sprites that sit in the same row as the crates, are still visible (opacity above
        // zero) and are drawn behind them (z-order -1). The row is found through the first crate,
        // so only call this on a card with at least one crate.
        int count = 0;
        const auto* row = card.supplyCrateIcons().front()->parent();
        for (const auto& child : row->children()) {
            const auto* sprite = dynamic_cast<const fw::Sprite*>(child.get());
            if (sprite && sprite->opacity() > 0.0f && sprite->zOrder() == -1) ++count;
        }
        return count;
    }
};

TEST_F(PopUpQuestTest, AnOpenQuestShowsItsGoalAndAReachedOneItsReward) {
    struct Case {
        const char* name;
        int current;
        int target;
        int reward;
        bool complete;
        const char* title;
        const char* subtitle;
    };
    // The reward count picks the plural: 2 gives "CRATES", 1 gives "CRATE". Any current at or
    // above target counts as complete, so both 8 of 8 and 11 of 8 show the reward layout.
    const Case cases[] = {
        {"open", 3, 8, 2, false, "Daily Quest", "QUEST REWARD \u2013 2 SUPPLY CRATES"},
        {"open, one crate", 0, 8, 1, false, "Daily Quest", "QUEST REWARD \u2013 1 SUPPLY CRATE"},
        {"reached exactly", 8, 8, 1, true, "Quest Reward", "1 SUPPLY CRATE EARNED"},
        {"passed", 11, 8, 3, true, "Quest Reward", "3 SUPPLY CRATES EARNED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = show(questWith(c.current, c.target, c.reward));
        EXPECT_EQ(PopUpQuest::isQuestComplete(*card->quest()), c.complete);
        EXPECT_EQ(card->titleLabel()->string(), c.title);
        EXPECT_EQ(card->subtitleLabel()->string(), c.subtitle);
        EXPECT_EQ(card->subtitleLabel()->fontSize(), 8.0f);
        // Both layouts share one card size on the phone.
        EXPECT_EQ(card->contentSize(), (fw::Size{232.0f, 280.0f}));
        EXPECT_TRUE(zeltest::showsText(*card, "Quest Apprentice"));
        if (c.complete) {
            EXPECT_EQ(card->hudGoal(), nullptr);
            EXPECT_EQ(card->supplyCrateIcons().size(), static_cast<std::size_t>(c.reward));
            EXPECT_TRUE(zeltest::showsText(*card, card->quest()->getQuestCompletedMessaging()));
            // No time has passed since the card went on stage, so every crate still waits at scale
            // 0 for its reveal.
            for (const auto& icon : card->supplyCrateIcons()) EXPECT_EQ(icon->scale(), 0.0f);
        } else {
            ASSERT_NE(card->hudGoal(), nullptr);
            EXPECT_EQ(card->hudGoal()->hudType(), 1);
            EXPECT_TRUE(card->supplyCrateIcons().empty());
            EXPECT_TRUE(zeltest::showsText(*card, card->quest()->getQuestMessaging()));
        }
        // Taken off the scene before the next case, so only one card is ever on stage at a time.
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(PopUpQuestTest, TheRevealPlaysOneLiftPerCrateAtItsTimeFromEnteringTheScene) {
    struct Case {
        int reward;
        std::vector<double> liftAt;  // seconds after the card entered
    };
    // Each expected time comes from revealDelays(3) = {1.25, 0.5, 1.5}, sorted by when it fires,
    // which gives 0.5, 1.25, 1.5. A reward of 0 expects no lifts at all.
    const Case cases[] = {{1, {0.5}}, {2, {0.5, 0.75}}, {3, {0.5, 1.25, 1.5}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.reward));
        audio->clearCalls();
        auto card = PopUpQuest::popUpWithQuest(questWith(8, 8, c.reward));
        // The clock moves while the card is still off stage; no lift may play until it is added.
        harness->advance(1.0);  // nothing runs before the card is on stage
        EXPECT_EQ(effectsPlayed(PopUpQuest::kLiftSound), 0);
        scene->addChild(card, 1000);
        // Whole frames from the moment the card entered.
        int frames = 0;
        const auto runTo = [&](double seconds) {
            // Rounds the time up to a whole frame count from entry. With a 1/60 s interval, 0.47 s
            // gives ceil(28.2) = 29 frames. Only the difference from frames already run is
            // stepped.
            const int target = static_cast<int>(std::ceil(seconds / harness->frameInterval()));
            harness->step(target - frames);
            frames = target;
        };
        for (std::size_t k = 0; k < c.liftAt.size(); ++k) {
            // Checks a window of 0.03 s on each side of every expected lift, so a lift that fires
            // a frame early or late fails.
            runTo(c.liftAt[k] - 0.03);
            EXPECT_EQ(effectsPlayed(PopUpQuest::kLiftSound), static_cast<int>(k)) << "before " << c.liftAt[k];
            runTo(c.liftAt[k] + 0.03);
            EXPECT_EQ(effectsPlayed(PopUpQuest::kLiftSound), static_cast<int>(k + 1)) << "after " << c.liftAt[k];
        }
        // At 3 s every reveal is over, so any extra lift sound would show up here.
        runTo(3.0);
        EXPECT_EQ(effectsPlayed(PopUpQuest::kLiftSound), static_cast<int>(c.liftAt.size()));
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(PopUpQuestTest, RevealedCratesRestUprightAtFourFifthsOnTheirLineAndTheSidesCloseIn) {
    auto single = show(questWith(8, 8, 1));
    auto triple = show(questWith(8, 8, 3));
    const auto& crates = triple->supplyCrateIcons();
    // The row lays the crates 32 + 10 points apart; the sides are drawn 25 points closer in.
    const float pitch = crates[0]->contentSize().width + 10.0f;
    // With 32-point crates the pitch is 42, so neighbours end up 42 - 25 = 17 points apart.
    EXPECT_NEAR(crates[1]->position().x - crates[0]->position().x, pitch - 25.0f, 0.01f);
    EXPECT_NEAR(crates[2]->position().x - crates[1]->position().x, pitch - 25.0f, 0.01f);
    // The middle crate waits 35 points below its line.
    EXPECT_NEAR(crates[1]->position().y, -35.0f, 0.01f);

    // After 3 s every reveal on both cards has finished.
    harness->advance(3.0);
    for (const auto& card : {single, triple}) {
        for (const auto& icon : card->supplyCrateIcons()) {
            EXPECT_NEAR(icon->scale(), PopUpQuest::kRevealedCrateScale, 1e-4f);
            EXPECT_NEAR(icon->position().y, 0.0f, 1e-3f);
            // The rotation may end after whole turns, such as 360 or 720, so only the remainder
            // after dividing by 360 must be 0.
            EXPECT_NEAR(std::fmod(icon->rotation(), 360.0f), 0.0f, 1e-3f);
        }
    }
}

TEST_F(PopUpQuestTest, TheFlashOfOneCrateShowsAfterItsLandingAndIsGoneAtTwoSeconds) {
    auto card = show(questWith(8, 8, 1));
    // At 1.05 s the single crate has not landed yet, so it has no flash.
    harness->advance(1.05);
    EXPECT_EQ(flashesBeside(*card), 0);
    harness->advance(0.2);
    EXPECT_EQ(flashesBeside(*card), 1);
    // At 1.95 s the flash is still visible; by 2.05 s it has faded to zero opacity.
    harness->advance(0.7);  // 1.95 s
    EXPECT_EQ(flashesBeside(*card), 1);
    harness->advance(0.1);
    EXPECT_EQ(flashesBeside(*card), 0);
}

TEST_F(PopUpQuestTest, RevealDelaysByCrateIndex) {
    // Delays are listed by crate index. With three crates the middle one (index 1) lifts first.
    // Rewards above 3 or of 0 get no delays.
    EXPECT_EQ(PopUpQuest::revealDelays(1), (std::vector<double>{0.5}));
    EXPECT_EQ(PopUpQuest::revealDelays(2), (std::vector<double>{0.5, 0.75}));
    EXPECT_EQ(PopUpQuest::revealDelays(3), (std::vector<double>{1.25, 0.5, 1.5}));
    EXPECT_TRUE(PopUpQuest::revealDelays(4).empty());
    EXPECT_TRUE(PopUpQuest::revealDelays(0).empty());
}

class PopUpQuestPadTest : public zeltest::IPadUiFixture {};

// 464 x 560 is twice 232 x 280, and the subtitle's 16 is twice the phone's 8.
TEST_F(PopUpQuestPadTest, AnIPadDoublesTheCardAndItsTexts) {
    auto card = PopUpQuest::popUpWithQuest(questWith(2, 8, 2));
    scene->addChild(card);
    EXPECT_EQ(card->contentSize(), (fw::Size{464.0f, 560.0f}));
    EXPECT_EQ(card->titleLabel()->fontSize(), 36.0f);
    EXPECT_EQ(card->subtitleLabel()->fontSize(), 16.0f);
}

}  // namespace
}  // namespace zel

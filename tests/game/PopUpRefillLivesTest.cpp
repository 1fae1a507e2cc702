// The refill-lives card: free and paid forms in a level and on the map, the notify caption by the
// notifications setting, and the countdown that follows the lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/PopUpTestSupport.h"
#include "GameViewTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/PopUpRefillLives.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPushSettings.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/NotificationCenter.h"
#include "services/KPPurchaseButton.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

class PopUpRefillLivesTest : public zeltest::PopUpFixture {
protected:
    // switchSetting flips the stored setting, so it is called only when the current state differs
    // from the one wanted.
    static void setNotifications(bool on) {
        auto push = KPPushSettings::setting();
        if (push->isSettingActive() != on) push->switchSetting();
    }
    std::shared_ptr<PopUpRefillLives> show(bool inGame) { return onStage(PopUpRefillLives::refillForInGame(inGame)); }
};

TEST_F(PopUpRefillLivesTest, TheFreeRefillComesFirstThenTheProductWithPlayOnOrTheTimer) {
    struct Case {
        const char* name;
        bool usedFree;
        bool inGame;
        bool notifications;
        float height;
        const char* title;
        bool subtitle;
        bool playOn;
        bool timer;
        bool notifyButton;
    };
    // The free refill, once used, stays used (it is stored): the free cases come first.
    const Case cases[] = {
        {"free on the map", false, false, true, 206, "Free Refill", true, false, false, false},
        {"free in a level", false, true, false, 206, "Free Refill", true, false, false, false},
        {"paid in a level", true, true, false, 274, "Refill Lives", false, true, false, false},
        {"paid on the map, notifications on", true, false, true, 274, "Refill Lives", false, false, true, false},
        {"paid on the map, notifications off", true, false, false, 274, "Refill Lives", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh shared manager gives each case its own player. The stored free-refill use still
        // carries over between cases, which is why the case order matters.
        KivoPuzzlePlayerManager::resetSharedManager();
        if (c.usedFree) player().useFreeLives();
        setNotifications(c.notifications);
        auto card = show(c.inGame);
        EXPECT_EQ(card->isFreeRefill(), !c.usedFree);
        // A free card is 206 points high; a paid one is 274.
        EXPECT_EQ(card->contentSize(), (fw::Size{232.0f, c.height}));
        EXPECT_TRUE(zeltest::showsText(*card, c.title));
        EXPECT_EQ(zeltest::showsText(*card, "HAVE A REFILL ON THE HOUSE"), c.subtitle);
        ASSERT_NE(card->livesButton(), nullptr);
        ASSERT_NE(card->livesButton()->powerUp(), nullptr);
        EXPECT_EQ(card->livesButton()->powerUp()->powerUpType(), kPowerUpLivesRefill);
        // The lives button reads "FREE!" only while the free refill is still unused.
        EXPECT_EQ(card->livesButton()->infoLabel()->string() == "FREE!", !c.usedFree);
        // Play On appears only on a paid card inside a level. The countdown and its inactive
        // button appear only on a paid card on the map.
        EXPECT_EQ(card->actionButton() != nullptr, c.playOn);
        if (c.playOn) {
            EXPECT_EQ(card->actionButton()->title(), KPCallToActionButton::paddedTitle("Play On"));
        }
        EXPECT_EQ(card->countDownMessageLabel() != nullptr, c.timer);
        EXPECT_EQ(card->inactiveButton() != nullptr, c.timer);
        // The notify button appears only when notifications are off, matching the "TAP TO NOTIFY
        // ME" caption.
        EXPECT_EQ(card->notifyButton() != nullptr, c.notifyButton);
        if (c.timer) {
            EXPECT_EQ(zeltest::showsText(*card, "UNTIL YOUR NEXT LIFE REGENERATES"), c.notifications);
            EXPECT_EQ(zeltest::showsText(*card, "TAP TO NOTIFY ME WHEN FULL"), !c.notifications);
            EXPECT_EQ(card->countDownMessageLabel()->fontName(), "Gotham-XLight");
        }
        card->removeFromParentAndCleanup(true);
    }
}

TEST_F(PopUpRefillLivesTest, TheCountdownLabelIsThereFromTheStartAndFollowsTheLives) {
    player().useFreeLives();
    // At full lives there is no countdown text yet, so the label starts out empty.
    ASSERT_TRUE(player().lives()->countDown().empty());  // full lives: no countdown yet
    auto card = show(false);
    ASSERT_NE(card->countDownMessageLabel(), nullptr);
    EXPECT_EQ(card->countDownMessageLabel()->string(), "");

    // A tick without a countdown text leaves the label as it is.
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationPlayerLivesCountDownUpdated);
    EXPECT_EQ(card->countDownMessageLabel()->string(), "");

    // Losing a life computes the countdown and ticks: the label fills.
    player().lives()->decreaseLife();
    ASSERT_FALSE(player().lives()->countDown().empty());
    EXPECT_EQ(card->countDownMessageLabel()->string(), player().lives()->countDown());
}

TEST_F(PopUpRefillLivesTest, AGoneCardHearsNoMoreTicks) {
    player().useFreeLives();
    auto card = show(false);
    // Holds the label past the card's lifetime so its text can still be read after the card is
    // gone.
    const auto label = card->countDownMessageLabel();
    card->removeFromParentAndCleanup(true);
    // Drops the test's last reference, so nothing but the label remains.
    card.reset();
    player().lives()->decreaseLife();
    EXPECT_EQ(label->string(), "");
    // Removing the card must also unregister its observer for countdown ticks.
    EXPECT_EQ(plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationPlayerLivesCountDownUpdated),
              0u);
}

TEST_F(PopUpRefillLivesTest, ItRestsAtTheCentreAndWaitsBeyondTheRightEdge) {
    auto card = show(true);
    EXPECT_EQ(card->activePosition(), KPPositionHelper::getCenterPoint());
    EXPECT_EQ(card->inactivePosition(),
              (fw::Vec2{KPPositionHelper::getScreenWidth() + 116.0f, KPPositionHelper::getScreenHeight() / 2}));
    EXPECT_EQ(card->position(), card->inactivePosition());
    card->transitionOnScreenWithDelay(0.0f);
    // 1.6 s after a zero delay is enough for the slide to settle near the centre.
    harness->advance(1.6);
    EXPECT_NEAR(card->position().x, KPPositionHelper::getCenterPoint().x, 0.5f);
}

using PopUpRefillLivesPadTest = zeltest::IPadPopUpFixture;

TEST_F(PopUpRefillLivesPadTest, AnIPadDoublesTheCard) {
    auto free = PopUpRefillLives::refillForInGame(false);
    // 412 and 548 are twice the phone's 206 and 274.
    EXPECT_EQ(free->contentSize(), (fw::Size{464.0f, 412.0f}));
    // Using the free refill after the first card is built makes the second card a paid one.
    KivoPuzzlePlayerManager::sharedManager().playerMe()->useFreeLives();
    auto paid = PopUpRefillLives::refillForInGame(false);
    EXPECT_EQ(paid->contentSize(), (fw::Size{464.0f, 548.0f}));
    EXPECT_EQ(paid->countDownMessageLabel()->fontSize(), 60.0f);
}

}  // namespace
}  // namespace zel

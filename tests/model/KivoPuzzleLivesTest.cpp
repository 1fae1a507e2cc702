/*
 * Drives the lives model on a sandboxed clock and main run loop. Each lost life adds a due date
 * 1200 seconds after the latest pending one, kept latest first, and starts a timer. The timer
 * ticks once per simulated second, posts one countdown notification per tick and gives back a life
 * once its date is past; the fixture counts those notifications. The tests cover the countdown
 * text, the fill of each heart, the 0 to 5 bounds, the values handed to the services stub,
 * restoring from an archive after time has passed, and that the timer does not keep the lives
 * object alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "model/CountDownText.h"
#include "model/KivoPuzzleLives.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace zel::test {
namespace {

class KivoPuzzleLivesTest : public PlayerTest {
protected:
    // The observer is in place before any test body runs, so every lives notification is counted,
    // the first one included. Each notification must carry a null object.
    KivoPuzzleLivesTest()
        : observer_(plat::NotificationCenter::defaultCenter().addObserver(
              plat::kNotificationPlayerLivesCountDownUpdated, [this](const plat::Notification& n) {
                  EXPECT_EQ(n.object, nullptr);
                  ++notifications;
              })) {}

    // The due dates are computed from this sandbox clock, so expectations are written as offsets
    // from it.
    double now() { return sandbox.clock().now(); }
    // A lives record as the player archive writes it, read back.
    static std::shared_ptr<KivoPuzzleLives> reload(const KivoPuzzleLives& lives) { return roundTrip<KivoPuzzleLives>(lives); }

    int notifications = 0;

private:
    // Keeps the registration for as long as the fixture lives.
    plat::ObserverToken observer_;
};

TEST_F(KivoPuzzleLivesTest, LosingThreeLivesQueuesDueDatesTwentyMinutesApart) {
    auto lives = KivoPuzzleLives::create();
    const double t = now();
    for (int k = 0; k < 3; ++k) lives->decreaseLife();
    EXPECT_EQ(lives->currentNumberOfLives(), 2);
    // Three losses at t give dates t+1200, t+2400 and t+3600, stored latest first, so the back
    // element is due next.
    EXPECT_EQ(lives->lifeRegenDatesList(), (std::vector<double>{t + 3600, t + 2400, t + 1200}));
    EXPECT_TRUE(lives->hasLivesTimer());
    // The full-life date is the latest pending date; the countdown and the stored next date use
    // the earliest one, t+1200.
    EXPECT_EQ(lives->getFullLifeDate(), t + 3600);
    EXPECT_EQ(lives->countDown(), "20:00");
    EXPECT_EQ(services->livesStored.back(), (std::pair<int, std::optional<double>>{2, t + 1200}));

    // After 1200 s the first date is reached, but the life is not yet back; one more second
    // returns it.
    sandbox.advance(1200.0, 1.0);  // due now, but not yet a whole second late
    EXPECT_EQ(lives->currentNumberOfLives(), 2);
    sandbox.advance(1.0, 1.0);
    EXPECT_EQ(lives->currentNumberOfLives(), 3);
    EXPECT_EQ(lives->lifeRegenDatesList(), (std::vector<double>{t + 3600, t + 2400}));
    EXPECT_TRUE(lives->hasLivesTimer());

    // At t+3601 both remaining dates are past, so lives are back to 5 and the timer stops.
    sandbox.advance(2400.0, 1.0);
    EXPECT_EQ(lives->currentNumberOfLives(), 5);
    EXPECT_FALSE(lives->hasLivesTimer()) << "the last life back stops the timer";
    EXPECT_FALSE(lives->getFullLifeDate());
    const int afterFull = notifications;
    sandbox.advance(60.0, 1.0);
    EXPECT_EQ(notifications, afterFull) << "nothing ticks while the lives are full";
    // No timer is left queued on the main loop once the lives are full.
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
}

TEST_F(KivoPuzzleLivesTest, OneNotificationPerTickWhileALifeIsMissing) {
    auto lives = KivoPuzzleLives::create();
    lives->decreaseLife();
    const int before = notifications;
    // Ten seconds run in 1/60 s steps still give ten notifications, so the tick follows clock
    // seconds, not loop steps.
    sandbox.advance(10.0, 1.0 / 60.0);
    EXPECT_EQ(notifications - before, 10);
    EXPECT_EQ(lives->countDown(), "19:50");
}

TEST_F(KivoPuzzleLivesTest, CountDownTextsAndHeartFill) {
    struct Row {
        double left;
        const char* text;
    } rows[] = {{1170, "19:30"}, {7200, "02:00:00"}, {59, "00:59"}, {3599, "59:59"}, {3725, "01:02:05"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Under an hour the text is mm:ss, and from an hour on it is hh:mm:ss, e.g. 3725 s gives
        // 01:02:05.
        EXPECT_EQ(countDownText(plat::timeComponentsBetween(0, row.left)), row.text);
    }

    auto lives = KivoPuzzleLives::create();
    lives->decreaseLife();
    sandbox.advance(30.0, 1.0);
    EXPECT_EQ(lives->countDown(), "19:30");
    // With one life missing, heart 4 refills: 30 s of 1200 gives 30 / 1200 = 0.025. Hearts below
    // it, and an index past 4 such as 7, read as full.
    EXPECT_FLOAT_EQ(lives->getHeartProgressWithIndex(4), 0.025f);
    for (int heart = 0; heart < 4; ++heart) EXPECT_FLOAT_EQ(lives->getHeartProgressWithIndex(heart), 1.0f) << heart;
    EXPECT_FLOAT_EQ(lives->getHeartProgressWithIndex(7), 1.0f);

    lives->decreaseLife();  // two missing: heart 3 fills, heart 4 waits
    EXPECT_FLOAT_EQ(lives->getHeartProgressWithIndex(2), 1.0f);
    // With two lives missing, the refilling heart moves down to index 3 and keeps the earliest
    // date's progress, while heart 4 stays at 0.
    EXPECT_FLOAT_EQ(lives->getHeartProgressWithIndex(3), 0.025f);
    EXPECT_FLOAT_EQ(lives->getHeartProgressWithIndex(4), 0.0f);
}

TEST_F(KivoPuzzleLivesTest, NoLifeBelowZeroNorAboveFiveYetEveryCallRefreshes) {
    auto lives = KivoPuzzleLives::create();
    // At the maximum, increaseLife changes nothing, yet it still posts one notification and stores
    // 5 with no next date.
    lives->increaseLife();
    EXPECT_EQ(lives->currentNumberOfLives(), 5);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(services->livesStored.back(), (std::pair<int, std::optional<double>>{5, std::nullopt}));

    for (int k = 0; k < 5; ++k) lives->decreaseLife();
    const int before = notifications;
    // At 0, one more loss adds no date and no life, but still posts a notification.
    lives->decreaseLife();
    EXPECT_EQ(lives->currentNumberOfLives(), 0);
    EXPECT_EQ(lives->lifeRegenDatesList().size(), 5u);
    EXPECT_EQ(notifications, before + 1);

    // A refill clears every pending date and stops the timer.
    lives->refillLivesToMaximum();
    EXPECT_EQ(lives->currentNumberOfLives(), 5);
    EXPECT_TRUE(lives->lifeRegenDatesList().empty());
    EXPECT_FALSE(lives->hasLivesTimer());
    EXPECT_EQ(services->livesStored.back(), (std::pair<int, std::optional<double>>{5, std::nullopt}))
        << "the widget then shows no next life";
}

TEST_F(KivoPuzzleLivesTest, LivesDueWhileClosedComeBackAtLoad) {
    auto lives = KivoPuzzleLives::create();
    for (int k = 0; k < 3; ++k) lives->decreaseLife();
    // The lives are saved as archive text so the object can be dropped and rebuilt later.
    const std::string saved = plat::KeyedArchiver::archivedText(*lives);
    lives.reset();

    // This moves only the clock, so no timer tick runs; the 4000 s pass even the last date,
    // t+3600.
    sandbox.clock().advance(4000.0);  // the program was closed for over an hour
    auto back = std::dynamic_pointer_cast<KivoPuzzleLives>(plat::KeyedArchiver::unarchiveText(saved));
    ASSERT_TRUE(back);
    // All three lives are returned while the record is decoded, and the stub receives the full
    // count.
    EXPECT_EQ(back->currentNumberOfLives(), 5);
    EXPECT_TRUE(back->lifeRegenDatesList().empty());
    EXPECT_FALSE(back->hasLivesTimer());
    EXPECT_EQ(services->livesStored.back().first, 5);
}

TEST_F(KivoPuzzleLivesTest, PartlyDueAtLoadKeepsCountingDown) {
    auto lives = KivoPuzzleLives::create();
    const double t = now();
    for (int k = 0; k < 3; ++k) lives->decreaseLife();
    // 1500 s pass only the first date, t+1200, so decoding returns one life and keeps the other
    // two dates.
    sandbox.clock().advance(1500.0);
    auto back = reload(*lives);
    lives.reset();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentNumberOfLives(), 3);
    EXPECT_EQ(back->lifeRegenDatesList(), (std::vector<double>{t + 3600, t + 2400}));
    EXPECT_TRUE(back->hasLivesTimer());
    // 1000 s more reach t+2500, past t+2400, so the running timer returns one more life.
    sandbox.advance(1000.0, 1.0);
    EXPECT_EQ(back->currentNumberOfLives(), 4);
}

TEST_F(KivoPuzzleLivesTest, TimerHoldsTheRecordWeakly) {
    auto lives = KivoPuzzleLives::create();
    lives->decreaseLife();
    std::weak_ptr<KivoPuzzleLives> weak = lives;
    lives.reset();
    // The weak pointer expires as soon as the only shared pointer is reset, so the timer holds no
    // strong reference.
    EXPECT_TRUE(weak.expired());
    sandbox.advance(5.0, 1.0);  // the timer went with its record
    // Running the loop after the record is gone must leave no timer queued.
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
}

}  // namespace
}  // namespace zel::test

/*
 * Checks how the director's touch dispatcher hands a touch down to one keeper, and how a claim can
 * fail to do anything. Each test starts from the fixture's three handlers a, b and c, registered
 * at priority 0 without swallowing and logging into one shared list. Touches are fed through the
 * harness, and the log is cleared after touchBegan so only what the claim causes is compared. The
 * rule kept is that every other claimant is cancelled once, and from then on the rest of the touch
 * goes to the keeper alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "fw/Director.h"
#include "fw/TestHarness.h"
#include "fw/TouchDispatcher.h"

namespace {

using fwtest::LoggingHandler;
using Log = std::vector<std::string>;

class TouchClaimTest : public ::testing::Test {
protected:
    // Registered in the order a, b, c at the same priority, so each touch reaches them in that
    // order and handlers[i] is the handler labelled by the i-th letter.
    void SetUp() override {
        for (const char* label : {"a", "b", "c"}) {
            handlers.push_back(LoggingHandler::create(label, log));
            dispatcher().addTargetedHandler(handlers.back(), 0, false);
        }
    }
    fw::TouchDispatcher& dispatcher() { return fw::Director::shared().touchDispatcher(); }

    fw::TestHarness harness;
    std::shared_ptr<Log> log = fwtest::makeLog();
    std::vector<std::shared_ptr<LoggingHandler>> handlers;
};

TEST_F(TouchClaimTest, TheOtherClaimantsAreCancelledOnceAndHearNothingMore) {
    harness.touchBegan({1, 1});
    log->clear();
    // Touch 0 is the one begun above; b becomes its keeper, so a and c, which claimed it at began,
    // are cancelled in the order they were registered.
    dispatcher().claimTouchExclusively(0, handlers[1].get());
    EXPECT_EQ(*log, (Log{"a:cancelled", "c:cancelled"}));
    harness.touchMoved({5, 5});
    harness.touchEnded({5, 5});
    EXPECT_EQ(*log, (Log{"a:cancelled", "c:cancelled", "b:moved", "b:ended"}));
}

TEST_F(TouchClaimTest, NothingHappensForATouchThatIsNotDownOrAKeeperThatHasNotClaimedIt) {
    auto outsider = LoggingHandler::create("outsider", log);
    harness.touchBegan({1, 1});
    log->clear();
    // Touch 7 was never down, so this claim changes nothing.
    dispatcher().claimTouchExclusively(7, handlers[0].get());
    // outsider was never registered and never claimed touch 0, so this claim is ignored too and
    // all three handlers still get the end.
    dispatcher().claimTouchExclusively(0, outsider.get());
    harness.touchEnded({1, 1});
    EXPECT_EQ(*log, (Log{"a:ended", "b:ended", "c:ended"}));
}

// Ends the touch from inside its own cancel.
struct EndingHandler : LoggingHandler {
    using LoggingHandler::LoggingHandler;
    // Calling touchEnded here re-enters the dispatcher while it is still cancelling the other
    // claimants; the test below expects that end to reach only the keeper and the touch to be gone
    // afterward.
    void touchCancelled(const fw::Touch& touch) override {
        LoggingHandler::touchCancelled(touch);
        fw::Director::shared().touchDispatcher().touchEnded(touch.id(), touch.location());
    }
};

TEST_F(TouchClaimTest, ACancelledClaimantThatEndsTheTouchLeavesThatEndToTheKeeper) {
    // Only ender and b stay registered, ender first, so ender is the one cancelled when b claims.
    dispatcher().removeAllHandlers();
    auto ender = std::make_shared<EndingHandler>("ender", log);
    dispatcher().addTargetedHandler(ender, 0, false);
    dispatcher().addTargetedHandler(handlers[1], 0, false);
    harness.touchBegan({2, 2});
    log->clear();
    dispatcher().claimTouchExclusively(0, handlers[1].get());
    EXPECT_EQ(*log, (Log{"ender:cancelled", "b:ended"}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

}  // namespace

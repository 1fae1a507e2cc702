/*
 * Exercises the targeted-handler side of the director's touch dispatcher through the test harness:
 * order by priority, swallowing, which handlers hear moves and ends, and what happens when
 * handlers are removed, added, destroyed or given a new priority while a touch is down. Each
 * handler logs label:event into one shared list, and most tests compare that list with the exact
 * sequence expected. A handler claims each touch at began unless created with claims false, and
 * only claimants hear the rest of that touch. The rule checked across the file is that every
 * claimed began is answered by exactly one end or cancel.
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

class TouchTest : public ::testing::Test {
protected:
    // Registers the handler at once, so a call made inside a callback registers it while a touch
    // is being dispatched; claims false makes the handler refuse every touch at began.
    std::shared_ptr<LoggingHandler> add(const std::string& label, int priority, bool swallows, bool claims = true) {
        auto handler = LoggingHandler::create(label, log, claims);
        dispatcher().addTargetedHandler(handler, priority, swallows);
        return handler;
    }
    fw::TouchDispatcher& dispatcher() { return fw::Director::shared().touchDispatcher(); }

    fw::TestHarness harness;
    std::shared_ptr<Log> log = fwtest::makeLog();
};

TEST_F(TouchTest, LowerPriorityNumbersHearFirstAndEqualPrioritiesInOrderOfRegistration) {
    auto a = add("a", 0, false);
    auto b = add("b", -10, false);
    auto c = add("c", 0, false);
    auto d = add("d", 5, false);
    harness.tap({1, 1});
    // b at -10 hears first, then a and c at 0 in the order they were added, then d at 5; the end
    // goes to the same claimants in the same order.
    EXPECT_EQ(*log, (Log{"b:began", "a:began", "c:began", "d:began", "b:ended", "a:ended", "c:ended", "d:ended"}));
}

TEST_F(TouchTest, ASwallowingClaimantHidesTheTouchFromLaterHandlers) {
    auto first = add("first", -1, false);
    auto swallower = add("swallower", 0, true);
    auto later = add("later", 1, false);
    harness.tap({1, 1});
    // later never appears: swallower claimed the touch and swallows, so handlers after it are
    // skipped, while first, ahead of it in the order, still hears both began and end.
    EXPECT_EQ(*log, (Log{"first:began", "swallower:began", "first:ended", "swallower:ended"}));
}

TEST_F(TouchTest, ASwallowerThatDoesNotClaimLetsTheTouchThrough) {
    auto refuses = add("refuses", 0, true, false);
    auto takes = add("takes", 1, true);
    harness.tap({1, 1});
    // refuses swallows but did not claim, so the touch still reaches takes; only the claimant
    // hears the end.
    EXPECT_EQ(*log, (Log{"refuses:began", "takes:began", "takes:ended"}));
}

TEST_F(TouchTest, MovesAndTheEndGoOnlyToClaimantsWithLocations) {
    auto refuses = add("refuses", 0, false, false);
    auto takes = add("takes", 1, false);
    harness.touchBegan({10, 10});
    harness.touchMoved({12, 15});
    harness.touchMoved({20, 30});
    EXPECT_EQ(takes->lastLocation, fw::Vec2(20, 30));
    // lastPrevious is the location of the move before, so the move to (20, 30) arrives with (12,
    // 15).
    EXPECT_EQ(takes->lastPrevious, fw::Vec2(12, 15));
    harness.touchEnded({21, 31});
    EXPECT_EQ(takes->lastLocation, fw::Vec2(21, 31));
    EXPECT_EQ(*log, (Log{"refuses:began", "takes:began", "takes:moved", "takes:moved", "takes:ended"}));
    // The end removes the touch from the dispatcher, so none stay active.
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchTest, AHandlerRemovedMidTouchIsCancelledOnceAndHearsNothingMore) {
    auto stays = add("stays", 0, false);
    auto leaves = add("leaves", 1, false);
    harness.touchBegan({1, 1});
    // leaves claimed the touch at began; removing it cancels it right away, before the next move.
    dispatcher().removeHandler(leaves.get());
    harness.touchMoved({2, 2});
    harness.touchEnded({2, 2});
    EXPECT_EQ(*log, (Log{"stays:began", "leaves:began", "leaves:cancelled", "stays:moved", "stays:ended"}));
}

TEST_F(TouchTest, AClaimantRemovedByAnotherDuringTheEndStillGetsItsOneEnd) {
    auto first = add("first", 0, false);
    auto second = add("second", 1, false);
    // second is removed while the end is being sent out; it still gets the end it is owed rather
    // than a cancel, and is unregistered afterward.
    first->onEnded = [&](const fw::Touch&) { dispatcher().removeHandler(second.get()); };
    harness.tap({1, 1});
    EXPECT_EQ(*log, (Log{"first:began", "second:began", "first:ended", "second:ended"}));
    EXPECT_FALSE(dispatcher().hasHandler(second.get()));
}

TEST_F(TouchTest, AHandlerThatRemovesItselfWhileClaimingIsCancelled) {
    auto quitter = add("quitter", 0, false);
    // quitter removes itself during its own began, so it is cancelled straight after and the touch
    // goes on to next.
    quitter->onBegan = [&](const fw::Touch&) { dispatcher().removeHandler(quitter.get()); };
    auto next = add("next", 1, false);
    harness.tap({1, 1});
    EXPECT_EQ(*log, (Log{"quitter:began", "quitter:cancelled", "next:began", "next:ended"}));
}

TEST_F(TouchTest, HandlersAddedDuringABeganWaitForTheNextTouch) {
    std::shared_ptr<LoggingHandler> late;
    auto opener = add("opener", 0, false);
    // late gets priority -5, ahead of opener, but is not asked about the touch already being
    // dispatched; on the second tap it hears first.
    opener->onBegan = [&](const fw::Touch&) {
        if (!late) late = add("late", -5, false);
    };
    harness.tap({1, 1});
    EXPECT_EQ(*log, (Log{"opener:began", "opener:ended"}));
    log->clear();
    harness.tap({1, 1});
    EXPECT_EQ(*log, (Log{"late:began", "opener:began", "late:ended", "opener:ended"}));
}

TEST_F(TouchTest, ADestroyedHandlerDropsOutQuietly) {
    auto stays = add("stays", 0, false);
    auto gone = add("gone", 1, false);
    harness.touchBegan({1, 1});
    // Dropping the only shared_ptr destroys the handler mid-touch; no line of gone follows its
    // began and the end reaches stays alone.
    gone.reset();
    harness.touchEnded({1, 1});
    EXPECT_EQ(*log, (Log{"stays:began", "gone:began", "stays:ended"}));
}

TEST_F(TouchTest, EveryClaimedBeganGetsExactlyOneEndUnderMixedEvents) {
    auto a = add("a", 0, false);
    auto b = add("b", 1, false);
    harness.touchBegan({1, 1}, 0);
    harness.touchBegan({5, 5}, 1);
    // Counts below: three touchBegan calls reach both a and b, six begans; the repeated finger 0
    // cancels its old touch for both (2), the cancel of finger 1 finishes 2, and the end of finger
    // 0 finishes 2, six in all.
    harness.touchBegan({1, 1}, 0);  // the same finger again: the old touch is cancelled first
    harness.touchCancelled({5, 5}, 1);
    harness.touchEnded({1, 1}, 0);
    harness.touchEnded({1, 1}, 0);  // unknown by now: ignored
    int began = 0, finished = 0;
    for (const auto& line : *log) {
        if (line.ends_with(":began")) ++began;
        if (line.ends_with(":ended") || line.ends_with(":cancelled")) ++finished;
    }
    EXPECT_EQ(began, 6);
    EXPECT_EQ(finished, 6);
}

TEST_F(TouchTest, DisabledDispatchIgnoresNewTouchesButEndsClaimedOnes) {
    auto a = add("a", 0, false);
    harness.touchBegan({1, 1});
    // Dispatch is switched off while touch 0 is down: the new touch 1 reaches nobody, yet touch 0,
    // already claimed, still gets its end.
    dispatcher().setDispatchEvents(false);
    harness.touchBegan({1, 1}, 1);
    harness.touchEnded({1, 1});
    harness.touchEnded({1, 1}, 1);
    EXPECT_EQ(*log, (Log{"a:began", "a:ended"}));
}

TEST_F(TouchTest, ResettingTheDirectorCancelsTouchesInProgress) {
    auto a = add("a", 0, false);
    harness.touchBegan({1, 1});
    // Resetting the shared director cancels the touch a still holds.
    fw::Director::resetShared();
    EXPECT_EQ(*log, (Log{"a:began", "a:cancelled"}));
}

TEST_F(TouchTest, ReRegisteringChangesPriority) {
    auto a = add("a", 0, true);
    auto b = add("b", 1, true);
    // b moves to -1, ahead of a; both swallow, so only b hears the tap.
    dispatcher().setPriority(b.get(), -1);
    harness.tap({1, 1});
    EXPECT_EQ(*log, (Log{"b:began", "b:ended"}));
}

}  // namespace

/*
 * Tests a registry that delivers named posts to handlers added under that name. Each handler is
 * called with the sender pointer and a user-info value, in the order the handlers were added. Each
 * addObserver returns a token, and destroying, resetting or moving that token decides whether the
 * observer stays. The cases fix what happens when tokens change during a post: removed observers
 * are skipped, newly added ones wait for the next post, and a nested post runs whole before the
 * outer one resumes. Tokens may outlive the center. A last test ties the thirteen name constants
 * to one prefix and fixed suffixes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/NotificationCenter.h"

namespace {

TEST(NotificationCenter, DeliversNameObjectAndUserInfoToObserversOfThatNameInOrder) {
    plat::NotificationCenter center;
    std::vector<std::string> heard;
    int sender = 0;
    // The handler is checked by pointer identity: n.object must be the very address passed to
    // post, not a copy.
    auto first = center.addObserver(plat::kNotificationQuestNextQuestTimerUpdated, [&](const plat::Notification& n) {
        EXPECT_EQ(n.object, &sender);
        // Reads the time-stamp entry that the post's user info carries, set below to "12:34", so
        // this records "first:12:34".
        heard.push_back("first:" + n.userInfo.find(plat::kNotificationKeyTimeStamp)->asString());
    });
    auto second = center.addObserver(plat::kNotificationQuestNextQuestTimerUpdated,
                                     [&](const plat::Notification&) { heard.push_back("second"); });
    // This observer listens to a different name, so it must stay silent when the quest-timer name
    // is posted.
    auto other = center.addObserver(plat::kNotificationMapScrolled, [&](const plat::Notification&) { heard.push_back("other"); });

    plat::Value info;
    info[plat::kNotificationKeyTimeStamp] = "12:34";
    center.post(plat::kNotificationQuestNextQuestTimerUpdated, &sender, info);
    // Only the two observers of the posted name ran, in the order they were added; "other" is
    // absent.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:12:34", "second"}));
}

TEST(NotificationCenter, DestroyedTokenRemovesTheObserver) {
    plat::NotificationCenter center;
    int calls = 0;
    {
        // The token lives only inside this block, so its destructor is what must remove the
        // observer.
        auto token = center.addObserver("n", [&](const plat::Notification&) { ++calls; });
        center.post("n");
        EXPECT_EQ(center.observerCount("n"), 1u);
    }
    // The token is gone, so this post reaches no one: calls stays at 1 and the count drops to 0.
    center.post("n");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount("n"), 0u);
}

TEST(NotificationCenter, ObserversRemovedDuringAPostAreNotCalledAndAddedOnesWaitForTheNextPost) {
    plat::NotificationCenter center;
    std::vector<std::string> heard;
    std::optional<plat::ObserverToken> self, victim, late;
    // The first handler removes itself and the observer after it, then adds a new one, all within
    // the same post.
    self = center.addObserver("n", [&](const plat::Notification&) {
        heard.push_back("self");
        self.reset();    // removes itself while running
        victim.reset();  // and the next observer
        late = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("late"); });
    });
    victim = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("victim"); });
    center.post("n");
    // "victim" was registered before the post began but was removed before its turn, so it is
    // skipped; "late" is not called in the post during which it was added.
    EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
    center.post("n");
    // On the next post, self and victim are both gone and only the late observer runs.
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "late"}));
}

TEST(NotificationCenter, MovedTokenKeepsTheObserverAndTokensMayOutliveTheCenter) {
    plat::ObserverToken kept;
    int calls = 0;
    {
        plat::NotificationCenter center;
        auto token = center.addObserver("n", [&](const plat::Notification&) { ++calls; });
        // Move-assigning into the default-constructed token carries the registration over. The
        // moved-from token, destroyed at the end of the block before the center, then removes
        // nothing.
        kept = std::move(token);
        EXPECT_TRUE(kept.isActive());
        center.post("n");
    }
    EXPECT_EQ(calls, 1);
    // Once the center is destroyed, the surviving token reports itself inactive.
    EXPECT_FALSE(kept.isActive());
    // Resetting after the center is gone must not reach back into the freed center.
    kept.reset();  // the center is gone: harmless
}

TEST(NotificationCenter, RemovingAnObserverWhoseHandlerOwnsOtherTokensKeepsTheRest) {
    plat::NotificationCenter center;
    std::vector<std::string> heard;
    // The first handler owns the second observer's token, as a scene owns its child's observers.
    auto inner = std::make_shared<plat::ObserverToken>(
        center.addObserver("n", [&](const plat::Notification&) { heard.push_back("inner"); }));
    // The outer handler's lambda holds a copy of the shared pointer, so it becomes the only owner
    // of the inner token once the local pointer is reset below.
    auto outer = center.addObserver("n", [inner, &heard](const plat::Notification&) { heard.push_back("outer"); });
    auto bystander = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("bystander"); });
    auto last = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("last"); });
    // Dropping the local owner leaves the inner observer registered, because the outer lambda
    // still holds the token.
    inner.reset();

    // Removing the outer observer destroys its handler, which releases the inner token, which
    // removes the inner observer: a removal nested inside a removal. The two unrelated observers
    // must survive it.
    outer.reset();
    EXPECT_EQ(center.observerCount("n"), 2u);
    center.post("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"bystander", "last"}));
}

// Many observers of two names, some gone before the post and some removed by a handler during
// it (before and after their turn): each one still there when its turn comes is called, once, in
// the order observers were added.
TEST(NotificationCenter, AmongManyObserversExactlyThoseStillThereAreCalledInOrder) {
    plat::NotificationCenter center;
    // Observers with i % 4 == 3 go to "other", so 15 of the 60 listen there and 45 listen to "n".
    constexpr int kObservers = 60;
    std::vector<int> heard;
    std::vector<std::optional<plat::ObserverToken>> tokens(kObservers);
    for (int i = 0; i < kObservers; ++i) {
        tokens[static_cast<std::size_t>(i)] = center.addObserver(i % 4 == 3 ? "other" : "n", [&, i](const plat::Notification&) {
            heard.push_back(i);
            // Observer 10 removes 5 (already called in this post), 41 and 58 (both later on "n"),
            // so 5 still appears in heard while 41 and 58 do not.
            if (i == 10) {
                tokens[5].reset();   // already called
                tokens[41].reset();  // not yet
                tokens[58].reset();
            }
        });
    }
    // These are removed before the post. 59 is an "other" observer, so of these only 0, 17 and 33
    // thin out "n".
    for (const int gone : {0, 17, 33, 59}) tokens[static_cast<std::size_t>(gone)].reset();
    center.post("n");
    std::vector<int> expected;
    for (int i = 0; i < kObservers; ++i) {
        if (i % 4 != 3 && i != 0 && i != 17 && i != 33 && i != 59 && i != 41 && i != 58) expected.push_back(i);
    }
    EXPECT_EQ(heard, expected);
    // Worked count: 45 "n" observers minus 0, 17, 33, 41 and 58 leaves 40 calls. Observer 5 was
    // called and then removed, so 39 remain registered.
    EXPECT_EQ(center.observerCount("n"), expected.size() - 1);  // 5 was removed after its call
}

// A handler that removes a later observer and posts the same name again, then adds one: the
// inner post runs whole, and the outer one goes on after the handler with those still there.
TEST(NotificationCenter, APostFromInsideAHandlerLeavesTheOuterPostInOrder) {
    plat::NotificationCenter center;
    std::vector<std::string> heard;
    std::optional<plat::ObserverToken> a, b, c, d, late;
    bool inner = false;
    a = center.addObserver("n", [&](const plat::Notification&) {
        heard.push_back("a");
        // The flag makes every later call return at once, which stops the nested post from
        // recursing forever. It is never cleared, so later posts only record "a".
        if (inner) return;
        inner = true;
        // c is removed before the nested post, so neither the inner nor the outer pass calls it.
        c.reset();
        center.post("n");
        late = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("late"); });
    });
    b = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("b"); });
    c = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("c"); });
    d = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("d"); });
    center.post("n");
    // Trace: outer a, then the inner post runs whole (a returns early, b, d), then the outer post
    // resumes with b and d. late was added during the post and is skipped.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a", "b", "d", "b", "d"}));
    heard.clear();
    center.post("n");
    // On a fresh post, a returns early and late is now called, last because it was added last.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "d", "late"}));
}

// A handler that posts its own name again and removes itself in the inner call: the outer call
// still runs to its end with everything it holds, and the handler goes once both calls returned.
TEST(NotificationCenter, AHandlerRemovedInsideItsOwnNestedCallFinishesTheOuterCall) {
    plat::NotificationCenter center;
    std::vector<std::string> heard;
    std::optional<plat::ObserverToken> self, other;
    auto held = std::make_shared<std::string>("held");
    int depth = 0;
    // The lambda keeps its own copy of held, so use_count shows whether the handler object still
    // exists.
    self = center.addObserver("n", [&, held](const plat::Notification&) {
        // depth is never decremented: the first call posts again, and the nested call removes the
        // observer whose outer call is still on the stack.
        if (++depth == 1) {
            center.post("n");
            heard.push_back("outer still has " + *held);
        } else {
            self.reset();
            heard.push_back("inner");
        }
    });
    other = center.addObserver("n", [&](const plat::Notification&) { heard.push_back("other"); });
    center.post("n");
    // The nested post finishes (inner, other) before the outer handler reads *held, which proves
    // its captures were still alive after its own removal.
    EXPECT_EQ(heard, (std::vector<std::string>{"inner", "other", "outer still has held", "other"}));
    EXPECT_EQ(center.observerCount("n"), 1u);
    // Only the local pointer remains, so the handler was destroyed once both calls had returned.
    EXPECT_EQ(held.use_count(), 1) << "the removed handler is gone";
}

TEST(NotificationNames, AreTheProgramsThirteenNames) {
    const std::vector<std::string> names = {
        plat::kNotificationFBSessionOpened,        plat::kNotificationFBSessionClosed,
        plat::kNotificationFBSessionFailed,        plat::kNotificationFBMyInfoProcessed,
        plat::kNotificationFBMyInfoFailed,         plat::kNotificationDBDataProcessed,
        plat::kNotificationDBDataProcessFailed,    plat::kNotificationMapScrolled,
        plat::kNotificationMapStatusUpdated,       plat::kNotificationAppBecomeActive,
        plat::kNotificationColorBlindToggleSwitched, plat::kNotificationPlayerLivesCountDownUpdated,
        plat::kNotificationQuestNextQuestTimerUpdated,
    };
    const std::vector<std::string> suffixes = {
        "FB_SessionOpenedNotification",   "FB_SessionClosedNotification",
        "FB_SessionFailedNotification",   "FB_MyInfoProcessedNotification",
        "FB_MyInfoFailedNotification",    "DB_DataProcessedNotification",
        "DB_DataProcessFailedNotification", "MAP_ScrolledNotification",
        "MAP_StatusUpdatedNotification",  "APP_BecomeActiveNotification",
        "ColorBlind_ToggleSwitchedNotification", "PLAYER_LivesCountDownUpdatedNotification",
        "QUEST_nextQuestTimerUpdatedNotification",
    };
    ASSERT_EQ(names.size(), suffixes.size());
    // Names and suffixes are paired by position, so reordering either list breaks the match.
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "com.velmorcade.puzzles:" + suffixes[i]);
}

} // namespace

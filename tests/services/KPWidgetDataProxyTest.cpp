/*
 * Checks the proxy that writes widget data into a shared user-defaults suite. It covers which
 * suite a bundle identifier selects, the flag that starts the widget once progress is stored, and
 * the filler string used for absent dates. It also checks that storing a null value removes the
 * friends entry, and that a proxy built without suite support reads and writes nothing. Each test
 * runs in a sandbox, and suiteValue reads the suite directly, bypassing the proxy.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "services/KPWidgetDataProxy.h"

namespace zel::test {
namespace {

using Map = plat::Value::Map;

class KPWidgetDataProxyTest : public ::testing::Test {
protected:
    static plat::Value suiteValue(const std::string& key) {
        // Not value_or(plat::Value()): gcc 12 at -O3 with -fsanitize=undefined takes the empty
        // temporary's variant index for uninitialised (a false -Wmaybe-uninitialized).
        const auto stored = plat::UserDefaults::suite(plat::kWidgetSuiteName).objectForKey(key);
        return stored ? *stored : plat::Value();
    }

    plat::TestSandbox sandbox;
    // Declared after sandbox, so the sandbox exists before the proxy is built and is destroyed
    // after it.
    KPWidgetDataProxy proxy{"org.zelvane.desktop"};
};

// Only identifiers starting with the puzzles prefix, in its exact case, pick the puzzles suite.
// The empty identifier, the desktop identifier and a capitalised variant fall back to the widget
// suite, and so does the shared proxy.
TEST_F(KPWidgetDataProxyTest, TheSuiteFollowsTheBundleIdentifier) {
    const struct {
        const char* bundleIdentifier;
        std::string suite;
    } cases[] = {
        {"", plat::kWidgetSuiteName},
        {"org.zelvane.desktop", plat::kWidgetSuiteName},
        {"com.velmorcade.puzzles", KPWidgetDataProxy::kPuzzlesSuiteName},
        {"com.velmorcade.puzzles.zelvane", KPWidgetDataProxy::kPuzzlesSuiteName},
        {"com.velmorcade.Puzzles", plat::kWidgetSuiteName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleIdentifier);
        EXPECT_EQ(KPWidgetDataProxy(c.bundleIdentifier).suiteName(), c.suite);
    }
    EXPECT_EQ(KPWidgetDataProxy::sharedProxy().suiteName(), plat::kWidgetSuiteName);
}

TEST_F(KPWidgetDataProxyTest, TheWidgetStartsShowingDataOnceProgressIsWritten) {
    // Before any write, the start flag is false, progress reads as 0 and there is no lives entry.
    EXPECT_FALSE(proxy.retrieveWidgetShouldStartShowingData());
    EXPECT_EQ(proxy.retrieveUserProgress(), 0);
    EXPECT_FALSE(proxy.retrieveLivesInfo());
    proxy.storeUserProgress(1);
    EXPECT_TRUE(proxy.retrieveWidgetShouldStartShowingData());
    EXPECT_EQ(proxy.retrieveUserProgress(), 1);
    // Read back after resetAll and through suiteValue rather than through the proxy.
    plat::UserDefaults::resetAll();
    EXPECT_EQ(suiteValue("progressInfo"), plat::Value(1)) << "each write is synchronized at once";
}

TEST_F(KPWidgetDataProxyTest, MissingDatesAreStoredAsTheFiller) {
    // A missing date is stored as a three-space filler under time_next_life rather than left out,
    // so the entry still has both keys.
    proxy.storeLivesNum(5, std::nullopt);
    EXPECT_EQ(proxy.retrieveLivesInfo(), plat::Value(Map{{"lives_num", 5}, {"time_next_life", "   "}}));
    proxy.storeLivesNum(3, 1400000600.0);
    EXPECT_EQ(proxy.retrieveLivesInfo(),
              plat::Value(Map{{"lives_num", 3}, {"time_next_life", plat::Value::date(1400000600.0)}}));

    proxy.storeQuestInfoWithTitle("Zezu Master", "Connect Zezu", "icon.png", "10 / 10", std::nullopt);
    EXPECT_EQ(proxy.retrieveQuestInfo(), plat::Value(Map{{"quest_title", "Zezu Master"},
                                                         {"quest_messaging", "Connect Zezu"},
                                                         {"goal_icon", "icon.png"},
                                                         {"goal_progress", "10 / 10"},
                                                         {"time_next_quest", "   "}}));
    proxy.storeQuestInfoWithTitle("Zezu Master", "Connect Zezu", "icon.png", "3 / 10", 1400000900.0);
    EXPECT_EQ(proxy.retrieveQuestInfo()->find("time_next_quest")->asDate(), 1400000900.0);
    // Storing only a next-quest date replaces the quest's text fields with the same filler.
    proxy.storeQuestInfoWithTimeForNextQuest(1400001000.0);
    EXPECT_EQ(proxy.retrieveQuestInfo()->find("quest_title")->asString(), "   ") << "a new date clears the quest";
}

TEST_F(KPWidgetDataProxyTest, NothingRemovesTheFriendsEntry) {
    const plat::Value reply(Map{{"friends", plat::Value::Array{}}});
    proxy.storeFriendsAndMe(reply);
    EXPECT_EQ(proxy.retrieveFriendsAndMe(), reply);
    // A null value deletes the friendsAndMeHighScores key from the suite instead of storing a
    // null.
    proxy.storeFriendsAndMe(plat::Value());
    EXPECT_FALSE(proxy.retrieveFriendsAndMe());
    EXPECT_FALSE(plat::UserDefaults::suite(plat::kWidgetSuiteName).objectForKey("friendsAndMeHighScores"));
}

TEST_F(KPWidgetDataProxyTest, WithoutSuiteSupportStoresAndReadsDoNothing) {
    proxy.storeUserProgress(7);
    // Passing false turns suite support off. The 7 written by the supported proxy stays, and none
    // of the unsupported proxy's writes appears in the suite or in its own reads.
    KPWidgetDataProxy unsupported("org.zelvane.desktop", false);
    unsupported.storeUserProgress(9);
    unsupported.storeLivesNum(2, std::nullopt);
    unsupported.storeQuestInfoWithTimeForNextQuest(1400001000.0);
    unsupported.storeFriendsAndMe(plat::Value(Map{{"me", 1}}));
    EXPECT_EQ(suiteValue("progressInfo"), plat::Value(7));
    EXPECT_TRUE(suiteValue("livesInfo").isNull());
    EXPECT_EQ(unsupported.retrieveUserProgress(), 0);
    EXPECT_FALSE(unsupported.retrieveWidgetShouldStartShowingData());
    EXPECT_FALSE(unsupported.retrieveLivesInfo());
    EXPECT_FALSE(unsupported.retrieveQuestInfo());
    EXPECT_FALSE(unsupported.retrieveFriendsAndMe());
}

}  // namespace
}  // namespace zel::test

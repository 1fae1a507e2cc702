// The analytics layer's texts: buckets, launch sources, purchase and goal names, the session's
// counters and dimensions, and the events that name the screen on show ("App Backgrounded",
// "App Error", "Social Network Authenticated"), read through an installed screen source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "levels/BuiltInPacks.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "services/KPFacebookManager.h"
#include "services/KPSocialNetworkStandIn.h"
#include "services/LocalyticsEventsManager.h"
#include "services/PlayerServicesInstall.h"

namespace zel::test {
namespace {

using Analytics = LocalyticsEventsManager;
using Screen = LocalyticsEventsManager::RunningScreen;

class LocalyticsEventsManagerTest : public ::testing::Test {
protected:
    LocalyticsEventsManagerTest() {
        installBuiltInPacks();
        registerModelArchiveClasses();
        KivoPuzzlePlayerManager::resetSharedManager();
        installPlayerServices();
        // The lambda captures this and returns screen by value on each call, so a test that
        // assigns screen changes what the next event reports without installing the source again.
        Analytics::setRunningScreenSource([this] { return screen; });
    }
    // Undoes the constructor's installs; the screen source must be cleared here because its lambda
    // captures this and would otherwise outlive the fixture inside the shared analytics manager.
    ~LocalyticsEventsManagerTest() override {
        KPFacebookManager::setClient(nullptr);
        Analytics::setRunningScreenSource(nullptr);
        setPlayerServices(nullptr);
        KivoPuzzlePlayerManager::resetSharedManager();
    }

    static Analytics& analytics() { return Analytics::sharedManager(); }
    static KivoPuzzlePlayerMe& me() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    // Precondition: at least one event must have been recorded, since back() on an empty container
    // is undefined.
    static const Analytics::Event& last() { return analytics().events().back(); }
    // An absent key yields "<missing>" rather than throwing, so a wrong or lost attribute shows up
    // as a readable mismatch in EXPECT_EQ.
    static std::string attribute(const Analytics::Event& event, const std::string& key) {
        const auto found = event.attributes.find(key);
        return found == event.attributes.end() ? "<missing>" : found->second.asString();
    }
    // The last event of that name.
    static const Analytics::Event* lastNamed(const std::string& name) {
        // Scans from newest to oldest and returns nullptr when no event has that name, so callers
        // that may see none must check before dereferencing.
        const auto& events = analytics().events();
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    // Writes a string into the standard user defaults; note the argument order is value first,
    // then key. Tests use it to switch a setting off by storing "NO".
    static void store(const char* key, const char* value) { plat::UserDefaults::standard().setString(value, key); }

    // Supplies the clock that tests advance; the steps are in seconds, as 2 * 60 + 59 reading as
    // under three minutes shows. As a member it is built before the constructor body runs and
    // destroyed after the destructor body.
    plat::TestSandbox sandbox;
    // A default Screen is the case where no scene names itself; tests reassign it to set the
    // screen and level the analytics read.
    Screen screen;
};

// Each table puts a value on either side of a bound: the lower bound belongs to the higher bucket,
// and NaN always maps to "Unknown".
TEST_F(LocalyticsEventsManagerTest, BucketsMeetTheirBoundsAndNameWhatIsNotANumber) {
    const float nan = std::nanf("");
    const struct {
        float dollars;
        const char* label;
    } kSpent[] = {{0.0f, "$0000.00"},       {0.09f, "$0000.00"},           {0.1f, "$0000.99"},
                  {0.99f, "$0000.99"},      {1.0f, "$0001.0 - $0003.99"}, {3.99f, "$0001.0 - $0003.99"},
                  {4.0f, "$0004.0 - $0009.99"}, {24.99f, "$0010.0 - $0024.99"}, {25.0f, "$0025.0 - $0049.99"},
                  {99.99f, "$0050.0 - $0099.99"}, {249.0f, "$0100.0 - $0249.99"}, {999.99f, "$0250.0 - $0999.99"},
                  {1000.0f, "$1000 +"},     {nan, "Unknown"}};
    for (const auto& c : kSpent) {
        // Prints the input of the current row so a failing expectation names which bound broke.
        SCOPED_TRACE(c.dollars);
        EXPECT_EQ(Analytics::spentAmountBucket(c.dollars), c.label);
    }
    const struct {
        float minutes;
        const char* label;
    } kSession[] = {{0.0f, "00 - 3 minutes"},
                    {2.0f + 59.0f / 60.0f, "00 - 3 minutes"},
                    {3.0f, "03 - 10 minutes"},
                    {10.0f, "10+ minutes"},
                    {nan, "Unknown"}};
    for (const auto& c : kSession) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(Analytics::sessionTimeBucket(c.minutes), c.label);
    }
    const struct {
        double seconds;
        const char* label;
    } kLoad[] = {{0.0, "00 - 0.5 seconds"}, {0.49, "00 - 0.5 seconds"}, {0.5, "0.5 - 1 seconds"},
                 {1.2, "1 - 1.5 seconds"},  {1.99, "1.5 - 2 seconds"},  {2.5, "2 - 3 seconds"},
                 {4.0, "3 - 5 seconds"},    {9.9, "5 - 10 seconds"},    {10.0, "10+ seconds"},
                 {120.0, "10+ seconds"},    {std::nan(""), "Unknown"}};
    for (const auto& c : kLoad) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Analytics::loadTimeBucket(c.seconds), c.label);
    }
}

// Time is measured from the last startSession on the sandbox clock, not from the first event.
TEST_F(LocalyticsEventsManagerTest, TheSessionTimeRunsFromTheSessionStartOnTheClock) {
    analytics().startSession();
    sandbox.clock().advance(2 * 60 + 59);
    EXPECT_EQ(analytics().getBucketedSessionTime(), "00 - 3 minutes");
    // 179 + 421 seconds is exactly 600, ten minutes, which already falls in the top bucket.
    sandbox.clock().advance(7 * 60 + 1);
    EXPECT_EQ(analytics().getBucketedSessionTime(), "10+ minutes") << "exactly ten minutes";
    // Without advancing the clock, restarting the session brings the elapsed time back to zero.
    analytics().startSession();
    EXPECT_EQ(analytics().getBucketedSessionTime(), "00 - 3 minutes") << "a new session starts the time again";
}

// Known launch-option keys map to fixed names, an empty map means "Direct", and an unknown key is
// reported as its own text.
TEST_F(LocalyticsEventsManagerTest, TheLaunchSourceIsTheFirstOptionsMechanismOrItsOwnKey) {
    const struct {
        const char* name;
        plat::Value::Map options;
        const char* mechanism;
    } kCases[] = {
        {"no options", {}, "Direct"},
        {"an address", {{"UIApplicationLaunchOptionsURLKey", "zelvane://map"}}, "Protocol Handler"},
        {"a local notification", {{"UIApplicationLaunchOptionsLocalNotificationKey", 1}}, "Local Notification"},
        {"a push", {{"UIApplicationLaunchOptionsRemoteNotificationKey", 1}}, "Push Notification"},
        {"a key of no table", {{"SomeOtherLaunchKey", 1}}, "SomeOtherLaunchKey"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Analytics::tagLaunchSource(c.options), c.mechanism);
    }

    // The open event is prepared by a create call and sent by tagEventAppOpened; the size check
    // shows a second tag sends nothing more, so the prepared event is used up by the first send.
    const std::size_t before = analytics().events().size();
    // The source-application key maps to "Another App", a mapping not covered by the table above.
    analytics().createEventAppOpenedWithLaunchOptions({{"UIApplicationLaunchOptionsSourceApplicationKey", "x"}});
    analytics().tagEventAppOpened();
    analytics().tagEventAppOpened();
    ASSERT_EQ(analytics().events().size(), before + 1) << "sent once";
    EXPECT_EQ(attribute(last(), "Mechanism"), "Another App");
    EXPECT_EQ(attribute(last(), "State"), "Launched");

    analytics().createEventAppOpenedFromBackground();
    analytics().tagEventAppOpened();
    // The whole attribute map is compared, so a resumed open carries exactly these three
    // attributes.
    EXPECT_EQ(last().attributes, (plat::Value::Map{{"Load Time", "Not Applicable"}, {"Mechanism", "Direct"},
                                                    {"State", "Resumed"}}));
}

// Each purchase records two events, an attribute-free "Purchase completed" with a customer value
// and then "Purchase Made", and the rows run in order so counts accumulate.
TEST_F(LocalyticsEventsManagerTest, APurchaseCountsInTheTotalsAndIsNamedByItsProduct) {
    const struct {
        const char* name;
        const char* productID;
        int level;  // 0: bought on the map
        const char* type;
        const char* levelText;
        const char* number;
        const char* quantity;
        const char* spent;
    } kCases[] = {
        {"the first, lives on the map", "lives", 0, "Lives", "Not Applicable", "001", "005", "$0000.99"},
        {"moves in a level", "powerUpMoves", 23, "Moves", "023", "002", "005", "$0001.0 - $0003.99"},
        {"a product of no type", "powerUpExpander", 23, "Unknown", "023", "003", "001", "$0001.0 - $0003.99"},
    };
    // Formatted once before the loop with "%03d" to match the padded attribute; the purchases are
    // expected not to change the last level played.
    char lastPlayed[8];
    std::snprintf(lastPlayed, sizeof lastPlayed, "%03d", analytics().lastLevelPlayed());
    KivoPuzzle puzzle;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        puzzle.setPuzzleIndex(c.level);
        const auto item = KPPurchaseItem::purchaseItemWithProductID(c.productID);
        // Level 0 passes no puzzle, which yields a "Level #" of "Not Applicable"; otherwise the
        // index shows padded as "023".
        analytics().tagEventPurchaseItem(*item, c.level ? &puzzle : nullptr);
        const auto& events = analytics().events();
        ASSERT_GE(events.size(), 2u);
        // The completed event is the one before the last, since "Purchase Made" is recorded after
        // it.
        const auto& completed = events[events.size() - 2];
        EXPECT_EQ(completed.name, "Purchase completed");
        EXPECT_TRUE(completed.attributes.empty());
        EXPECT_EQ(completed.customerValueIncrease, std::optional<double>(99.0)) << "0.99 in cents";
        EXPECT_EQ(last().name, "Purchase Made");
        EXPECT_EQ(attribute(last(), "Type"), c.type);
        EXPECT_EQ(attribute(last(), "Level #"), c.levelText);
        EXPECT_EQ(attribute(last(), "Level Last Played #"), lastPlayed);
        EXPECT_EQ(attribute(last(), "Purchase #"), c.number);
        EXPECT_EQ(attribute(last(), "Quantity Purchased"), c.quantity);
        EXPECT_EQ(attribute(last(), "Amount (USD)"), "0.990000");
        EXPECT_EQ(analytics().customDimensions().at(1), c.spent);
        // Only the map row bought lives, and it is the first row, so the backgrounded event at
        // that point already reports "YES".
        if (c.level == 0) {
            analytics().tagEventAppBackgrounded();
            EXPECT_EQ(attribute(last(), "Lives Purchased"), "YES") << "lives were bought in this session";
        }
    }
}

TEST_F(LocalyticsEventsManagerTest, AQuestNamesItsGoalTheLastLevelAndTheCrates) {
    // The crate quantity set on the player is read back as "Number of Crates" in the quest event.
    me().setSupplyCrateQuantity(7);
    // The third argument, 25, comes back as "Goal Quantity"; the other numbers are only checked
    // through the goal name.
    const auto quest = KPQuest::questWithTitle("Bomb Hunter", 16, 25, 3, 1);
    analytics().tagEventQuestCompleted(*quest);
    EXPECT_EQ(last().name, "Quest Completed");
    EXPECT_EQ(attribute(last(), "Goal Type"), "Bomb Zezu");
    EXPECT_EQ(attribute(last(), "Goal Quantity"), "25");
    char lastPlayed[8];
    std::snprintf(lastPlayed, sizeof lastPlayed, "%03d", analytics().lastLevelPlayed());
    EXPECT_EQ(attribute(last(), "Level Last Played #"), lastPlayed);
    EXPECT_EQ(attribute(last(), "Number of Crates"), "7");

    const struct {
        int type;
        const char* name;
    } kGoals[] = {{0, "Zezu"}, {7, "Purple Squares"}, {18, "Ice Tiles"}, {19, "Magnet Zezu"}, {20, "Unknown"}, {-1, "Unknown"}};
    for (const auto& c : kGoals) EXPECT_EQ(Analytics::goalNameWithType(c.type), c.name) << c.type;
}

TEST_F(LocalyticsEventsManagerTest, ASessionStartsItsCountersAndDimensions) {
    // Progress 31 shows in dimension 0 as "030", one less and padded to three digits.
    me().setProgress(31);
    KPDefaultHelper::setVariantVersionNumber(0);
    analytics().startSession();
    const auto& dimensions = analytics().customDimensions();
    EXPECT_EQ(dimensions.at(0), "030");
    EXPECT_EQ(dimensions.at(2), "None");
    char group[8];
    // The variant group is padded the same way before comparing.
    std::snprintf(group, sizeof group, "%03d", KPDefaultHelper::getVariantGroup());
    EXPECT_EQ(dimensions.at(3), group);
    EXPECT_EQ(dimensions.at(1), "$0000.00") << "nothing spent";
    EXPECT_TRUE(analytics().isSessionOpen());

    // With variant version 0 both variant dimensions read "Not Applicable"; after version 7 and a
    // name are set, they read "007" and the name.
    analytics().setCustomDimensionTestingVariant();
    EXPECT_EQ(dimensions.at(4), "Not Applicable");
    EXPECT_EQ(dimensions.at(5), "Not Applicable");
    KPDefaultHelper::setVariantVersionNumber(7);
    KPDefaultHelper::setVariantVersionName("Blue Map");
    analytics().setCustomDimensionTestingVariant();
    EXPECT_EQ(dimensions.at(4), "007");
    EXPECT_EQ(dimensions.at(5), "Blue Map");
}

// "App Backgrounded" under the states a player leaves the game in.
TEST_F(LocalyticsEventsManagerTest, AppBackgroundedReportsTheScreenTheSessionAndTheSettings) {
    struct Case {
        const char* name;
        Screen screen;
        const char* off;  // a settings key stored "NO", or nullptr
        const char* level;
        const char* settings[4];
    };
    // Rows run in order and stored settings persist, so each row turns one more setting off and
    // the expected lists accumulate "Off" values. Only the "In Game" screen reports its level; the
    // same level 12 under "Settings" or an end card gives "Not Applicable".
    const Case kCases[] = {
        {"fresh, in the middle of a level", {"In Game", 12}, nullptr, "012",
         {"Music On", "SFX On", "Push On", "Vibrate On"}},
        {"the side menu open over the level", {"Settings", 12}, "musicEnabled", "Not Applicable",
         {"Music Off", "SFX On", "Push On", "Vibrate On"}},
        {"the level's end card", {"EOG: Completed", 12}, "sfxEnabled", "Not Applicable",
         {"Music Off", "SFX Off", "Push On", "Vibrate On"}},
        {"on the map", {"Map", std::nullopt}, "pushEnabled", "Not Applicable",
         {"Music Off", "SFX Off", "Push Off", "Vibrate On"}},
        {"no scene that names its screen", {}, "vibrateEnabled", "Not Applicable",
         {"Music Off", "SFX Off", "Push Off", "Vibrate Off"}},
    };
    me().setProgress(10);
    analytics().startSession();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        screen = c.screen;
        if (c.off) store(c.off, "NO");
        analytics().tagEventAppBackgrounded();
        EXPECT_EQ(last().name, "App Backgrounded");
        EXPECT_EQ(attribute(last(), "Current Screen"), c.screen.name);
        EXPECT_EQ(attribute(last(), "Level #"), c.level);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(attribute(last(), "Setting " + std::to_string(i + 1)), c.settings[i]);
        }
        EXPECT_EQ(attribute(last(), "Number of Results Shared"), "0");
    }
    // Checked once, on the last row's event: an "App Backgrounded" event carries 14 attributes.
    EXPECT_EQ(last().attributes.size(), 14u);
}

TEST_F(LocalyticsEventsManagerTest, AppBackgroundedCountsTheSessionsLevelsLivesAndTime) {
    me().setProgress(10);
    analytics().startSession();
    // Global index 9 becomes the last level played even though the level is not won.
    analytics().createLevelEndedEventForPuzzle(KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(9));
    analytics().tagLevelEndedEvent();  // not won: no point scored
    EXPECT_EQ(analytics().lastLevelPlayed(), 9);
    // Progress rises from 10 to 12 during the session, which the event counts as two levels
    // completed for the first time.
    me().setProgress(12);
    me().decreaseLife();
    // Four minutes lands in "03 - 10 minutes", and opening the social session before tagging makes
    // single sign-on read "YES".
    sandbox.clock().advance(4 * 60);
    KPFacebookManager::standIn()->reportState(KPFacebookManager::SessionState::Open);

    analytics().tagEventAppBackgrounded();
    // Found by name, since the social state report also records events of its own.
    const auto& event = *lastNamed("App Backgrounded");
    EXPECT_EQ(attribute(event, "# of Levels - Played"), "01");
    EXPECT_EQ(attribute(event, "# of Levels - Completed"), "00");
    EXPECT_EQ(attribute(event, "# of Levels - Completed - 1st Time"), "02") << "levels 10 and 11 unlocked";
    EXPECT_EQ(attribute(event, "# of lives remaining"), "4");
    EXPECT_EQ(attribute(event, "Lives Purchased"), "NO");
    EXPECT_EQ(attribute(event, "Facebook Single Sign-on Enabled"), "YES");
    EXPECT_EQ(attribute(event, "Time in App"), "03 - 10 minutes");

    // A new session takes progress 12 as its start, so both played and first-time counts drop back
    // to "00".
    analytics().startSession();
    analytics().tagEventAppBackgrounded();
    EXPECT_EQ(attribute(last(), "# of Levels - Played"), "00") << "a new session counts anew";
    EXPECT_EQ(attribute(last(), "# of Levels - Completed - 1st Time"), "00");
}

TEST_F(LocalyticsEventsManagerTest, ErrorsAndSocialAuthenticationNameTheScreen) {
    screen = {"Map", std::nullopt};
    analytics().startSession();
    // Eleven minutes into the session, so the error reports "10+ minutes"; the full map shows an
    // error carries exactly three attributes.
    sandbox.clock().advance(11 * 60);
    analytics().tagEventErrorOfType("In-App Purchase Fail");
    EXPECT_EQ(last().attributes, (plat::Value::Map{{"Current Screen", "Map"},
                                                    {"Type", "In-App Purchase Fail"},
                                                    {"Time into Session", "10+ minutes"}}));

    screen = {"Facebook Map Popup", std::nullopt};
    me().setFacebookId("4242");
    auto& social = *KPFacebookManager::standIn();
    // Opening the session records "Social Network Authenticated" with the screen source's name as
    // "Previous Screen", and sets dimension 2 and the player's id as a customer identifier.
    social.reportState(KPFacebookManager::SessionState::Open);
    const auto* opened = lastNamed("Social Network Authenticated");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->attributes, (plat::Value::Map{{"Type", "Facebook"},
                                                     {"Previous Screen", "Facebook Map Popup"},
                                                     {"Level #", "Not Applicable"}}));
    EXPECT_EQ(analytics().customDimensions().at(2), "Facebook");
    EXPECT_EQ(analytics().customerIdentifiers().at("FacebookID"), "4242");

    screen = {"Settings", 40};
    // Closing reports "None" and resets dimension 2, and "Level #" stays "Not Applicable" even
    // with level 40 on the screen.
    social.reportState(KPFacebookManager::SessionState::Closed);
    EXPECT_EQ(last().name, "Social Network Authenticated");
    EXPECT_EQ(attribute(last(), "Type"), "None");
    EXPECT_EQ(attribute(last(), "Previous Screen"), "Settings");
    EXPECT_EQ(attribute(last(), "Level #"), "Not Applicable");
    EXPECT_EQ(analytics().customDimensions().at(2), "None");
    EXPECT_EQ(analytics().customerIdentifiers().at("FacebookID"), "4242") << "left as it was";

    // A state reported with an error records an error event whose type is "FB Session Failed" and
    // names the current screen.
    social.reportState(KPFacebookManager::SessionState::Created, KPFacebookManager::SessionError{});
    EXPECT_EQ(attribute(last(), "Type"), "FB Session Failed");
    EXPECT_EQ(attribute(last(), "Current Screen"), "Settings");
}

TEST_F(LocalyticsEventsManagerTest, WithoutAScreenSourceEveryScreenIsUnknown) {
    // With no source installed, both the direct query and events report "Unknown".
    Analytics::setRunningScreenSource(nullptr);
    EXPECT_EQ(analytics().getCurrentScreen(), "Unknown");
    analytics().tagEventErrorOfType("FB Session Closed");
    EXPECT_EQ(attribute(last(), "Current Screen"), "Unknown");
}

}  // namespace
}  // namespace zel::test

namespace zel::test {
namespace {

// The event list is capped at kEventsKept: after 40 extra events the oldest 40 are dropped, so the
// front is "error 40" and the back is the last one tagged, index kEventsKept + 39.
TEST_F(LocalyticsEventsManagerTest, ALongRunKeepsOnlyTheLatestEvents) {
    for (std::size_t i = 0; i < Analytics::kEventsKept + 40; ++i) analytics().tagEventErrorOfType("error " + std::to_string(i));
    ASSERT_EQ(analytics().events().size(), Analytics::kEventsKept);
    EXPECT_EQ(attribute(analytics().events().front(), "Type"), "error 40");
    EXPECT_EQ(attribute(last(), "Type"), "error " + std::to_string(Analytics::kEventsKept + 39));
}

}  // namespace
}  // namespace zel::test

#pragma once
// The analytics event layer. No analytics service is connected: events, sessions, the current
// screen, custom dimensions and customer identifiers are kept in memory and logged, for the service
// to be connected behind the same calls. Its application key is never logged.
//
// Every attribute and dimension value is a text: levels and counts of purchases "%03d", session
// level counts "%02d"; "Not Applicable" for a value that does not apply, "Unknown" for a code
// without a text of its own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace zel {

class KPPurchaseItem;
class KPQuest;
class KivoPuzzle;
class KivoTutorialPack;
class LevelEndedEvent;

class LocalyticsEventsManager {
public:
    struct Event {
        std::string name;
        plat::Value::Map attributes;
        // Sent with the event in place of attributes: the customer's value rises by it (cents).
        std::optional<double> customerValueIncrease;
    };

    // What analytics knows of the screen on show: its name and, for the gameplay scene, the global
    // index of the level it plays. The scenes live in the layers above, so the program installs a
    // source at start-up (app/AnalyticsScreens.h); with none installed the screen is "Unknown".
    struct RunningScreen {
        std::string name = "Unknown";
        std::optional<int> levelIndex;
    };
    using RunningScreenSource = std::function<RunningScreen()>;
    static void setRunningScreenSource(RunningScreenSource source);

    static LocalyticsEventsManager& sharedManager();

    // The moment the process started (process-clock seconds), written once by the program entry;
    // "App Opened" reports the time from it to its preparation as a bucket.
    static void setLaunchTime(double date);
    static double launchTime();

    // Bucket labels: load time in seconds ("00 - 0.5 seconds" ... "10+ seconds"), session time in
    // minutes ("00 - 3 minutes", "03 - 10 minutes", "10+ minutes") and the total spent in US
    // dollars ("$0000.00" ... "$1000 +"); "Unknown" for a value that is not a number.
    static std::string loadTimeBucket(double seconds);
    static std::string sessionTimeBucket(float minutes);
    static std::string spentAmountBucket(float dollars);
    // The same, of the launch time, the session start and the total spent now.
    std::string getBucketedLoadTime() const;
    std::string getBucketedSessionTime() const;
    static std::string getBucketedSpentAmount();

    // The analytics client's own settings at launch, and its key at each activation (an empty
    // key: the client stays without one).
    void configureClient();
    void setAppKey(const std::string& key);
    bool hasAppKey() const { return hasAppKey_; }

    // Prepares "App Opened" at launch: "Load Time" the bucket since the launch time, "Mechanism"
    // the launch source, "State" "Launched".
    void createEventAppOpenedWithLaunchOptions(const plat::Value::Map& launchOptions);
    // Prepares it on the return from the background: "Load Time" "Not Applicable", "Mechanism"
    // "Direct", "State" "Resumed".
    void createEventAppOpenedFromBackground();
    // Sends the prepared event once, then forgets it.
    void tagEventAppOpened();
    // "Direct" without options; otherwise the mechanism of the first key (the key itself when the
    // key is not one of the platform's launch-option keys).
    static std::string tagLaunchSource(const plat::Value::Map& launchOptions);
    // "App Backgrounded": the screen, the level played ("Not Applicable" off the game screen), the
    // session's counters, lives, the social network, the time in the app and the four settings.
    void tagEventAppBackgrounded();

    // Clears the session's counters, notes its start, refreshes dimensions 0, 2, 3 and 1 and the
    // progress the session starts from, and opens the client's session.
    void startSession();
    void endSession();
    bool isSessionOpen() const { return sessionOpen_; }

    // The analytics client's current screen, as the scenes tag it.
    void tagScreen(const std::string& screen);
    const std::string& currentScreen() const { return currentScreen_; }
    // The name of the screen on show, asked of the running scene (see RunningScreen).
    std::string getCurrentScreen() const;

    // Whether the settings toggle stored under `key` ("musicEnabled", "sfxEnabled", "pushEnabled",
    // "vibrateEnabled", "colorBlindEnabled") is on; its default while nothing is stored.
    static bool getToggleValueForKey(const std::string& key);

    // "App Error" with the screen, the type and the time into the session.
    void tagEventErrorOfType(const std::string& type);
    // Counts the purchase in the spending totals, refreshes dimension 1, raises the customer's
    // value ("Purchase completed") and sends "Purchase Made": the purchase type, the level
    // ("Not Applicable" without one), the last level played, the purchase's number on this
    // installation, the quantity and the catalogue price.
    void tagEventPurchaseItem(const KPPurchaseItem& item, const KivoPuzzle* puzzle);
    // "Quest Completed" with the quest's goal name and target, the last level played and the
    // player's supply crates.
    void tagEventQuestCompleted(const KPQuest& quest);
    // "Social Network Authenticated" after a session opened or closed, then dimension 2.
    void tagEventSocialAuthentication();
    // "Promo Clicked" of the soundtrack promotion.
    void tagEventPromoClicked();
    // "Tutorial Done" for a pack played to its end before the level: "Level #" its global index as
    // "%03d", "Previous Screen" "In Level", the pack's name and its page count as the steps.
    void tagEventTutorialsDone(const KivoTutorialPack& pack, const KivoPuzzle& puzzle);
    // The same for a pack chosen in the settings menu: "Level #" "Not Applicable", "Previous
    // Screen" "Settings".
    void tagEventTutorialsDoneFromSettings(const KivoTutorialPack& pack);

    // Custom dimensions (slot: value): 0 levels complete ("%03d" of the progress minus one),
    // 1 the spent-amount bucket, 2 the sign-in method ("Facebook" or "None"; connected, the
    // customer identifier "FacebookID" becomes the player's social id), 3 the variant group,
    // 4 the variant number and 5 its name ("Not Applicable" while the variant is 0).
    void setCustomDimensionNumberOfLevelsComplete(int progress);
    void setCustomDimensionAmountSpent();
    void setCustomDimensionSignInMethod();
    void setCustomDimensionTestingVariantGroup();
    void setCustomDimensionTestingVariant();

    // Texts of codes: goal types ("Zezu" ... "Magnet Zezu"), product identifiers ("Bombs" ...),
    // share-sheet activity types ("Twitter", "Facebook", "Message", "Email"); "Unknown" otherwise.
    static std::string goalNameWithType(int type);
    static std::string purchaseTypeWithProductID(const std::string& productID);
    static std::string shareMethodForActivityType(const std::string& activityType);

    // The open record of the attempt at the level being played (LevelEndedEvent). Creating one
    // replaces any other; the setters fill the open one and do nothing while none is open.
    void createLevelEndedEventForPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    const std::shared_ptr<LevelEndedEvent>& levelEndedEvent() const { return levelEndedEvent_; }
    void setPreviousScreenForLevelEnded(const std::string& screen);
    void setPostLevelActionLevelEnded(const std::string& action);
    void setPostLevelButtonLevelEnded(const std::string& button);
    void setGameOverAttributesForLevelEnded();
    void setBackToMapAttributesForLevelEnded();
    void setReplayAttributesForLevelEnded();
    void setUsedSupplyCrate();
    // Counts the level as played (and completed when won) in this session, remembers it as the
    // last one played, sends "Level Ended" with the open record and closes it.
    void tagLevelEndedEvent();
    int levelsPlayedInSession() const { return levelsPlayedInSession_; }
    int levelsCompletedInSession() const { return levelsCompletedInSession_; }
    int lastLevelPlayed() const { return lastLevelPlayed_; }

    // "Content Shared" of a score, a postcard or the medal count, with the method named by the
    // share sheet's activity type and the pack of the player's progress.
    void tagEventScoreSharedWithShareMethod(const std::string& activityType);
    void tagEventPostcardSharedWithShareMethod(const std::string& activityType);
    void tagEventMedalCountSharedWithShareMethod(const std::string& activityType);

    // The events sent most recently, oldest first (at most kEventsKept: a long run must not
    // hold every event it ever sent).
    static constexpr std::size_t kEventsKept = 512;
    const std::vector<Event>& events() const { return events_; }
    const std::map<int, std::string>& customDimensions() const { return dimensions_; }
    const std::map<std::string, std::string>& customerIdentifiers() const { return identifiers_; }

private:
    void tagEvent(std::string name, plat::Value::Map attributes);
    void tagEventWithCustomerValueIncrease(std::string name, double increase);
    void keep(Event event);
    void setCustomDimension(int slot, std::string value);
    void tagTutorialDone(const KivoTutorialPack& pack, const std::string& level, const std::string& previousScreen);
    void tagEventType(const std::string& contentType, const std::string& activityType);

    std::vector<Event> events_;
    std::optional<Event> preparedAppOpened_;
    bool sessionOpen_ = false;
    bool hasAppKey_ = false;
    std::string currentScreen_;
    std::map<int, std::string> dimensions_;
    std::map<std::string, std::string> identifiers_;
    std::shared_ptr<LevelEndedEvent> levelEndedEvent_;
    double sessionStartTime_ = 0.0;
    int levelsCompletedBeforeSession_ = 0;
    int levelsPlayedInSession_ = 0;
    int levelsCompletedInSession_ = 0;
    int lastLevelPlayed_ = 0;
    bool livesBought_ = false;
};

}  // namespace zel

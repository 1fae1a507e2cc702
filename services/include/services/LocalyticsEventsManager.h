#pragma once
// The analytics event layer. No analytics service is connected: events, sessions, the current
// screen and custom dimensions are kept in memory and logged, for the service to be connected
// behind the same calls. Its application key is never logged.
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
    };

    static LocalyticsEventsManager& sharedManager();

    // The moment the process started (process-clock seconds), written once by the program entry;
    // "App Opened" reports the time from it to its preparation as a bucket.
    static void setLaunchTime(double date);
    static double launchTime();
    // "00 - 0.5 seconds" ... "10+ seconds".
    static std::string loadTimeBucket(double seconds);

    // The analytics client's own settings at launch, and its key at each activation (an empty
    // key: the client stays without one).
    void configureClient();
    void setAppKey(const std::string& key);
    bool hasAppKey() const { return hasAppKey_; }

    // Prepares "App Opened" at launch: "Load Time" the bucket since the launch time,
    // "Mechanism" "Direct" or the launch option "Mechanism" when given, "State" "Launched".
    void createEventAppOpenedWithLaunchOptions(const plat::Value::Map& launchOptions);
    // Prepares it on the return from the background: "Load Time" "Not Applicable", "State" "Resumed".
    void createEventAppOpenedFromBackground();
    // Sends the prepared event once, then forgets it.
    void tagEventAppOpened();
    void tagEventAppBackgrounded();

    void startSession();
    void endSession();
    bool isSessionOpen() const { return sessionOpen_; }

    // The analytics client's current screen.
    void tagScreen(const std::string& screen);
    const std::string& currentScreen() const { return currentScreen_; }

    // "App Error" with the type.
    void tagEventErrorOfType(const std::string& type);
    // "Purchase Made": the item's product, the level ("Not Applicable" without one), the purchase's
    // number in this run, the quantity and the catalogue price.
    void tagEventPurchaseItem(const KPPurchaseItem& item, const KivoPuzzle* puzzle);
    // Custom dimension 0: "%03d" of the progress minus one.
    void setCustomDimensionNumberOfLevelsComplete(int progress);
    // "Quest Completed" with the quest's goal type and target and the crates it gives.
    void tagEventQuestCompleted(const KPQuest& quest);
    // "Tutorial Done" for a pack played to its end before the level: "Level #" its global index as
    // "%03d", "Previous Screen" "In Level", the pack's name and its page count as the steps.
    void tagEventTutorialsDone(const KivoTutorialPack& pack, const KivoPuzzle& puzzle);
    // The same for a pack chosen in the settings menu: "Level #" "Not Applicable", "Previous
    // Screen" "Settings".
    void tagEventTutorialsDoneFromSettings(const KivoTutorialPack& pack);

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
    // "Twitter", "Facebook", "Message", "Email" or "Unknown".
    static std::string shareMethodForActivityType(const std::string& activityType);

    const std::vector<Event>& events() const { return events_; }
    const std::map<int, std::string>& customDimensions() const { return dimensions_; }

private:
    void tagEvent(std::string name, plat::Value::Map attributes);
    void tagTutorialDone(const KivoTutorialPack& pack, const std::string& level, const std::string& previousScreen);
    void tagEventType(const std::string& contentType, const std::string& activityType);

    std::vector<Event> events_;
    std::optional<Event> preparedAppOpened_;
    bool sessionOpen_ = false;
    bool hasAppKey_ = false;
    std::string currentScreen_;
    int purchasesMade_ = 0;
    std::map<int, std::string> dimensions_;
    std::shared_ptr<LevelEndedEvent> levelEndedEvent_;
    int levelsPlayedInSession_ = 0;
    int levelsCompletedInSession_ = 0;
    int lastLevelPlayed_ = 0;
};

}  // namespace zel

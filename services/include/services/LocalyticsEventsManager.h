#pragma once
// The analytics event layer. No analytics service is connected: events, sessions, the current
// screen and custom dimensions are kept in memory and logged, for the service to be connected
// behind the same calls. Its application key is never logged.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace zel {

class KPQuest;
class KivoPuzzle;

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
    // Custom dimension 0: "%03d" of the progress minus one.
    void setCustomDimensionNumberOfLevelsComplete(int progress);
    // "Quest Completed" with the quest's goal type and target and the crates it gives.
    void tagEventQuestCompleted(const KPQuest& quest);

    // Starts the record of a new attempt at the level ("Level #" its global index as "%03d").
    void createLevelEndedEventForPuzzle(const KivoPuzzle& puzzle);
    const plat::Value::Map& levelEndedRecord() const { return levelEndedRecord_; }

    const std::vector<Event>& events() const { return events_; }
    const std::map<int, std::string>& customDimensions() const { return dimensions_; }

private:
    void tagEvent(std::string name, plat::Value::Map attributes);

    std::vector<Event> events_;
    std::optional<Event> preparedAppOpened_;
    bool sessionOpen_ = false;
    bool hasAppKey_ = false;
    std::string currentScreen_;
    std::map<int, std::string> dimensions_;
    plat::Value::Map levelEndedRecord_;
};

}  // namespace zel

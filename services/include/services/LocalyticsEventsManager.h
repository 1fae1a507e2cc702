#pragma once
// The analytics event layer. No analytics service is connected: events and custom dimensions are
// kept in memory and logged, for the service to be connected behind the same calls.
#include <map>
#include <string>
#include <vector>

#include "platform/Value.h"

namespace zel {

class KPQuest;

class LocalyticsEventsManager {
public:
    struct Event {
        std::string name;
        plat::Value::Map attributes;
    };

    static LocalyticsEventsManager& sharedManager();

    // "App Error" with the type.
    void tagEventErrorOfType(const std::string& type);
    // Custom dimension 0: "%03d" of the progress minus one.
    void setCustomDimensionNumberOfLevelsComplete(int progress);
    // "Quest Completed" with the quest's goal type and target and the crates it gives.
    void tagEventQuestCompleted(const KPQuest& quest);

    const std::vector<Event>& events() const { return events_; }
    const std::map<int, std::string>& customDimensions() const { return dimensions_; }

private:
    void tagEvent(std::string name, plat::Value::Map attributes);

    std::vector<Event> events_;
    std::map<int, std::string> dimensions_;
};

}  // namespace zel

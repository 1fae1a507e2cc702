#include "services/LocalyticsEventsManager.h"

#include <cstdio>

#include "model/KPQuest.h"
#include "platform/Log.h"

namespace zel {

LocalyticsEventsManager& LocalyticsEventsManager::sharedManager() {
    static LocalyticsEventsManager manager;
    return manager;
}

void LocalyticsEventsManager::tagEvent(std::string name, plat::Value::Map attributes) {
    plat::logDebug("analytics: {} {}", name, plat::Value(attributes).debugDescription());
    events_.push_back({std::move(name), std::move(attributes)});
}

void LocalyticsEventsManager::tagEventErrorOfType(const std::string& type) { tagEvent("App Error", {{"Type", type}}); }

void LocalyticsEventsManager::setCustomDimensionNumberOfLevelsComplete(int progress) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", progress - 1);
    dimensions_[0] = text;
}

void LocalyticsEventsManager::tagEventQuestCompleted(const KPQuest& quest) {
    const auto& goal = quest.questGoal();
    tagEvent("Quest Completed", {{"Goal Type", goal ? goal->goalType() : -1},
                                 {"Goal Quantity", goal ? goal->targetAmount() : 0},
                                 {"Crates", quest.rewardQuantity()}});
}

}  // namespace zel

#pragma once
// What the player model tells the online services, which live in a layer above it: the widget feed
// (KPWidgetDataProxy), analytics (LocalyticsEventsManager), Game Center (GCManager) and the social
// network with its score upload (KPFacebookManager). The services layer installs an implementation
// at start-up; until then (and in tests that install nothing) every call does nothing and the
// social network counts as not connected.
#include <memory>
#include <optional>
#include <string>

#include "platform/Value.h"

namespace zel {

class KPQuest;

class PlayerServices {
public:
    virtual ~PlayerServices() = default;

    // Widget feed.
    virtual void storeUserProgress(int /*progress*/) {}
    // `timeForNextLife` none: no life is missing.
    virtual void storeLivesNum(int /*lives*/, std::optional<double> /*timeForNextLife*/) {}
    virtual void storeFriendsAndMe(const plat::Value& /*reply*/) {}
    virtual void storeQuestInfo(const std::string& /*title*/, const std::string& /*messaging*/,
                                const std::string& /*goalIcon*/, const std::string& /*goalProgress*/) {}
    virtual void storeQuestInfoWithTimeForNextQuest(double /*date*/) {}

    // Analytics.
    virtual void tagEventErrorOfType(const std::string& /*type*/) {}
    // The levels-completed dimension: the local player's progress minus one.
    virtual void setCustomDimensionNumberOfLevelsComplete(int /*progress*/) {}
    virtual void tagEventQuestCompleted(const KPQuest& /*quest*/) {}

    // Game Center.
    virtual void submitAchievement(const std::string& /*achievementId*/, double /*percentComplete*/) {}

    // Social network: whether a session is open, and the start of the score upload.
    virtual bool isConnected() { return false; }
    virtual void contactDB() {}
};

// Installs the services (nullptr: back to doing nothing).
void setPlayerServices(std::shared_ptr<PlayerServices> services);
// The installed services (a do-nothing instance when none is), kept alive for the caller's call
// even if another implementation is installed meanwhile.
std::shared_ptr<PlayerServices> playerServices();

}  // namespace zel

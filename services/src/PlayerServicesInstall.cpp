/*
 * Connects the model's PlayerServices interface to the service singletons: widget data storage,
 * analytics, achievement submission and a connection check. installPlayerServices creates one
 * adapter and passes it to setPlayerServices. Each override forwards its arguments unchanged to
 * the matching shared instance, so model code reaches these services through the interface alone.
 */
#include "services/PlayerServicesInstall.h"

#include <memory>

#include "model/PlayerServices.h"
#include "services/GCManager.h"
#include "services/KPFacebookManager.h"
#include "services/KPWidgetDataProxy.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

namespace {

// Holds no state: each call looks up its singleton when the call is made, not when the adapter is
// installed.
class InstalledServices final : public PlayerServices {
public:
    void storeUserProgress(int progress) override { KPWidgetDataProxy::sharedProxy().storeUserProgress(progress); }
    void storeLivesNum(int lives, std::optional<double> next) override {
        KPWidgetDataProxy::sharedProxy().storeLivesNum(lives, next);
    }
    void storeFriendsAndMe(const plat::Value& reply) override { KPWidgetDataProxy::sharedProxy().storeFriendsAndMe(reply); }
    // The interface's storeQuestInfo maps to the proxy's storeQuestInfoWithTitle, with the same
    // four strings in the same order.
    void storeQuestInfo(const std::string& title, const std::string& messaging, const std::string& icon,
                        const std::string& progress) override {
        KPWidgetDataProxy::sharedProxy().storeQuestInfoWithTitle(title, messaging, icon, progress);
    }
    void storeQuestInfoWithTimeForNextQuest(double date) override {
        KPWidgetDataProxy::sharedProxy().storeQuestInfoWithTimeForNextQuest(date);
    }
    void tagEventErrorOfType(const std::string& type) override { LocalyticsEventsManager::sharedManager().tagEventErrorOfType(type); }
    void setCustomDimensionNumberOfLevelsComplete(int progress) override {
        LocalyticsEventsManager::sharedManager().setCustomDimensionNumberOfLevelsComplete(progress);
    }
    void tagEventQuestCompleted(const KPQuest& quest) override { LocalyticsEventsManager::sharedManager().tagEventQuestCompleted(quest); }
    void submitAchievement(const std::string& id, double percent) override { GCManager::sharedManager().submitAchievement(id, percent); }
    bool isConnected() override { return KPFacebookManager::sharedManager().isConnected(); }
    void contactDB() override { KPFacebookManager::sharedManager().contactDB(); }
};

}  // namespace

void installPlayerServices() { setPlayerServices(std::make_shared<InstalledServices>()); }

}  // namespace zel

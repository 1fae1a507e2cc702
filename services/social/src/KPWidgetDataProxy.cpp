/*
 * Keeps small pieces of game state (progress, lives, quest details and friends' scores) in a
 * shared user-defaults suite. The suite name is chosen from the bundle identifier at construction.
 * Every store and retrieve goes through store and retrieve, which do nothing and return nothing
 * when suites aren't supported. A missing date is written as kFiller, so each stored map always
 * has the same keys.
 */
#include "services/KPWidgetDataProxy.h"

#include "platform/UserDefaults.h"

namespace zel {

namespace {

plat::Value dateOrFiller(std::optional<double> date) {
    return date ? plat::Value::date(*date) : plat::Value(KPWidgetDataProxy::kFiller);
}

}  // namespace

KPWidgetDataProxy& KPWidgetDataProxy::sharedProxy() {
    static KPWidgetDataProxy proxy{std::string()};
    return proxy;
}

KPWidgetDataProxy::KPWidgetDataProxy(const std::string& bundleIdentifier, bool suitesSupported)
    : sharedUserDefaultsID_(suiteNameForBundleIdentifier(bundleIdentifier)), suitesSupported_(suitesSupported) {}

std::string KPWidgetDataProxy::suiteNameForBundleIdentifier(const std::string& bundleIdentifier) {
    // An identifier containing kPuzzlesBundleMark anywhere selects kPuzzlesSuiteName; any other
    // identifier gets plat::kWidgetSuiteName.
    return bundleIdentifier.find(kPuzzlesBundleMark) != std::string::npos ? kPuzzlesSuiteName : plat::kWidgetSuiteName;
}

void KPWidgetDataProxy::store(const std::string& key, plat::Value value) {
    if (!suitesSupported_) return;
    auto& suite = plat::UserDefaults::suite(sharedUserDefaultsID_);
    suite.setObject(value, key);
    // Each write is flushed at once instead of waiting for the defaults system to save.
    suite.synchronize();
}

std::optional<plat::Value> KPWidgetDataProxy::retrieve(const std::string& key) const {
    // With suites unsupported, every retrieve reports nothing, so readers below fall back to their
    // defaults.
    if (!suitesSupported_) return std::nullopt;
    return plat::UserDefaults::suite(sharedUserDefaultsID_).objectForKey(key);
}

void KPWidgetDataProxy::storeUserProgress(int progress) { store("progressInfo", plat::Value(progress)); }

void KPWidgetDataProxy::storeLivesNum(int lives, std::optional<double> timeForNextLife) {
    store("livesInfo",
          plat::Value(plat::Value::Map{{"lives_num", lives}, {"time_next_life", dateOrFiller(timeForNextLife)}}));
}

void KPWidgetDataProxy::storeFriendsAndMe(const plat::Value& reply) { store("friendsAndMeHighScores", reply); }

void KPWidgetDataProxy::storeQuestInfoWithTitle(const std::string& title, const std::string& messaging,
                                                const std::string& goalIcon, const std::string& goalProgress) {
    // This form has no next-quest time, so that field is stored as kFiller.
    storeQuestInfoWithTitle(title, messaging, goalIcon, goalProgress, std::nullopt);
}

void KPWidgetDataProxy::storeQuestInfoWithTimeForNextQuest(double date) {
    // Only the date is real here; all four text fields are kFiller.
    storeQuestInfoWithTitle(kFiller, kFiller, kFiller, kFiller, date);
}

void KPWidgetDataProxy::storeQuestInfoWithTitle(const std::string& title, const std::string& messaging,
                                                const std::string& goalIcon, const std::string& goalProgress,
                                                std::optional<double> timeForNextQuest) {
    // The whole questInfo map is replaced on each call, so no field from an earlier quest
    // survives.
    store("questInfo", plat::Value(plat::Value::Map{{"quest_title", title},
                                                    {"quest_messaging", messaging},
                                                    {"goal_icon", goalIcon},
                                                    {"goal_progress", goalProgress},
                                                    {"time_next_quest", dateOrFiller(timeForNextQuest)}}));
}

int KPWidgetDataProxy::retrieveUserProgress() const {
    const auto progress = retrieve("progressInfo");
    // A missing progress value reads as 0.
    return progress ? static_cast<int>(progress->asInteger()) : 0;
}

// Data is shown once any nonzero progress is stored; storing 0 hides it again.
bool KPWidgetDataProxy::retrieveWidgetShouldStartShowingData() const { return retrieveUserProgress() != 0; }

std::optional<plat::Value> KPWidgetDataProxy::retrieveLivesInfo() const { return retrieve("livesInfo"); }

std::optional<plat::Value> KPWidgetDataProxy::retrieveQuestInfo() const { return retrieve("questInfo"); }

std::optional<plat::Value> KPWidgetDataProxy::retrieveFriendsAndMe() const { return retrieve("friendsAndMeHighScores"); }

}  // namespace zel

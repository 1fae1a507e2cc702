/*
 * Writes game state for a widget into a shared user-defaults suite, with one key for each topic.
 * Each store call writes a whole value under its key, so a later write to the same key replaces
 * every field of that key. Quest info takes one of two shapes: an active quest with the next-quest
 * time set to kNone, or only the next-quest time with all the quest fields set to kNone.
 */
#include "services/KPWidgetDataProxy.h"

#include "platform/UserDefaults.h"

namespace zel {

namespace {
constexpr char kNone[] = "   ";  // what the widget shows for a value that does not apply
}  // namespace

KPWidgetDataProxy& KPWidgetDataProxy::sharedProxy() {
    static KPWidgetDataProxy proxy;
    return proxy;
}

void KPWidgetDataProxy::store(const std::string& key, plat::Value value) {
    auto& suite = plat::UserDefaults::suite(plat::kWidgetSuiteName);
    suite.setObject(value, key);
    // Each write is flushed as soon as it is made, not batched, so a caller writing several keys
    // pays for one synchronize per key.
    suite.synchronize();
}

void KPWidgetDataProxy::storeUserProgress(int progress) { store("progressInfo", plat::Value(progress)); }

void KPWidgetDataProxy::storeLivesNum(int lives, std::optional<double> timeForNextLife) {
    store("livesInfo", plat::Value(plat::Value::Map{
                           {"lives_num", lives},
                           {"time_next_life", timeForNextLife ? plat::Value::date(*timeForNextLife) : plat::Value(kNone)}}));
}

void KPWidgetDataProxy::storeFriendsAndMe(const plat::Value& reply) { store("friendsAndMeHighScores", reply); }

void KPWidgetDataProxy::storeQuestInfoWithTitle(const std::string& title, const std::string& messaging,
                                                const std::string& goalIcon, const std::string& goalProgress) {
    store("questInfo", plat::Value(plat::Value::Map{{"quest_title", title},
                                                    {"quest_messaging", messaging},
                                                    {"goal_icon", goalIcon},
                                                    {"goal_progress", goalProgress},
                                                    {"time_next_quest", kNone}}));
}

void KPWidgetDataProxy::storeQuestInfoWithTimeForNextQuest(double date) {
    store("questInfo", plat::Value(plat::Value::Map{{"quest_title", kNone},
                                                    {"quest_messaging", kNone},
                                                    {"goal_icon", kNone},
                                                    {"goal_progress", kNone},
                                                    {"time_next_quest", plat::Value::date(date)}}));
}

}  // namespace zel

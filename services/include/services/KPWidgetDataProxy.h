#pragma once
// The feed of the home-screen widget: progress, lives, quest and friends data written to the
// application-group suite "group.velmorcade.zelvane.TodayExtensionSharingDefaults", which the
// widget reads. Each store is saved at once.
#include <optional>
#include <string>

#include "platform/Value.h"

namespace zel {

class KPWidgetDataProxy {
public:
    static KPWidgetDataProxy& sharedProxy();

    // "progressInfo": the integer.
    void storeUserProgress(int progress);
    // "livesInfo": {"lives_num": lives, "time_next_life": the date, or "   " when none}.
    void storeLivesNum(int lives, std::optional<double> timeForNextLife);
    // "friendsAndMeHighScores": the friends-and-scores reply as cached.
    void storeFriendsAndMe(const plat::Value& reply);
    // "questInfo" of a running quest ("time_next_quest": "   ").
    void storeQuestInfoWithTitle(const std::string& title, const std::string& messaging, const std::string& goalIcon,
                                 const std::string& goalProgress);
    // "questInfo" while waiting for the next quest (the other fields "   ").
    void storeQuestInfoWithTimeForNextQuest(double date);

private:
    void store(const std::string& key, plat::Value value);
};

}  // namespace zel

#pragma once
// The daily-quest cycle of the local player: the first quest once the quest tutorial is done, a new
// daily quest once the next-quest time has passed, the reward (supply crates) with the next local
// midnight as the next-quest time, and the one-second countdown to it that the displays show. The
// quest and its time live in the local player record (KivoPuzzlePlayerMe).
//
//   no quest yet -> (tutorial "Quests" done, issuing) first quest -> (goal reached, reward) waiting
//   until the next local midnight -> (issuing after it) daily quest -> ...
#include <memory>
#include <optional>
#include <string>

#include "platform/Calendar.h"

namespace plat {
class Timer;
}  // namespace plat

namespace zel {

class KPQuest;
class KivoPuzzlePlayerMe;

class KPQuestManager {
public:
    static constexpr const char* kQuestTutorialPackName = "Quests";

    static KPQuestManager& sharedManager();
    KPQuestManager() = default;
    ~KPQuestManager();
    KPQuestManager(const KPQuestManager&) = delete;
    KPQuestManager& operator=(const KPQuestManager&) = delete;

    // Gives a quest when one is due (force: even before the next-quest time; after the first quest,
    // also when no quest is held and no next-quest time is set); refreshes the widget.
    void issueADailyQuestToPlayerMeWithForceAdd(bool force);
    // Pays the current quest's crates and ends it until the next local midnight; nothing without one.
    void rewardPlayerMeAndMarkQuestCompletion();
    bool checkForCurrentQuestCompletion() const;
    // A next-quest time is set and now is strictly later.
    bool shouldGenerateNextQuest() const;
    // The next local midnight (the first moment of the next local day).
    static double getTimeForNextQuest();
    plat::TimeComponents getDateComponentsUntilNextQuest() const;
    // The countdown text to the next-quest time.
    std::string getTimeStamp() const;

    // The one countdown timer: starting replaces a running one; nothing starts without a next-quest time.
    void startTimer();
    void stopTimer();
    bool hasTimer() const { return nextQuestTimer_ != nullptr; }
    // Posts the quest countdown notification with the time stamp under "timeStamp".
    void timerTick();

    void informWidgeDataProxytWithQuest(const KPQuest& quest) const;
    void informWidgeDataProxytWithTimeForNextQuest(double date) const;

private:
    static KivoPuzzlePlayerMe& playerMe();

    std::shared_ptr<plat::Timer> nextQuestTimer_;
};

}  // namespace zel

/*
 * Runs the player's daily quest cycle: it issues a quest when none is held, rewards and clears it
 * on completion, and sets the next quest for the start of the following day. All quest state lives
 * on the shared player record from KivoPuzzlePlayerManager, and each change is written with
 * archiveMe; the manager itself holds only the countdown timer. Every change is mirrored to player
 * services, either as the quest's title, messaging, icon and progress or as the time of the next
 * quest. While it runs, the repeating timer posts a countdown text each second.
 */
#include "model/KPQuestManager.h"

#include <algorithm>
#include <cstdio>

#include "model/CountDownText.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuest.h"
#include "model/KPQuestFactory.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/PlayerServices.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"

namespace zel {

namespace {
// Interval of the countdown timer in seconds; the timer repeats, so listeners get one update per
// second.
constexpr double kTimerSeconds = 1.0;
}  // namespace

// A function-local static: it is built on the first call and is the one instance for the process.
KPQuestManager& KPQuestManager::sharedManager() {
    static KPQuestManager manager;
    return manager;
}

// The timer's callback captures this, so it is invalidated before the manager goes away.
KPQuestManager::~KPQuestManager() {
    if (nextQuestTimer_) nextQuestTimer_->invalidate();
}

KivoPuzzlePlayerMe& KPQuestManager::playerMe() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }

// Only a player who has finished the tutorial pack gets a quest. A quest already held is just
// re-sent to player services. Otherwise the first quest comes from the current puzzle. Later ones
// come at random from progress when forced, when the stored time has passed, or when no time is
// stored. In any other case the stored time is re-sent and nothing changes.
void KPQuestManager::issueADailyQuestToPlayerMeWithForceAdd(bool force) {
    if (!KPDefaultHelper::isCompletedTutorialPackWithName(kQuestTutorialPackName)) return;
    KivoPuzzlePlayerMe& me = playerMe();
    if (const auto& held = me.currentQuest()) {
        informWidgeDataProxytWithQuest(*held);
        return;
    }
    // Looked up once; both factory paths take the puzzle at the player's progress index.
    const auto level = KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(me.getProgress());
    std::shared_ptr<KPQuest> quest;
    // The record's word: its load learnt the settings' flag where it could not say.
    const bool first = !me.gotFirstQuest();
    if (first) {
        quest = KPQuestFactory::sharedFactory().getFirstQuestViaCurrenPuzzle(level.get());
    } else if (force || shouldGenerateNextQuest() || !me.timeForNextQuest()) {
        // Without a quest and without a time for the next one, none would ever come: a record
        // made fresh after the first quest (a damaged file replaced, a save lost) is in this state.
        quest = KPQuestFactory::sharedFactory().getRandomDailyQuestViaPlayerProgress(me.getProgress(), level.get());
    } else {
        if (const auto& next = me.timeForNextQuest()) informWidgeDataProxytWithTimeForNextQuest(*next);
        return;
    }
    // A factory that yields no quest leaves the record as it was, so the next call tries again.
    if (!quest) return;
    me.setCurrentQuest(quest);
    // No wait is stored while a quest is held; rewardPlayerMeAndMarkQuestCompletion sets the next
    // one.
    me.setTimeForNextQuest(std::nullopt);
    // The record holds the first quest and says it was given; the flag (another file) follows
    // the save that holds it. A save that fails leaves the disk without either: a later run that
    // can save gives the first quest, once.
    if (first) me.markFirstQuestGiven();
    // One save carries the new quest, the cleared time and the first-quest mark together.
    me.archiveMe();
    informWidgeDataProxytWithQuest(*quest);
}

// Pays the quest's reward in supply crates and reports the completion. It then clears the quest,
// sets the next time and saves once. With no quest held it does nothing, so a second call pays
// nothing.
void KPQuestManager::rewardPlayerMeAndMarkQuestCompletion() {
    KivoPuzzlePlayerMe& me = playerMe();
    const auto quest = me.currentQuest();
    if (!quest) return;
    me.addSupplyCrates(quest->rewardQuantity());
    playerServices()->tagEventQuestCompleted(*quest);
    me.setCurrentQuest(nullptr);
    const double next = getTimeForNextQuest();
    me.setTimeForNextQuest(next);
    me.archiveMe();
    informWidgeDataProxytWithTimeForNextQuest(next);
}

// True only when a quest with a goal is held and its current amount has reached the target: 5 of 5
// is complete, 4 of 5 is not.
bool KPQuestManager::checkForCurrentQuestCompletion() const {
    const auto& quest = playerMe().currentQuest();
    if (!quest || !quest->questGoal()) return false;
    return quest->questGoal()->currentAmount() >= quest->questGoal()->targetAmount();
}

// False when no time is stored; the comparison is strict, so at exactly the stored time it is
// still false.
bool KPQuestManager::shouldGenerateNextQuest() const {
    const auto& next = playerMe().timeForNextQuest();
    return next && plat::now() > *next;
}

// A completion at any moment of one day makes the next quest due at that day's end boundary,
// however late the completion came.
double KPQuestManager::getTimeForNextQuest() { return plat::startOfNextDay(plat::now()); }

// Empty components when no time is stored; otherwise the span from now to that time, which
// countDownText renders.
plat::TimeComponents KPQuestManager::getDateComponentsUntilNextQuest() const {
    const auto& next = playerMe().timeForNextQuest();
    if (!next) return {};
    return plat::timeComponentsBetween(plat::now(), *next);
}

std::string KPQuestManager::getTimeStamp() const { return countDownText(getDateComponentsUntilNextQuest()); }

// Refuses to run without a stored time, since the countdown would have nothing to count to. Any
// running timer is stopped first, so at most one repeats.
void KPQuestManager::startTimer() {
    if (!playerMe().timeForNextQuest()) {
        plat::logDebug("KPQuestManager::startTimer FAILED TO START TIMER. THERE'S NO timeForNextQuest");
        return;
    }
    stopTimer();
    plat::logDebug("KPQuestManager startTimer");
    nextQuestTimer_ = plat::RunLoop::main().scheduleTimer(kTimerSeconds, true, [this](plat::Timer&) { timerTick(); });
}

// With no timer it only logs; invalidating before the reset stops further ticks.
void KPQuestManager::stopTimer() {
    plat::logDebug("KPQuestManager stopTimer");
    if (!nextQuestTimer_) return;
    nextQuestTimer_->invalidate();
    nextQuestTimer_.reset();
}

// Posts the countdown text under the time-stamp key with no sender; listeners read it from the
// notification's map.
void KPQuestManager::timerTick() {
    plat::Value::Map info{{plat::kNotificationKeyTimeStamp, getTimeStamp()}};
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationQuestNextQuestTimerUpdated, nullptr,
                                                   plat::Value(std::move(info)));
}

// Sends the quest with its progress as "current / target", the current amount capped at the
// target, so 7 of 5 shows "5 / 5". A quest without a goal shows "0 / 0" and an empty icon name.
void KPQuestManager::informWidgeDataProxytWithQuest(const KPQuest& quest) const {
    const auto& goal = quest.questGoal();
    const int target = goal ? goal->targetAmount() : 0;
    const int current = goal ? std::min(goal->currentAmount(), target) : 0;
    // Two ints of at most 11 characters plus " / " and the terminator need 26 bytes; snprintf
    // truncates rather than overruns.
    char progress[48];
    std::snprintf(progress, sizeof progress, "%d / %d", current, target);
    const auto icon = goal ? goal->getQuestGoalIcon() : std::nullopt;
    playerServices()->storeQuestInfo(quest.questTitle(), quest.getQuestMessaging(), icon ? icon->imageName : std::string(),
                                     progress);
}

void KPQuestManager::informWidgeDataProxytWithTimeForNextQuest(double date) const {
    playerServices()->storeQuestInfoWithTimeForNextQuest(date);
}

}  // namespace zel

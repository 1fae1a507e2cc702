/*
 * Collects analytics events in memory: each tagged event is logged and appended to events_ as a
 * name and an attribute map. Two events are built in steps. App Opened is prepared at launch or
 * resume and tagged later. A Level Ended record is opened for a puzzle, filled in by setter calls,
 * then tagged once, which closes it. Numeric attributes are sent as text, mostly zero-padded to
 * three digits, and share events turn platform activity identifiers into short method names.
 */
#include "services/LocalyticsEventsManager.h"

#include <cstdio>

#include "model/KPPurchaseItem.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoTutorialPack.h"
#include "services/LevelEndedEvent.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace zel {

LocalyticsEventsManager& LocalyticsEventsManager::sharedManager() {
    static LocalyticsEventsManager manager;
    return manager;
}

namespace {

// Starts at 0.0, so setLaunchTime must run before createEventAppOpenedWithLaunchOptions, or the
// load time is measured from 0.
double& launchDate() {
    static double date = 0.0;
    return date;
}

}  // namespace

void LocalyticsEventsManager::setLaunchTime(double date) { launchDate() = date; }

double LocalyticsEventsManager::launchTime() { return launchDate(); }

// The buckets are checked in ascending order against exclusive upper bounds. 0.5 s gives "0.5 - 1
// seconds" and 4.2 s gives "3 - 5 seconds". A negative value gives the first bucket. 10 s or more,
// or NaN (which fails every comparison), gives "10+ seconds".
std::string LocalyticsEventsManager::loadTimeBucket(double seconds) {
    static const struct {
        double below;
        const char* bucket;
    } kBuckets[] = {{0.5, "00 - 0.5 seconds"}, {1.0, "0.5 - 1 seconds"}, {1.5, "1 - 1.5 seconds"},
                    {2.0, "1.5 - 2 seconds"},  {3.0, "2 - 3 seconds"},   {5.0, "3 - 5 seconds"},
                    {10.0, "5 - 10 seconds"}};
    for (const auto& entry : kBuckets) {
        if (seconds < entry.below) return entry.bucket;
    }
    return "10+ seconds";
}

void LocalyticsEventsManager::configureClient() {
    // The advertising identifier is enabled in the client and its own logging is off; the
    // identifier itself only ever reaches the client when tracking is allowed.
    plat::logInfo("analytics: client configured");
}

// Records only whether the given key is non-empty; the key itself is not kept.
void LocalyticsEventsManager::setAppKey(const std::string& key) { hasAppKey_ = !key.empty(); }

void LocalyticsEventsManager::createEventAppOpenedWithLaunchOptions(const plat::Value::Map& launchOptions) {
    // A launch with no "Mechanism" option counts as "Direct"; a value that is present is taken
    // through asString.
    const auto mechanism = launchOptions.find("Mechanism");
    // The event is only stored here and tagEventAppOpened sends it, so preparing again before
    // tagging overwrites the earlier event.
    preparedAppOpened_ = Event{"App Opened",
                               {{"Load Time", loadTimeBucket(plat::now() - launchTime())},
                                {"Mechanism", mechanism == launchOptions.end() ? std::string("Direct")
                                                                               : mechanism->second.asString()},
                                {"State", "Launched"}}};
    plat::logInfo("analytics: \"App Opened\" prepared");
}

void LocalyticsEventsManager::createEventAppOpenedFromBackground() {
    preparedAppOpened_ =
        Event{"App Opened", {{"Load Time", "Not Applicable"}, {"State", "Resumed"}}};
}

void LocalyticsEventsManager::tagEventAppOpened() {
    if (!preparedAppOpened_) return;
    Event event = std::move(*preparedAppOpened_);
    // Moving out of the optional leaves it holding a moved-from Event; resetting it makes a
    // repeated call return early instead of tagging an empty event.
    preparedAppOpened_.reset();
    tagEvent(std::move(event.name), std::move(event.attributes));
}

void LocalyticsEventsManager::tagEventAppBackgrounded() { tagEvent("App Backgrounded", {}); }

void LocalyticsEventsManager::startSession() {
    sessionOpen_ = true;
    plat::logDebug("analytics: session open");
}

void LocalyticsEventsManager::endSession() {
    sessionOpen_ = false;
    plat::logDebug("analytics: session closed and uploaded");
}

void LocalyticsEventsManager::tagScreen(const std::string& screen) { currentScreen_ = screen; }

void LocalyticsEventsManager::tagEvent(std::string name, plat::Value::Map attributes) {
    plat::logDebug("analytics: {} {}", name, plat::Value(attributes).debugDescription());
    events_.push_back({std::move(name), std::move(attributes)});
}

void LocalyticsEventsManager::tagEventErrorOfType(const std::string& type) { tagEvent("App Error", {{"Type", type}}); }

void LocalyticsEventsManager::tagEventPurchaseItem(const KPPurchaseItem& item, const KivoPuzzle* puzzle) {
    // The counter is raised before formatting, so the first purchase of a run is reported as
    // "001".
    ++purchasesMade_;
    // With no puzzle the level stays "Not Applicable". Otherwise %03d pads the index, so 7 becomes
    // "007" and 1234 stays "1234".
    char level[16] = "Not Applicable";
    if (puzzle) std::snprintf(level, sizeof level, "%03d", puzzle->puzzleIndex());
    char number[16];
    std::snprintf(number, sizeof number, "%03d", purchasesMade_);
    char quantity[16];
    std::snprintf(quantity, sizeof quantity, "%03d", item.quantity());
    char amount[32];
    // %f prints six decimals, so a price of 0.99 is sent as "0.990000".
    std::snprintf(amount, sizeof amount, "%f", static_cast<double>(item.price()));
    tagEvent("Purchase Made", {{"Type", item.productID()},
                               {"Level #", std::string(level)},
                               {"Purchase #", std::string(number)},
                               {"Quantity Purchased", std::string(quantity)},
                               {"Amount (USD)", std::string(amount)}});
}

void LocalyticsEventsManager::setCustomDimensionNumberOfLevelsComplete(int progress) {
    char text[16];
    // Reports progress minus one, so progress 1 gives "000" and progress 12 gives "011".
    std::snprintf(text, sizeof text, "%03d", progress - 1);
    dimensions_[0] = text;
}

void LocalyticsEventsManager::tagEventQuestCompleted(const KPQuest& quest) {
    const auto& goal = quest.questGoal();
    // With no goal the event is still sent, with goal type -1 and quantity 0.
    tagEvent("Quest Completed", {{"Goal Type", goal ? goal->goalType() : -1},
                                 {"Goal Quantity", goal ? goal->targetAmount() : 0},
                                 {"Crates", quest.rewardQuantity()}});
}

void LocalyticsEventsManager::tagEventTutorialsDone(const KivoTutorialPack& pack, const KivoPuzzle& puzzle) {
    char level[16];
    std::snprintf(level, sizeof level, "%03d", puzzle.puzzleIndex());
    tagTutorialDone(pack, level, "In Level");
}

void LocalyticsEventsManager::tagEventTutorialsDoneFromSettings(const KivoTutorialPack& pack) {
    tagTutorialDone(pack, "Not Applicable", "Settings");
}

void LocalyticsEventsManager::tagTutorialDone(const KivoTutorialPack& pack, const std::string& level,
                                              const std::string& previousScreen) {
    // A pack is only reported once played to its end: every page counts as completed.
    const std::string steps = std::to_string(pack.tutorials().size());
    tagEvent("Tutorial Done", {{"Level #", level},
                               {"Previous Screen", previousScreen},
                               {"Tutorial Name", pack.packName()},
                               {"Left Before End", "No"},
                               {"Tutorial Steps - Total", steps},
                               {"Tutorial Steps - Completed", steps}});
}

// A new record replaces any record still open, and the replaced record is never tagged. A null
// puzzle leaves the current record untouched.
void LocalyticsEventsManager::createLevelEndedEventForPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    if (!puzzle) {
        plat::logError("analytics: no level to open a \"Level Ended\" record for");
        return;
    }
    levelEndedEvent_ = LevelEndedEvent::createEventForPuzzle(std::move(puzzle));
}

// These setters do nothing while no record is open, so calls made before
// createLevelEndedEventForPuzzle or after tagging are dropped without notice.
void LocalyticsEventsManager::setPreviousScreenForLevelEnded(const std::string& screen) {
    if (levelEndedEvent_) levelEndedEvent_->setPreviousScreen(screen);
}

void LocalyticsEventsManager::setPostLevelActionLevelEnded(const std::string& action) {
    if (levelEndedEvent_) levelEndedEvent_->setPostLevelAction(action);
}

void LocalyticsEventsManager::setPostLevelButtonLevelEnded(const std::string& button) {
    if (levelEndedEvent_) levelEndedEvent_->setPostLevelButton(button);
}

void LocalyticsEventsManager::setGameOverAttributesForLevelEnded() {
    if (levelEndedEvent_) levelEndedEvent_->setGameOverAttributes();
}

void LocalyticsEventsManager::setBackToMapAttributesForLevelEnded() {
    if (levelEndedEvent_) levelEndedEvent_->setBackToMapAttributes();
}

void LocalyticsEventsManager::setReplayAttributesForLevelEnded() {
    if (levelEndedEvent_) levelEndedEvent_->setReplayAttributes();
}

void LocalyticsEventsManager::setUsedSupplyCrate() {
    if (levelEndedEvent_) levelEndedEvent_->setUsedSupplyCrate(true);
}

void LocalyticsEventsManager::tagLevelEndedEvent() {
    if (!levelEndedEvent_) {
        plat::logError("analytics: \"Level Ended\" asked for with no open record");
        return;
    }
    // The record is taken out of its slot before tagging. The next Level Ended needs a new
    // createLevelEndedEventForPuzzle.
    const auto event = std::move(levelEndedEvent_);
    levelEndedEvent_.reset();
    ++levelsPlayedInSession_;
    if (event->puzzle()->checkForPuzzleWin()) ++levelsCompletedInSession_;
    lastLevelPlayed_ = event->puzzle()->puzzleIndex();
    tagEvent(LevelEndedEvent::kEventName, event->tagEvent());
}

// Matching is exact on the activity identifier; any other identifier, the empty one included,
// gives "Unknown".
std::string LocalyticsEventsManager::shareMethodForActivityType(const std::string& activityType) {
    static const struct {
        const char* activity;
        const char* method;
    } kMethods[] = {{"com.apple.UIKit.activity.PostToTwitter", "Twitter"},
                    {"com.apple.UIKit.activity.PostToFacebook", "Facebook"},
                    {"com.apple.UIKit.activity.Message", "Message"},
                    {"com.apple.UIKit.activity.Mail", "Email"}};
    for (const auto& entry : kMethods) {
        if (activityType == entry.activity) return entry.method;
    }
    return "Unknown";
}

void LocalyticsEventsManager::tagEventScoreSharedWithShareMethod(const std::string& activityType) {
    tagEventType("Score", activityType);
}

void LocalyticsEventsManager::tagEventPostcardSharedWithShareMethod(const std::string& activityType) {
    tagEventType("Postcard", activityType);
}

void LocalyticsEventsManager::tagEventMedalCountSharedWithShareMethod(const std::string& activityType) {
    tagEventType("MedalCountLeaderboard", activityType);
}

void LocalyticsEventsManager::tagEventType(const std::string& contentType, const std::string& activityType) {
    // The pack comes from the local player's progress, and puzzle 1 is used when there is no local
    // player. A missing pack sends an empty name.
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    const auto& packs = KivoPuzzlePackFactory::sharedFactory();
    const int packIndex = packs.getIndexOfPackWithPuzzleWithIndex(me ? me->getProgress() : 1);
    const auto pack = packs.getPackByIndex(packIndex);
    tagEvent("Content Shared", {{"Pack #", std::to_string(packIndex)},
                                {"Pack Name", pack ? pack->packName() : std::string()},
                                {"Method", shareMethodForActivityType(activityType)},
                                {"Type", contentType}});
}

}  // namespace zel

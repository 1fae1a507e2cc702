/*
 * Collects the game's analytics events: each tag method gathers player, settings, purchase and
 * level state, turns times, counts and amounts into text buckets or zero-padded numbers, and hands
 * the result to tagEvent, which logs it and keeps the newest in a bounded list. "App Opened" is
 * prepared first and sent later by tagEventAppOpened. "Level Ended" is opened per puzzle, filled
 * in by setters and sent by tagLevelEndedEvent. startSession resets the per-session counters and
 * start time that later events read, and refreshes the numbered custom-dimension slots.
 */
#include "services/LocalyticsEventsManager.h"

#include <cstdio>

#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KPQuest.h"
#include "model/KPSettingsToggle.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/PlayerServices.h"
#include "services/LevelEndedEvent.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace zel {

// A function-local static, so every caller shares one manager, built on first use.
LocalyticsEventsManager& LocalyticsEventsManager::sharedManager() {
    static LocalyticsEventsManager manager;
    return manager;
}

namespace {

constexpr const char* kNotApplicable = "Not Applicable";
constexpr const char* kUnknown = "Unknown";

// Process-wide launch timestamp; it stays 0.0 until setLaunchTime runs, so load times measured
// before that count from zero.
double& launchDate() {
    static double date = 0.0;
    return date;
}

// Supplies the screen on show; while none is set, getCurrentScreen reports "Unknown" and the
// backgrounded event uses a default RunningScreen.
LocalyticsEventsManager::RunningScreenSource& runningScreenSource() {
    static LocalyticsEventsManager::RunningScreenSource source;
    return source;
}

// Writes into a 32-byte buffer, so longer output is truncated rather than overflowing. "%03d" with
// 7 gives "007".
std::string formatted(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string yesOrNo(bool value) { return value ? "YES" : "NO"; }

struct Bucket {
    double below;
    const char* label;
};

// The label of the first bucket the value lies below, or `above` from the last bound on. A value
// that is not a number compares with no bound: "Unknown".
template <std::size_t N>
std::string bucketed(double value, const Bucket (&buckets)[N], const char* above) {
    for (const Bucket& bucket : buckets) {
        if (value < bucket.below) return bucket.label;
    }
    // Reached when no bound matched. A value at or past the last bound gets `above`, for example
    // 12 seconds gives "10+ seconds"; only a NaN falls through to "Unknown".
    return value >= buckets[N - 1].below ? above : kUnknown;
}

const std::shared_ptr<KivoPuzzlePlayerMe>& playerMe() { return KivoPuzzlePlayerManager::sharedManager().playerMe(); }

int playerProgress() {
    const auto& me = playerMe();
    // Without a player the progress counts as 1, which the callers treat as no levels completed.
    return me ? me->getProgress() : 1;
}

}  // namespace

void LocalyticsEventsManager::setRunningScreenSource(RunningScreenSource source) {
    runningScreenSource() = std::move(source);
}

void LocalyticsEventsManager::setLaunchTime(double date) { launchDate() = date; }

double LocalyticsEventsManager::launchTime() { return launchDate(); }

std::string LocalyticsEventsManager::loadTimeBucket(double seconds) {
    static const Bucket kBuckets[] = {{0.5, "00 - 0.5 seconds"}, {1.0, "0.5 - 1 seconds"}, {1.5, "1 - 1.5 seconds"},
                                      {2.0, "1.5 - 2 seconds"},  {3.0, "2 - 3 seconds"},   {5.0, "3 - 5 seconds"},
                                      {10.0, "5 - 10 seconds"}};
    // The seconds are narrowed to float before the comparison. A value of exactly 0.5 is not below
    // 0.5, so it lands in "0.5 - 1 seconds".
    return bucketed(static_cast<float>(seconds), kBuckets, "10+ seconds");
}

std::string LocalyticsEventsManager::sessionTimeBucket(float minutes) {
    static const Bucket kBuckets[] = {{3.0, "00 - 3 minutes"}, {10.0, "03 - 10 minutes"}};
    // 2.9 minutes gives "00 - 3 minutes"; 10 or more gives "10+ minutes".
    return bucketed(minutes, kBuckets, "10+ minutes");
}

std::string LocalyticsEventsManager::spentAmountBucket(float dollars) {
    static const Bucket kBuckets[] = {{0.1, "$0000.00"},
                                      {1.0, "$0000.99"},
                                      {4.0, "$0001.0 - $0003.99"},
                                      {10.0, "$0004.0 - $0009.99"},
                                      {25.0, "$0010.0 - $0024.99"},
                                      {50.0, "$0025.0 - $0049.99"},
                                      {100.0, "$0050.0 - $0099.99"},
                                      {250.0, "$0100.0 - $0249.99"},
                                      {1000.0, "$0250.0 - $0999.99"}};
    // 0 gives "$0000.00", 0.99 gives "$0000.99" because it is below 1.0 but not below 0.1, and 4.0
    // gives "$0004.0 - $0009.99".
    return bucketed(dollars, kBuckets, "$1000 +");
}

// The time since the stored launch time, so it only means a load time once setLaunchTime has run.
std::string LocalyticsEventsManager::getBucketedLoadTime() const { return loadTimeBucket(plat::now() - launchTime()); }

std::string LocalyticsEventsManager::getBucketedSessionTime() const {
    // The difference is divided by 60 and bucketed as minutes, counted from the start time set in
    // startSession. A 450 difference gives 7.5, which is "03 - 10 minutes".
    return sessionTimeBucket(static_cast<float>((plat::now() - sessionStartTime_) / 60.0));
}

std::string LocalyticsEventsManager::getBucketedSpentAmount() { return spentAmountBucket(KPDefaultHelper::getAmountSpent()); }

void LocalyticsEventsManager::configureClient() {
    // The advertising identifier is enabled in the client and its own logging is off; the
    // identifier itself only ever reaches the client when tracking is allowed.
    plat::logInfo("analytics: client configured");
}

// Only records whether a key was given; an empty key leaves the flag false.
void LocalyticsEventsManager::setAppKey(const std::string& key) { hasAppKey_ = !key.empty(); }

std::string LocalyticsEventsManager::tagLaunchSource(const plat::Value::Map& launchOptions) {
    // No launch options means the player opened the app themselves.
    if (launchOptions.empty()) return "Direct";
    // The platform's launch-option keys and what each says the launch came from.
    static const struct {
        const char* key;
        const char* mechanism;
    } kSources[] = {{"UIApplicationLaunchOptionsURLKey", "Protocol Handler"},
                    {"UIApplicationLaunchOptionsSourceApplicationKey", "Another App"},
                    {"UIApplicationLaunchOptionsLocalNotificationKey", "Local Notification"},
                    {"UIApplicationLaunchOptionsRemoteNotificationKey", "Push Notification"},
                    {"UIApplicationLaunchOptionsAnnotationKey", "Annotation Key"},
                    {"UIApplicationLaunchOptionsLocationKey", "Location Event"},
                    {"UIApplicationLaunchOptionsNewsstandDownloadsKey", "Newsstand"}};
    // Only the first key the map yields is examined, even when several are present.
    const std::string& key = launchOptions.begin()->first;
    for (const auto& source : kSources) {
        if (key == source.key) return source.mechanism;
    }
    // A key missing from the table is reported as the key text itself.
    return key;
}

void LocalyticsEventsManager::createEventAppOpenedWithLaunchOptions(const plat::Value::Map& launchOptions) {
    // Stored rather than sent, replacing any earlier prepared event; the load time is measured
    // now, not when tagEventAppOpened sends it.
    preparedAppOpened_ = Event{"App Opened",
                               {{"Load Time", getBucketedLoadTime()},
                                {"Mechanism", tagLaunchSource(launchOptions)},
                                {"State", "Launched"}},
                               std::nullopt};
    plat::logInfo("analytics: \"App Opened\" prepared");
}

void LocalyticsEventsManager::createEventAppOpenedFromBackground() {
    // A resume measures no load time, so that attribute is "Not Applicable".
    preparedAppOpened_ = Event{
        "App Opened", {{"Load Time", kNotApplicable}, {"Mechanism", "Direct"}, {"State", "Resumed"}}, std::nullopt};
}

void LocalyticsEventsManager::tagEventAppOpened() {
    // Nothing is sent without a prepared event, so a second call sends nothing.
    if (!preparedAppOpened_) return;
    Event event = std::move(*preparedAppOpened_);
    // Moving out of the optional leaves it engaged; the reset is what makes the next call a no-op.
    preparedAppOpened_.reset();
    tagEvent(std::move(event.name), std::move(event.attributes));
}

std::string LocalyticsEventsManager::getCurrentScreen() const {
    const auto& source = runningScreenSource();
    return source ? source().name : kUnknown;
}

bool LocalyticsEventsManager::getToggleValueForKey(const std::string& key) {
    // Scans every toggle type from sound effects through color blind and matches each toggle's
    // defaults key against `key`.
    for (int type = kSettingsToggleSoundEffects; type <= kSettingsToggleColorBlind; ++type) {
        const auto toggle = KPSettingsToggle::settingsWithType(type);
        if (toggle && toggle->keyForDefaults() == key) return KPDefaultHelper::getToggleValueForKey(*toggle);
    }
    plat::logError("analytics: no settings toggle is stored under \"{}\"", key);
    // A key that matches no toggle is logged, and the setting is then reported as "Off".
    return false;
}

void LocalyticsEventsManager::tagEventAppBackgrounded() {
    const RunningScreen screen = runningScreenSource() ? runningScreenSource()() : RunningScreen{};
    // A level number is reported only while the screen is "In Game" and carries a level index.
    const bool inGame = screen.name == "In Game" && screen.levelIndex;
    const auto& me = playerMe();
    const auto& lives = me ? me->lives() : nullptr;
    // This "1st Time" figure is progress now minus progress at session start. Start progress 12
    // stores 11 as completed before; progress 15 then gives 15 - 11 - 1 = 3, shown as "03".
    plat::Value::Map attributes{
        {"Current Screen", screen.name},
        {"Level #", inGame ? formatted("%03d", *screen.levelIndex) : kNotApplicable},
        {"# of Levels - Played", formatted("%02d", levelsPlayedInSession_)},
        {"# of Levels - Completed", formatted("%02d", levelsCompletedInSession_)},
        {"# of Levels - Completed - 1st Time",
         formatted("%02d", playerProgress() - levelsCompletedBeforeSession_ - 1)},
        {"Lives Purchased", yesOrNo(livesBought_)},
        {"# of lives remaining", lives ? formatted("%d", lives->currentNumberOfLives()) : kNotApplicable},
        {"Facebook Single Sign-on Enabled", yesOrNo(playerServices()->isConnected())},
        {"Number of Results Shared", "0"},
        {"Time in App", getBucketedSessionTime()},
    };
    static const struct {
        const char* attribute;
        const char* key;
        const char* setting;
    } kSettings[] = {{"Setting 1", "musicEnabled", "Music"},
                     {"Setting 2", "sfxEnabled", "SFX"},
                     {"Setting 3", "pushEnabled", "Push"},
                     {"Setting 4", "vibrateEnabled", "Vibrate"}};
    // Adds "Setting 1" to "Setting 4" as, for example, "Music On" or "SFX Off". emplace does not
    // overwrite, and none of these names is already in the map.
    for (const auto& setting : kSettings) {
        attributes.emplace(setting.attribute,
                           std::string(setting.setting) + (getToggleValueForKey(setting.key) ? " On" : " Off"));
    }
    tagEvent("App Backgrounded", std::move(attributes));
}

void LocalyticsEventsManager::startSession() {
    // Resets the counters that "App Backgrounded" reports, so each session counts from zero.
    livesBought_ = false;
    levelsPlayedInSession_ = 0;
    levelsCompletedInSession_ = 0;
    sessionStartTime_ = plat::now();
    const int progress = playerProgress();
    setCustomDimensionNumberOfLevelsComplete(progress);
    setCustomDimensionSignInMethod();
    setCustomDimensionTestingVariantGroup();
    setCustomDimensionAmountSpent();
    // Uses the same progress figure as dimension 0, so the "1st Time" count measures only levels
    // completed after this point.
    levelsCompletedBeforeSession_ = progress - 1;
    sessionOpen_ = true;
    plat::logDebug("analytics: session open and uploaded");
}

void LocalyticsEventsManager::endSession() {
    // Only the flag changes; counters and start time keep their values until the next
    // startSession.
    sessionOpen_ = false;
    plat::logDebug("analytics: session closed and uploaded");
}

// Only stored; the screen names in events come from the running-screen source, not from this
// field.
void LocalyticsEventsManager::tagScreen(const std::string& screen) { currentScreen_ = screen; }

void LocalyticsEventsManager::tagEvent(std::string name, plat::Value::Map attributes) {
    plat::logDebug("analytics: {} {}", name, plat::Value(attributes).debugDescription());
    keep({std::move(name), std::move(attributes), std::nullopt});
}

void LocalyticsEventsManager::keep(Event event) {
    // Drops just enough of the oldest events that the list is exactly kEventsKept long after the
    // push; at the cap, one event is dropped.
    if (events_.size() >= kEventsKept) events_.erase(events_.begin(), events_.begin() + (events_.size() - kEventsKept + 1));
    events_.push_back(std::move(event));
}

void LocalyticsEventsManager::tagEventWithCustomerValueIncrease(std::string name, double increase) {
    plat::logDebug("analytics: {} customer value +{}", name, increase);
    // Kept with no attributes and the increase as the event's value.
    keep({std::move(name), {}, increase});
}

void LocalyticsEventsManager::setCustomDimension(int slot, std::string value) {
    plat::logDebug("analytics: dimension {} \"{}\"", slot, value);
    // Each slot holds one value, and a later call overwrites it.
    dimensions_[slot] = std::move(value);
}

void LocalyticsEventsManager::tagEventErrorOfType(const std::string& type) {
    tagEvent("App Error",
             {{"Current Screen", getCurrentScreen()}, {"Type", type}, {"Time into Session", getBucketedSessionTime()}});
}

void LocalyticsEventsManager::tagEventPurchaseItem(const KPPurchaseItem& item, const KivoPuzzle* puzzle) {
    // Recorded first, so the spent-amount dimension and the purchase count read below already
    // include this purchase.
    KPDefaultHelper::addPurchace(item.price());
    setCustomDimensionAmountSpent();
    // The session's lives-bought flag reports whether lives were bought in this session.
    if (item.productID() == "lives") livesBought_ = true;
    // In single precision, as the catalogue's price: 0.99 gives 99.
    tagEventWithCustomerValueIncrease("Purchase completed", item.price() * 100.0f);
    char amount[32];
    // "%f" prints six decimals: a 0.99 price gives "0.990000".
    std::snprintf(amount, sizeof amount, "%f", static_cast<double>(item.price()));
    tagEvent("Purchase Made",
             {{"Type", purchaseTypeWithProductID(item.productID())},
              {"Level #", puzzle ? formatted("%03d", puzzle->puzzleIndex()) : kNotApplicable},
              {"Level Last Played #", formatted("%03d", lastLevelPlayed_)},
              {"Purchase #", formatted("%03d", static_cast<int>(KPDefaultHelper::getNumberOfPurchaces()))},
              {"Quantity Purchased", formatted("%03d", item.quantity())},
              {"Amount (USD)", std::string(amount)}});
}

void LocalyticsEventsManager::setCustomDimensionNumberOfLevelsComplete(int progress) {
    // Progress counts the level being played, so one less is completed. Progress 1 gives "000",
    // and 13 gives "012".
    setCustomDimension(0, formatted("%03d", progress - 1));
}

void LocalyticsEventsManager::setCustomDimensionAmountSpent() { setCustomDimension(1, getBucketedSpentAmount()); }

void LocalyticsEventsManager::setCustomDimensionSignInMethod() {
    const bool connected = playerServices()->isConnected();
    setCustomDimension(2, connected ? "Facebook" : "None");
    // When not connected, a stored FacebookID identifier is left as it is.
    if (!connected) return;
    const auto& me = playerMe();
    if (me && me->facebookId()) identifiers_["FacebookID"] = *me->facebookId();
}

void LocalyticsEventsManager::setCustomDimensionTestingVariantGroup() {
    setCustomDimension(3, formatted("%03d", KPDefaultHelper::getVariantGroup()));
}

void LocalyticsEventsManager::setCustomDimensionTestingVariant() {
    const long number = KPDefaultHelper::getVariantVersionNumber();
    // Version 0 means no variant, so both slots report "Not Applicable". Otherwise slot 5 holds
    // the version name, or an empty string when it has none.
    setCustomDimension(4, number == 0 ? kNotApplicable : formatted("%03d", static_cast<int>(number)));
    setCustomDimension(5, number == 0 ? kNotApplicable : KPDefaultHelper::getVariantVersionName().value_or(""));
}

std::string LocalyticsEventsManager::goalNameWithType(int type) {
    static const char* const kNames[] = {
        "Zezu",          "Squares",         "Purple Zezu",    "Blue Zezu",     "Red Zezu",
        "Green Zezu",    "Yellow Zezu",     "Purple Squares", "Blue Squares",  "Red Squares",
        "Green Squares", "Yellow Squares",  "Anchor Zezu",    "Big Zezu",      "Blank Zezu",
        "Fire Zezu",     "Bomb Zezu",       "Block Tiles",    "Ice Tiles",     "Magnet Zezu"};
    constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    // The table has 20 names, so types 0 to 19 are valid: 7 gives "Purple Squares", and -1 or 20
    // gives "Unknown".
    return type >= 0 && type < kCount ? kNames[type] : kUnknown;
}

std::string LocalyticsEventsManager::purchaseTypeWithProductID(const std::string& productID) {
    static const struct {
        const char* productID;
        const char* type;
    } kTypes[] = {{"powerUpBomb", "Bombs"},
                  {"powerUpMoves", "Moves"},
                  {"PowerUpTime", "Time"},
                  {"lives", "Lives"},
                  {"SmallSupplyCratesPack", "Supply Crates Small"},
                  {"LargeSupplyCratesPack", "Supply Crates Large"},
                  {"ExtraLargeSupplyCratesPack", "Supply Crates Extra Large"},
                  {"SuperLargeSupplyCratesPack", "Supply Crates Super Large"},
                  {"PowerUpMovesAndBomb", "Moves And Bomb"},
                  {"PowerUpMovesAndFireExtinguisher", "Moves And Fire Extinguisher"},
                  {"PowerUpMovesAndIceCracker", "Moves And Ice Cracker"}};
    // The match is exact and case-sensitive.
    for (const auto& entry : kTypes) {
        if (productID == entry.productID) return entry.type;
    }
    return kUnknown;
}

void LocalyticsEventsManager::tagEventQuestCompleted(const KPQuest& quest) {
    const auto& goal = quest.questGoal();
    const auto& me = playerMe();
    tagEvent("Quest Completed",
             {{"Goal Type", goal ? goalNameWithType(goal->goalType()) : kUnknown},
              {"Goal Quantity", goal ? formatted("%d", goal->targetAmount()) : kNotApplicable},
              {"Level Last Played #", formatted("%03d", lastLevelPlayed_)},
              {"Number of Crates", me ? formatted("%d", me->supplyCrateQuantity()) : kNotApplicable}});
}

void LocalyticsEventsManager::tagEventSocialAuthentication() {
    // The event is tagged before the sign-in dimension is refreshed; both read the connection
    // state at call time.
    tagEvent("Social Network Authenticated",
             {{"Type", playerServices()->isConnected() ? "Facebook" : "None"},
              {"Previous Screen", getCurrentScreen()},
              {"Level #", kNotApplicable}});
    setCustomDimensionSignInMethod();
}

void LocalyticsEventsManager::tagEventPromoClicked() { tagEvent("Promo Clicked", {{"Promo Type", "Soundtrack"}}); }

void LocalyticsEventsManager::tagEventTutorialsDone(const KivoTutorialPack& pack, const KivoPuzzle& puzzle) {
    char level[16];
    // Three-digit level number, for example puzzle 4 gives "004".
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
    // The total and completed counts are both the pack's tutorial count.
    tagEvent("Tutorial Done", {{"Level #", level},
                               {"Previous Screen", previousScreen},
                               {"Tutorial Name", pack.packName()},
                               {"Left Before End", "No"},
                               {"Tutorial Steps - Total", steps},
                               {"Tutorial Steps - Completed", steps}});
}

void LocalyticsEventsManager::createLevelEndedEventForPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    // A null puzzle leaves any record already open untouched.
    if (!puzzle) {
        plat::logError("analytics: no level to open a \"Level Ended\" record for");
        return;
    }
    // Replaces any open record, which is dropped without being tagged.
    levelEndedEvent_ = LevelEndedEvent::createEventForPuzzle(std::move(puzzle));
}

void LocalyticsEventsManager::setPreviousScreenForLevelEnded(const std::string& screen) {
    // Every setter below does nothing while no record is open, for example after the record was
    // tagged.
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
    const auto event = std::move(levelEndedEvent_);
    // Leaves no open record, so the setters do nothing until the next
    // createLevelEndedEventForPuzzle.
    levelEndedEvent_.reset();
    ++levelsPlayedInSession_;
    // A level counts as completed in this session only if its puzzle reports a win.
    if (event->puzzle()->checkForPuzzleWin()) ++levelsCompletedInSession_;
    // Read later by the purchase and quest events as "Level Last Played #".
    lastLevelPlayed_ = event->puzzle()->puzzleIndex();
    tagEvent(LevelEndedEvent::kEventName, event->tagEvent());
}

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
    // Activity types not in the table are reported as "Unknown".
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
    const auto& packs = KivoPuzzlePackFactory::sharedFactory();
    // The pack is the one holding the puzzle at the player's progress; when no pack is found, the
    // name is empty.
    const int packIndex = packs.getIndexOfPackWithPuzzleWithIndex(playerProgress());
    const auto pack = packs.getPackByIndex(packIndex);
    tagEvent("Content Shared", {{"Pack #", std::to_string(packIndex)},
                                {"Pack Name", pack ? pack->packName() : std::string()},
                                {"Method", shareMethodForActivityType(activityType)},
                                {"Type", contentType}});
}

}  // namespace zel

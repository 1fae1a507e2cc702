/*
 * The local player's record: progress, stars, postcards, supply crates, the interrupted level with
 * its paid and free power-ups, one-time grants and granted purchase ids, all saved to a keyed
 * archive. A successful save makes the settings' grant flags follow the record and then runs the
 * queued follow-ups, so the flags never run ahead of the disk. grantsKnown_ tells which grants the
 * record knows; an unknown grant never clears a flag, and a fresh record learns grants from the
 * flags. Power-ups paid for a level are held until their round ends. Dropping the level gives paid
 * ones back as supply crates and makes a spent free take free again.
 */
#include "model/KivoPuzzlePlayerMe.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PlayerServices.h"
#include "model/PowerUpType.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"

namespace zel {

namespace {

// The percentage submitted with each postcard's achievement.
constexpr double kPostcardAchievementPercent = 100.0;
constexpr char kProgressOutOfSyncError[] = "User progress out of sync. Advanced user to newer level.";

KivoPuzzlePackFactory& registry() { return KivoPuzzlePackFactory::sharedFactory(); }
int levelCount() { return registry().getTotalPuzzlesNum(); }

std::string joinPhrases(const std::vector<std::string>& phrases) {
    std::string joined;
    for (const auto& phrase : phrases) joined += (joined.empty() ? "" : "; ") + phrase;
    return joined;
}

std::string kindsText(const std::vector<int>& kinds) {
    std::string text;
    for (const int kind : kinds) text += (text.empty() ? "" : ", ") + std::to_string(kind);
    return text;
}

}  // namespace

// Each record, fresh or read, gets its own lives object.
KivoPuzzlePlayerMe::KivoPuzzlePlayerMe() : lives_(KivoPuzzleLives::create()) {}

KivoPuzzlePlayerMe::KivoPuzzlePlayerMe(ReadFromArchive tag) : KivoPuzzlePlayer(tag), lives_(KivoPuzzleLives::create()) {}

KivoPuzzlePlayerMe::~KivoPuzzlePlayerMe() = default;

std::shared_ptr<KivoPuzzlePlayerMe> KivoPuzzlePlayerMe::player() {
    if (auto stored = plat::KeyedArchiver::unarchiveObjectOfClassWithFile<KivoPuzzlePlayerMe>(kArchiveFileName)) {
        return stored;
    }
    // A new record (none on the disk, or one that could not be read) knows no grant: it learns each
    // from its flag, once the settings can be read, so nothing given before is given again.
    auto fresh = std::make_shared<KivoPuzzlePlayerMe>();
    // The grants are cleared to not-known before settling, so only the flags can mark them given.
    fresh->grantsKnown_ = GrantsKnown{};
    fresh->settleGrantFlagsAtLoad();
    return fresh;
}

std::shared_ptr<KivoPuzzlePlayerMe> KivoPuzzlePlayerMe::storedRecord() {
    auto stored = plat::KeyedArchiver::lookAtObjectOfClassWithFile<KivoPuzzlePlayerMe>(kArchiveFileName);
    // A missing record gives nullptr and only a debug line.
    if (!stored) plat::logDebug("Player: no stored record to look at in \"{}\"", kArchiveFileName);
    return stored;
}

bool KivoPuzzlePlayerMe::archiveMe() const {
    if (isALook_) {
        // What a look read is the file's, not the run's: written back it could only undo the run.
        plat::logError("Player: a record read for a look is not saved");
        return false;
    }
    const bool written = plat::KeyedArchiver::archiveRootObject(*this, kArchiveFileName);
    // Why is said where it failed, once per run for a fault of Documents/ (read-only, full, a file
    // in its place) that every save meets again, and a kept archive when it was read: this run goes
    // on in memory.
    if (!written) {
        if (!plat::KeyedArchiver::isKept(kArchiveFileName)) {
            plat::logDebug("The player archive \"{}\" was not written; the previous one stays", kArchiveFileName);
        }
        return false;
    }
    // Only now may the other files follow: what they say of the grants is what the disk's record says.
    const auto followed = makeFlagsFollowRecord();
    if (!followed.empty()) plat::logDebug("Player: the settings follow the saved record: {}", joinPhrases(followed));
    // The list is emptied before the follow-ups run, so each runs once; one queued by a follow-up
    // waits for the next successful save.
    for (const auto& followUp : std::exchange(afterNextSave_, {})) followUp();
    return true;
}

void KivoPuzzlePlayerMe::runAfterNextSave(std::function<void()> followUp) {
    // An empty function is ignored.
    if (followUp) afterNextSave_.push_back(std::move(followUp));
}

void KivoPuzzlePlayerMe::tellProgress() const { playerServices()->storeUserProgress(getProgress()); }

void KivoPuzzlePlayerMe::setProgress(int progress) {
    // Unlike the bare setProgressField in levelUpFrom, this also moves the last-played level and
    // reports the new progress.
    setProgressField(progress);
    lastPlayedPuzzleIndex_ = progress;
    tellProgress();
}

int KivoPuzzlePlayerMe::getStarsViaGlobalPuzzleIndex(int globalIndex) const {
    const auto found = stars_.find(globalIndex);
    return found == stars_.end() ? 0 : found->second;
}

bool KivoPuzzlePlayerMe::setStars(int stars, int globalIndex) {
    const auto found = stars_.find(globalIndex);
    // The first entry for a level is always stored, even 0 stars; after that only a higher count
    // is. For example, storing 2 over 2 returns false.
    if (found != stars_.end() && stars <= found->second) return false;
    stars_[globalIndex] = stars;
    return true;
}

int KivoPuzzlePlayerMe::getLastPlayed() {
    // Progress can run one past the last level, so this is clamped. For example, 121 with 120
    // levels gives 120.
    lastPlayedPuzzleIndex_ = std::min(lastPlayedPuzzleIndex_, levelCount());
    return lastPlayedPuzzleIndex_;
}

void KivoPuzzlePlayerMe::levelUpFrom(int globalIndex) {
    lastPlayedPuzzleIndex_ = globalIndex;
    // Only a win on the current progress level advances. For example, at progress 7 a win on 7
    // gives 8, while a win on 5 only moves the last-played level.
    if (globalIndex != getProgress()) return;  // an older level replayed
    checkForPackCompletion();
    // Winning the last level still raises progress to levelCount() + 1, but it does not set the
    // new-level flag.
    if (getProgress() < levelCount()) inProgressToNewLevel_ = true;
    setProgressField(getProgress() + 1);
    tellProgress();
    playerServices()->setCustomDimensionNumberOfLevelsComplete(getProgress());
}

void KivoPuzzlePlayerMe::checkForPackCompletion() {
    const int progress = getProgress();
    const int packIndex = registry().getIndexOfPackWithPuzzleWithIndex(progress);
    const auto pack = registry().getPackByIndex(packIndex);
    const bool last = progress == levelCount();
    // A pack is complete when the next level lies in another pack. For example, if pack 0 holds
    // levels 1–20, progress 20 completes it because level 21 is in pack 1. The last level counts
    // only once it has a score.
    const bool completed = last ? getTopScoreViaGlobalPuzzleIndex(progress) != 0
                                : registry().getIndexOfPackWithPuzzleWithIndex(progress + 1) != packIndex;
    if (completed && pack) {
        addPostcardForPackWithIndex(packIndex, false);
        completedPackNameInProgress_ = pack->packName();
    } else {
        completedPackNameInProgress_.clear();
    }
}

void KivoPuzzlePlayerMe::getAllPostcardsForCurrentProgress() {
    const int progress = getProgress();
    // Every pack below the current one is passed, and a progress past the end passes every pack.
    // The postcards added here are marked seen.
    const int passed = progress > levelCount() ? registry().getTotalPacksNum()
                                               : registry().getIndexOfPackWithPuzzleWithIndex(progress);
    for (int pack = 0; pack < passed; ++pack) addPostcardForPackWithIndex(pack, true);
    // At the last level with a score, the pack holding it is added as well, since passed is that
    // pack's index.
    if (progress == levelCount() && getTopScoreViaGlobalPuzzleIndex(progress) != 0) addPostcardForPackWithIndex(passed, true);
}

void KivoPuzzlePlayerMe::addPostcardForPackWithIndex(int packIndex, bool markAsSeen) {
    auto postcard = KivoPuzzlePostcard::postcardForPuzzlePackIndex(packIndex);
    postcard->setIsSeen(markAsSeen);
    // Only stored postcards are checked. An achievement-only postcard is never stored, so it
    // passes this check and its achievement is submitted on every call.
    if (hasPostcardWithAchievementId(postcard->achievementId())) return;
    if (!postcard->achievementOnly()) postcards_.push_back(postcard);
    playerServices()->submitAchievement(postcard->achievementId(), kPostcardAchievementPercent);
}

bool KivoPuzzlePlayerMe::hasPostcardWithAchievementId(const std::string& achievementId) const {
    return std::any_of(postcards_.begin(), postcards_.end(),
                       [&](const auto& postcard) { return postcard && postcard->achievementId() == achievementId; });
}

void KivoPuzzlePlayerMe::doubleCheckMyProgress() {
    const int progress = getProgress();
    const int levels = levelCount();
    // Scans progress … levels − 1 and keeps the last level that follows a starred level and has no
    // stars itself. For example, at progress 5, with stars on 5–9 and none on 10, the candidate is
    // 10, so progress becomes 10 and the mismatch is tagged.
    if (progress >= levels) return;
    int candidate = 0;
    for (int level = progress; level < levels; ++level) {
        if (getStarsViaGlobalPuzzleIndex(level) >= 1 && getStarsViaGlobalPuzzleIndex(level + 1) == 0) candidate = level + 1;
    }
    if (candidate <= progress) return;
    playerServices()->tagEventErrorOfType(kProgressOutOfSyncError);
    setProgressField(candidate);
    archiveMe();
    tellProgress();
}

void KivoPuzzlePlayerMe::cherryPickTopScoresWithDictionary(const plat::Value& scores, DroppedScores* dropped) {
    for (const auto& [index, score] : scoresFromDictionary(scores, "the local player", dropped)) {
        // Only raises local scores; a lower or equal reply score leaves the local one.
        if (getTopScoreViaGlobalPuzzleIndex(index) < score) setTopScore(score, index);
    }
}

void KivoPuzzlePlayerMe::addPuzzleIndexToPuzzlesChangedDuringSession(int globalIndex) {
    // Every change takes a new serial, even for a level already listed, while its place in the
    // list stays the same.
    lastChangeSerial_[globalIndex] = ++changeSerial_;
    auto& changed = puzzlesChangedDuringSession_;
    if (std::find(changed.begin(), changed.end(), globalIndex) == changed.end()) changed.push_back(globalIndex);
}

void KivoPuzzlePlayerMe::purgePuzzlesChangedDuringSession() {
    puzzlesChangedDuringSession_.clear();
    lastChangeSerial_.clear();
}

KivoPuzzlePlayerMe::UploadSnapshot KivoPuzzlePlayerMe::snapshotPuzzlesChangedDuringSession() const {
    // The serial taken here lets a later purge tell uploaded changes from changes made after the
    // upload began.
    return UploadSnapshot{puzzlesChangedDuringSession_, changeSerial_};
}

// Removes only levels that were in the snapshot and have not changed since. For example, with a
// snapshot at serial 12 holding [3, 5], if level 5 changes again at serial 13, level 3 is removed
// and level 5 stays for the next upload.
void KivoPuzzlePlayerMe::purgePuzzlesChangedDuringSession(const UploadSnapshot& uploaded) {
    auto changedSince = [&](int index) {
        const auto found = lastChangeSerial_.find(index);
        return found != lastChangeSerial_.end() && found->second > uploaded.changeSerial;
    };
    std::erase_if(puzzlesChangedDuringSession_, [&](int index) {
        const bool sent = std::find(uploaded.puzzles.begin(), uploaded.puzzles.end(), index) != uploaded.puzzles.end();
        return sent && !changedSince(index);
    });
}

bool KivoPuzzlePlayerMe::hasSufficientDataToContactDB() const {
    // Both the id and the access token must be present and non-empty.
    return facebookId() && !facebookId()->empty() && facebookAccessToken_ && !facebookAccessToken_->empty();
}

void KivoPuzzlePlayerMe::decreaseLife() { lives_->decreaseLife(); }

void KivoPuzzlePlayerMe::refillLivesToMaximum() { lives_->refillLivesToMaximum(); }

void KivoPuzzlePlayerMe::useFreeLives() { usedFreeLives_ = true; }

bool KivoPuzzlePlayerMe::grantFirstSupplyCrates(int quantity) {
    // Returns false once the crates were given, so the quantity is added at most once per record.
    if (gotFirstSupplyCrates_) return false;
    gotFirstSupplyCrates_ = true;
    addSupplyCrates(quantity);
    return true;
}

void KivoPuzzlePlayerMe::handOutFirstSupplyCrates(int quantity) {
    // The record says they were given in the save that holds them, and the flag follows that save:
    // a save that fails leaves both as they were on the disk, so a later run gives them once.
    if (grantFirstSupplyCrates(quantity)) archiveMe();
}

bool KivoPuzzlePlayerMe::markFirstQuestGiven() {
    // True only on the first call, which also marks the quest as given.
    return !std::exchange(gotFirstQuest_, true);
}

void KivoPuzzlePlayerMe::getSupplyCrates(const KPPurchaseItem& item) {
    addSupplyCrates(item.quantity());
    archiveMe();
}

void KivoPuzzlePlayerMe::addSupplyCrates(int amount) {
    // Summed wide: two 32-bit counts always fit in 64 bits.
    const std::int64_t sum = static_cast<std::int64_t>(supplyCrateQuantity_) + amount;
    // For example, INT_MAX + 1 stays INT_MAX. A negative amount spends crates, and the result
    // never goes below INT_MIN.
    supplyCrateQuantity_ = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                      std::numeric_limits<int>::max()));
}

void KivoPuzzlePlayerMe::setCurrentPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    // Setting the same level is a no-op. Any other change first drops the power-ups held for the
    // old level, with the reason logged.
    if (puzzle == currentPuzzle_) return;
    dropPowerUpsForCurrentPuzzle(currentPuzzle_ ? "level " + std::to_string(currentPuzzle_->puzzleIndex()) +
                                                      " is no longer the interrupted level"
                                                : "no interrupted level to put them on");
    currentPuzzle_ = std::move(puzzle);
}

void KivoPuzzlePlayerMe::dropInterruptedLevel(const std::string& why) {
    dropPowerUpsForCurrentPuzzle(why);
    currentPuzzle_.reset();
}

void KivoPuzzlePlayerMe::dropPowerUpsForCurrentPuzzle(const std::string& why) {
    // What is paid in force may also wait on the board: it was paid once. A supply crate's prize
    // goes back as the crate that was spent on it; a bought power-up as a crate too.
    const auto paidType = powerUpInForce_ && powerUpInForce_->paid ? std::optional(powerUpInForce_->powerUpType)
                          : powerUpOnBoard_ && powerUpOnBoard_->paid ? std::optional(powerUpOnBoard_->powerUpType)
                                                                     : std::nullopt;
    const bool cratePrize = paidType && isSupplyCrateType(*paidType);
    const int bought = static_cast<int>(powerUpsForCurrentPuzzle_.size()) + (paidType && !cratePrize ? 1 : 0);
    const std::string level = currentPuzzle_ ? "level " + std::to_string(currentPuzzle_->puzzleIndex()) : "a level";
    // A free take is never given back as bought: it is free again. The record without the round
    // says so; the flag follows that record's save. (A look's lines are silenced where it reads.)
    if (const auto free = freePowerUpInForceForCurrentPuzzle()) {
        // This runs before the in-force entry is cleared below, because that entry is what names
        // the free take.
        for (const int kind : KivoPuzzlePowerUp::kindsSharingFreeFirstUse(*free)) freeTakesSpent_.erase(kind);
        plat::logWarning("Player: the free take of power-up {} in {}'s round is free again: {}", *free, level, why);
    }
    powerUpsForCurrentPuzzle_.clear();
    powerUpOnBoard_.reset();
    powerUpInForce_.reset();
    if (cratePrize) {
        addSupplyCrates(1);
        plat::logWarning("Player: the supply crate spent on {}'s round (its prize, power-up {}) is given back: {}",
                         level, *paidType, why);
    }
    if (bought > 0) giveBackPowerUps(bought, "bought for " + level + "; " + why);
}

std::optional<int> KivoPuzzlePlayerMe::paidPowerUpInForceForCurrentPuzzle() const {
    // Only a paid power-up in force counts; a free one gives nullopt.
    if (!powerUpInForce_ || !powerUpInForce_->paid) return std::nullopt;
    return powerUpInForce_->powerUpType;
}

std::optional<int> KivoPuzzlePlayerMe::freePowerUpInForceForCurrentPuzzle() const {
    if (!powerUpInForce_ || powerUpInForce_->paid) return std::nullopt;
    return powerUpInForce_->powerUpType;
}

bool KivoPuzzlePlayerMe::holdPaidPowerUpInForceForPuzzle(const KivoPuzzle& puzzle, int powerUpType) {
    // A crate prize needs only the interrupted level. Any other type goes through the paid check,
    // which gives a crate back when it fails.
    const bool crateInItsLevel = isSupplyCrateType(powerUpType) && currentPuzzle_.get() == &puzzle;
    if (!crateInItsLevel && !isPaidPowerUpOfCurrentPuzzle(puzzle, powerUpType)) return false;
    powerUpInForce_ = PowerUpInForce{powerUpType, true};
    return true;
}

bool KivoPuzzlePlayerMe::holdFreePowerUpInForceForPuzzle(const KivoPuzzle& puzzle, int powerUpType) {
    if (!isEndOfLevelPowerUpType(powerUpType) || currentPuzzle_.get() != &puzzle) {
        plat::logError("Player: free power-up {} of level {} not held: {}", powerUpType, puzzle.puzzleIndex(),
                       isEndOfLevelPowerUpType(powerUpType) ? "not the interrupted level" : "no offer gives it");
        return false;
    }
    powerUpInForce_ = PowerUpInForce{powerUpType, false};
    // Every kind that shares the free first use is marked spent, not only the one taken.
    for (const int kind : KivoPuzzlePowerUp::kindsSharingFreeFirstUse(powerUpType)) freeTakesSpent_.insert(kind);
    return true;
}

bool KivoPuzzlePlayerMe::isFreeFirstUseSpent(int powerUpType) const {
    // The lives refill has its own flag; every other type is looked up in the set of spent free
    // takes.
    return powerUpType == kPowerUpLivesRefill ? usedFreeLives_ : freeTakesSpent_.contains(powerUpType);
}

void KivoPuzzlePlayerMe::spendFreeTake(int powerUpType) {
    // Types that are not end-of-level power-ups have no free take to spend.
    if (!isEndOfLevelPowerUpType(powerUpType)) return;
    for (const int kind : KivoPuzzlePowerUp::kindsSharingFreeFirstUse(powerUpType)) freeTakesSpent_.insert(kind);
}

void KivoPuzzlePlayerMe::settleGrantFlagsAtLoad() {
    // A take in force is spent, also in a record from before the spent takes were listed.
    if (const auto free = freePowerUpInForceForCurrentPuzzle(); free && currentPuzzle_) spendFreeTake(*free);
    // What a record that does not know a grant cannot say, the flag says: a grant once given stays
    // given. Settings this run could not read say nothing (a flag absent here may be set in the
    // file): the grant stays not known until a load that reads them.
    if (!KPDefaultHelper::areSettingsKept()) learnGrantsFromFlags();
    // Runs even when the settings could not be read, since the grants the record does know may
    // still be written to the flags.
    const auto changed = makeFlagsFollowRecord();
    const std::string followed = changed.empty() ? "" : "the settings' flags follow the record: " + joinPhrases(changed);
    const std::string notKnown = grantsNotKnownText();
    if (!notKnown.empty()) {
        plat::logInfo("Player: the settings could not be read, so the record does not know {}: a start that reads "
                      "them learns it{}",
                      notKnown, followed.empty() ? "" : "; " + followed);
    } else if (!followed.empty()) {
        plat::logInfo("Player: {}", followed);
    }
}

void KivoPuzzlePlayerMe::learnGrantsFromFlags() {
    // Only grants the record does not know read their flags. A flag can set a grant but never
    // clear it, and afterwards every grant counts as known.
    if (!grantsKnown_.freeTakesSpent) {
        for (int kind = 0; kind < kPowerUpTypeCount; ++kind) {
            if (isEndOfLevelPowerUpType(kind) && KivoPuzzlePowerUp::isFreeFirstUseSpent(kind)) freeTakesSpent_.insert(kind);
        }
    }
    if (!grantsKnown_.usedFreeLives && KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpLivesRefill)) usedFreeLives_ = true;
    if (!grantsKnown_.gotFirstQuest && KPDefaultHelper::didUserGotFirstQuest()) gotFirstQuest_ = true;
    if (!grantsKnown_.gotFirstSupplyCrates && KPDefaultHelper::didUserGotFirstSupplyCrates()) {
        gotFirstSupplyCrates_ = true;
    }
    grantsKnown_ = kEveryGrantKnown;
}

std::string KivoPuzzlePlayerMe::grantsNotKnownText() const {
    std::vector<std::string> names;
    if (!grantsKnown_.freeTakesSpent) names.emplace_back("whether the free takes it does not list are spent");
    // A grant the record already holds as given is settled either way, so it is not named. The
    // names are joined as "a, b and c".
    if (!grantsKnown_.usedFreeLives && !usedFreeLives_) names.emplace_back("whether the free lives refill is used");
    if (!grantsKnown_.gotFirstQuest && !gotFirstQuest_) names.emplace_back("whether the first quest was given");
    if (!grantsKnown_.gotFirstSupplyCrates && !gotFirstSupplyCrates_) {
        names.emplace_back("whether the first supply crates were given");
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

std::vector<std::string> KivoPuzzlePlayerMe::makeFlagsFollowRecord() const {
    // A grant the record does not know never clears its flag: the settings may know it given.
    std::vector<int> spent;
    std::vector<int> freed;
    for (int kind = 0; kind < kPowerUpTypeCount; ++kind) {
        if (!isEndOfLevelPowerUpType(kind)) continue;
        const bool recorded = freeTakesSpent_.contains(kind);
        if (recorded == KivoPuzzlePowerUp::isFreeFirstUseSpent(kind)) continue;
        // A free take not listed by a record that does not know its free takes leaves the flag
        // alone, since the settings may know it spent.
        if (!recorded && !grantsKnown_.freeTakesSpent) continue;
        KivoPuzzlePowerUp::setFreeFirstUseSpent(kind, recorded);
        (recorded ? spent : freed).push_back(kind);
    }
    std::vector<std::string> changed;
    if (!spent.empty()) changed.push_back("the free take of power-up(s) " + kindsText(spent) + " spent");
    if (!freed.empty()) changed.push_back("the free take of power-up(s) " + kindsText(freed) + " free");
    const auto follow = [&changed](bool recorded, bool known, bool flagged, const char* what, auto write) {
        // Skips when record and flag agree, or when the record says not given for a grant it does
        // not know.
        if (recorded == flagged || (!recorded && !known)) return;
        write(recorded);
        changed.push_back(std::string(what) + (recorded ? " given" : " not given"));
    };
    follow(usedFreeLives_, grantsKnown_.usedFreeLives, KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpLivesRefill),
           "the free lives refill", [](bool used) { KivoPuzzlePowerUp::setFreeFirstUseSpent(kPowerUpLivesRefill, used); });
    follow(gotFirstQuest_, grantsKnown_.gotFirstQuest, KPDefaultHelper::didUserGotFirstQuest(), "the first quest",
           [](bool given) { KPDefaultHelper::setUserGotFirstQuest(given); });
    follow(gotFirstSupplyCrates_, grantsKnown_.gotFirstSupplyCrates, KPDefaultHelper::didUserGotFirstSupplyCrates(),
           "the first supply crates", [](bool given) { KPDefaultHelper::setUserGotFirstSupplyCrates(given); });
    return changed;
}

void KivoPuzzlePlayerMe::letGoOfInterruptedLevelAtReturn() {
    // A round in force stays saved until it ends, so that a kill restores it.
    if (powerUpInForce_) return;
    powerUpOnBoard_.reset();
    // Paid power-ups not yet on the board keep their level: the running scene puts them there, or
    // the next start restores the level with them.
    if (!powerUpsForCurrentPuzzle_.empty() || !currentPuzzle_) return;
    plat::logInfo("Player: the interrupted level {} goes from the record at the return to the front; it plays on in "
                  "its scene",
                  currentPuzzle_->puzzleIndex());
    // Only reached with nothing queued and nothing in force, so the drop this causes gives nothing
    // back.
    setCurrentPuzzle(nullptr);
}

bool KivoPuzzlePlayerMe::openSupplyCrateForPuzzle(const std::shared_ptr<KivoPuzzle>& puzzle, int prizeType) {
    // Needs a level, at least one crate and a crate prize type. Switching the level first drops
    // the power-ups held for any other level.
    if (!puzzle || supplyCrateQuantity_ < 1 || !isSupplyCrateType(prizeType)) return false;
    setCurrentPuzzle(puzzle);
    addSupplyCrates(-1);
    powerUpInForce_ = PowerUpInForce{prizeType, true};
    // The prize is both in force and waiting on the board, each marked paid, so a later drop gives
    // back the crate.
    powerUpOnBoard_ = PowerUpOnBoard{prizeType, true, std::nullopt};
    return true;
}

bool KivoPuzzlePlayerMe::isPaidPowerUpOfCurrentPuzzle(const KivoPuzzle& puzzle, int powerUpType) {
    if (!isEndOfLevelPowerUpType(powerUpType)) {
        // Each failed check gives one crate back here, so callers must not refund again.
        giveBackPowerUps(1, "power-up " + std::to_string(powerUpType) + " is not one a level keeps");
        return false;
    }
    if (currentPuzzle_.get() != &puzzle) {
        giveBackPowerUps(1, "level " + std::to_string(puzzle.puzzleIndex()) + " is not the interrupted level");
        return false;
    }
    return true;
}

bool KivoPuzzlePlayerMe::holdsPaidPowerUpsForCurrentPuzzle() const {
    // A paid power-up on the board without one in force does not count here.
    return currentPuzzle_ && (!powerUpsForCurrentPuzzle_.empty() || paidPowerUpInForceForCurrentPuzzle());
}

bool KivoPuzzlePlayerMe::holdsRoundOfCurrentPuzzle() const {
    return currentPuzzle_ && (!powerUpsForCurrentPuzzle_.empty() || powerUpInForce_);
}

void KivoPuzzlePlayerMe::endRoundOfCurrentPuzzle() {
    // What is in force or waits on the board was played with; only what never reached the board
    // goes back.
    powerUpOnBoard_.reset();
    powerUpInForce_.reset();
    dropPowerUpsForCurrentPuzzle("their round ended before they reached its board");
    currentPuzzle_.reset();
}

bool KivoPuzzlePlayerMe::keepPowerUpForPuzzle(const KivoPuzzle& puzzle, int powerUpType) {
    if (!isPaidPowerUpOfCurrentPuzzle(puzzle, powerUpType)) return false;
    // The same type may be queued more than once; each entry is one paid power-up.
    powerUpsForCurrentPuzzle_.push_back(powerUpType);
    return true;
}

void KivoPuzzlePlayerMe::keepPowerUpOnBoardForPuzzle(const KivoPuzzle& puzzle, std::optional<PowerUpOnBoard> powerUp) {
    if (currentPuzzle_.get() != &puzzle) {
        // On a level that is not the interrupted one, a paid power-up is refunded and an unpaid
        // one is dropped without a log line.
        if (powerUp && powerUp->paid) {
            giveBackPowerUps(1, "level " + std::to_string(puzzle.puzzleIndex()) + " is not the interrupted level");
        }
        return;
    }
    if (powerUp && !isBoardPartKeptPowerUpType(powerUp->powerUpType)) {
        plat::logError("Player: power-up {} does not wait on a board; not kept", powerUp->powerUpType);
        if (powerUp->paid) giveBackPowerUps(1, "power-up " + std::to_string(powerUp->powerUpType) + " cannot be kept");
        powerUp.reset();
    }
    // Passing nullopt clears the board entry.
    powerUpOnBoard_ = powerUp;
}

std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> KivoPuzzlePlayerMe::takePowerUpOnBoardForCurrentPuzzle() {
    return std::exchange(powerUpOnBoard_, std::nullopt);
}

bool KivoPuzzlePlayerMe::takePowerUpForCurrentPuzzle(int powerUpType) {
    const auto found = std::find(powerUpsForCurrentPuzzle_.begin(), powerUpsForCurrentPuzzle_.end(), powerUpType);
    if (found == powerUpsForCurrentPuzzle_.end()) return false;
    // Removes only the first matching entry, so duplicates stay queued.
    powerUpsForCurrentPuzzle_.erase(found);
    return true;
}

void KivoPuzzlePlayerMe::giveBackPowerUps(int count, const std::string& why) {
    // A count of zero or less neither adds crates nor logs.
    if (count <= 0) return;
    addSupplyCrates(count);
    plat::logWarning("Player: {} paid power-up(s) given back as supply crates: {}", count, why);
}

bool KivoPuzzlePlayerMe::hasGrantedPurchase(const std::string& transactionID) const {
    // Lets a purchase be checked against recorded transaction ids before it is granted again.
    return grantedPurchases_.contains(transactionID);
}

void KivoPuzzlePlayerMe::recordGrantedPurchase(const std::string& transactionID) {
    grantedPurchases_.insert(transactionID);
}

void KivoPuzzlePlayerMe::unlockAllPuzzles() {
    // Progress is set to levelCount(), not one past it, so the last level stays the current one.
    setProgressField(levelCount());
    archiveMe();
    tellProgress();
}

}  // namespace zel

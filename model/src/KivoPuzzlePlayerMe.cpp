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

constexpr double kPostcardAchievementPercent = 100.0;
constexpr char kProgressOutOfSyncError[] = "User progress out of sync. Advanced user to newer level.";

KivoPuzzlePackFactory& registry() { return KivoPuzzlePackFactory::sharedFactory(); }
int levelCount() { return registry().getTotalPuzzlesNum(); }

}  // namespace

KivoPuzzlePlayerMe::KivoPuzzlePlayerMe() : lives_(KivoPuzzleLives::create()) {}

KivoPuzzlePlayerMe::KivoPuzzlePlayerMe(ReadFromArchive tag) : KivoPuzzlePlayer(tag), lives_(KivoPuzzleLives::create()) {}

KivoPuzzlePlayerMe::~KivoPuzzlePlayerMe() = default;

std::shared_ptr<KivoPuzzlePlayerMe> KivoPuzzlePlayerMe::player() {
    if (auto stored = plat::KeyedArchiver::unarchiveObjectOfClassWithFile<KivoPuzzlePlayerMe>(kArchiveFileName)) {
        return stored;
    }
    return std::make_shared<KivoPuzzlePlayerMe>();
}

std::shared_ptr<KivoPuzzlePlayerMe> KivoPuzzlePlayerMe::storedRecord() {
    auto stored = plat::KeyedArchiver::lookAtObjectOfClassWithFile<KivoPuzzlePlayerMe>(kArchiveFileName);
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
    if (!written && !plat::KeyedArchiver::isKept(kArchiveFileName)) {
        plat::logDebug("The player archive \"{}\" was not written; the previous one stays", kArchiveFileName);
    }
    return written;
}

void KivoPuzzlePlayerMe::tellProgress() const { playerServices()->storeUserProgress(getProgress()); }

void KivoPuzzlePlayerMe::setProgress(int progress) {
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
    if (found != stars_.end() && stars <= found->second) return false;
    stars_[globalIndex] = stars;
    return true;
}

int KivoPuzzlePlayerMe::getLastPlayed() {
    lastPlayedPuzzleIndex_ = std::min(lastPlayedPuzzleIndex_, levelCount());
    return lastPlayedPuzzleIndex_;
}

void KivoPuzzlePlayerMe::levelUpFrom(int globalIndex) {
    lastPlayedPuzzleIndex_ = globalIndex;
    if (globalIndex != getProgress()) return;  // an older level replayed
    checkForPackCompletion();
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
    const int passed = progress > levelCount() ? registry().getTotalPacksNum()
                                               : registry().getIndexOfPackWithPuzzleWithIndex(progress);
    for (int pack = 0; pack < passed; ++pack) addPostcardForPackWithIndex(pack, true);
    if (progress == levelCount() && getTopScoreViaGlobalPuzzleIndex(progress) != 0) addPostcardForPackWithIndex(passed, true);
}

void KivoPuzzlePlayerMe::addPostcardForPackWithIndex(int packIndex, bool markAsSeen) {
    auto postcard = KivoPuzzlePostcard::postcardForPuzzlePackIndex(packIndex);
    postcard->setIsSeen(markAsSeen);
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
        if (getTopScoreViaGlobalPuzzleIndex(index) < score) setTopScore(score, index);
    }
}

void KivoPuzzlePlayerMe::addPuzzleIndexToPuzzlesChangedDuringSession(int globalIndex) {
    lastChangeSerial_[globalIndex] = ++changeSerial_;
    auto& changed = puzzlesChangedDuringSession_;
    if (std::find(changed.begin(), changed.end(), globalIndex) == changed.end()) changed.push_back(globalIndex);
}

void KivoPuzzlePlayerMe::purgePuzzlesChangedDuringSession() {
    puzzlesChangedDuringSession_.clear();
    lastChangeSerial_.clear();
}

KivoPuzzlePlayerMe::UploadSnapshot KivoPuzzlePlayerMe::snapshotPuzzlesChangedDuringSession() const {
    return UploadSnapshot{puzzlesChangedDuringSession_, changeSerial_};
}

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
    return facebookId() && !facebookId()->empty() && facebookAccessToken_ && !facebookAccessToken_->empty();
}

void KivoPuzzlePlayerMe::decreaseLife() { lives_->decreaseLife(); }

void KivoPuzzlePlayerMe::refillLivesToMaximum() { lives_->refillLivesToMaximum(); }

bool KivoPuzzlePlayerMe::haveUsedFreeLives() {
    const auto refill = KivoPuzzlePowerUp::powerUpWithType(kPowerUpLivesRefill);
    if (refill && refill->isTutorialWatched()) usedFreeLives_ = true;
    if (refill && usedFreeLives_) refill->setTutorialWatched();
    return usedFreeLives_;
}

void KivoPuzzlePlayerMe::useFreeLives() { usedFreeLives_ = true; }

bool KivoPuzzlePlayerMe::grantFirstSupplyCrates(int quantity) {
    if (gotFirstSupplyCrates_) return false;
    gotFirstSupplyCrates_ = true;
    addSupplyCrates(quantity);
    return true;
}

void KivoPuzzlePlayerMe::handOutFirstSupplyCrates(int quantity) {
    // The record says they were given in the save that holds them: a kill before the flag is
    // written gives them no second time, and the next start's load sets the flag.
    if (grantFirstSupplyCrates(quantity)) archiveMe();
    KPDefaultHelper::setUserGotFirstSupplyCrates();
}

bool KivoPuzzlePlayerMe::markFirstQuestGiven() {
    return !std::exchange(gotFirstQuest_, true);
}

void KivoPuzzlePlayerMe::getSupplyCrates(const KPPurchaseItem& item) {
    addSupplyCrates(item.quantity());
    archiveMe();
}

void KivoPuzzlePlayerMe::addSupplyCrates(int amount) {
    // Summed wide: two 32-bit counts always fit in 64 bits.
    const std::int64_t sum = static_cast<std::int64_t>(supplyCrateQuantity_) + amount;
    supplyCrateQuantity_ = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                      std::numeric_limits<int>::max()));
}

void KivoPuzzlePlayerMe::setCurrentPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    if (puzzle != currentPuzzle_) {
        dropPowerUpsForCurrentPuzzle("the level they were bought in is no longer the interrupted one");
    }
    currentPuzzle_ = std::move(puzzle);
}

void KivoPuzzlePlayerMe::dropPowerUpsForCurrentPuzzle(const std::string& why) {
    // A paid power-up in force may also wait on the board: it was paid once.
    const bool paidInForce = powerUpInForce_ && powerUpInForce_->paid;
    const bool paidOnBoard = paidInForce || (powerUpOnBoard_ && powerUpOnBoard_->paid);
    const int paid = static_cast<int>(powerUpsForCurrentPuzzle_.size()) + (paidOnBoard ? 1 : 0);
    // A free take is never given back as bought: it is free again. Its flag is cleared before the
    // record without the round is written, so a kill in between finds the round still held (and
    // sets the flag again as it reads it).
    if (const auto free = freePowerUpInForceForCurrentPuzzle()) {
        for (const int kind : KivoPuzzlePowerUp::kindsSharingFreeFirstUse(*free)) freeTakesSpent_.erase(kind);
        // A look changes no setting: the run's own record decides the flag.
        if (!isALook_) {
            if (const auto powerUp = KivoPuzzlePowerUp::powerUpWithType(*free)) powerUp->giveBackFreeFirstUse();
            plat::logWarning("Player: the free take of power-up {} is free again: {}", *free, why);
        }
    }
    powerUpsForCurrentPuzzle_.clear();
    powerUpOnBoard_.reset();
    powerUpInForce_.reset();
    giveBackPowerUps(paid, why);
}

std::optional<int> KivoPuzzlePlayerMe::paidPowerUpInForceForCurrentPuzzle() const {
    if (!powerUpInForce_ || !powerUpInForce_->paid) return std::nullopt;
    return powerUpInForce_->powerUpType;
}

std::optional<int> KivoPuzzlePlayerMe::freePowerUpInForceForCurrentPuzzle() const {
    if (!powerUpInForce_ || powerUpInForce_->paid) return std::nullopt;
    return powerUpInForce_->powerUpType;
}

bool KivoPuzzlePlayerMe::holdPaidPowerUpInForceForPuzzle(const KivoPuzzle& puzzle, int powerUpType) {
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
    for (const int kind : KivoPuzzlePowerUp::kindsSharingFreeFirstUse(powerUpType)) freeTakesSpent_.insert(kind);
    return true;
}

void KivoPuzzlePlayerMe::carryGrantsOverToSettings() {
    // A record from before the spent takes were kept holds its take in force only.
    if (const auto free = freePowerUpInForceForCurrentPuzzle(); free && currentPuzzle_) {
        for (const int kind : KivoPuzzlePowerUp::kindsSharingFreeFirstUse(*free)) freeTakesSpent_.insert(kind);
    }
    for (int kind = 0; kind < kPowerUpTypeCount; ++kind) {
        if (isEndOfLevelPowerUpType(kind) && KivoPuzzlePowerUp::isFreeFirstUseSpent(kind)) freeTakesSpent_.insert(kind);
    }
    for (const int kind : freeTakesSpent_) {
        if (KivoPuzzlePowerUp::isFreeFirstUseSpent(kind)) continue;
        plat::logInfo("Player: the free take of power-up {} was spent; its flag is set", kind);
        KivoPuzzlePowerUp::markFreeFirstUseSpent(kind);
    }
    if (gotFirstQuest_ && !KPDefaultHelper::didUserGotFirstQuest()) {
        plat::logInfo("Player: the first quest was given; its flag is set");
        KPDefaultHelper::setUserGotFirstQuest();
    }
    if (gotFirstSupplyCrates_ && !KPDefaultHelper::didUserGotFirstSupplyCrates()) {
        plat::logInfo("Player: the first supply crates were given; their flag is set");
        KPDefaultHelper::setUserGotFirstSupplyCrates();
    }
    // The free lives refill's two flags move together, whichever was written last.
    if (KivoPuzzlePowerUp::isFreeFirstUseSpent(kPowerUpLivesRefill)) usedFreeLives_ = true;
    if (usedFreeLives_) KivoPuzzlePowerUp::markFreeFirstUseSpent(kPowerUpLivesRefill);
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
    setCurrentPuzzle(nullptr);
}

bool KivoPuzzlePlayerMe::openSupplyCrateForPuzzle(const std::shared_ptr<KivoPuzzle>& puzzle, int prizeType) {
    if (!puzzle || supplyCrateQuantity_ < 1 || !isSupplyCrateType(prizeType)) return false;
    setCurrentPuzzle(puzzle);
    addSupplyCrates(-1);
    powerUpInForce_ = PowerUpInForce{prizeType, true};
    powerUpOnBoard_ = PowerUpOnBoard{prizeType, true, std::nullopt};
    return true;
}

bool KivoPuzzlePlayerMe::isPaidPowerUpOfCurrentPuzzle(const KivoPuzzle& puzzle, int powerUpType) {
    if (!isEndOfLevelPowerUpType(powerUpType)) {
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
    powerUpsForCurrentPuzzle_.push_back(powerUpType);
    return true;
}

void KivoPuzzlePlayerMe::keepPowerUpOnBoardForPuzzle(const KivoPuzzle& puzzle, std::optional<PowerUpOnBoard> powerUp) {
    if (currentPuzzle_.get() != &puzzle) {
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
    powerUpOnBoard_ = powerUp;
}

std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> KivoPuzzlePlayerMe::takePowerUpOnBoardForCurrentPuzzle() {
    return std::exchange(powerUpOnBoard_, std::nullopt);
}

bool KivoPuzzlePlayerMe::takePowerUpForCurrentPuzzle(int powerUpType) {
    const auto found = std::find(powerUpsForCurrentPuzzle_.begin(), powerUpsForCurrentPuzzle_.end(), powerUpType);
    if (found == powerUpsForCurrentPuzzle_.end()) return false;
    powerUpsForCurrentPuzzle_.erase(found);
    return true;
}

void KivoPuzzlePlayerMe::giveBackPowerUps(int count, const std::string& why) {
    if (count <= 0) return;
    addSupplyCrates(count);
    plat::logWarning("Player: {} paid power-up(s) given back as supply crates: {}", count, why);
}

bool KivoPuzzlePlayerMe::hasGrantedPurchase(const std::string& transactionID) const {
    return grantedPurchases_.contains(transactionID);
}

void KivoPuzzlePlayerMe::recordGrantedPurchase(const std::string& transactionID) {
    grantedPurchases_.insert(transactionID);
}

void KivoPuzzlePlayerMe::unlockAllPuzzles() {
    setProgressField(levelCount());
    archiveMe();
    tellProgress();
}

}  // namespace zel

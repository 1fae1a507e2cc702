// The local player in the player archive: its keys in their order, and the checks made on reading.
#include <algorithm>
#include <cstdint>

#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/PowerUpType.h"
#include "model/LevelKey.h"
#include "model/PlayerServices.h"
#include "platform/Calendar.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"
#include "platform/Log.h"

namespace zel {

namespace {

constexpr int kMaxStars = 3;

plat::Value levelMapValue(const KivoPuzzlePlayer::LevelResults& results) {
    plat::Value::Map map;
    for (const auto& [index, value] : results) map[levelKey(index)] = plat::Value(value);
    return plat::Value(std::move(map));
}

// A per-level map as archived; entries whose key names no level number or whose value is not an
// integer are dropped with a log line (the rest of the record is good).
KivoPuzzlePlayer::LevelResults decodeLevelMap(plat::Decoder& decoder, const std::string& key) {
    KivoPuzzlePlayer::LevelResults results;
    const auto stored = decoder.decodeValue(key);
    if (!stored || stored->isNull()) return results;
    if (!stored->isMap()) {
        plat::logError("Player archive: \"{}\" is {}, not a map; read as empty", key, stored->debugDescription());
        return results;
    }
    for (const auto& [entryKey, value] : stored->asMap()) {
        const auto index = globalIndexFromLevelKey(entryKey);
        if (!index || !value.isInteger() || value.asInteger() < INT32_MIN || value.asInteger() > INT32_MAX) {
            plat::logError("Player archive: \"{}\" entry \"{}\" = {} dropped", key, entryKey, value.debugDescription());
            continue;
        }
        results[*index] = static_cast<int>(value.asInteger());
    }
    return results;
}

std::vector<int> decodeChangedLevels(plat::Decoder& decoder) {
    std::vector<int> changed;
    const auto stored = decoder.decodeValue("puzzlesFinishedDuringSession");
    if (!stored || !stored->isArray()) return changed;
    for (const plat::Value& entry : stored->asArray()) {
        const int index = static_cast<int>(entry.asInteger(0));
        if (!entry.isInteger() || index < 1) {
            plat::logError("Player archive: changed level {} dropped", entry.debugDescription());
        } else if (std::find(changed.begin(), changed.end(), index) == changed.end()) {
            changed.push_back(index);
        }
    }
    return changed;
}

// A nested record whose damage costs only itself: logged and read as none.
template <class T>
std::shared_ptr<T> decodeSeparable(plat::Decoder& decoder, const std::string& key, const char* what) {
    std::string damage;
    auto object = decoder.decodeSeparableObjectOfClass<T>(key, damage);
    if (!damage.empty()) plat::logError("Player archive: {} cannot be read ({}); dropped", what, damage);
    return object;
}

// The kinds whose free first take is spent, listed under `key`; none for records written before
// they were kept (or whose list cannot be read at all).
std::optional<std::set<int>> decodeFreeTakesSpent(plat::Decoder& decoder, const char* key) {
    const auto stored = decoder.decodeValue(key);
    if (!stored || !stored->isArray()) return std::nullopt;
    std::set<int> spent;
    for (const plat::Value& entry : stored->asArray()) {
        const std::int64_t code = entry.isInteger() ? entry.asInteger() : -1;
        if (code >= 0 && code < kPowerUpTypeCount && isEndOfLevelPowerUpType(static_cast<int>(code))) {
            spent.insert(static_cast<int>(code));
        } else {
            plat::logError("Player archive: spent free take {} dropped", entry.debugDescription());
        }
    }
    return spent;
}

// Records written before the ledger existed have none.
std::set<std::string> decodeGrantedPurchases(plat::Decoder& decoder) {
    std::set<std::string> granted;
    const auto stored = decoder.decodeValue("grantedPurchases");
    if (!stored || !stored->isArray()) return granted;
    for (const plat::Value& entry : stored->asArray()) {
        if (entry.isString() && !entry.asString().empty()) {
            granted.insert(entry.asString());
        } else {
            plat::logError("Player archive: granted purchase {} dropped", entry.debugDescription());
        }
    }
    return granted;
}

// The paid power-ups kept for the interrupted level. An entry that is no power-up code still
// stood for something paid: it is counted in `unreadable`, to be given back.
std::vector<int> decodeKeptPowerUps(plat::Decoder& decoder, int& unreadable) {
    std::vector<int> kept;
    const auto stored = decoder.decodeValue("powerUpsForCurrentPuzzle");
    if (!stored || stored->isNull()) return kept;
    if (!stored->isArray()) {
        plat::logError("Player archive: the interrupted level's power-ups are {}, not a list",
                       stored->debugDescription());
        ++unreadable;
        return kept;
    }
    for (const plat::Value& entry : stored->asArray()) {
        const std::int64_t code = entry.isInteger() ? entry.asInteger() : -1;
        if (code >= 0 && code < kPowerUpTypeCount && isEndOfLevelPowerUpType(static_cast<int>(code))) {
            kept.push_back(static_cast<int>(code));
        } else {
            plat::logError("Player archive: kept power-up {} cannot be read", entry.debugDescription());
            ++unreadable;
        }
    }
    return kept;
}

// The power-up waiting on the interrupted level's board. One that cannot be read but was paid
// is counted in `unreadable`, to be given back.
std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> decodePowerUpOnBoard(plat::Decoder& decoder, int& unreadable) {
    const auto stored = decoder.decodeValue("powerUpOnBoardForCurrentPuzzle");
    if (!stored || stored->isNull()) return std::nullopt;
    const auto paidValue = decoder.decodeValue("powerUpOnBoardIsPaid");
    const bool paid = paidValue && paidValue->isBool() && paidValue->asBool();
    const std::int64_t code = stored->isInteger() ? stored->asInteger() : -1;
    if (code < 0 || code >= kPowerUpTypeCount || !isBoardPartKeptPowerUpType(static_cast<int>(code))) {
        plat::logError("Player archive: the power-up on the interrupted level's board, {}, cannot be read",
                       stored->debugDescription());
        if (paid) ++unreadable;
        return std::nullopt;
    }
    std::optional<int> quantity;
    if (const auto left = decoder.decodeValue("powerUpOnBoardQuantity")) {
        if (left->isInteger() && left->asInteger() >= 0 && left->asInteger() <= 1000) {
            quantity = static_cast<int>(left->asInteger());
        } else if (!left->isNull()) {
            plat::logError("Player archive: the quantity of the power-up on the interrupted level's board, {}, "
                           "cannot be read; a fresh one's is taken",
                           left->debugDescription());
        }
    }
    return KivoPuzzlePlayerMe::PowerUpOnBoard{static_cast<int>(code), paid, quantity};
}

// The power-up in force on the interrupted level's board, paid or a free first take (the codes
// `valid` takes); `unreadable` is set when an entry is there but cannot be read.
std::optional<int> decodePowerUpInForce(plat::Decoder& decoder, bool paid, bool (*valid)(int), bool& unreadable) {
    const auto stored =
        decoder.decodeValue(paid ? "paidPowerUpInForceForCurrentPuzzle" : "freePowerUpInForceForCurrentPuzzle");
    if (!stored || stored->isNull()) return std::nullopt;
    const std::int64_t code = stored->isInteger() ? stored->asInteger() : -1;
    if (code < 0 || code >= kPowerUpTypeCount || !valid(static_cast<int>(code))) {
        plat::logError("Player archive: the {} power-up in force on the interrupted level, {}, cannot be read",
                       paid ? "paid" : "free", stored->debugDescription());
        unreadable = true;
        return std::nullopt;
    }
    return static_cast<int>(code);
}

bool isPuzzleType(int type) { return type == kMoves || type == kTimed || type == kFixed; }

bool goalAmountsInRange(const KivoPuzzleGoal& goal) {
    return goal.targetAmount() >= 0 && goal.currentAmount() >= 0 && goal.previousAmount() >= 0;
}

bool starScoresInRange(const KivoStarScore& stars) {
    return stars.starValue1() >= 0 && stars.starValue2() >= 0 && stars.starValue3() >= 0 && stars.currentScore() >= 0;
}

// The numbers a restored level shows and counts with. Place 0 is a level outside the numbering.
bool numbersInRange(const KivoPuzzle& puzzle) {
    const int levels = KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    if (puzzle.puzzleIndex() < 0 || puzzle.puzzleIndex() > levels) return false;
    if (!isPuzzleType(puzzle.puzzleType())) return false;
    if (puzzle.limiterAmount() < 0 || puzzle.initialLimiterAmount() < 0) return false;
    if (puzzle.stars() && !starScoresInRange(*puzzle.stars())) return false;
    return std::all_of(puzzle.goalsList().begin(), puzzle.goalsList().end(),
                       [](const auto& goal) { return !goal || goalAmountsInRange(*goal); });
}

}  // namespace

void KivoPuzzlePlayerMe::encodeWithCoder(plat::Coder& coder) const {
    encodePlayerKeys(coder);
    coder.encodeInteger("progress", getProgress());
    coder.encodeValue("topscores", levelMapValue(getTopScores()));
    coder.encodeInteger("supplyCrateQuantity", supplyCrateQuantity_);
    coder.encodeValue("_medals", levelMapValue(medals()));
    coder.encodeValue("_stars", levelMapValue(stars_));
    coder.encodeObject("lives", lives_);
    coder.encodeObjects("postcards", postcards_);
    coder.encodeString("facebookEmail", facebookEmail_);
    // A grant the record does not know is written only once given: left out, it is still learnt
    // from its flag by a load that can read the settings.
    const auto encodeGrant = [&coder](const char* key, bool given, bool known) {
        if (given || known) coder.encodeBool(key, given);
    };
    encodeGrant("usedFreeLives", usedFreeLives_, grantsKnown_.usedFreeLives);
    encodeGrant("gotFirstSupplyCrates", gotFirstSupplyCrates_, grantsKnown_.gotFirstSupplyCrates);
    encodeGrant("gotFirstQuest", gotFirstQuest_, grantsKnown_.gotFirstQuest);
    coder.encodeValue("puzzlesFinishedDuringSession",
                      plat::Value(plat::Value::Array(puzzlesChangedDuringSession_.begin(), puzzlesChangedDuringSession_.end())));
    coder.encodeObject("currentPuzzle", currentPuzzle_);
    coder.encodeObject("currentQuest", currentQuest_);
    coder.encodeDate("timeForNextQuest", timeForNextQuest_);
    coder.encodeValue("grantedPurchases",
                      plat::Value(plat::Value::Array(grantedPurchases_.begin(), grantedPurchases_.end())));
    coder.encodeValue("powerUpsForCurrentPuzzle",
                      plat::Value(plat::Value::Array(powerUpsForCurrentPuzzle_.begin(), powerUpsForCurrentPuzzle_.end())));
    if (powerUpOnBoard_) {
        coder.encodeInteger("powerUpOnBoardForCurrentPuzzle", powerUpOnBoard_->powerUpType);
        coder.encodeBool("powerUpOnBoardIsPaid", powerUpOnBoard_->paid);
        if (powerUpOnBoard_->quantity) coder.encodeInteger("powerUpOnBoardQuantity", *powerUpOnBoard_->quantity);
    }
    // "freeTakesSpent" says every kind not listed is free; a record that does not know that lists
    // what it spent under a key of its own, which an older build reads as a record without the list.
    coder.encodeValue(grantsKnown_.freeTakesSpent ? "freeTakesSpent" : "freeTakesKnownSpent",
                      plat::Value(plat::Value::Array(freeTakesSpent_.begin(), freeTakesSpent_.end())));
    if (powerUpInForce_) {
        coder.encodeInteger(powerUpInForce_->paid ? "paidPowerUpInForceForCurrentPuzzle" : "freePowerUpInForceForCurrentPuzzle",
                            powerUpInForce_->powerUpType);
    }
}

std::shared_ptr<KivoPuzzlePlayerMe> KivoPuzzlePlayerMe::initWithCoder(plat::Decoder& decoder) {
    auto me = std::make_shared<KivoPuzzlePlayerMe>(ReadFromArchive{});
    me->isALook_ = decoder.isForALook();
    me->decodeMeKeys(decoder);
    if (decoder.failed()) return nullptr;
    me->mendAfterLoading();
    me->afterLoading();
    if (!me->isALook_) me->takeEffectInTheRun();
    return me;
}

void KivoPuzzlePlayerMe::decodeMeKeys(plat::Decoder& decoder) {
    decodePlayerKeys(decoder);
    setProgressField(static_cast<int>(decoder.decodeInt32("progress").value_or(0)));
    topScoresField() = decodeLevelMap(decoder, "topscores");
    supplyCrateQuantity_ = decoder.decodeInt32("supplyCrateQuantity").value_or(0);
    // "_medals" is not read: the manager hands the medals out again from the friends' scores.
    stars_ = decodeLevelMap(decoder, "_stars");
    lives_ = decodeSeparable<KivoPuzzleLives>(decoder, "lives", "the lives record");
    postcards_ = decoder.decodeObjectsOfClass<KivoPuzzlePostcard>("postcards").value_or(decltype(postcards_){});
    std::erase(postcards_, nullptr);
    facebookEmail_ = decoder.decodeString("facebookEmail");
    const auto usedFreeLives = decoder.decodeBool("usedFreeLives");
    const auto gotFirstSupplyCrates = decoder.decodeBool("gotFirstSupplyCrates");
    const auto gotFirstQuest = decoder.decodeBool("gotFirstQuest");
    usedFreeLives_ = usedFreeLives.value_or(false);
    gotFirstSupplyCrates_ = gotFirstSupplyCrates.value_or(false);
    gotFirstQuest_ = gotFirstQuest.value_or(false);
    puzzlesChangedDuringSession_ = decodeChangedLevels(decoder);
    currentPuzzle_ = decodeSeparable<KivoPuzzle>(decoder, "currentPuzzle", "the interrupted level");
    currentQuest_ = decodeSeparable<KPQuest>(decoder, "currentQuest", "the quest");
    timeForNextQuest_ = decoder.decodeDate("timeForNextQuest");
    if (timeForNextQuest_ && !plat::isCalendarDate(*timeForNextQuest_)) {
        plat::logError("Player archive: next-quest time {} is not a usable date; dropped", *timeForNextQuest_);
        timeForNextQuest_.reset();
    }
    grantedPurchases_ = decodeGrantedPurchases(decoder);
    const auto freeTakesSpent = decodeFreeTakesSpent(decoder, "freeTakesSpent");
    // Without the whole list, what a record that did not know it spent so far (it stays spent).
    freeTakesSpent_ = freeTakesSpent ? *freeTakesSpent
                                     : decodeFreeTakesSpent(decoder, "freeTakesKnownSpent").value_or(std::set<int>{});
    // A key that is there but cannot be read says nothing: the grant is learnt from its flag.
    grantsKnown_ = GrantsKnown{freeTakesSpent.has_value(), usedFreeLives.has_value(),
                               gotFirstSupplyCrates.has_value(), gotFirstQuest.has_value()};
    int unreadablePowerUps = 0;
    powerUpsForCurrentPuzzle_ = decodeKeptPowerUps(decoder, unreadablePowerUps);
    powerUpOnBoard_ = decodePowerUpOnBoard(decoder, unreadablePowerUps);
    bool inForceUnreadable = false;
    // A free take that cannot be read stood for nothing paid: its round comes back without it.
    bool freeUnreadable = false;
    if (const auto paid = decodePowerUpInForce(decoder, true, isSpentInRoundPowerUpType, inForceUnreadable)) {
        powerUpInForce_ = PowerUpInForce{*paid, true};
    } else if (const auto free = decodePowerUpInForce(decoder, false, isEndOfLevelPowerUpType, freeUnreadable)) {
        powerUpInForce_ = PowerUpInForce{*free, false};
    }
    // A paid one still waiting on the board is that power-up, and comes back with the level.
    if (inForceUnreadable && !(powerUpOnBoard_ && powerUpOnBoard_->paid)) ++unreadablePowerUps;
    giveBackPowerUps(unreadablePowerUps, "their entries in the record cannot be read");
}

void KivoPuzzlePlayerMe::mendAfterLoading() {
    const int levels = KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    const int progress = getProgress();
    if (progress < 1 || progress > levels + 1) {
        const int mended = std::clamp(progress, 1, levels + 1);
        plat::logError("Player archive: progress {} is outside 1..{}; taken as {}", progress, levels + 1, mended);
        setProgressField(mended);
    }
    for (auto& [index, stars] : stars_) {
        if (stars < 0 || stars > kMaxStars) {
            plat::logError("Player archive: {} stars on level {}; taken as {}", stars, index, std::clamp(stars, 0, kMaxStars));
            stars = std::clamp(stars, 0, kMaxStars);
        }
    }
    std::erase_if(topScoresField(), [](const auto& entry) {
        if (entry.second >= 0) return false;
        plat::logError("Player archive: score {} on level {} dropped", entry.second, entry.first);
        return true;
    });
    if (!lives_) {
        plat::logError("Player archive: no lives record; starting with full lives");
        lives_ = KivoPuzzleLives::create();
    }
    if (currentQuest_ && !currentQuest_->questGoal()) {
        plat::logError("Player archive: quest \"{}\" has no goal; dropped", currentQuest_->questTitle());
        currentQuest_.reset();
    }
    // A quest held or rewarded came after the first one: a record from before the first quest was
    // recorded knows it so.
    if (currentQuest_ || timeForNextQuest_) gotFirstQuest_ = true;
    if (currentPuzzle_ && !isRestorableLevel(*currentPuzzle_)) {
        plat::logError("Player archive: the interrupted level {} cannot be played again; dropped",
                       currentPuzzle_->puzzleIndex());
        dropInterruptedLevel("it cannot be played again");
    }
    if (!currentPuzzle_) dropPowerUpsForCurrentPuzzle("no interrupted level to put them on");
}

void KivoPuzzlePlayerMe::afterLoading() {
    inProgressToNewLevel_ = false;
    completedPackNameInProgress_.clear();
    throwAwayAllMedals();
    facebookAccessToken_.reset();
    lastPlayedPuzzleIndex_ = getProgress();
}

void KivoPuzzlePlayerMe::takeEffectInTheRun() {
    tellProgress();
    settleGrantFlagsAtLoad();
}

bool KivoPuzzlePlayerMe::isRestorableLevel(const KivoPuzzle& puzzle) {
    // The level must be playable, and the running numbers it was saved with must be in range.
    return !KivoPuzzleCheck::problemWithPuzzle(puzzle) && numbersInRange(puzzle);
}

}  // namespace zel

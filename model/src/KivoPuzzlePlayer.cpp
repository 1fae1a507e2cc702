/*
 * Holds one player's per-level top scores and medals, and builds friend players from a friends
 * reply. Each entry is checked field by field: a friend whose id is not all digits is skipped,
 * progress is clamped to the level range, and score entries that name no known level or hold no
 * usable whole number are dropped. Dropped entries are counted in DroppedScores, which keeps a few
 * examples each for a single summary log line. receiveMedal keeps the gold, silver, bronze and
 * total counts in step with the per-level medal map.
 */
#include "model/KivoPuzzlePlayer.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "ReplyNumber.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KPServerSettings.h"
#include "model/LevelKey.h"
#include "platform/Log.h"

namespace zel {

namespace {

// Both constructors set this type, so every puzzle player carries it whether built fresh or read
// from an archive.
constexpr int kPlayerTypeWithResults = 1;
// Longer keys and values are cut in log lines: a reply may hold anything.
constexpr std::size_t kLoggedTextLength = 40;

// For example, a 50-character key is logged as its first 40 characters followed by "...", while
// text of 40 characters or fewer is kept whole.
std::string cutForLog(std::string text) {
    if (text.size() > kLoggedTextLength) text = text.substr(0, kLoggedTextLength) + "...";
    return text;
}

std::string joinedExamples(const std::vector<std::string>& examples) {
    std::string text;
    for (const auto& example : examples) text += (text.empty() ? "" : ", ") + example;
    return text;
}

}  // namespace

// The count grows on every call, but a key is kept as an example only while the count before the
// increment is below kExamples, so the list stays short on a large reply.
void KivoPuzzlePlayer::DroppedScores::keyNamingNoLevel(const std::string& key) {
    if (namingNoLevel_++ < kExamples) keysNamingNoLevel_.push_back("\"" + cutForLog(key) + "\"");
}

void KivoPuzzlePlayer::DroppedScores::unusableScore(const std::string& key, const plat::Value& score) {
    if (unusableScores_++ < kExamples) {
        unusableEntries_.push_back("\"" + cutForLog(key) + "\" = " + cutForLog(score.debugDescription()));
    }
}

// whose is pasted in as given, so callers end it with a space or pass "". For example, with 3
// dropped keys and 1 bad score the text reads "4 score entries of X ignored (3 name no level, such
// as …; 1 hold no usable score, such as …)".
std::string KivoPuzzlePlayer::DroppedScores::summary(const std::string& whose) const {
    std::string text = std::to_string(total()) + " score entries " + whose + "ignored (";
    text += std::to_string(namingNoLevel_) + " name no level";
    if (!keysNamingNoLevel_.empty()) text += ", such as " + joinedExamples(keysNamingNoLevel_);
    text += "; " + std::to_string(unusableScores_) + " hold no usable score";
    if (!unusableEntries_.empty()) text += ", such as " + joinedExamples(unusableEntries_);
    return text + ")";
}

KivoPuzzlePlayer::KivoPuzzlePlayer() { setType(kPlayerTypeWithResults); }

KivoPuzzlePlayer::KivoPuzzlePlayer(ReadFromArchive tag) : KivoPlayer(tag) { setType(kPlayerTypeWithResults); }

// An empty string is not an id, and any non-digit, a sign included, rejects the whole string. The
// unsigned char cast keeps std::isdigit defined for bytes above 127.
bool KivoPuzzlePlayer::isSocialNetworkId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::optional<std::string> KivoPuzzlePlayer::socialNetworkIdOfEntry(const plat::Value& entry) {
    const plat::Value* id = entry.find("fb_id");
    // An integer id is accepted through its string form; any other kind of value becomes the empty
    // string and fails the check.
    const std::string idText = id && (id->isString() || id->isInteger()) ? id->asString() : std::string();
    if (!isSocialNetworkId(idText)) return std::nullopt;
    return idText;
}

std::optional<KivoPuzzlePlayer> KivoPuzzlePlayer::initPuzzlePlayerWithDictionary(const plat::Value& entry,
                                                                                  DroppedScores* dropped) {
    const auto idText = socialNetworkIdOfEntry(entry);
    if (!idText) {
        const plat::Value* id = entry.find("fb_id");
        plat::logError("Friends reply: a friend's id {} is not a social-network id; friend skipped",
                       id ? id->debugDescription() : std::string("(missing)"));
        return std::nullopt;
    }
    KivoPuzzlePlayer friendPlayer;
    friendPlayer.setFacebookId(*idText);
    if (const plat::Value* name = entry.find("fb_name"); name && name->isString()) friendPlayer.setFacebookName(name->asString());
    const plat::Value* progress = entry.find("progress");
    // A missing progress reads as 0 and a null one as 1. Any other value is clamped to 1 … levels
    // + 1, and an unreadable number becomes 1. For example, with 120 levels, 500 becomes 121 and
    // -3 becomes 1.
    if (!progress) {
        friendPlayer.progress_ = 0;
    } else if (progress->isNull()) {
        friendPlayer.progress_ = 1;
    } else {
        const int levels = KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
        friendPlayer.progress_ = static_cast<int>(std::clamp<std::int64_t>(wholeNumberFromReply(*progress).value_or(1), 1, levels + 1));
    }
    // With no "scores" key, the friend's top scores stay empty.
    if (const plat::Value* scores = entry.find("scores")) {
        friendPlayer.topScores_ = scoresFromDictionary(*scores, "friend " + *idText, dropped);
    }
    return friendPlayer;
}

KivoPuzzlePlayer::LevelResults KivoPuzzlePlayer::scoresFromDictionary(const plat::Value& scores, const std::string& whose,
                                                                      DroppedScores* dropped) {
    LevelResults usable;
    // A null scores value yields an empty result without a log line, while any other non-map is
    // logged as an error.
    if (scores.isNull()) return usable;
    if (!scores.isMap()) {
        plat::logError("Friends reply: the scores of {} are {}, not a map; ignored", whose, scores.debugDescription());
        return usable;
    }
    DroppedScores own;
    // Without a caller's tally, drops go to a local one that is logged once at the end; with a
    // caller's tally, logging is left to the caller.
    DroppedScores& tally = dropped ? *dropped : own;
    const int levels = KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    for (const auto& [key, value] : scores.asMap()) {
        const auto index = globalIndexFromLevelKey(key);
        // An index past the total level count is treated like a key that names no level.
        if (!index || *index > levels) {
            tally.keyNamingNoLevel(key);
            continue;
        }
        const auto score = wholeNumberFromReply(value);
        // Only 0 … INT32_MAX is kept, so the cast below loses nothing. If two keys give the same
        // index, the one iterated later wins.
        if (!score || *score < 0 || *score > INT32_MAX) {
            tally.unusableScore(key, value);
            continue;
        }
        usable[*index] = static_cast<int>(*score);
    }
    if (!dropped && own.total() > 0) plat::logError("Friends reply: {}", own.summary("of " + whose + " "));
    return usable;
}

// Writes scores back under level keys, in the same form scoresFromDictionary reads.
plat::Value KivoPuzzlePlayer::scoresAsDictionary(const LevelResults& scores) {
    plat::Value::Map map;
    for (const auto& [index, score] : scores) map[levelKey(index)] = plat::Value(static_cast<long long>(score));
    return plat::Value(std::move(map));
}

int KivoPuzzlePlayer::getTopScoreInPuzzle(const KivoPuzzle& puzzle) const {
    return getTopScoreViaGlobalPuzzleIndex(puzzle.puzzleIndex());
}

int KivoPuzzlePlayer::getTopScoreViaGlobalPuzzleIndex(int globalIndex) const {
    const auto found = topScores_.find(globalIndex);
    // A level with no entry reads as 0, which is also what marks "no score" for ranking.
    return found == topScores_.end() ? 0 : found->second;
}

bool KivoPuzzlePlayer::setTopScore(int score, int globalIndex) {
    // Only a strictly higher score is stored. Because an absent level reads as 0, a score of 0 or
    // below is never stored, and the return value tells whether the score was kept.
    if (score <= getTopScoreViaGlobalPuzzleIndex(globalIndex)) return false;
    topScores_[globalIndex] = score;
    return true;
}

void KivoPuzzlePlayer::setTopScoresWithDictionary(const plat::Value& scores) {
    // No tally is passed, so any drops are logged here with the label "of a friend ".
    topScores_ = scoresFromDictionary(scores, "a friend");
}

int KivoPuzzlePlayer::getMedalInPuzzle(int globalIndex) const {
    const auto found = medals_.find(globalIndex);
    return found == medals_.end() ? kMedalNone : found->second;
}

// Returns null for kMedalNone and for any other value, so only the three medals are ever counted.
int* KivoPuzzlePlayer::countOfMedal(int medal) {
    switch (medal) {
        case kMedalGold: return &medalCountGold;
        case kMedalSilver: return &medalCountSilver;
        case kMedalBronze: return &medalCountBronze;
        default: return nullptr;
    }
}

// For example, moving a level from silver to gold lowers silver and raises gold, leaving the total
// unchanged, while going from none to bronze adds 1 to the total. Receiving the medal already held
// returns early, so nothing is counted twice.
void KivoPuzzlePlayer::receiveMedal(int medal, int globalIndex) {
    const int stored = getMedalInPuzzle(globalIndex);
    if (stored == medal) return;
    if (int* count = countOfMedal(stored)) {
        --*count;
        --medalCountTotal;
    }
    medals_[globalIndex] = medal;
    if (int* count = countOfMedal(medal)) {
        ++*count;
        ++medalCountTotal;
    }
}

void KivoPuzzlePlayer::throwAwayAllMedals() {
    medals_.clear();
    medalCountGold = medalCountSilver = medalCountBronze = medalCountTotal = 0;
}

// Under the settings' picture host (plain HTTP by default).
std::optional<std::string> KivoPuzzlePlayer::image() const {
    const auto& id = facebookId();
    // A missing or non-numeric id gives no picture address.
    if (!id || !isSocialNetworkId(*id)) return std::nullopt;
    return KPServerSettings::fromSettings().pictureHost + "/" + *id + "/picture?width=160&height=160";
}

std::string KivoPuzzlePlayer::debugDescription() const {
    std::ostringstream out;
    out << "name: " << name().value_or("(none)") << "\n"
        << "facebookId: " << facebookId().value_or("(none)") << "\n"
        << "facebookName: " << facebookName().value_or("(none)") << "\n"
        << "type: " << type() << "\n"
        << "deviceID: " << deviceID() << "\n"
        << "progress: " << progress_ << "\n"
        << "topScores:";
    // Scores are listed in the map's ascending level order, each written as its level key.
    for (const auto& [index, score] : topScores_) out << " " << levelKey(index) << "=" << score;
    return out.str();
}

}  // namespace zel

/*
 * Keeps the local player and the friends from the last friends reply, and ranks them per level to
 * hand out medals. A win runs through updateMeWithCurrentScore: stars and top score, the session
 * change list, medals when connected, level-up, save and upload. A friends reply updates the local
 * player's progress and scores, replaces the friend list, and then medals are reissued for every
 * level. The used part of the reply is cached in user defaults together with the owning account
 * id, so unArchiveFriendsAndMe replays it only for a matching account. One shared manager lives in
 * a static slot, created on first use and dropped by resetSharedManager.
 */
#include "model/KivoPuzzlePlayerManager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "ReplyNumber.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/PlayerServices.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace zel {

namespace {

// These are the weights of medalCountWeightedScore. For example, 2 gold, 3 silver and 1 bronze
// give 2·10,000,000 + 3·1,000 + 1 = 20,003,001.
constexpr std::uint64_t kGoldWeight = 10000000;
constexpr std::uint64_t kSilverWeight = 1000;

KivoPuzzlePackFactory& registry() { return KivoPuzzlePackFactory::sharedFactory(); }
int levelCount() { return registry().getTotalPuzzlesNum(); }

std::unique_ptr<KivoPuzzlePlayerManager>& sharedSlot() {
    static std::unique_ptr<KivoPuzzlePlayerManager> manager;
    return manager;
}

// An index out of range, or a puzzle with no star table, gives 0 stars.
int starsForScore(int globalIndex, int score) {
    const auto puzzle = globalIndex >= 1 && globalIndex <= levelCount() ? registry().getPuzzleByGlobalPuzzleIndex(globalIndex)
                                                                         : nullptr;
    return puzzle && puzzle->stars() ? puzzle->stars()->getStarsByScore(score) : 0;
}

// The friends of a reply: its list, or none.
const plat::Value::Array* friendsOf(const plat::Value& reply) {
    const plat::Value* friends = reply.find("friends");
    return friends && friends->isArray() ? &friends->asArray() : nullptr;
}

}  // namespace

KivoPuzzlePlayerManager& KivoPuzzlePlayerManager::sharedManager() {
    auto& slot = sharedSlot();
    // After resetSharedManager the next call builds a new manager, which loads the local player
    // again.
    if (!slot) slot = std::make_unique<KivoPuzzlePlayerManager>();
    return *slot;
}

void KivoPuzzlePlayerManager::resetSharedManager() { sharedSlot().reset(); }

// The local player is loaded from the archive, or made fresh, before the stars are filled in from
// its top scores.
KivoPuzzlePlayerManager::KivoPuzzlePlayerManager() : playerMe_(KivoPuzzlePlayerMe::player()) {
    attemptToBuildPlayerMeStarsDictForTheFirstTime();
}

int KivoPuzzlePlayerManager::updateMeWithCurrentScore(int score, int globalIndex) {
    if (globalIndex < 1 || globalIndex > levelCount()) {
        plat::logError("A win on level {} was reported; there is no such level", globalIndex);
        return kMedalNone;
    }
    // Stars and top score sit on separate lines so both setters run; joined with || they would let
    // a new star count skip storing the top score.
    const bool newStars = playerMe_->setStars(starsForScore(globalIndex, score), globalIndex);
    const bool newBest = playerMe_->setTopScore(score, globalIndex);
    const bool improved = newStars || newBest;
    int medal = kMedalNone;
    if (improved) {
        playerMe_->addPuzzleIndexToPuzzlesChangedDuringSession(globalIndex);
        // Medals are handed out only while connected; otherwise an improving win still returns
        // kMedalNone.
        if (playerServices()->isConnected()) medal = issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(globalIndex);
    }
    // Level-up runs on every win, replays included, and the save comes after it so the stored
    // record holds the new progress.
    playerMe_->levelUpFrom(globalIndex);
    playerMe_->archiveMe();
    // The database is contacted only after the save, and only for a win that improved something.
    if (improved && playerMe_->hasSufficientDataToContactDB()) playerServices()->contactDB();
    return medal;
}

void KivoPuzzlePlayerManager::parseFriendsAndMe(const plat::Value& reply) {
    if (!reply.isMap()) {
        plat::logError("Friends reply is {}, not a map; ignored", reply.debugDescription());
        return;
    }
    if (const plat::Value* progress = reply.find("progress")) {
        // An unreadable progress counts as 0, so it never raises anything. The value is capped at
        // levelCount() + 1 and can only raise the local progress. For example, with 120 levels a
        // reply of 130 is logged and taken as 121.
        const auto known = wholeNumberFromReply(*progress).value_or(0);
        const int clamped = static_cast<int>(std::min<std::int64_t>(known, levelCount() + 1));
        if (known > levelCount() + 1) plat::logError("Friends reply: progress {} is past the last level; taken as {}", known, clamped);
        if (clamped > playerMe_->getProgress()) playerMe_->setProgress(clamped);
    }
    KivoPuzzlePlayer::DroppedScores dropped;
    // Reply scores are merged level by level, so only scores higher than the local ones are kept.
    if (const plat::Value* scores = reply.find("scores")) playerMe_->cherryPickTopScoresWithDictionary(*scores, &dropped);
    // Runs after the merge so that scores that arrived without stars get them.
    attemptToBuildPlayerMeStarsDictForTheFirstTime();

    // The friend list is replaced, not merged, and entries past kMaxFriends are ignored.
    playerFriends_.clear();
    if (const auto* friends = friendsOf(reply)) {
        const std::size_t count = std::min(friends->size(), kMaxFriends);
        for (std::size_t k = 0; k < count; ++k) {
            if (auto friendPlayer = KivoPuzzlePlayer::initPuzzlePlayerWithDictionary((*friends)[k], &dropped)) {
                playerFriends_.push_back(std::make_shared<KivoPuzzlePlayer>(std::move(*friendPlayer)));
            }
        }
    }
    // Drops from the local scores and from every friend share one tally, so the reply gives one
    // summary line.
    if (dropped.total() > 0) plat::logError("Friends reply: {}", dropped.summary(""));
    // Every level is re-ranked because the friend list and scores may have changed on any of them.
    for (int level = 1; level <= levelCount(); ++level) issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(level);
}

// Mirrors the filtering of parseFriendsAndMe: the same friend cap, the same id check and the same
// score entries. A replay of the cache therefore gives the same result; the drops tallied here are
// not logged again.
plat::Value KivoPuzzlePlayerManager::usedPartOfReply(const plat::Value& reply) {
    // The score maps keep only the entries parseFriendsAndMe takes (it logged the others).
    KivoPuzzlePlayer::DroppedScores dropped;
    auto usableScores = [&dropped](const plat::Value& scores) {
        return KivoPuzzlePlayer::scoresAsDictionary(KivoPuzzlePlayer::scoresFromDictionary(scores, "", &dropped));
    };
    plat::Value::Map used;
    if (const plat::Value* progress = reply.find("progress")) used["progress"] = *progress;
    // Scores that are not a map are left out of the cache, where parseFriendsAndMe would have
    // ignored them.
    if (const plat::Value* scores = reply.find("scores"); scores && scores->isMap()) used["scores"] = usableScores(*scores);
    if (const auto* friends = friendsOf(reply)) {
        plat::Value::Array kept;
        const std::size_t count = std::min(friends->size(), kMaxFriends);
        for (std::size_t k = 0; k < count; ++k) {
            const plat::Value& source = (*friends)[k];
            // A friend without a valid social-network id is left out, as
            // initPuzzlePlayerWithDictionary would skip it.
            if (!KivoPuzzlePlayer::socialNetworkIdOfEntry(source)) continue;
            plat::Value::Map entry;
            for (const char* key : {"fb_id", "fb_name", "progress"}) {
                if (const plat::Value* value = source.find(key)) entry[key] = *value;
            }
            if (const plat::Value* scores = source.find("scores"); scores && scores->isMap()) {
                entry["scores"] = usableScores(*scores);
            }
            kept.emplace_back(std::move(entry));
        }
        used["friends"] = plat::Value(std::move(kept));
    }
    return plat::Value(std::move(used));
}

void KivoPuzzlePlayerManager::archiveFriendsAndMe(const plat::Value& reply) {
    const plat::Value used = usedPartOfReply(reply);
    auto& store = plat::UserDefaults::standard();
    // The owner key is written or removed in the same synchronize as the data, so the cache and
    // its owner change together.
    store.setObject(used, kFriendsAndMeKey);
    if (const auto& owner = playerMe_->facebookId()) {
        store.setObject(plat::Value(*owner), kFriendsAndMeOwnerKey);
    } else {
        store.removeObjectForKey(kFriendsAndMeOwnerKey);
    }
    store.synchronize();
    playerServices()->storeFriendsAndMe(used);
}

bool KivoPuzzlePlayerManager::hasArchivedFriends() const {
    const auto& store = plat::UserDefaults::standard();
    if (!store.objectForKey(kFriendsAndMeKey)) return false;
    // A cache written before owners were kept has none: it cannot be told to be this account's.
    const auto owner = store.objectForKey(kFriendsAndMeOwnerKey);
    const std::optional<std::string> cachedFor =
        owner && owner->isString() ? std::optional<std::string>(owner->asString()) : std::nullopt;
    // Optional comparison: this matches when both sides hold the same id, or when neither holds
    // one.
    return cachedFor == playerMe_->facebookId();
}

void KivoPuzzlePlayerManager::clearFriendsData() {
    playerFriends_.clear();
    auto& store = plat::UserDefaults::standard();
    store.removeObjectForKey(kFriendsAndMeKey);
    store.removeObjectForKey(kFriendsAndMeOwnerKey);
    store.synchronize();
    // An empty value is passed so the services' copy is cleared along with the local one.
    playerServices()->storeFriendsAndMe(plat::Value());
}

void KivoPuzzlePlayerManager::unArchiveFriendsAndMe() {
    if (!hasArchivedFriends()) return;
    // A replay goes through parseFriendsAndMe, so it also updates the local progress, scores,
    // friend list and medals.
    if (const auto cached = plat::UserDefaults::standard().objectForKey(kFriendsAndMeKey)) parseFriendsAndMe(*cached);
}

int KivoPuzzlePlayerManager::issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(int globalIndex) {
    const PlayerList ranked = obtainSortedListOfFriendsWhoHasTopScoreInPuzzle(globalIndex, true);
    int mine = kMedalNone;
    for (std::size_t place = 0; place < ranked.size(); ++place) {
        // The place index serves as the medal for the first three places, and everyone after them
        // gets kMedalNone. Equal scores still take different places, in the order the stable sort
        // leaves them. Players with no score on the level are not in the list and keep their
        // medals.
        const int medal = place < 3 ? static_cast<int>(place) : kMedalNone;
        ranked[place]->receiveMedal(medal, globalIndex);
        if (ranked[place] == playerMe_) mine = medal;
    }
    return mine;
}

KivoPuzzlePlayerManager::PlayerList KivoPuzzlePlayerManager::obtainSortedListOfFriendsWhoHasTopScoreInPuzzle(int globalIndex,
                                                                                                           bool includeMe) {
    PlayerList ranked;
    for (const auto& friendPlayer : playerFriends_) {
        // Writes scoreOfCurrentPuzzle on each friend as a side effect, and leaves out players
        // whose score reads 0.
        friendPlayer->scoreOfCurrentPuzzle = friendPlayer->getTopScoreViaGlobalPuzzleIndex(globalIndex);
        if (friendPlayer->scoreOfCurrentPuzzle != 0) ranked.push_back(friendPlayer);
    }
    if (includeMe) {
        playerMe_->scoreOfCurrentPuzzle = playerMe_->getTopScoreViaGlobalPuzzleIndex(globalIndex);
        if (playerMe_->scoreOfCurrentPuzzle != 0) ranked.push_back(playerMe_);
    }
    // Sorted by score, highest first. The stable sort keeps friends in list order and puts the
    // local player after friends with an equal score.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a->scoreOfCurrentPuzzle > b->scoreOfCurrentPuzzle; });
    return ranked;
}

KivoPuzzlePlayerManager::PlayerList KivoPuzzlePlayerManager::obtainSortedListOfFriendsByMedalCountIncludeMe(bool includeMe) {
    auto weigh = [](KivoPuzzlePlayer& player) {
        player.medalCountWeightedScore = static_cast<std::uint64_t>(std::max(player.medalCountGold, 0)) * kGoldWeight +
                                         static_cast<std::uint64_t>(std::max(player.medalCountSilver, 0)) * kSilverWeight +
                                         static_cast<std::uint64_t>(std::max(player.medalCountBronze, 0));
    };
    PlayerList ranked;
    for (const auto& friendPlayer : playerFriends_) {
        // Friends with no medals are left out, but the local player is added whenever includeMe is
        // set.
        if (friendPlayer->medalCountTotal <= 0) continue;
        weigh(*friendPlayer);
        ranked.push_back(friendPlayer);
    }
    if (includeMe) {
        weigh(*playerMe_);
        ranked.push_back(playerMe_);
    }
    // Ordered as a medal table, gold first, then silver, then bronze: the weighted score says the
    // same only while silver and bronze counts stay below their weights' ratio.
    auto medals = [](const KivoPuzzlePlayer& player) {
        return std::tuple(player.medalCountGold, player.medalCountSilver, player.medalCountBronze);
    };
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&medals](const auto& a, const auto& b) { return medals(*a) > medals(*b); });
    return ranked;
}

void KivoPuzzlePlayerManager::attemptToBuildPlayerMeStarsDictForTheFirstTime() {
    // Runs only while there are fewer star entries than top-score entries. For example, 10 scores
    // and 0 stars trigger a rebuild, while 10 of each do not.
    if (playerMe_->getStarsDict().size() >= playerMe_->getTopScores().size()) return;
    for (int level = 1; level <= levelCount(); ++level) {
        const int stars = starsForScore(level, playerMe_->getTopScoreViaGlobalPuzzleIndex(level));
        // Levels worth no stars are skipped. Each filled level is marked changed so it is sent on
        // the next upload, and the record is saved either way.
        if (stars <= 0) continue;
        playerMe_->setStars(stars, level);
        playerMe_->addPuzzleIndexToPuzzlesChangedDuringSession(level);
    }
    playerMe_->archiveMe();
}

}  // namespace zel

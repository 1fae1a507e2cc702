#pragma once
// The process-wide owner of the local player record and of the player's social-network friends.
// It records every won level (stars, best score, medal, level up, save, upload), merges the
// friends-and-scores reply of the score server, keeps the last reply in the user-defaults store for
// use without a connection, hands out per-level medals among the player and the friends, and sorts
// the two leaderboards.
#include <memory>
#include <vector>

#include "model/KivoPuzzlePlayer.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Value.h"

namespace zel {

class KivoPuzzlePlayerManager {
public:
    using PlayerList = std::vector<std::shared_ptr<KivoPuzzlePlayer>>;

    static constexpr std::size_t kMaxFriends = 101;
    static constexpr const char* kFriendsAndMeKey = "friendsAndMeHighScores";
    // The social id of the account the cached reply belongs to (absent: none).
    static constexpr const char* kFriendsAndMeOwnerKey = "friendsAndMeHighScoresOwner";

    // The one manager, made on first use: it loads the player archive then.
    static KivoPuzzlePlayerManager& sharedManager();
    // Drops the process's manager so the next sharedManager loads the archive again (tests).
    static void resetSharedManager();

    // Loads the player, starts with no friends and derives missing stars from the scores.
    KivoPuzzlePlayerManager();

    const std::shared_ptr<KivoPuzzlePlayerMe>& playerMe() const { return playerMe_; }
    const PlayerList& playerFriends() const { return playerFriends_; }

    // Records a won level with its score; answers the local player's medal on it (3 when the result
    // did not improve or the social network is not connected).
    int updateMeWithCurrentScore(int score, int globalIndex);

    // Merges a friends-and-scores reply: progress (never lowered, at most levels + 1), scores,
    // stars derived from them, friends rebuilt (the first 101 entries; entries without a usable id
    // skipped) and every level's medals handed out again.
    void parseFriendsAndMe(const plat::Value& reply);
    // Caches what parseFriendsAndMe reads of a reply (and nothing else) under
    // "friendsAndMeHighScores", with the local player's social id as its owner, saves the store,
    // and hands the same to the widget feed.
    void archiveFriendsAndMe(const plat::Value& reply);
    // Whether a cached reply of the local player's current social account is there: another
    // account's friends are never merged.
    bool hasArchivedFriends() const;
    // Merges the cached reply when it is the current account's.
    void unArchiveFriendsAndMe();
    // Forgets the friends held in memory (they came from another account's reply).
    void forgetFriends() { playerFriends_.clear(); }
    // The part of a reply that is read: "progress", the usable entries of "scores" and, per friend
    // with a usable id (the first 101 entries), "fb_id", "fb_name", "progress" (a null kept as
    // null) and the usable entries of "scores".
    static plat::Value usedPartOfReply(const plat::Value& reply);
    // Forgets the friends and the cached reply, in this store and the widget's (the player left the
    // social network).
    void clearFriendsData();

    // Gold, silver and bronze to the first three of a level's leaderboard, none to the rest.
    int issueMedalsToContestantsAndReturnMedalForMeOfPuzzle(int globalIndex);
    // Friends (and the local player last) with a score on the level, best first; equal scores keep
    // that order. Writes each one's scoreOfCurrentPuzzle.
    PlayerList obtainSortedListOfFriendsWhoHasTopScoreInPuzzle(int globalIndex, bool includeMe);
    // Friends with medals (and the local player last, even without), by gold, then silver, then
    // bronze, compared as a medal table (no count outweighs a better medal). Writes each one's
    // medalCountWeightedScore.
    PlayerList obtainSortedListOfFriendsByMedalCountIncludeMe(bool includeMe);

    void attemptToBuildPlayerMeStarsDictForTheFirstTime();

private:
    std::shared_ptr<KivoPuzzlePlayerMe> playerMe_;
    PlayerList playerFriends_;
};

}  // namespace zel

#pragma once
// A player with level results: progress (the highest unlocked global level number), best score and
// medal per level. The local player (KivoPuzzlePlayerMe) and every social-network friend are one.
// Per-level maps are keyed by global level number here; archives and server replies key them by
// levelKey ("puzzle12"). A missing entry reads as 0 (scores) or 3 (medals).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/KivoPlayer.h"
#include "platform/Value.h"

namespace zel {

class KivoPuzzle;

// Medal type codes.
enum MedalType : int { kMedalGold = 0, kMedalSilver = 1, kMedalBronze = 2, kMedalNone = 3 };

class KivoPuzzlePlayer : public KivoPlayer {
public:
    using LevelResults = std::map<int, int>;  // global level number -> value

    // Entries of a reply's score maps that were dropped, counted so that a whole reply is logged
    // in one line however many entries it holds; the line names the first few of each kind.
    class DroppedScores {
    public:
        void keyNamingNoLevel(const std::string& key);
        void unusableScore(const std::string& key, const plat::Value& score);
        std::size_t total() const { return namingNoLevel_ + unusableScores_; }
        // "<n> score entries <whose>ignored (...)", with the examples.
        std::string summary(const std::string& whose) const;

    private:
        static constexpr std::size_t kExamples = 3;
        std::size_t namingNoLevel_ = 0;
        std::size_t unusableScores_ = 0;
        std::vector<std::string> keysNamingNoLevel_;
        std::vector<std::string> unusableEntries_;
    };

    // Type 1, progress 1, no results, no medals.
    KivoPuzzlePlayer();
    explicit KivoPuzzlePlayer(ReadFromArchive tag);
    // A friend from one entry of the friends-and-scores reply: "fb_id", "fb_name", "progress" (a null
    // value reads as 1, a missing one as 0) and "scores". None when "fb_id" is not a social-network
    // id (decimal digits only), as a picture address is built from it; unusable scores are dropped
    // (see setTopScoresWithDictionary). Each problem is logged; dropped score entries are counted
    // into `dropped` when given (the caller logs them), else logged in one line.
    static std::optional<KivoPuzzlePlayer> initPuzzlePlayerWithDictionary(const plat::Value& entry,
                                                                          DroppedScores* dropped = nullptr);

    int getProgress() const { return progress_; }
    virtual void setProgress(int progress) { progress_ = progress; }

    int getTopScoreInPuzzle(const KivoPuzzle& puzzle) const;
    int getTopScoreViaGlobalPuzzleIndex(int globalIndex) const;
    // Stores the score only when strictly above the stored one; answers whether it stored.
    bool setTopScore(int score, int globalIndex);
    const LevelResults& getTopScores() const { return topScores_; }
    // Replaces the scores with those of a reply's score map, keeping only entries whose key names an
    // existing level ("puzzle<digits>") and whose score is a whole number from 0 up.
    void setTopScoresWithDictionary(const plat::Value& scores);
    // The usable entries of a score map from a server reply (see setTopScoresWithDictionary).
    // Dropped entries are counted into `dropped` when given, else logged in one line naming `whose`.
    static LevelResults scoresFromDictionary(const plat::Value& scores, const std::string& whose,
                                             DroppedScores* dropped = nullptr);
    // A reply's score map holding `scores` ("puzzle<n>" -> score).
    static plat::Value scoresAsDictionary(const LevelResults& scores);
    // The entry's "fb_id" as text when it is a social-network id.
    static std::optional<std::string> socialNetworkIdOfEntry(const plat::Value& entry);

    int getMedalInPuzzle(int globalIndex) const;
    // Stores a medal type code for a level and keeps the counts right (silver to gold: one more
    // gold, one fewer silver, the same total).
    void receiveMedal(int medal, int globalIndex);
    void throwAwayAllMedals();
    const LevelResults& medals() const { return medals_; }

    // The social network's profile picture of facebookId (plain HTTP, 160 x 160); none without an id.
    std::optional<std::string> image() const override;
    // Name, ids, type, device, progress and scores, one per line.
    std::string debugDescription() const;

    int scoreOfCurrentPuzzle = 0;
    int medalCountGold = 0;
    int medalCountSilver = 0;
    int medalCountBronze = 0;
    int medalCountTotal = 0;
    std::uint64_t medalCountWeightedScore = 0;

    // True for a social-network user id: decimal digits only.
    static bool isSocialNetworkId(const std::string& id);

protected:
    void setProgressField(int progress) { progress_ = progress; }
    LevelResults& topScoresField() { return topScores_; }

private:
    int* countOfMedal(int medal);

    int progress_ = 1;
    LevelResults topScores_;
    LevelResults medals_;
};

}  // namespace zel

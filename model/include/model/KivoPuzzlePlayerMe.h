#pragma once
// The local player: best stars, lives, supply crates, postcards, the daily quest, the interrupted
// level and the levels not yet uploaded, on top of the results every player has. One record lives
// for the whole process, owned by the player manager; it is written whole to the player archive
// "current_player.file" (atomically, owner-only) after every change that matters.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/KivoPuzzlePlayer.h"
#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

class KivoPuzzle;
class KivoPuzzleLives;
class KivoPuzzlePostcard;
class KPPurchaseItem;
class KPQuest;

class KivoPuzzlePlayerMe : public KivoPuzzlePlayer, public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzlePlayerMe";
    static constexpr const char* kArchiveFileName = "current_player.file";

    // The creation values of a fresh install.
    KivoPuzzlePlayerMe();
    explicit KivoPuzzlePlayerMe(ReadFromArchive tag);
    ~KivoPuzzlePlayerMe() override;

    // The run's own load of the player archive, made once, at start, by the player manager; a new
    // record when there is none or it cannot be read (a damaged file is moved aside and logged by
    // the archive; the next save writes a fresh one). Loading mends the record, and what follows
    // it in other files is set from it (see settleGrantFlagsAtLoad) and told to the services.
    // Each call builds an independent record.
    static std::shared_ptr<KivoPuzzlePlayerMe> player();
    // The record as the player archive holds it now, read for a look by anything but the run's
    // own load (the prompts' stored progress): it changes nothing. No setting is written, no file
    // moved or kept, nothing told to the services, no timer started and no line said. None when
    // the archive is missing, kept by this run, unreadable or damaged. Such a record is never
    // saved.
    static std::shared_ptr<KivoPuzzlePlayerMe> storedRecord();
    // Writes the whole record to the player archive; false (logged) when nothing was written.
    // Once the record is on the disk, the settings' flags that follow its grants are set from it
    // (both ways), then what waits for that save runs (runAfterNextSave). A failed write changes
    // no flag: the disk's record and the flags still say the same.
    bool archiveMe() const;
    // Runs `followUp` after the next save that reaches the disk (a second file's write that must
    // never stand without the record it follows). Not kept past the run.
    void runAfterNextSave(std::function<void()> followUp);

    // Also moves the last played level and tells the widget feed.
    void setProgress(int progress) override;

    int getStarsViaGlobalPuzzleIndex(int globalIndex) const;
    // Stored when the level has no stars entry yet (even 0) or they are strictly more; answers
    // whether it stored.
    bool setStars(int stars, int globalIndex);
    const LevelResults& getStarsDict() const { return stars_; }

    // Reading clamps a value above the number of levels to the number of levels, and keeps it.
    int getLastPlayed();
    void setLastPlayed(int globalIndex) { lastPlayedPuzzleIndex_ = globalIndex; }

    // Records a won level; when it was the frontier, completes its pack if it was the pack's last
    // and moves progress on by one (past the last level too).
    void levelUpFrom(int globalIndex);
    bool isInProgressToNewLevel() const { return inProgressToNewLevel_; }
    void finishedProgressingToNewLevel() { inProgressToNewLevel_ = false; }
    const std::string& getCompletedPackNameInProgress() const { return completedPackNameInProgress_; }
    void clearCompletedPackNameInProgress() { completedPackNameInProgress_.clear(); }
    void checkForPackCompletion();

    // Grants, seen, the postcards of every pack the progress has passed.
    void getAllPostcardsForCurrentProgress();
    // Adds a pack's postcard unless one with its achievement id is held; reports the achievement.
    void addPostcardForPackWithIndex(int packIndex, bool markAsSeen);
    bool hasPostcardWithAchievementId(const std::string& achievementId) const;
    const std::vector<std::shared_ptr<KivoPuzzlePostcard>>& postcards() const { return postcards_; }

    // Moves progress past levels that already have stars (a record out of step with its stars).
    void doubleCheckMyProgress();
    // Merges a score map from the server, keeping the higher score per level; only keys that name
    // an existing level and whole scores from 0 up count.
    // Dropped entries are counted into `dropped` when given, else logged in one line.
    void cherryPickTopScoresWithDictionary(const plat::Value& scores, DroppedScores* dropped = nullptr);

    // Levels whose best score or stars improved since the last successful upload, each once.
    void addPuzzleIndexToPuzzlesChangedDuringSession(int globalIndex);
    void purgePuzzlesChangedDuringSession();
    // What an upload sends, taken when it starts. Purging with it after the upload succeeded
    // keeps the levels that improved again while it was in flight.
    struct UploadSnapshot {
        std::vector<int> puzzles;
        std::uint64_t changeSerial = 0;
    };
    UploadSnapshot snapshotPuzzlesChangedDuringSession() const;
    void purgePuzzlesChangedDuringSession(const UploadSnapshot& uploaded);
    const std::vector<int>& puzzlesChangedDuringSession() const { return puzzlesChangedDuringSession_; }

    bool hasSufficientDataToContactDB() const;

    void decreaseLife();
    void refillLivesToMaximum();
    const std::shared_ptr<KivoPuzzleLives>& lives() const { return lives_; }

    // The one free lives refill, as the record says. Using it sets the record's word only: the
    // refill's flag in the settings (another file) follows the save that holds the lives, so
    // neither a kill nor a failed write ever leaves the refill spent without its lives.
    bool haveUsedFreeLives() const { return usedFreeLives_; }
    void useFreeLives();

    // The crates the Quests tutorial hands out once: recorded with the crates, so the save that
    // holds them also says they were given (the user-defaults flag that tells the start card, in
    // another file, follows it). Adds them unless recorded; true when added. The caller saves.
    bool grantFirstSupplyCrates(int quantity);
    bool gotFirstSupplyCrates() const { return gotFirstSupplyCrates_; }
    // The hand-out: granted and saved (unless given before); the flag follows the save.
    void handOutFirstSupplyCrates(int quantity);
    // The first quest, handed out once: recorded with the quest, so the save that holds it says
    // it was given, and the user-defaults flag (another file) follows that save. True when not
    // given before.
    bool markFirstQuestGiven();
    bool gotFirstQuest() const { return gotFirstQuest_; }
    // Adds a bought crate pack's quantity and saves.
    void getSupplyCrates(const KPPurchaseItem& item);
    int supplyCrateQuantity() const { return supplyCrateQuantity_; }
    void setSupplyCrateQuantity(int quantity) { supplyCrateQuantity_ = quantity; }
    // Adds (or, negative, takes) crates; the count stops at the bounds of its 32-bit type rather
    // than wrapping over.
    void addSupplyCrates(int amount);
    // The purchase ledger: store purchases whose goods this record holds, by transaction id. Saved
    // with the goods, so a purchase the store hands again is recognised and not granted twice.
    bool hasGrantedPurchase(const std::string& transactionID) const;
    void recordGrantedPurchase(const std::string& transactionID);
    std::size_t grantedPurchaseCount() const { return grantedPurchases_.size(); }
    // Developer action: every level unlocked; saves.
    void unlockAllPuzzles();

    const std::optional<std::string>& facebookAccessToken() const { return facebookAccessToken_; }
    void setFacebookAccessToken(std::optional<std::string> token) { facebookAccessToken_ = std::move(token); }
    const std::optional<std::string>& facebookEmail() const { return facebookEmail_; }
    void setFacebookEmail(std::optional<std::string> email) { facebookEmail_ = std::move(email); }

    const std::shared_ptr<KivoPuzzle>& currentPuzzle() const { return currentPuzzle_; }
    // Another level (or none) in place of the interrupted one gives back the power-ups kept for it
    // (and the paid one on its board).
    void setCurrentPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    // The interrupted level goes for `why` (an update, no scene to restore it into): what its round
    // held is given back, each line saying what it was and why. Not saved here.
    void dropInterruptedLevel(const std::string& why);

    // Paid power-ups granted while the interrupted level was played and not yet on its board
    // (power-up codes 1 to 7, oldest first). They belong to that level: saved with it, put on its
    // board when it is restored, and given back as one supply crate each when the level goes
    // without being played again.
    const std::vector<int>& powerUpsForCurrentPuzzle() const { return powerUpsForCurrentPuzzle_; }
    // Keeps a paid power-up for `puzzle`, which must be the interrupted level; otherwise (or for a
    // code that is no paid power-up) it is given back at once. False when given back.
    bool keepPowerUpForPuzzle(const KivoPuzzle& puzzle, int powerUpType);
    // Takes one kept power-up of the type off the list; false when none of that type is kept.
    bool takePowerUpForCurrentPuzzle(int powerUpType);
    // A paid power-up with no level to go into: one supply crate each, so nothing paid for is lost.
    void giveBackPowerUps(int count, const std::string& why);

    // The power-up that was on the interrupted level's board waiting for its tap when the level
    // was saved (a bomb, an expander, the bomb of moves and bomb), or whose effect was still to
    // come (the extinguisher or ice pick of a bundle, acting a moment after it is given): part of
    // the saved round, so the restored level gets it back on its board, where it acts once. Paid, it is given back as a supply crate when the
    // level goes without being played again; a free first take is not.
    // A supply crate's prize is kept the same way from the crate's tap until its effect has acted
    // (a fire freeze while it holds, with the moves it has left), paid with the crate.
    struct PowerUpOnBoard {
        PowerUpOnBoard() = default;
        PowerUpOnBoard(int type, bool isPaid, std::optional<int> left = std::nullopt)
            : powerUpType(type), paid(isPaid), quantity(left) {}
        int powerUpType = 0;
        bool paid = false;
        // What is left of its quantity (a fire freeze's moves); none: as a fresh one has.
        std::optional<int> quantity;
        bool operator==(const PowerUpOnBoard&) const = default;
    };
    const std::optional<PowerUpOnBoard>& powerUpOnBoardForCurrentPuzzle() const { return powerUpOnBoard_; }
    // Saved with `puzzle`, which must be the interrupted level: what waits on its board now (none
    // when nothing does; what was kept before was used or ran out with the round).
    void keepPowerUpOnBoardForPuzzle(const KivoPuzzle& puzzle, std::optional<PowerUpOnBoard> powerUp);
    // Takes it off the record: the level's running scene holds it on its board from now on.
    std::optional<PowerUpOnBoard> takePowerUpOnBoardForCurrentPuzzle();

    // The paid power-up that went onto the interrupted level's board (its code). The saved level
    // holds what it gave (the limiter it set, the power-up waiting on the board), so the level
    // stays in the record, saved again as its round goes on, until that round ends in play: a
    // game killed at any moment of the round restores it with the power-up, once. Given back as
    // a supply crate when the level goes without being played again.
    std::optional<int> paidPowerUpInForceForCurrentPuzzle() const;
    // A supply crate's prize in force is held the same way (its code, 8 to 18): the crate was spent
    // on the round, and the round stays in the record until it ends.
    // Marks the paid power-up put on the board of `puzzle`, which must be the interrupted level;
    // otherwise (or for a code that is no paid power-up) it is given back at once. False then.
    bool holdPaidPowerUpInForceForPuzzle(const KivoPuzzle& puzzle, int powerUpType);
    // The free first take of an offered power-up (codes 1 to 7), held as a paid one is: its round
    // stays in the record until it ends in play. The record lists its kind as spent; the kind's
    // flag in the user defaults follows the record's saves (and its load), set with the round's
    // save, cleared with the save of a record that freed it (the level gone without being played
    // again: nothing is given back as bought). So at every instant the saved record holds the take
    // either free (nothing held) or in force in the saved round, and the flag says so or is set
    // again by the next load.
    std::optional<int> freePowerUpInForceForCurrentPuzzle() const;
    bool holdsPowerUpInForceForCurrentPuzzle() const { return powerUpInForce_.has_value(); }
    // False (nothing held, logged) when `puzzle` is not the interrupted level or for a code no
    // offer gives.
    bool holdFreePowerUpInForceForPuzzle(const KivoPuzzle& puzzle, int powerUpType);
    // Whether the free first use of a sold kind is spent, as the record says: the lives refill's
    // (code 0) or an offered power-up's take (codes 1 to 7). The run's one answer, whatever the
    // settings' flag (which follows the record's saves) holds now. Other kinds are never sold.
    bool isFreeFirstUseSpent(int powerUpType) const;
    // A bought one of the kind put on its board spends the kind's free first take too (with add
    // moves and add time together); it is not freed when its round goes.
    void spendFreeTake(int powerUpType);
    // The return to the front: the interrupted level is dropped from the record (it is on the
    // running scene, or was restored into it), unless it holds a round in force or paid
    // power-ups not yet on its board. A power-up saved waiting on its board is taken off the
    // record in any other case: the running board holds it. Not saved here.
    void letGoOfInterruptedLevelAtReturn();
    // A supply crate opened at the start of `puzzle`'s round, its prize `prizeType` drawn: one crate
    // fewer, and in the same record the level becomes the interrupted one with the prize in force
    // and still to go onto its board. The caller saves once, so at every instant the crate is the
    // player's or in the round the next start restores. False (nothing changed) without a crate or
    // for a code no crate holds.
    bool openSupplyCrateForPuzzle(const std::shared_ptr<KivoPuzzle>& puzzle, int prizeType);
    // Whether the interrupted level holds something paid: power-ups waiting for its board or one
    // in force on it.
    bool holdsPaidPowerUpsForCurrentPuzzle() const;
    // Whether the record holds the interrupted level's round: something paid, or a free take in
    // force. Such a level stays in the record until its round ends.
    bool holdsRoundOfCurrentPuzzle() const;
    // The interrupted level's round ended in play (won, lost for good, left or played again): the
    // level goes from the record with its round; paid power-ups that never reached its board are
    // given back. Not saved here: the caller saves with what ended the round.
    void endRoundOfCurrentPuzzle();
    const std::shared_ptr<KPQuest>& currentQuest() const { return currentQuest_; }
    void setCurrentQuest(std::shared_ptr<KPQuest> quest) { currentQuest_ = std::move(quest); }
    const std::optional<double>& timeForNextQuest() const { return timeForNextQuest_; }
    void setTimeForNextQuest(std::optional<double> date) { timeForNextQuest_ = date; }

    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    // Reads the keys, then mends what the game cannot play with (each mend logged): progress
    // outside 1..levels + 1, stars outside 0..3, negative scores, missing lives, a quest without a
    // goal, an interrupted level that cannot be played, a next-quest time that is no calendar
    // date. The interrupted level, the lives and the quest are read apart: damage in one of them
    // drops it (lives start full) and keeps the rest of the record.
    static std::shared_ptr<KivoPuzzlePlayerMe> initWithCoder(plat::Decoder& decoder);
    // True when a saved level can be played again: a dot layout of equal rows, a tile layout of
    // the same shape (when there is one), every cell well formed, and its numbers in range (a
    // known level type, a place in the numbering, limits, goal amounts and star scores from 0).
    static bool isRestorableLevel(const KivoPuzzle& puzzle);

private:
    void decodeMeKeys(plat::Decoder& decoder);
    void mendAfterLoading();
    void afterLoading();
    // What the run's own load does beyond the record itself (not for a look).
    void takeEffectInTheRun();
    void tellProgress() const;
    // Drops what the record holds for the interrupted level and gives back what was paid in it.
    void dropPowerUpsForCurrentPuzzle(const std::string& why);
    // The run's own load. The settings' flags that follow the record's one-time grants (the free
    // takes spent, the free lives refill, the first quest, the first supply crates) may be out of
    // step with it: a kill between the two writes, a flag's write that failed, settings this run
    // could not read. A record that knows a grant decides its flag both ways; one that does not (a
    // record from a build before the grant's key, or a new one) learns the grant from the flag,
    // added to what it spent meanwhile (a spent flag stays spent), but only from settings this run
    // read: with the settings kept the grant stays not known. What the load changes, and what it
    // could not learn, is said in one line. Settings this run could not read are set in memory only.
    void settleGrantFlagsAtLoad();
    // Adds to each grant the record does not know what its flag says, and knows them all from then on.
    void learnGrantsFromFlags();
    // Sets every flag that follows a grant to what the record says: both ways for a grant the record
    // knows, only a given one for a grant it does not (its flag may say more). What changed, as
    // phrases.
    std::vector<std::string> makeFlagsFollowRecord() const;
    // The grants the record does not know, as one phrase; empty when it knows them all.
    std::string grantsNotKnownText() const;
    // Whether a paid power-up of this code may be kept for `puzzle`: a power-up a level sells, and
    // `puzzle` the interrupted level. Otherwise it is given back at once, with a log line.
    bool isPaidPowerUpOfCurrentPuzzle(const KivoPuzzle& puzzle, int powerUpType);

    LevelResults stars_;
    int lastPlayedPuzzleIndex_ = 1;
    bool inProgressToNewLevel_ = false;
    std::string completedPackNameInProgress_;
    bool usedFreeLives_ = false;
    bool gotFirstSupplyCrates_ = false;
    bool gotFirstQuest_ = false;
    int supplyCrateQuantity_ = 0;
    std::shared_ptr<KivoPuzzleLives> lives_;
    std::optional<std::string> facebookAccessToken_;
    std::optional<std::string> facebookEmail_;
    std::vector<int> puzzlesChangedDuringSession_;
    std::vector<std::shared_ptr<KivoPuzzlePostcard>> postcards_;
    std::shared_ptr<KivoPuzzle> currentPuzzle_;
    std::vector<int> powerUpsForCurrentPuzzle_;
    std::optional<PowerUpOnBoard> powerUpOnBoard_;
    // The power-up in force on the interrupted level's board, and whether it was paid for.
    struct PowerUpInForce {
        int powerUpType = 0;
        bool paid = true;
    };
    std::optional<PowerUpInForce> powerUpInForce_;
    std::shared_ptr<KPQuest> currentQuest_;
    std::optional<double> timeForNextQuest_;
    std::set<std::string> grantedPurchases_;
    // The kinds (codes 1 to 7) whose free first take is spent: taken (held in force, or used by a
    // round that ended) and not given back, or a bought one of the kind put on a board. The user
    // defaults' flags follow it, so a start that cannot read the settings gives no take free a
    // second time, and one whose flag's write failed gives a freed take free again.
    std::set<int> freeTakesSpent_;

    // Which grants the record knows whole: read from its key, or learnt from settings that were
    // read. The run's load of a new record (none on the disk, or none it could read) knows none; a
    // record made in memory from nothing (the creation values) knows it holds none. A grant not
    // known is learnt from the settings' flag by a load that can read them. Until then a save does
    // not write its key as if it knew: a given one is written given, one not given is left out, and
    // the free takes spent so far go under "freeTakesKnownSpent" (the others not known) in place of
    // "freeTakesSpent".
    struct GrantsKnown {
        bool freeTakesSpent = false;
        bool usedFreeLives = false;
        bool gotFirstSupplyCrates = false;
        bool gotFirstQuest = false;
    };
    static constexpr GrantsKnown kEveryGrantKnown{true, true, true, true};
    GrantsKnown grantsKnown_ = kEveryGrantKnown;
    // Not archived: what waits for the next save that reaches the disk.
    mutable std::vector<std::function<void()>> afterNextSave_;

    // Not archived: read for a look (storedRecord), so it changes nothing and is never saved.
    bool isALook_ = false;
    // Not archived: when each changed level last changed, so an upload purges only what it sent.
    std::uint64_t changeSerial_ = 0;
    std::map<int, std::uint64_t> lastChangeSerial_;
};

}  // namespace zel

#pragma once
// The rules of one run of a level. The scene that plays the level makes one, hands it every
// scoring event of the board in the order the board reports them, and asks it to start, pause,
// reset and end the round. It counts the level's limiter down (moves, or seconds on a one-second
// clock of the main run loop), adds points to the level's running score, counts the level's goals
// and the player's daily-quest goal, decides when the round is won or has run out, and reports to
// its delegate. It keeps no copy of the level: it reads and writes the scene's KivoPuzzle.
//
// States: playing (no flag), paused, waiting to be over (won or run out; the scene ends the round
// at the next settle of the board with gameOver), over (until resetRound, or until the scene clears
// the flags to continue the round). The clock of a timed level runs only while playing, not paused
// and with seconds left: setting the round waiting or over stops it.
#include <memory>

#include "game/KivoPuzzleModeDelegate.h"
#include "model/KivoPuzzle.h"
#include "platform/Timer.h"

namespace zel {

class Dot;
class KivoBoardTile;
class KivoSpecialMoveSquare;

class KivoPuzzleMode : public std::enable_shared_from_this<KivoPuzzleMode> {
public:
    // Seconds between two ticks of a timed level's clock.
    static constexpr double kClockInterval = 1.0;
    // A timed level ticks audibly from this many seconds left down to 0.
    static constexpr int kTickingSeconds = 5;
    static constexpr const char* kTickSound = "zezuClick.caf";

    // The rules of a run of that level; a level without goals, and every fixed board, get their
    // default goals first.
    static std::shared_ptr<KivoPuzzleMode> puzzleModeWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    ~KivoPuzzleMode();
    KivoPuzzleMode(const KivoPuzzleMode&) = delete;
    KivoPuzzleMode& operator=(const KivoPuzzleMode&) = delete;

    // Starts a timed level's clock (once; not while the round is over or paused).
    void startRound();
    void pauseGame();
    // Takes the clock up again only while the round is playing and seconds are left.
    void unpauseGame();
    // A replay: multiplier 1, one restart more, every flag cleared, the level back at its start.
    void resetRound();
    // The end of the round: over, then success when the level is won, failure otherwise (a failure
    // already reported when the time ran out is not reported again).
    void gameOver();
    // One unit of the limiter used: a move, a second, or one step of the end-of-level bonus.
    void updateLimiter();

    void scoreDotThatWasRemoved(const Dot& dot);
    void scoreTileThatWasRemoved(const KivoBoardTile& tile);
    void scoreSquareThatWasCreated(const KivoSpecialMoveSquare& square);
    // Counts only for a daily quest of made bombs; scores nothing.
    void scoreBombThatWasCreated(const Dot& bomb);
    // End-of-level bonus: added as they are, no goal counted, no win test.
    void addBonusPoints(int points);

    void cleanUpTimer();
    void cleanUpBeforeDeallocation();

    std::shared_ptr<KivoPuzzleModeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KivoPuzzleModeDelegate>& delegate) { delegate_ = delegate; }
    int restartCount() const { return restartCount_; }
    void setRestartCount(int count) { restartCount_ = count; }
    int scoreMultiplier() const { return scoreMultiplier_; }
    void setScoreMultiplier(int multiplier) { scoreMultiplier_ = multiplier; }
    bool gameIsOver() const { return gameIsOver_; }
    void setGameIsOver(bool over);
    bool gameIsWaitingToBeOver() const { return gameIsWaitingToBeOver_; }
    void setGameIsWaitingToBeOver(bool waiting);
    bool gameIsPaused() const { return gameIsPaused_; }
    void setGameIsPaused(bool paused) { gameIsPaused_ = paused; }
    // The running clock of a timed level, or none.
    const std::shared_ptr<plat::Timer>& modeTimer() const { return modeTimer_; }
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }

private:
    explicit KivoPuzzleMode(std::shared_ptr<KivoPuzzle> puzzle);

    void checkForDefaultGoals();
    // After a dot, tile or square score: a won level makes the round wait (never a fixed board).
    void checkForGameWin();
    void addPoints(int scoreValue);
    // Every level goal of a matching type counts one per matching entry.
    void countLevelGoals(const KivoPuzzle::GoalList& kinds);
    // The daily quest's goal counts one per matching entry; bombs only when `bombsCount`.
    void countQuestGoal(const KivoPuzzle::GoalList& kinds, bool bombsCount);
    bool isTimed() const;
    bool isFixedBoard() const;
    void startClock();
    void stopClock();
    void timeRanOut();

    bool gameIsOver_ = false;
    bool gameIsWaitingToBeOver_ = false;
    bool gameIsPaused_ = false;
    std::weak_ptr<KivoPuzzleModeDelegate> delegate_;
    int restartCount_ = 0;
    int scoreMultiplier_ = 1;
    std::shared_ptr<plat::Timer> modeTimer_;
    std::shared_ptr<KivoPuzzle> puzzle_;
    // The time ran out in this round and its failure was reported.
    bool timeUpFailureReported_ = false;
};

}  // namespace zel

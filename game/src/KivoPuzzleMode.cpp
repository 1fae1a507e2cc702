#include "game/KivoPuzzleMode.h"

#include <utility>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoSpecialMoveSquare.h"
#include "fw/AudioEngine.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/RunLoop.h"

namespace zel {

namespace {

// The goal of the player's current daily quest, or none.
std::shared_ptr<KivoPuzzleGoal> currentQuestGoal() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me || !me->currentQuest()) return nullptr;
    return me->currentQuest()->questGoal();
}

}  // namespace

std::shared_ptr<KivoPuzzleMode> KivoPuzzleMode::puzzleModeWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    std::shared_ptr<KivoPuzzleMode> mode(new KivoPuzzleMode(std::move(puzzle)));
    mode->checkForDefaultGoals();
    return mode;
}

KivoPuzzleMode::KivoPuzzleMode(std::shared_ptr<KivoPuzzle> puzzle) : puzzle_(std::move(puzzle)) {}

KivoPuzzleMode::~KivoPuzzleMode() { stopClock(); }

void KivoPuzzleMode::checkForDefaultGoals() {
    if (puzzle_->goalsList().empty() || isFixedBoard()) puzzle_->addDefaultGoals();
}

bool KivoPuzzleMode::isTimed() const { return puzzle_->puzzleType() == kTimed; }
bool KivoPuzzleMode::isFixedBoard() const { return puzzle_->puzzleType() == kFixed; }

// ---- the clock ------------------------------------------------------------------------------------

void KivoPuzzleMode::startClock() {
    if (!isTimed() || modeTimer_) return;
    // The run loop keeps the timer; the rules may be gone when it fires.
    std::weak_ptr<KivoPuzzleMode> weakSelf = weak_from_this();
    modeTimer_ = plat::RunLoop::main().scheduleTimer(kClockInterval, true, [weakSelf](plat::Timer&) {
        if (auto self = weakSelf.lock()) self->updateLimiter();
    });
}

void KivoPuzzleMode::stopClock() {
    if (!modeTimer_) return;
    modeTimer_->invalidate();
    modeTimer_.reset();
}

void KivoPuzzleMode::startRound() {
    // A round paused before it started takes its clock up when it is unpaused. With no time left
    // there is nothing to count down (a restored round waiting on a bomb's tap).
    if (gameIsOver_ || gameIsPaused_ || puzzle_->limiterAmount() <= 0) return;
    startClock();
}

void KivoPuzzleMode::pauseGame() {
    stopClock();
    gameIsPaused_ = true;
}

void KivoPuzzleMode::unpauseGame() {
    gameIsPaused_ = false;
    const bool playing = !gameIsOver_ && !gameIsWaitingToBeOver_;
    if (playing && puzzle_->limiterAmount() > 0) startClock();
}

void KivoPuzzleMode::cleanUpTimer() { stopClock(); }
void KivoPuzzleMode::cleanUpBeforeDeallocation() { stopClock(); }

// ---- the flow of a round --------------------------------------------------------------------------

void KivoPuzzleMode::setGameIsOver(bool over) {
    gameIsOver_ = over;
    if (over) stopClock();
}

void KivoPuzzleMode::setGameIsWaitingToBeOver(bool waiting) {
    gameIsWaitingToBeOver_ = waiting;
    if (waiting) {
        stopClock();
    } else {
        // The round goes on (a continue after the end): a later time-up is a new failure.
        timeUpFailureReported_ = false;
    }
}

void KivoPuzzleMode::resetRound() {
    scoreMultiplier_ = 1;
    ++restartCount_;
    gameIsOver_ = false;
    gameIsWaitingToBeOver_ = false;
    gameIsPaused_ = false;
    timeUpFailureReported_ = false;
    puzzle_->resetPuzzle();
}

void KivoPuzzleMode::gameOver() {
    setGameIsOver(true);
    auto listener = delegate();
    if (puzzle_->checkForPuzzleWin()) {
        if (listener) listener->gameOverWithSuccess();
    } else if (!timeUpFailureReported_) {
        if (listener) listener->gameOverWithFailure();
    }
}

void KivoPuzzleMode::updateLimiter() {
    puzzle_->tickDownPuzzleLimiterAmount();
    // End-of-level ticks and bombs come this way too, and report nothing.
    if (gameIsWaitingToBeOver_) return;
    if (isFixedBoard()) return;
    const int left = puzzle_->limiterAmount();
    if (isTimed() && left <= kTickingSeconds) fw::audioEngine().playEffect(kTickSound);
    if (auto listener = delegate()) listener->gameLimiterUpdated();
    if (left > 0) return;
    setGameIsWaitingToBeOver(true);
    if (isTimed()) timeRanOut();
}

void KivoPuzzleMode::timeRanOut() {
    timeUpFailureReported_ = true;
    // Looked up again: the first report may have dropped the scene.
    if (auto listener = delegate()) listener->gameDidTimeUp();
    if (auto listener = delegate()) listener->gameOverWithFailure();
}

void KivoPuzzleMode::checkForGameWin() {
    if (gameIsWaitingToBeOver_) return;
    if (!puzzle_->checkForPuzzleWin()) return;
    // A fixed board ends when the scene finds it cleared or stuck.
    if (isFixedBoard()) return;
    setGameIsWaitingToBeOver(true);
}

// ---- scoring --------------------------------------------------------------------------------------

void KivoPuzzleMode::addPoints(int scoreValue) {
    if (const auto& stars = puzzle_->stars()) stars->updateStarScore(scoreValue * scoreMultiplier_);
}

void KivoPuzzleMode::countLevelGoals(const KivoPuzzle::GoalList& kinds) {
    for (const auto& goal : puzzle_->goalsList()) {
        for (const auto& kind : kinds) {
            if (kind && kind->goalType() == goal->goalType()) goal->countOne();
        }
    }
}

void KivoPuzzleMode::countQuestGoal(const KivoPuzzle::GoalList& kinds, bool bombsCount) {
    const auto questGoal = currentQuestGoal();
    if (!questGoal) return;
    if (!bombsCount && questGoal->goalType() == kGoalBombs) return;
    for (const auto& kind : kinds) {
        if (kind && kind->goalType() == questGoal->goalType()) questGoal->countOne();
    }
}

void KivoPuzzleMode::scoreDotThatWasRemoved(const Dot& dot) {
    addPoints(dot.scoreValue());
    countLevelGoals(dot.dotTypes());
    // A bomb quest counts bombs made, never bombs cleared.
    countQuestGoal(dot.dotTypes(), false);
    checkForGameWin();
}

void KivoPuzzleMode::scoreTileThatWasRemoved(const KivoBoardTile& tile) {
    addPoints(tile.scoreValue());
    countLevelGoals(tile.tileTypes());
    countQuestGoal(tile.tileTypes(), true);
    checkForGameWin();
}

void KivoPuzzleMode::scoreSquareThatWasCreated(const KivoSpecialMoveSquare& square) {
    addPoints(square.scoreValue());
    countQuestGoal(square.squareTypes(), true);
    checkForGameWin();
}

void KivoPuzzleMode::scoreBombThatWasCreated(const Dot& bomb) { countQuestGoal(bomb.dotTypes(), true); }

void KivoPuzzleMode::addBonusPoints(int points) {
    if (const auto& stars = puzzle_->stars()) stars->updateStarScore(points);
}

}  // namespace zel

/*
 * Builds the "Level Ended" attributes for one attempt. createEventForPuzzle fills the values known
 * at the level's start. The end-of-round setters record the end reason and the pre-bomb limiter
 * and score. tagEvent then recomputes the post-bomb values, counts the attempt and assembles the
 * map, sending empty values as "Not Applicable". The player's progress and lives come from the
 * shared player manager, and attempt counts come from the user defaults.
 */
#include "services/LevelEndedEvent.h"

#include <cstdio>

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoStarScore.h"
#include "platform/UserDefaults.h"

namespace zel {
namespace {

// printf-style number text: "%03d" gives "007", and "-05" for minus five.
std::string numberText(const char* format, long value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The result refers either to the argument or to a static, so it must be copied before the
// argument goes away, as put does at once.
const std::string& orNotApplicable(const std::string& value) {
    static const std::string kNotApplicable = LevelEndedEvent::kNotApplicable;
    return value.empty() ? kNotApplicable : value;
}

}  // namespace

std::string LevelEndedEvent::attemptsKey(int globalIndex) { return "Attempts Level " + std::to_string(globalIndex); }

std::shared_ptr<LevelEndedEvent> LevelEndedEvent::createEventForPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto event = std::make_shared<LevelEndedEvent>();
    event->puzzle_ = std::move(puzzle);
    const KivoPuzzle& level = *event->puzzle_;
    event->previousScreen_ = "Map";
    // A level with index 7 gives "007".
    event->levelNumber_ = numberText("%03ld", level.puzzleIndex());
    event->limiterAmountAtStart_ = numberText("%03ld", level.limiterAmount());
    event->levelPackNumber_ =
        numberText("%03ld", KivoPuzzlePackFactory::sharedFactory().getIndexOfPackWithPuzzle(event->puzzle_));
    event->tutorialDisplayed_ = level.tutorialPackName() ? "YES" : "NO";
    // Any other puzzle type leaves the mode empty, which is sent as "Not Applicable".
    switch (level.puzzleType()) {
        case kMoves: event->gameMode_ = "Moves"; break;
        case kTimed: event->gameMode_ = "Timed"; break;
        case kFixed: event->gameMode_ = "Fixed"; break;
        default: break;
    }
    event->totalNumberOfObjectives_ = numberText("%ld", static_cast<long>(level.goalsList().size()));
    // Only the first five goals get a required amount. With seven goals the total reads "7", but
    // only objectives 1 to 5 are filled.
    for (std::size_t i = 0; i < level.goalsList().size() && i < kReportedGoals; ++i) {
        event->objectives_[i].required = numberText("%03ld", level.goalsList()[i]->targetAmount());
    }
    return event;
}

void LevelEndedEvent::setGameOverAttributes() {
    setEndReasonForGameOver();
    setPreBombAttributes();
}

void LevelEndedEvent::setBackToMapAttributes() {
    endReason_ = "Leave Puzzle";
    setPreBombAttributes();
}

void LevelEndedEvent::setReplayAttributes() {
    endReason_ = "Replay";
    setPreBombAttributes();
}

void LevelEndedEvent::setPreBombAttributes() {
    // Fixed levels keep no remaining limiter, so it is sent as "Not Applicable".
    if (puzzle_->puzzleType() != kFixed) limiterAmountRemaining_ = numberText("%03ld", puzzle_->limiterAmount());
    // A score of 850 gives "0850"; without a star score it gives "0000".
    numberOfPointsPreBomb_ = numberText("%04ld", puzzle_->stars() ? puzzle_->stars()->currentScore() : 0);
}

void LevelEndedEvent::setPostBombAttributes() {
    const auto& goals = puzzle_->goalsList();
    long completed = 0;
    // A goal counts as completed once its current amount reaches the target; overshooting still
    // counts as one.
    for (const auto& goal : goals) completed += goal->currentAmount() >= goal->targetAmount() ? 1 : 0;
    completedNumberOfObjectives_ = numberText("%ld", completed);
    const int score = puzzle_->stars() ? puzzle_->stars()->currentScore() : 0;
    numberOfPointsPostBomb_ = numberText("%04ld", score);
    numberOfStarsEarned_ = numberText("%ld", puzzle_->stars() ? puzzle_->stars()->getStarsByScore(score) : 0);
    for (std::size_t i = 0; i < goals.size() && i < kReportedGoals; ++i) {
        objectives_[i].completed = numberText("%03ld", goals[i]->currentAmount());
        // Negative when short of the target: current 3 against a target of 10 gives "-07".
        objectives_[i].difference = numberText("%03ld", goals[i]->currentAmount() - goals[i]->targetAmount());
    }
}

void LevelEndedEvent::setEndReasonForGameOver() {
    // A win outranks the limiter reason. The win is first-time when the level's index is not below
    // the player's progress. With progress 12, level 7 gives "Success 2nd or Later" and level 12
    // gives "Success 1st Time". If this win had already advanced the progress, a first win would
    // read as a repeat.
    if (puzzle_->checkForPuzzleWin()) {
        const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
        const bool beatenBefore = me && puzzle_->puzzleIndex() < me->getProgress();
        endReason_ = beatenBefore ? "Success 2nd or Later" : "Success 1st Time";
        return;
    }
    switch (puzzle_->puzzleType()) {
        case kTimed: endReason_ = "Out Of Time"; break;
        case kMoves: endReason_ = "Out Of Moves"; break;
        case kFixed: endReason_ = "No More Possible Moves"; break;
        default: break;
    }
}

int LevelEndedEvent::getAttemptNumber() const {
    auto& defaults = plat::UserDefaults::standard();
    const std::string key = attemptsKey(puzzle_->puzzleIndex());
    // Read, add one, write back: a stored 2 becomes 3 and is returned. Each call counts an attempt
    // even though the method is const.
    const auto attempt = defaults.integerForKey(key) + 1;
    defaults.setInteger(attempt, key);
    return static_cast<int>(attempt);
}

plat::Value::Map LevelEndedEvent::tagEvent() {
    // Post-bomb values are taken from the level as it is now, and each call counts another
    // attempt.
    setPostBombAttributes();
    attemptNumber_ = numberText("%03ld", getAttemptNumber());
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    // With no local player or no lives record, 0 lives are reported.
    const int lives = me && me->lives() ? me->lives()->currentNumberOfLives() : 0;

    plat::Value::Map attributes;
    const auto put = [&attributes](const std::string& name, const std::string& value) {
        attributes[name] = orNotApplicable(value);
    };
    put("End Reason", endReason_);
    put("Level #", levelNumber_);
    put("Level Pack #", levelPackNumber_);
    put("# of lives remaining", numberText("%ld", lives));
    put("Used Supply Crate", usedSupplyCrate_ ? "YES" : "NO");
    put("Attempt #", attemptNumber_);
    put("Game Mode", gameMode_);
    put("Tutorial Displayed", tutorialDisplayed_);
    put("Post-level Action", postLevelAction_);
    put("Post-level Button", postLevelButton_);
    put("Previous Screen", previousScreen_);
    put("Limiter - At Start", limiterAmountAtStart_);
    put("Limiter - At Completion", limiterAmountRemaining_);
    put("Time to Load Level", timeToLoadTimer_);
    put("# of Objectives - Total", totalNumberOfObjectives_);
    put("# of Objectives - Completed", completedNumberOfObjectives_);
    put("# of Stars Earned", numberOfStarsEarned_);
    put("# of Points Earned - Pre-bomb", numberOfPointsPreBomb_);
    put("# of Points Earned - Post-bomb", numberOfPointsPostBomb_);
    // Always five slots of three attributes each; slots without a goal are sent as "Not
    // Applicable".
    for (int i = 0; i < kReportedGoals; ++i) {
        const std::string objective = "Objective " + std::to_string(i + 1);
        put(objective + " - Required", objectives_[i].required);
        put(objective + " - Completed", objectives_[i].completed);
        put(objective + " - Difference", objectives_[i].difference);
    }
    return attributes;
}

}  // namespace zel

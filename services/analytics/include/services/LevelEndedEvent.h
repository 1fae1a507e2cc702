#pragma once
// The record of one attempt at one level, sent to analytics as "Level Ended" when the attempt ends
// (the level is left or replayed). The gameplay scene opens it when it shows the level and fills
// in what happened; the rest is read from the level and the local player when it is sent, so it
// must be sent while the level still holds the state in which the attempt ended.
//
// It also keeps the per-level attempt counter ("Attempts Level %d" in the user defaults), which
// counts every record sent for the level and is never reset.
#include <memory>
#include <string>

#include "platform/Value.h"

namespace zel {

class KivoPuzzle;

class LevelEndedEvent {
public:
    static constexpr const char* kEventName = "Level Ended";
    static constexpr const char* kNotApplicable = "Not Applicable";
    static constexpr int kReportedGoals = 5;

    // A new record: previous screen "Map", and what the level says at its start.
    static std::shared_ptr<LevelEndedEvent> createEventForPuzzle(std::shared_ptr<KivoPuzzle> puzzle);

    // The end reason of a round that ended (before the bonus and before a win is recorded), then
    // the pre-bomb values.
    void setGameOverAttributes();
    // Left from the side menu: "Leave Puzzle"; restarted from it: "Replay"; then the pre-bomb values.
    void setBackToMapAttributes();
    void setReplayAttributes();
    void setPreBombAttributes();
    void setPostBombAttributes();
    void setEndReasonForGameOver();
    // Counts one more attempt at the level and answers the new count.
    int getAttemptNumber() const;
    // The 34 attributes as sent (empty values already "Not Applicable"); counts the attempt.
    plat::Value::Map tagEvent();

    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::string& endReason() const { return endReason_; }
    const std::string& previousScreen() const { return previousScreen_; }
    const std::string& postLevelAction() const { return postLevelAction_; }
    const std::string& postLevelButton() const { return postLevelButton_; }
    bool usedSupplyCrate() const { return usedSupplyCrate_; }
    void setEndReason(std::string reason) { endReason_ = std::move(reason); }
    void setPreviousScreen(std::string screen) { previousScreen_ = std::move(screen); }
    void setPostLevelAction(std::string action) { postLevelAction_ = std::move(action); }
    void setPostLevelButton(std::string button) { postLevelButton_ = std::move(button); }
    void setUsedSupplyCrate(bool used) { usedSupplyCrate_ = used; }

    static std::string attemptsKey(int globalIndex);

private:
    struct Objective {
        std::string required;
        std::string completed;
        std::string difference;
    };

    std::shared_ptr<KivoPuzzle> puzzle_;
    bool usedSupplyCrate_ = false;
    std::string endReason_;
    std::string levelNumber_;
    std::string levelPackNumber_;
    std::string tutorialDisplayed_;
    std::string gameMode_;
    std::string limiterAmountAtStart_;
    std::string totalNumberOfObjectives_;
    std::string previousScreen_;
    std::string postLevelAction_;
    std::string postLevelButton_;
    std::string limiterAmountRemaining_;
    std::string numberOfPointsPreBomb_;
    std::string completedNumberOfObjectives_;
    std::string numberOfStarsEarned_;
    std::string numberOfPointsPostBomb_;
    std::string attemptNumber_;
    std::string timeToLoadTimer_;
    Objective objectives_[kReportedGoals];
};

}  // namespace zel

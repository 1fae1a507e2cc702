#pragma once
// One level goal as a small view: the goal's icon over its count. The count can bump the icon, and
// once the goal is reached the view plays a sound and swaps icon and count for a dot of the goal's
// colour with a check mark.
//
// The view is S by S (50 points, 100 on an iPad) with anchor (0, 0) and its children around its
// origin, which is its visual centre. It raises its own position by 3 points (6) when built, so a
// row that keeps each view's y shows the icon a little higher than the row's middle.
//
// The owner keeps the view in step: it writes `currentAmount` and the label's text as the goal
// counts, and sets `goalCompleted` before calling goalCompleteSwitchIcon, so the switch runs once.
// A goal already reached when the view is built shows the check at once, silently.
#include <memory>

#include "fw/Node.h"

namespace fw {
class Label;
class Sprite;
}  // namespace fw

namespace zel {

class KivoPuzzleGoal;

class KivoHUDGameGoal : public fw::Node {
public:
    static constexpr const char* kGoalAchievedSound = "goalAchieved.caf";
    static constexpr const char* kAmountFont = "GothamMedium";

    // Seconds of the switch to the check mark: each part waits, then scales.
    static constexpr double kIconHideDelay = 0.25;
    static constexpr double kLabelHideDelay = 0.35;
    static constexpr double kHideDuration = 0.5;
    static constexpr double kCheckShowDelay = 0.55;
    static constexpr double kCheckShowDuration = 0.65;

    static std::shared_ptr<KivoHUDGameGoal> goalWithGoal(std::shared_ptr<KivoPuzzleGoal> goal);

    // A ripple on plain coloured dots, anchors and blank dots (exactly those classes); other icons
    // stay still.
    void bumpIcon();
    // The sound, then icon and count shrink away and the checked dot bounces in.
    void goalCompleteSwitchIcon();

    const std::shared_ptr<KivoPuzzleGoal>& goal() const { return goal_; }
    int currentAmount() const { return currentAmount_; }
    void setCurrentAmount(int amount) { currentAmount_ = amount; }
    bool goalCompleted() const { return goalCompleted_; }
    void setGoalCompleted(bool completed) { goalCompleted_ = completed; }
    int hudType() const { return hudType_; }
    void setHudType(int type) { hudType_ = type; }
    // Null for a goal type without an icon.
    const std::shared_ptr<fw::Node>& goalIcon() const { return goalIcon_; }
    const std::shared_ptr<fw::Label>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<fw::Sprite>& goalCompleteIcon() const { return goalCompleteIcon_; }
    const std::shared_ptr<fw::Sprite>& goalCompleteIconCheck() const { return goalCompleteIconCheck_; }

private:
    void addGoalIconAndAmountLabel();
    void addGoalCompleteIcon();

    bool goalCompleted_ = false;
    int currentAmount_ = 0;
    std::shared_ptr<KivoPuzzleGoal> goal_;
    int hudType_ = 0;
    std::shared_ptr<fw::Node> goalIcon_;
    std::shared_ptr<fw::Label> amountLabel_;
    std::shared_ptr<fw::Sprite> goalCompleteIcon_;
    std::shared_ptr<fw::Sprite> goalCompleteIconCheck_;
};

}  // namespace zel

#pragma once
// The daily quest's goal as a small view: the quest icon and a "current / target" text, in a row
// (hud type 0: the end-of-level card) or in a column (any other type: the quest pop-up and the
// map's quest panel).
//
// Row views are 66 by 22 points (132 by 44 on an iPad), column views S by S (50, 100 on an iPad);
// anchor (0, 0), children around the origin, which is the visual centre. A column view raises its
// own position by 6 points (12).
//
// Built with the tick flag, the text first shows the amount from before the level; the tick-up
// then changes it once, straight to the current amount (capped at the target), with a green pulse.
#include <memory>
#include <string>

#include "fw/Node.h"

namespace fw {
class Label;
class Sprite;
}  // namespace fw

namespace zel {

class KivoPuzzleGoal;

class KivoHUDQuestGoal : public fw::Node {
public:
    static constexpr const char* kProgressFont = "GothamMedium";
    static constexpr float kRowIconScale = 0.6667f;

    // Seconds and scale of the tick-up's pulse.
    static constexpr double kPulseTintDuration = 0.1;
    static constexpr double kPulseScaleDuration = 0.12;
    static constexpr float kPulseScale = 1.2f;

    static std::shared_ptr<KivoHUDQuestGoal> goalWithGoal(std::shared_ptr<KivoPuzzleGoal> goal, int hudType,
                                                          bool withTickUpdate);

    // After `delay` seconds: the pulse out, the current text, the pulse back to scale 1 and the
    // label's colour of the moment of the call. Nothing when the previous and current amounts are
    // equal; nothing once the view is gone.
    void animateAmountUpdateWithDelay(float delay);

    // "%d / %d": the previous amount (not capped) over the target.
    std::string getPreviousProgressString() const;
    // "%d / %d": the current amount, capped at the target, over the target.
    std::string getCurrentProgressString() const;

    bool isRowLayout() const { return hudType_ == 0; }
    // Null for a goal type without a quest icon.
    const std::shared_ptr<fw::Sprite>& goalIcon() const { return goalIcon_; }
    const std::shared_ptr<fw::Label>& progressLabel() const { return progressLabel_; }
    const std::shared_ptr<KivoPuzzleGoal>& goal() const { return goal_; }
    int hudType() const { return hudType_; }

private:
    void addIcon();
    void layOut();

    std::shared_ptr<fw::Sprite> goalIcon_;
    std::shared_ptr<fw::Label> progressLabel_;
    std::shared_ptr<KivoPuzzleGoal> goal_;
    int hudType_ = 0;
};

}  // namespace zel

#pragma once
// One goal: a goal type, the amount to reach, the amounts reached so far and at the start of the
// level, and its point value. The same record tags the goal kinds a dot, tile or square counts for.
#include <memory>
#include <optional>
#include <string>

#include "fw/Geometry.h"
#include "model/GoalIcon.h"
#include "model/QuestGoalIcon.h"
#include "platform/Archivable.h"

namespace plat {
class Decoder;
}  // namespace plat

namespace zel {

// Goal type codes; other values are valid and count for nothing.
enum GoalType : int {
    kGoalAnyZezu = 0,  // shown as a score goal at the start of a level
    kGoalSquares = 1,
    kGoalPurple = 2,
    kGoalBlue = 3,
    kGoalRed = 4,
    kGoalGreen = 5,
    kGoalYellow = 6,
    kGoalPurpleSquares = 7,
    kGoalBlueSquares = 8,
    kGoalRedSquares = 9,
    kGoalGreenSquares = 10,
    kGoalYellowSquares = 11,
    kGoalAnchors = 12,
    kGoalBigZezu = 13,
    kGoalBlankZezu = 14,
    kGoalFire = 15,
    kGoalBombs = 16,
    kGoalBlocks = 17,
    kGoalIce = 18,
    kGoalMagnets = 19,
};

class KivoPuzzleGoal : public plat::Archivable {
public:
    static constexpr const char* kArchiveClassName = "KivoPuzzleGoal";
    // The largest goal amount a level may hold (the level check keeps the target and the amounts
    // reached within plus or minus this). Far above any board's count (the richest built-in goal
    // asks for 133) and small enough that every sum the game makes of a level's goals stays within
    // 32 bits: five goals' points at 10 a unit (5 x 10^8), an amount reached less its target.
    // Counting stops here, so no number of moves can overflow an amount.
    static constexpr int kMostAmount = 10'000'000;

    KivoPuzzleGoal() = default;
    // A goal-kind tag: every amount and the point value 0.
    static std::shared_ptr<KivoPuzzleGoal> goalWithType(int goalType);
    // A goal with a target; its point value is fixed now as target times the type's unit value.
    static std::shared_ptr<KivoPuzzleGoal> goalWithType(int goalType, int targetAmount);

    // Points one unit of the goal type is worth towards the first star: 1 for any zezu and the five
    // colours, 10 for anchors, big zezu and ice, 0 for everything else.
    static int unitValueOfGoalType(int goalType);
    static int getGoalTypeFromDotIndex(int dotCode);

    int getTotalPointValue() const;
    void resetPuzzleGoal();
    // One more of the goal's kind reached (up to kMostAmount).
    void countOne();
    void setPuzzleGoalType(int goalType) { setGoalType(goalType); }

    // Icon of the goal type (a description that the board layer draws), or none.
    std::optional<GoalIcon> getGoalIcon() const;
    // Quest icon image of the goal type, or none.
    std::optional<QuestGoalIcon> getQuestGoalIcon() const;
    // Colour of a goal type, read from the colour theme in force at the call.
    static fw::Color4F getGoalColorFromGoalType(int goalType);

    int goalType() const { return goalType_; }
    int targetAmount() const { return targetAmount_; }
    int currentAmount() const { return currentAmount_; }
    int previousAmount() const { return previousAmount_; }
    int totalPointValue() const { return totalPointValue_; }
    void setGoalType(int goalType) { goalType_ = goalType; }
    void setTargetAmount(int amount) { targetAmount_ = amount; }
    void setCurrentAmount(int amount) { currentAmount_ = amount; }
    void setPreviousAmount(int amount) { previousAmount_ = amount; }
    void setTotalPointValue(int value) { totalPointValue_ = value; }

    // Archive: type and the three amounts; the point value is not kept and reads back as 0.
    std::string archiveClassName() const override { return kArchiveClassName; }
    void encodeWithCoder(plat::Coder& coder) const override;
    static std::shared_ptr<KivoPuzzleGoal> initWithCoder(plat::Decoder& decoder);

private:
    int goalType_ = 0;
    int targetAmount_ = 0;
    int currentAmount_ = 0;
    int previousAmount_ = 0;
    int totalPointValue_ = 0;
};

}  // namespace zel

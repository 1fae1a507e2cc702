/*
 * Creates a square special-move record with a colour, size and goal list. Every square counts
 * towards the general squares goal, and colour indices 0 to 4 also count towards a colour-specific
 * goal.
 */
#include "board/KivoSpecialMoveSquare.h"

namespace zel {

std::shared_ptr<KivoSpecialMoveSquare> KivoSpecialMoveSquare::squareOfColorIndex(int colorIndex, int width,
                                                                                 int height) {
    auto square = std::make_shared<KivoSpecialMoveSquare>();
    square->setColorIndex(colorIndex);
    square->setWidth(width);
    square->setHeight(height);
    square->setScoreValue(0);
    square->setSquareTypes(addSquareTypeViaColorIndex(colorIndex));
    return square;
}

KivoSpecialMoveSquare::GoalList KivoSpecialMoveSquare::addSquareTypeViaColorIndex(int colorIndex) {
    GoalList goals{KivoPuzzleGoal::goalWithType(kGoalSquares)};
    // The colour goal type is an offset from kGoalPurpleSquares: colour 2 gives kGoalPurpleSquares
    // + 2. Any index outside 0 to 4 adds only the general goal.
    if (colorIndex >= 0 && colorIndex <= 4) goals.push_back(KivoPuzzleGoal::goalWithType(kGoalPurpleSquares + colorIndex));
    return goals;
}

std::vector<int> KivoSpecialMoveSquare::goalTypes() const {
    std::vector<int> types;
    for (const auto& goal : squareTypes_) {
        // Null goal entries are skipped, so the result can be shorter than squareTypes_.
        if (goal) types.push_back(goal->goalType());
    }
    return types;
}

}  // namespace zel

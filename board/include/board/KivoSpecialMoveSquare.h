#pragma once
// The record of a released square: how many columns and rows the chain spans, its colour, and the
// goal kinds it counts towards (squares, and squares of its colour). The gameplay scene scores it.
#include <memory>
#include <vector>

#include "model/KivoPuzzleGoal.h"

namespace zel {

class KivoSpecialMoveSquare {
public:
    using GoalList = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

    // Score value 0; goal kinds from the colour index (addSquareTypeViaColorIndex).
    static std::shared_ptr<KivoSpecialMoveSquare> squareOfColorIndex(int colorIndex, int width, int height);
    // A squares goal (type 1), then for colour index 0..4 the squares-of-that-colour goal (7..11).
    static GoalList addSquareTypeViaColorIndex(int colorIndex);

    int width() const { return width_; }
    void setWidth(int v) { width_ = v; }
    int height() const { return height_; }
    void setHeight(int v) { height_ = v; }
    int colorIndex() const { return colorIndex_; }
    void setColorIndex(int v) { colorIndex_ = v; }
    int scoreValue() const { return scoreValue_; }
    void setScoreValue(int v) { scoreValue_ = v; }
    const GoalList& squareTypes() const { return squareTypes_; }
    void setSquareTypes(GoalList goals) { squareTypes_ = std::move(goals); }
    // The goal types of squareTypes, in order.
    std::vector<int> goalTypes() const;

private:
    int width_ = 0;
    int height_ = 0;
    int colorIndex_ = 0;
    int scoreValue_ = 0;
    GoalList squareTypes_;
};

using KivoSpecialMoveSquarePtr = std::shared_ptr<KivoSpecialMoveSquare>;

}  // namespace zel

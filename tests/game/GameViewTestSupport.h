#pragma once
// Levels made up for the in-game views' tests, on the toolkit's running test scene.
#include <memory>
#include <vector>

#include "../ui/UiTestSupport.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoStarScore.h"

namespace zeltest {

struct ViewGoal {
    int type;
    int current;
    int target;
};

// A level of the type with the limiter, goals and thresholds given, its score at 0.
inline std::shared_ptr<zel::KivoPuzzle> makePuzzle(int puzzleType, int limiter, const std::vector<ViewGoal>& goals,
                                                   int star1 = 100, int star2 = 200, int star3 = 300) {
    auto puzzle = std::make_shared<zel::KivoPuzzle>();
    puzzle->setPuzzleType(puzzleType);
    puzzle->setLimiterAmount(limiter);
    zel::KivoPuzzle::GoalList list;
    for (const ViewGoal& spec : goals) {
        auto goal = zel::KivoPuzzleGoal::goalWithType(spec.type, spec.target);
        goal->setCurrentAmount(spec.current);
        list.push_back(goal);
    }
    puzzle->setGoalsList(std::move(list));
    puzzle->setStars(zel::KivoStarScore::starsWithValue1(star1, star2, star3));
    return puzzle;
}

}  // namespace zeltest

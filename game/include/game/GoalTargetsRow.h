#pragma once
// A level's goals as the cards before a level show them: one goal view per goal, in the goals'
// order, each showing its target alone (not the running "current / target"), side by side and
// overlapping slightly, a little more from five goals on so that the row keeps its width.
//
// The row node holds the views around its origin, which is the row's middle. Spacings are phone
// values; an iPad doubles them.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Node;
}

namespace zel {

class KivoHUDGameGoal;
class KivoPuzzleGoal;

struct GoalTargetsRow {
    static constexpr float kSpacing = -4.0f;
    static constexpr float kCrowdedSpacing = -8.0f;
    static constexpr std::size_t kCrowdedGoals = 5;

    // The gap between neighbouring views of a row of `goals` views, in points of this device.
    static float spacingFor(std::size_t goals);
    // The row; `targetText` writes a goal's target as its view shows it.
    static GoalTargetsRow rowWithGoals(const std::vector<std::shared_ptr<KivoPuzzleGoal>>& goals,
                                       const std::function<std::string(int target)>& targetText);

    std::shared_ptr<fw::Node> row;
    std::vector<std::shared_ptr<KivoHUDGameGoal>> views;
};

}  // namespace zel

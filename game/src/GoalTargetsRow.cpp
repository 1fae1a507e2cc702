/*
 * Builds a horizontal row of goal views, one per goal, each amount label showing text made from
 * that goal's target; the caller gets the row node and the views in goal order.
 */
#include "game/GoalTargetsRow.h"

#include "DeviceSized.h"
#include "fw/Label.h"
#include "fw/Node.h"
#include "game/KivoHUDGameGoal.h"
#include "model/KivoPuzzleGoal.h"
#include "ui/KPPositionHelper.h"

namespace zel {

float GoalTargetsRow::spacingFor(std::size_t goals) {
    // Switches to the crowded gap once the count reaches kCrowdedGoals; either gap doubles on an
    // iPad.
    return detail::deviceSized(goals >= kCrowdedGoals ? kCrowdedSpacing : kSpacing);
}

GoalTargetsRow GoalTargetsRow::rowWithGoals(const std::vector<std::shared_ptr<KivoPuzzleGoal>>& goals,
                                            const std::function<std::string(int target)>& targetText) {
    GoalTargetsRow made;
    made.row = fw::Node::create();
    std::vector<std::shared_ptr<fw::Node>> nodes;
    for (const auto& goal : goals) {
        auto view = KivoHUDGameGoal::goalWithGoal(goal);
        view->amountLabel()->setString(targetText(view->goal()->targetAmount()));
        made.views.push_back(view);
        nodes.push_back(view);
    }
    // An empty goal list gives an empty row; the gap is cut to whole points.
    KPPositionHelper::horizontallyAlignSpritesFromArray(nodes, static_cast<int>(spacingFor(goals.size())), *made.row);
    return made;
}

}  // namespace zel

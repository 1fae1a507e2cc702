#pragma once
// The node that draws a goal's icon: the model describes the icon (GoalIcon), the pieces that
// draw it live here. Goal views, pop-ups and the editor show goals through it.
#include <memory>

#include "fw/Node.h"
#include "model/GoalIcon.h"
#include "model/KivoPuzzleGoal.h"

namespace zel {

// A new node for the description: a plain, blank or big dot set to its colour index, an anchor,
// fire or bomb dot, a block tile at its scale, the ice icon, or a (tinted) picture.
std::shared_ptr<fw::Node> makeGoalIconNode(const GoalIcon& icon);
// The goal's icon node, or nullptr for a goal type without an icon.
std::shared_ptr<fw::Node> makeGoalIconNode(const KivoPuzzleGoal& goal);

}  // namespace zel

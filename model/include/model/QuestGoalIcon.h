#pragma once
#include <optional>
#include <string>

#include "fw/Geometry.h"

namespace zel {

// A quest's goal icon: a sprite of the named image, which the quest views and the widget feed
// also read back by name.
struct QuestGoalIcon {
    std::string imageName;
    std::optional<fw::Color3B> tint;

    bool operator==(const QuestGoalIcon&) const = default;
};

}  // namespace zel

#pragma once
// What a goal's icon shows. The model names the piece and how it is set up; the piece classes that
// draw it live in the board layer, which turns a GoalIcon into a node.
#include <optional>
#include <string>

#include "fw/Geometry.h"

namespace zel {

enum class GoalIconKind {
    PlainDot,   // a plain dot of colorIndex
    BlankDot,   // a blank dot set to colorIndex
    BigDot,     // a big dot set to colorIndex
    AnchorDot,
    FireDot,
    BombDot,
    BlockTile,  // a block tile drawn at `scale`
    IceIcon,
    Sprite,     // the sprite frame spriteFrameName, tinted when tint is set
};

struct GoalIcon {
    GoalIconKind kind = GoalIconKind::PlainDot;
    int colorIndex = 0;
    float scale = 1.0f;
    std::string spriteFrameName;
    std::optional<fw::Color3B> tint;

    bool operator==(const GoalIcon&) const = default;
};

}  // namespace zel

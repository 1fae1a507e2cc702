/*
 * Turns a goal's icon description into a display node. The goal overload asks the goal for its
 * icon and, when there is one, passes it to the icon overload, which switches on the icon kind.
 * Plain, blank and big dots are built and recoloured through a small template. The other kinds
 * come from their own factories, with the block tile rescaled and the sprite tinted only when a
 * tint is given.
 */
#include "board/GoalIconNode.h"

#include "board/Dot.h"
#include "board/DotSuperAnchor.h"
#include "board/DotSuperBig.h"
#include "board/DotSuperBlank.h"
#include "board/DotSuperBomb.h"
#include "board/DotSuperFire.h"
#include "board/KivoBlockTile.h"
#include "fw/Sprite.h"
#include "ui/KivoPuzzleIconIce.h"

namespace zel {
namespace {

// D must offer a static dot() whose result accepts setToColor, and the colour is applied before
// the node is handed out.
template <class D>
std::shared_ptr<fw::Node> colouredDot(int colorIndex) {
    auto dot = D::dot();
    dot->setToColor(colorIndex);
    return dot;
}

}  // namespace

std::shared_ptr<fw::Node> makeGoalIconNode(const GoalIcon& icon) {
    switch (icon.kind) {
        case GoalIconKind::PlainDot: return colouredDot<Dot>(icon.colorIndex);
        case GoalIconKind::BlankDot: return colouredDot<DotSuperBlank>(icon.colorIndex);
        case GoalIconKind::BigDot: return colouredDot<DotSuperBig>(icon.colorIndex);
        case GoalIconKind::AnchorDot: return DotSuperAnchor::dot();
        case GoalIconKind::FireDot: return DotSuperFire::dot();
        case GoalIconKind::BombDot: return DotSuperBomb::dot();
        case GoalIconKind::BlockTile: {
            auto block = KivoBlockTile::tileWithBlock();
            block->setScale(icon.scale);
            return block;
        }
        case GoalIconKind::IceIcon: return KivoPuzzleIconIce::iconWithIceIcon();
        case GoalIconKind::Sprite: {
            auto sprite = fw::Sprite::create(icon.spriteFrameName);
            if (icon.tint) sprite->setColor(*icon.tint);
            return sprite;
        }
    }
    // Reached only for a kind value outside the listed cases, and callers then get a null node.
    return nullptr;
}

std::shared_ptr<fw::Node> makeGoalIconNode(const KivoPuzzleGoal& goal) {
    const auto icon = goal.getGoalIcon();
    return icon ? makeGoalIconNode(*icon) : nullptr;
}

}  // namespace zel

#pragma once
// The anchor (code 7): a black piece with the anchor emblem that must be brought down to the
// bottom row. Not clearable by a chain, not touchable, takes no colour; scores 10, goal 12.
#include "board/Dot.h"

namespace zel {

class DotSuperAnchor : public Dot {
public:
    static std::shared_ptr<DotSuperAnchor> dot();
    DotKind kind() const override { return DotKind::Anchor; }
};

}  // namespace zel

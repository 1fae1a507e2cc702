#pragma once
// The magnet (codes 10 to 13): black transparent body with the magnet emblem, the whole piece
// turned by 0, 90, 180 or 270 degrees by its code. Not clearable by a chain, not touchable, takes
// no colour; scores 5, goal 19.
#include "board/Dot.h"

namespace zel {

class DotSuperMagnet : public Dot {
public:
    // A magnet turned by 0 degrees.
    static std::shared_ptr<DotSuperMagnet> dot();
    // A magnet turned by its code: 11 -> 90, 12 -> 180, 13 -> 270 degrees, any other -> 0.
    static std::shared_ptr<DotSuperMagnet> dotWithIndex(int dotCode);
    static float rotationForCode(int dotCode);
    DotKind kind() const override { return DotKind::Magnet; }
};

}  // namespace zel

#pragma once
// The shuffle dot (code 16): joins any chain; clearing it makes the board shuffle after the move.
// Colour index 16, score 1, goal 0.
#include "board/Dot.h"

namespace zel {

class DotSuperShuffle : public Dot {
public:
    static std::shared_ptr<DotSuperShuffle> dot();
    DotKind kind() const override { return DotKind::Shuffle; }
};

}  // namespace zel

#pragma once
// The dynamite dot (codes 30 to 34): a 26-frame animation ("Dynamite_%04d.png", 0.033 s a frame,
// forever) in the dot colour in place of the body. Any chain of two or more that holds one counts
// as a square. Clearable, touchable, multicoloured; score 1; goal kinds 0 and 2 + colour.
#include "board/Dot.h"

namespace zel {

class DotSuperDynamite : public Dot {
public:
    static constexpr int kFrameCount = 26;

    // A dynamite dot of colour index code - 30.
    static std::shared_ptr<DotSuperDynamite> dotWithIndex(int dotCode);
    DotKind kind() const override { return DotKind::Dynamite; }

    // Replaces the body by the animation.
    void addDynamiteAnimation();
};

}  // namespace zel

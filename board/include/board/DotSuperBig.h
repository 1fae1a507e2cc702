#pragma once
// The big dot (codes 20 to 24): a larger body ("dotBig.png", 45 points, 90 on an iPad) in its
// colour that needs two hits: the first only makes it ready (it shrinks to 0.66 of its size), the
// second clears it. Score 10; goal kinds 0, 2 + colour and 13 (13 kept through every colour).
#include "board/Dot.h"

namespace zel {

class DotSuperBig : public Dot {
public:
    static constexpr float kHalfSizeScale = 0.66f;

    static std::shared_ptr<DotSuperBig> dot();
    DotKind kind() const override { return DotKind::Big; }

    // The Dot's sprites, then its own larger set on top; the fields refer to the new ones.
    void init() override;
    // Cleared when ready; otherwise only shrinks to 0.66 and stays.
    void shrinkAndRemove() override;
    // Waits, shrinks to 0 in 0.25 s and removes itself (other running actions go on).
    void shrinkAndRemoveWithDelay(double delay) override;
    // Waits, then scales to 0.66 in 0.25 s; the piece stays.
    void shrinkToHalfSizeWithDelay(double delay);
};

}  // namespace zel

#pragma once
// The bomb (code 17): made where a dot stood (a dot enclosed by a square); it takes over that
// dot's code, goal kinds and score, so the board can put the dot back. Body in the theme's bomb
// background colour under a 30-frame pulse ("bombPulse_%02d.png", 0.033 s a frame, forever) in
// the bomb colour. Not touchable, takes no colour; goal 16 plus those of the dot it replaced.
#include "board/BoardGeneration.h"
#include "board/Dot.h"

namespace zel {

class DotSuperBomb : public Dot {
public:
    static constexpr int kPulseFrameCount = 30;

    static std::shared_ptr<DotSuperBomb> dot();
    DotKind kind() const override { return DotKind::Bomb; }

    void addBombPulseAnimation();
    // Takes over the replaced dot's code (previousIndex), goal kinds (appended) and score;
    // another bomb (or nothing) changes nothing.
    void setPreviousDotParameters(const Dot* replaced);

    int previousIndex() const { return previousIndex_; }
    void setPreviousIndex(int code) { changeRuleField(previousIndex_, code); }
    const fw::SpritePtr& bombPulse() const { return bombPulse_; }
    void setBombPulse(fw::SpritePtr s) { bombPulse_ = std::move(s); }

private:
    int previousIndex_ = 0;
    fw::SpritePtr bombPulse_;
};

}  // namespace zel

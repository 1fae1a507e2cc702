#pragma once
// The blank dot (code 6): transparent body under a ring in the theme's bomb colour; it takes the
// colour of the chain it joins and gives it back (colour index 6) when the chain lets it go. It
// keeps counting as a blank dot (goal 14) through every colour.
#include "board/Dot.h"

namespace zel {

class DotSuperBlank : public Dot {
public:
    static std::shared_ptr<DotSuperBlank> dot();
    DotKind kind() const override { return DotKind::Blank; }

    // The dot's colour, then the ring takes the bombColor of the theme in force.
    void setToColor(int colorIndex) override;
    // The dot's blink, and the body shows in place of the ring for the blink's 0.08 s.
    void blinkBlack() override;

    const fw::SpritePtr& ring() const { return ring_; }
    void setRing(fw::SpritePtr s) { ring_ = std::move(s); }

private:
    fw::SpritePtr ring_;
};

}  // namespace zel

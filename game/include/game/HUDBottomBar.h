#pragma once
// The thin bar along the bottom edge while a level is played: the running score in a circle that
// stands out above the bar, and across the full width the level's three-star bar, whose four
// segments fill as the score passes the thresholds and whose stars light when reached.
//
// The bar is W by h (h 28 points, 56 on an iPad) with anchor (0, 0) and its children around its
// origin, its visual centre. It rests on the bottom edge and waits below the screen, low enough
// that the score circle is hidden too. The owner calls updateStarProgress after every scoring
// event; the star sounds are the score record's own.
#include <memory>

#include "ui/HUD.h"

namespace fw {
class Label;
}

namespace zel {

class KivoPuzzle;
class ProgressBar;

class HUDBottomBar : public HUD {
public:
    static constexpr const char* kScoreFont = "Gotham-XLight";

    static std::shared_ptr<HUDBottomBar> HUDwithBottomStarBarWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    void initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);

    // The segments follow the score, the label shows " %d " of it, and every star the score record
    // reached since the last refresh lights, in the order 1, 2, 3; no star lights twice.
    void updateStarProgress();

    // Slides in at once, whatever the delay.
    void transitionOnScreenWithDelay(float delay) override;

    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<fw::Label>& scoreLabel() const { return scoreLabel_; }
    const std::shared_ptr<ProgressBar>& progressBar() const { return progressBar_; }

private:
    void addCircleAndScore();
    void addStarProgressBar();

    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<fw::Label> scoreLabel_;
    std::shared_ptr<ProgressBar> progressBar_;
};

}  // namespace zel

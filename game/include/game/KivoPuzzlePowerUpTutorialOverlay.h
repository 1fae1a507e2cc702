#pragma once
// Two lines of explanation laid over the board while a granted power-up waits to be used: what it
// does (above the board's rows) and what to do (below them); for the bomb placer the upper line
// names the colour of the one dot the bomb can go on.
//
// The overlay is the board's size; its labels start transparent, fade in and out in 0.3 s, and
// the overlay leaves its parent 0.3 s after fadeOut (a fadeIn meanwhile does not keep it). The
// gameplay scene makes a new one each time and moves the labels to fit its rows.
// Sizes are phone points; an iPad doubles them (the lines sit 150 points in on an iPad).
#include <memory>
#include <string>

#include "fw/Node.h"

namespace fw {
class Label;
}

namespace zel {

class KivoPuzzlePowerUp;

class KivoPuzzlePowerUpTutorialOverlay : public fw::Node {
public:
    static constexpr const char* kFont = "GothamBook";
    static constexpr float kFontSize = 14.0f;
    static constexpr double kFadeSeconds = 0.3;

    static std::shared_ptr<KivoPuzzlePowerUpTutorialOverlay> initWithSize(fw::Size size);

    void addLabelsForPowerUp(const KivoPuzzlePowerUp& powerUp);
    // The bomb-placer instruction for a plain colour code (0 to 4); any other code changes nothing.
    void setBombTutorialStringForDotColor(int colorCode);
    void fadeIn();
    void fadeOut();

    const std::shared_ptr<fw::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<fw::Label>& bottomLabel() const { return bottomLabel_; }

private:
    std::shared_ptr<fw::Label> makeLabel(const std::string& text, fw::Vec2 centre) const;

    std::shared_ptr<fw::Label> topLabel_;
    std::shared_ptr<fw::Label> bottomLabel_;
};

}  // namespace zel

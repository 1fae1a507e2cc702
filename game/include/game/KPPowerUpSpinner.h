#pragma once
// The slot-machine wheel of an opened supply crate: a vertical strip of crate pictures runs behind a
// mask window, slows down on the prize, blinks and hands the prize to its owner.
//
// The prize is drawn when the spinner is made (the owner may read it at once); the strip shows the
// start cell (1) in the window at rest and the prize cell (24) once it has run 23 cells down. The
// decoys are drawn from all nine crates, whatever the owner excluded, and never repeat the decoy
// cell just before them. Applying the prize and removing the spinner are the owner's work.
//
// Times of the show, in seconds from its start: grows to full size at the screen centre by 1.0,
// strip runs 1.0-3.75, blinks 4.25-4.75, end block at 4.75 (once), children faded out by 5.05.
// Sizes are phone points; an iPad doubles them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/ClippingNode.h"

namespace fw {
class Sprite;
}

namespace zel {

class KivoPuzzlePowerUp;

class KPPowerUpSpinner : public fw::ClippingNode {
public:
    using PowerUpList = std::vector<std::shared_ptr<KivoPuzzlePowerUp>>;
    using EndBlock = std::function<void(const std::shared_ptr<KivoPuzzlePowerUp>&)>;

    static constexpr float kPowerUpSize = 105.0f;
    static constexpr int kCellCount = 26;
    static constexpr int kStartCell = 1;
    static constexpr int kPrizeCell = 24;
    static constexpr float kStartScale = 0.52f;
    static constexpr float kMaskAlphaThreshold = 0.01f;
    static constexpr double kGrowSeconds = 1.0;
    static constexpr double kRunSeconds = 2.75;
    static constexpr double kBlinkDelay = 0.5;
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr unsigned kBlinks = 3;
    static constexpr double kRingFadeDelay = 0.2;
    static constexpr double kRingFadeSeconds = 0.8;
    static constexpr double kChildrenFadeDelay = 4.25;
    static constexpr double kChildrenFadeSeconds = 0.8;
    static constexpr double kShowSeconds = 4.75;
    static constexpr float kSoundVolume = 0.35f;

    // `powerups` holds at least one candidate (the owner's guarantee).
    static std::shared_ptr<KPPowerUpSpinner> powerUpSpinnerWithPowerups(const PowerUpList& powerups);

    // Starts the show; `endBlock` runs once, 4.75 s later, with the prize.
    void showPowerUpSpinnerWithEndBlock(EndBlock endBlock);

    const std::shared_ptr<KivoPuzzlePowerUp>& selectedPowerup() const { return selectedPowerup_; }
    float powerUpSize() const { return powerUpSize_; }
    const std::shared_ptr<fw::Sprite>& ring() const { return ring_; }
    const std::shared_ptr<fw::Sprite>& contentNode() const { return contentNode_; }
    // The crate kind shown in each cell, bottom (0) to top (25); the start cell reads -1.
    const std::vector<int>& cellTypes() const { return cellTypes_; }

    // A copy of `list` shuffled in place by swapping each entry with one at or after it.
    static PowerUpList shuffleArray(const PowerUpList& list);

private:
    void addPowerUps(const PowerUpList& powerups);
    void addCell(int index, fw::Color4F background, const std::string& iconName);
    void animateRingFadeOutWithDuration(double seconds);
    void playSound(const std::string& file);
    void playSoundAfterDelay(double seconds, const std::string& file);

    float powerUpSize_ = kPowerUpSize;
    std::shared_ptr<fw::Sprite> ring_;
    std::shared_ptr<fw::Sprite> contentNode_;
    std::shared_ptr<KivoPuzzlePowerUp> selectedPowerup_;
    std::vector<int> cellTypes_;
};

}  // namespace zel

#pragma once
// The panel along the top edge, in two kinds chosen when it is built:
// - type 0, the map's lives bar: the lives counter at the left end, the small hearts bar with the
//   countdown in the middle, the menu button at the right end; it follows the lives countdown.
// - type 1, a level's goal bar: the limiter at the left end, one goal view per level goal in the
//   middle, the menu button at the right end. It counts the goals, flashes the limiter red when
//   one to five moves or seconds are left, and turns its left button over to a bomb counter and
//   back.
// Any other type builds only the background and the positions.
//
// The bar is W by S (S 50 points, 100 on an iPad) with anchor (0, 0) and its children around its
// origin, its visual centre; a strip of its colour stands above it, off screen while it rests.
// It rests with its top edge on the screen's and waits just above the screen.
//
// The owner sets the target of menuButton()->bgButton() and turns the side buttons' touches on
// and off; no target is set on the limiter, so a tap on it does nothing.
#include <memory>
#include <vector>

#include "platform/ObserverToken.h"
#include "ui/HUD.h"

namespace fw {
class Sprite;
}

namespace zel {

class KivoHUDGameGoal;
class KivoPuzzle;
class KivoPuzzleGoal;
class ProgressBar;
class SideButtonForHUD;

class HUDTopBar : public HUD {
public:
    enum Type : int { kLivesBar = 0, kGoalBar = 1 };

    static constexpr int kLimiterFlashFrames = 23;
    static constexpr double kLimiterFlashFrameDelay = 0.03;
    static constexpr double kLimiterFlashPause = 0.34;
    static constexpr double kFlipHalfDuration = 0.25;
    static constexpr const char* kLimiterFlashSheet = "limiterFlasher.plist";

    static std::shared_ptr<HUDTopBar> HUDwithTopLivesBar();
    static std::shared_ptr<HUDTopBar> HUDwithTopGoalBarWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    void initWithType(int type, std::shared_ptr<KivoPuzzle> puzzle);

    // Shows " %ld " of the limiter (of 0 when it is negative), stops the flash below 1 and starts
    // it at 1 to 5; above 5 a running flash goes on. Nothing on a fixed board.
    void updateLimiterAmount();
    // Each goal view follows its goal: the count with a bump when it moved, and the switch to the
    // check mark once, when the goal is reached.
    void updateGoalAmounts();
    // Builds the goal views again from the level's goals as they stand (reached ones checked
    // at once, silently).
    void updateGoals();
    // The red flash over the limiter; a second start while it runs does nothing. The number turns
    // red and stays red after the flash stops.
    void startLimiterFlash();
    void stopLimiterFlash();
    // Turns the left button over, level limiter to bomb counter or back, in 0.5 s.
    void flipTransitionTopLeftButton();
    // The lives counter shows " %ld " of the local player's lives.
    void updateLivesAmount();

    // Slides in at once, whatever the delay.
    void transitionOnScreenWithDelay(float delay) override;

    bool isFlashingLimiter() const { return isFlashingLimiter_; }
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<fw::Node>& limiterFlash() const { return limiterFlash_; }
    const std::shared_ptr<ProgressBar>& progressBar() const { return progressBar_; }
    const std::vector<std::shared_ptr<KivoHUDGameGoal>>& goalsList() const { return goalsList_; }
    const std::shared_ptr<SideButtonForHUD>& menuButton() const { return menuButton_; }
    const std::shared_ptr<fw::Sprite>& topLeftButtonHolder() const { return topLeftButtonHolder_; }
    const std::shared_ptr<SideButtonForHUD>& gameLimiter() const { return gameLimiter_; }
    const std::shared_ptr<SideButtonForHUD>& bombLimiter() const { return bombLimiter_; }

private:
    using GoalList = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

    void addTopStrip();
    void addGoalsToGoalListFromArray(const GoalList& goals);
    void addGoalRow();
    void addMenuButton();
    void addGameLimiter();
    void addLifeLimiter();
    void addLifeProgressBar();
    void addBombButton();
    void swapTopLeftButton();

    bool isFlashingLimiter_ = false;
    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<fw::Node> limiterFlash_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::vector<std::shared_ptr<KivoHUDGameGoal>> goalsList_;
    std::shared_ptr<SideButtonForHUD> menuButton_;
    std::shared_ptr<fw::Sprite> topLeftButtonHolder_;
    std::shared_ptr<SideButtonForHUD> gameLimiter_;
    std::shared_ptr<SideButtonForHUD> bombLimiter_;
    // The holder the row of goal views was laid out in; a rebuild replaces it.
    std::shared_ptr<fw::Node> goalRow_;
    plat::ObserverToken livesObserver_;
};

}  // namespace zel

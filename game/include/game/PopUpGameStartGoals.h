#pragma once
// The card that drops onto the board when a level begins: the task line (such as "Make These
// Squares"), the row of goal icons with their targets and the limit line (" in 20 Moves "), and,
// for a player who holds or has ever been given supply crates, a dark strip with the round
// supply-crate button and a small info button.
//
// The card never starts the round itself: its owner waits for a touch, and sets the targets of
// the crate button and the info button. It rests at the screen centre and waits just above the
// screen, so its first slide in drops it from above.
//
// A tutorial page with goals gets the tutorial form: always the crate row with the tutorial crate
// button (its badge fixed at 2), the task "Connect the Zezu", no limit line and no info button.
//
// Sizes are phone values; an iPad doubles them (the radius of the card's corners is 35 there).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/PopUp.h"

namespace fw {
class Button;
class Label;
}  // namespace fw

namespace zel {

class KivoHUDGameGoal;
class KivoPuzzle;
class KivoPuzzleGoal;
class KivoTutorial;
class KPPurchaseButton;

class PopUpGameStartGoals : public PopUp {
public:
    static constexpr const char* kMessageFont = "GothamBook";
    static constexpr const char* kInfoIcon = "powerupInfo.png";
    static constexpr std::uint32_t kCrateStripColor = 0x48545D;
    static constexpr float kInfoTouchMargin = 30.0f;

    static std::shared_ptr<PopUpGameStartGoals> popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    void initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    static std::shared_ptr<PopUpGameStartGoals> popupWithTutorial(const KivoTutorial& tutorial);
    void initWithTutorial(const KivoTutorial& tutorial);

    // Drops in at once, whatever the delay.
    void transitionOnScreenWithDelay(float delay) override;
    // Slides off the bottom of the screen at once, whatever the delay.
    void transitionOffScreenWithDelay(float delay) override;

    // The crate row shows for a player holding a supply crate or ever given some.
    static bool showsCrateRow();

    // The level shown; none in the tutorial form.
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::vector<std::shared_ptr<KivoHUDGameGoal>>& goalsList() const { return goalsList_; }
    // The crate button and the info button; none without the crate row. Their owner sets the targets.
    const std::shared_ptr<KPPurchaseButton>& randomPowerButton() const { return randomPowerButton_; }
    const std::shared_ptr<fw::Button>& infoButton() const { return infoButton_; }
    const std::shared_ptr<fw::Label>& topMessageLabel() const { return topMessageLabel_; }
    const std::shared_ptr<fw::Label>& bottomMessageLabel() const { return bottomMessageLabel_; }

private:
    using GoalList = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

    void addPuzzleGoalsForSOG();
    void addGoalsToGoalListFromArray(const GoalList& goals);
    void addGoalsWithTopMessage(const std::string& top, const std::string& bottom);
    void addRandomPowerupButtonForTutorial(bool isTutorial);
    void placeCard();
    void addPowerupInfoButton();

    std::shared_ptr<KivoPuzzle> puzzle_;
    std::vector<std::shared_ptr<KivoHUDGameGoal>> goalsList_;
    std::shared_ptr<KPPurchaseButton> randomPowerButton_;
    std::shared_ptr<fw::Button> infoButton_;
    std::shared_ptr<fw::Label> topMessageLabel_;
    std::shared_ptr<fw::Label> bottomMessageLabel_;
};

}  // namespace zel

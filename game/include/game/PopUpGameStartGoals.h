#pragma once
// The card that drops onto the board when a level begins: the task line (such as "Make These
// Squares"), the row of goal icons with their targets and the limit line (" in 20 Moves "), and,
// for a player who holds or has ever been given supply crates, a dark strip with the round
// supply-crate button and a small info button.
//
// The card never starts the round itself: its owner (the gameplay scene, held weakly) waits for a
// touch. Made with its owner, the card wires its own buttons: the info button opens the crate
// list, the crate button opens the crate purchase while the player holds no crate and otherwise
// asks the owner to start the round with a crate. The two crate pop-ups are made on first use, put
// into the owner's scene and kept; while one is in front the card waits off the left edge and the
// owner does not start the round on a touch. It rests at the screen centre and waits just above
// the screen, so its first slide in drops it from above.
//
// A tutorial page with goals gets the tutorial form: always the crate row with the tutorial crate
// button (its badge fixed at 2), the task "Connect the Zezu", no limit line and no info button.
//
// Sizes are phone values; an iPad doubles them (the radius of the card's corners is 35 there).
#include <cstdint>
#include <functional>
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
class KivoGameDirector;
class PopUpSupplyCrateInfo;
class PopUpSupplyCratePurchase;

class PopUpGameStartGoals : public PopUp {
public:
    static constexpr const char* kMessageFont = "GothamBook";
    static constexpr const char* kInfoIcon = "powerupInfo.png";
    static constexpr std::uint32_t kCrateStripColor = 0x48545D;
    static constexpr float kInfoTouchMargin = 30.0f;

    static std::shared_ptr<PopUpGameStartGoals> popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    // The card of a level played by `director`, with its buttons wired.
    static std::shared_ptr<PopUpGameStartGoals> popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle,
                                                                const std::shared_ptr<KivoGameDirector>& director);
    void initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    static std::shared_ptr<PopUpGameStartGoals> popupWithTutorial(const KivoTutorial& tutorial);
    void initWithTutorial(const KivoTutorial& tutorial);

    // ---- the crate row's buttons --------------------------------------------------------------
    // The info button: the crate list in front, the card aside.
    void displayBonusInfo();
    // The crate button without a crate: the crate purchase in front, the card aside.
    void displayCratePurchase();
    // A pack button of the crate purchase: the owner buys it; on success the purchase pop-up
    // goes, the badge shows the new count and the crate button starts the round.
    void purchaseSupplyButtonPressed(KPPurchaseButton& pack);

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
    const std::shared_ptr<PopUpSupplyCrateInfo>& crateInfo() const { return crateInfo_; }
    const std::shared_ptr<PopUpSupplyCratePurchase>& supplyPurchase() const { return supplyPurchase_; }

private:
    using GoalList = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

    void addPuzzleGoalsForSOG();
    void addGoalsToGoalListFromArray(const GoalList& goals);
    void addGoalsWithTopMessage(const std::string& top, const std::string& bottom);
    void addRandomPowerupButtonForTutorial(bool isTutorial);
    void placeCard();
    void addPowerupInfoButton();
    void wireCrateButtons();
    // The crate button starts the round with a crate (with one held) or opens the purchase.
    void targetCrateButton(bool playerHoldsCrates);
    // Brings the card back and lets the owner start the round on a touch again.
    std::function<void()> crateExitBlock();
    void moveAsideFor(fw::Node& crateView);

    std::weak_ptr<KivoGameDirector> director_;
    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<PopUpSupplyCrateInfo> crateInfo_;
    std::shared_ptr<PopUpSupplyCratePurchase> supplyPurchase_;
    std::vector<std::shared_ptr<KivoHUDGameGoal>> goalsList_;
    // The goal views side by side, laid into the goal block.
    std::shared_ptr<fw::Node> goalsRow_;
    std::shared_ptr<KPPurchaseButton> randomPowerButton_;
    std::shared_ptr<fw::Button> infoButton_;
    std::shared_ptr<fw::Label> topMessageLabel_;
    std::shared_ptr<fw::Label> bottomMessageLabel_;
};

}  // namespace zel

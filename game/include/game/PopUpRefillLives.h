#pragma once
// The card shown when the player has no life left: the one free refill while it has not been
// taken ("Free Refill" on blue, "HAVE A REFILL ON THE HOUSE"), afterwards the lives product of the
// store ("Refill Lives") with, in a level, a "Play On" button, and on the map the time until the
// next life and, while notifications are off, a button that asks to be notified.
//
// The card only lays itself out and keeps the countdown current; the showing scene sets the
// targets of livesButton, notifyButton and actionButton and does the refill or the purchase. The
// free or paid form is chosen once, when the card is built. It slides in from the right.
//
// The map's timer band always holds its countdown label: empty until the lives have a countdown,
// then filled on the next countdown tick.
//
// Sizes are phone values; an iPad doubles them.
#include <memory>
#include <string>

#include "platform/ObserverToken.h"
#include "ui/PopUp.h"

namespace fw {
class Button;
class Label;
class Node;
}  // namespace fw

namespace zel {

class KPPurchaseButton;

class PopUpRefillLives : public PopUp {
public:
    static constexpr float kFreeHeight = 206.0f;
    static constexpr float kPaidHeight = 274.0f;
    static constexpr const char* kCaptionFont = "GothamMedium";
    static constexpr const char* kCountDownFont = "Gotham-XLight";

    // `inGame`: true in the gameplay scene, false on the map.
    static std::shared_ptr<PopUpRefillLives> refillForInGame(bool inGame);
    void initWithRefillForInGame(bool inGame);

    // Shows the local player's lives countdown, when they have one (runs on every countdown tick).
    void updateCountDown();

    bool isFreeRefill() const { return isFreeRefill_; }
    const std::shared_ptr<KPPurchaseButton>& livesButton() const { return livesButton_; }
    // Only on the map, in the paid form, while notifications are off.
    const std::shared_ptr<fw::Button>& notifyButton() const { return notifyButton_; }
    // Only on the map, in the paid form.
    const std::shared_ptr<fw::Label>& countDownMessageLabel() const { return countDownMessageLabel_; }
    const std::shared_ptr<fw::Node>& inactiveButton() const { return inactiveButton_; }

private:
    void addBuyLivesButton();
    void addLivesTimerButton();

    bool isFreeRefill_ = false;
    std::shared_ptr<KPPurchaseButton> livesButton_;
    std::shared_ptr<fw::Button> notifyButton_;
    std::shared_ptr<fw::Label> countDownMessageLabel_;
    std::shared_ptr<fw::Node> inactiveButton_;
    plat::ObserverToken countDownObserver_;
};

}  // namespace zel

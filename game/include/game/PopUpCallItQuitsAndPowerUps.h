#pragma once
// The dark card that slides in from the right when a level runs out while its board still has a
// pair to connect: a header saying why ("Out of Moves", "Out of Time", "Out of Options"), a panel
// with the power-up that could save the level as a round buy button (free the first time, with its
// encouraging texts, priced afterwards), and "Call It Quits".
//
// The card only lays itself out and switches its buttons' touches; its owner (the gameplay scene,
// held weakly) targets the buttons, buys or grants the power-up and moves the card on and off.
// 232 by 274 points (464 by 548 on an iPad); its three blocks are 2 (4) points wider than the card.
#include <memory>
#include <string>
#include <vector>

#include "fw/Geometry.h"
#include "ui/PopUp.h"

namespace fw {
class Label;
}

namespace zel {

class KivoGameDirector;
class KPCallToActionButton;
class KPPurchaseButton;

class PopUpCallItQuitsAndPowerUps : public PopUp {
public:
    static constexpr const char* kHeaderFont = "GothamBook";

    static std::shared_ptr<PopUpCallItQuitsAndPowerUps> popUpWithDirector(const std::shared_ptr<KivoGameDirector>& director);

    // Touches of Call It Quits and of every offer button off, or on again.
    void disableTouch();
    void enableTouch();

    const std::vector<std::shared_ptr<KPPurchaseButton>>& powerUpButtons() const { return powerUpButtons_; }
    const std::shared_ptr<KPCallToActionButton>& gameEndButton() const { return gameEndButton_; }
    const std::shared_ptr<fw::Label>& headerLabel() const { return headerLabel_; }
    const std::string& ctaMessaging() const { return ctaMessaging_; }

private:
    void initWithDirector(const std::shared_ptr<KivoGameDirector>& director);
    void addHeader();
    void addPowerUpButtons();
    void addGameEndButton();
    // A block as wide as the header, stacked below the blocks before it.
    std::shared_ptr<fw::Node> addBlock(float height);
    void setTouchEnabled(bool enabled);

    std::weak_ptr<KivoGameDirector> director_;
    std::vector<std::shared_ptr<KPPurchaseButton>> powerUpButtons_;
    std::string ctaMessaging_;
    fw::Color4F ctaOnColor_;
    fw::Color4F ctaOffColor_;
    std::shared_ptr<KPCallToActionButton> gameEndButton_;
    std::shared_ptr<fw::Label> headerLabel_;
};

}  // namespace zel

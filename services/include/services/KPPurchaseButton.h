#pragma once
// The round buy button of the game: a disc with a ring, the product's icon in the middle, a
// call-to-action text below and, for supply crates, a small count badge. The button buys nothing
// itself: the pop-up holding it sets its target.
//
// Only the supply-crate form is built here: the button with the crate icon, "Supply Crates" and
// the player's crate count ("+" when none), and its tutorial form whose badge always shows 2.
//
// The button is S by S (60 points, 120 on an iPad), anchored at its centre like every framework
// button. While a touch is on it (enabled only) it plays "2_Click.caf" and hides its inner circle
// so the highlighted background shows alone; when the touch leaves, the circle comes back.
#include <memory>

#include "ui/KPBaseButton.h"

namespace fw {
class Label;
class Node;
class Sprite;
}  // namespace fw

namespace zel {

class KPPurchaseItem;

class KPPurchaseButton : public KPBaseButton {
public:
    static constexpr const char* kCrateIcon = "crateIcon.png";
    static constexpr const char* kClickSound = "2_Click.caf";
    static constexpr float kClickVolume = 0.35f;
    static constexpr int kTutorialCrates = 2;

    // The badge shows the local player's supply crates.
    static std::shared_ptr<KPPurchaseButton> buttonWithRandomCrates();
    static std::shared_ptr<KPPurchaseButton> buttonWithRandomCratesForTutorial();

    // The badge shows the local player's supply crates again ("+" when none).
    void updateCratesCount();

    void touchEntered(const fw::Touch& touch) override;
    void touchExited(const fw::Touch& touch) override;

    const std::shared_ptr<fw::Sprite>& icon() const { return icon_; }
    const std::shared_ptr<fw::Node>& innerCircle() const { return innerCircle_; }
    const std::shared_ptr<fw::Label>& ctaLabel() const { return ctaLabel_; }
    const std::shared_ptr<fw::Label>& powerupCountLabel() const { return powerupCountLabel_; }
    // None on the supply-crate button.
    const std::shared_ptr<KPPurchaseItem>& purchaseItem() const { return purchaseItem_; }
    bool isTouchable() const { return isTouchable_; }

private:
    void initWithRandomCrates();
    void addCtaLabelWithText(const std::string& text);
    void addCountIconWithNumber(int number);
    std::shared_ptr<fw::Node> getInnerCircleOfColor(fw::Color4F color, fw::Color4F strokeColor) const;

    float buttonSize_ = 0.0f;
    float fontSize_ = 0.0f;
    float fontPadding_ = 0.0f;
    bool isTouchable_ = false;
    std::shared_ptr<fw::Sprite> icon_;
    std::shared_ptr<fw::Node> innerCircle_;
    std::shared_ptr<KPPurchaseItem> purchaseItem_;
    std::shared_ptr<fw::Label> ctaLabel_;
    std::shared_ptr<fw::Label> powerupCountLabel_;
};

}  // namespace zel

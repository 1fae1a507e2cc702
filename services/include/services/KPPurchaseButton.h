#pragma once
// The round buy button of the game: a disc with a ring, the product's icon in the middle, a
// call-to-action text below and, for supply crates, a small count badge. The button buys nothing
// itself: the pop-up holding it sets its target.
//
// Forms: the supply-crate button (crate icon, "Supply Crates", the player's crate count, "+" when
// none) and its tutorial form whose badge always shows 2; the button of a store product (icon,
// colour and title of its catalogue entry, the cached price above the disc; the three crate packs
// also show their crate count); and the button of a power-up's product, which shows the power-up's
// two first-time texts in place of price and title while its free first use is not spent.
//
// A price shows from the price cache at once; a button that asks the store for its product's price
// (`updatePriceLabelForProductId`) caches the store's answer and shows it on its own label.
//
// The disc is S across (60 points, large 90; doubled on an iPad), the price a padding above it
// and the call to action a padding below. The button is S wide and as tall as the disc, both
// labels and the padding, so a tap on a label buys; it is anchored at the disc's centre, so its
// position places the disc as it would an S by S button. While a touch is on it (enabled
// only) it plays "2_Click.caf"; the supply-crate button and the crate packs hide their inner
// circle so the highlighted background shows alone; when the touch leaves, the circle comes back.
#include <memory>
#include <string>

#include "ui/KPBaseButton.h"

namespace fw {
class Label;
class Node;
class Sprite;
}  // namespace fw

namespace zel {

class KPPurchaseItem;
class KivoPuzzlePowerUp;

class KPPurchaseButton : public KPBaseButton {
public:
    static constexpr const char* kCrateIcon = "crateIcon.png";
    static constexpr const char* kClickSound = "2_Click.caf";
    static constexpr float kClickVolume = 0.35f;
    static constexpr int kTutorialCrates = 2;

    // The badge shows the local player's supply crates.
    static std::shared_ptr<KPPurchaseButton> buttonWithRandomCrates();
    static std::shared_ptr<KPPurchaseButton> buttonWithRandomCratesForTutorial();
    static std::shared_ptr<KPPurchaseButton> buttonWithPurchaseItem(std::shared_ptr<KPPurchaseItem> item,
                                                                    bool isLarge);
    static std::shared_ptr<KPPurchaseButton> buttonWithPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp,
                                                               bool isLarge);

    // The price label shows the cached price text of the product ("" when none is cached), then the
    // store's price once it answers with that product; a failed request leaves the label.
    void updatePriceLabelForProductId(const std::string& productID);
    // The small, extra-large and super-large crate packs (the packs the crate purchase sells).
    static bool isCratePackProduct(const std::string& productID);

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
    // The price (or first-time) text above the disc; none on the supply-crate button.
    const std::shared_ptr<fw::Label>& infoLabel() const { return infoLabel_; }
    // Set by the power-up form only.
    const std::shared_ptr<KivoPuzzlePowerUp>& powerUp() const { return powerUp_; }
    bool isTouchable() const { return isTouchable_; }

private:
    void initWithRandomCrates();
    void initWithPurchaseItem(std::shared_ptr<KPPurchaseItem> item, bool isLarge);
    void addInfoLabelWithText(const std::string& text);
    void addCtaLabelWithText(const std::string& text);
    void addCountIconWithNumber(int number);
    // The normal background (a node holding the disc, tinted by the button's state) and the node
    // the disc's parts and the labels sit on, both S by S at first.
    void initDisc();
    // Height, anchor and the disc's place for the labels as they read now.
    void fitToLabels();
    std::shared_ptr<fw::Node> getInnerCircleOfColor(fw::Color4F color, fw::Color4F strokeColor,
                                                    bool isLarge = false) const;
    // The supply-crate button and the crate packs hide their inner circle while touched.
    bool hidesInnerCircleWhileTouched() const;

    float buttonSize_ = 0.0f;
    float fontSize_ = 0.0f;
    float fontPadding_ = 0.0f;
    bool isTouchable_ = false;
    std::shared_ptr<fw::Sprite> icon_;
    std::shared_ptr<fw::Node> innerCircle_;
    std::shared_ptr<fw::Sprite> disc_;
    std::shared_ptr<fw::Node> face_;
    std::shared_ptr<KPPurchaseItem> purchaseItem_;
    std::shared_ptr<KivoPuzzlePowerUp> powerUp_;
    std::shared_ptr<fw::Label> infoLabel_;
    std::shared_ptr<fw::Label> ctaLabel_;
    std::shared_ptr<fw::Label> powerupCountLabel_;
};

}  // namespace zel

#pragma once
// "Out of Crates": the pop-up that sells three packs of supply crates (4, 25 and 150 crates), with a
// back button that slides it off to the right and then runs the exit block its opener gave. The
// pop-up only lays out its buy buttons; the opener sets their targets and runs the purchase.
//
// 234 by 274 points (468 by 548 on an iPad); rests at the screen centre, waits off the left edge.
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/PopUp.h"

namespace zel {

class KPPurchaseButton;
class KPSquareButtonWithIcon;

class PopUpSupplyCratePurchase : public PopUp {
public:
    using ExitBlock = std::function<void()>;
    static constexpr const char* kSmallPack = "SmallSupplyCratesPack";
    static constexpr const char* kLargePack = "ExtraLargeSupplyCratesPack";
    static constexpr const char* kSuperLargePack = "SuperLargeSupplyCratesPack";
    static constexpr const char* kTitleFont = "GothamBook";
    static constexpr const char* kBackIcon = "nextLarge.png";
    static constexpr std::uint32_t kTitleBandColor = 0x48545D;

    static std::shared_ptr<PopUpSupplyCratePurchase> initWithExitBlock(ExitBlock exitBlock);

    // Slides off to the right, then runs the exit block (when there is one).
    void backButtonPressed();
    // The same; the opener calls it after a successful purchase.
    void hide() { backButtonPressed(); }

    const std::shared_ptr<KPPurchaseButton>& smallPack() const { return smallPack_; }
    // Sells the extra-large pack.
    const std::shared_ptr<KPPurchaseButton>& largePack() const { return largePack_; }
    const std::shared_ptr<KPPurchaseButton>& superLargePack() const { return superLargePack_; }
    const std::shared_ptr<KPSquareButtonWithIcon>& backButton() const { return backButton_; }

private:
    void build();
    void addTitleLabel();
    void addPurchaseButtons();
    void addBackButton();

    ExitBlock exitBlock_;
    std::shared_ptr<KPPurchaseButton> smallPack_;
    std::shared_ptr<KPPurchaseButton> largePack_;
    std::shared_ptr<KPPurchaseButton> superLargePack_;
    std::shared_ptr<KPSquareButtonWithIcon> backButton_;
};

}  // namespace zel

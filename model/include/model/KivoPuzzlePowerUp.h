#pragma once
// The definition of one power-up: its type code, how many it gives, the store item behind it (the
// kinds sold in the store) and the texts, image and colours the offers, the crate spinner and the
// tutorial overlay show for it. Each of the nineteen kinds is a subclass with a factory of its own;
// powerUpWithType picks the kind by code. What a power-up does on the board is the board's.
//
// A sold kind also has a free-first-use flag in the standard user-defaults store, kept here: false
// says its next use from an offer is free, true that the offer sells it. The flag follows the
// player record, which gives the run's answer (KivoPuzzlePlayerMe::isFreeFirstUseSpent).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/Geometry.h"
#include "model/KPPurchaseItem.h"
#include "model/PowerUpType.h"

namespace zel {

class KivoPuzzlePowerUp {
public:
    KivoPuzzlePowerUp() = default;
    virtual ~KivoPuzzlePowerUp() = default;

    // A new definition of the code's kind; none for a code outside 0 to 18.
    static std::shared_ptr<KivoPuzzlePowerUp> powerUpWithType(int powerUpType);

    // The free-first-use flag of the kind's store item. A kind without a store item (the crate
    // kinds) has no flag: it is never sold, so its offer is always free and setting does nothing.
    bool isTutorialWatched() const;
    // Sets the flag and saves the store at once. Add moves and add time share their flags: setting
    // either sets both.
    void setTutorialWatched() const;
    void setTutorialNotWatched() const;
    // The user-defaults key of a store item's flag: "<productID> - unlocked".
    static std::string tutorialWatchedKeyForProductID(const std::string& productID);
    // The flag of a kind by its code, without building its definition (the player record's load
    // sets the flags it says were spent before any colour theme is installed). A kind without a
    // store item, or a code outside 0 to 18, has none: false, and setting does nothing.
    static bool isFreeFirstUseSpent(int powerUpType);
    // Sets or clears the kind's own flag only (the player record, which these flags follow, lists
    // add moves and add time together) and saves the store at once.
    static void setFreeFirstUseSpent(int powerUpType, bool spent);
    // The kinds whose flags move together with this one's: itself, and add moves with add time.
    static std::vector<int> kindsSharingFreeFirstUse(int powerUpType);

    int powerUpType() const { return powerUpType_; }
    // For codes 0 to 7 the quantity of the store item, 5 for the fire freeze, otherwise 0.
    int quantity() const { return quantity_; }
    const std::shared_ptr<KPPurchaseItem>& purchaseItem() const { return purchaseItem_; }
    // The crate's picture in the spinner and the crate list (codes 8 to 18).
    const std::optional<std::string>& spinerImageName() const { return spinerImageName_; }
    // Short name; the crate list shows it as the crate's title.
    const std::string& info() const { return info_; }
    // Square behind the picture when the spinner stops on it.
    const fw::Color4F& bgColor() const { return bgColor_; }
    const std::optional<fw::Color4F>& bgColorOff() const { return bgColorOff_; }
    // The two lines an offer button shows while the first use is free (codes 0 to 7).
    const std::optional<std::string>& failPopupTutorialTopMessage() const { return failPopupTutorialTopMessage_; }
    const std::optional<std::string>& failPopupTutorialBottomMessage() const { return failPopupTutorialBottomMessage_; }
    // The power-up tutorial overlay; for a crate the bottom line is also its description.
    const std::optional<std::string>& tutorialTopMessage() const { return tutorialTopMessage_; }
    const std::optional<std::string>& tutorialBottomMessage() const { return tutorialBottomMessage_; }

    void setPowerUpType(int type) { powerUpType_ = type; }
    void setQuantity(int quantity) { quantity_ = quantity; }
    void setPurchaseItem(std::shared_ptr<KPPurchaseItem> item) { purchaseItem_ = std::move(item); }
    void setSpinerImageName(std::optional<std::string> name) { spinerImageName_ = std::move(name); }
    void setInfo(std::string info) { info_ = std::move(info); }
    void setBgColor(fw::Color4F color) { bgColor_ = color; }
    void setBgColorOff(std::optional<fw::Color4F> color) { bgColorOff_ = color; }
    void setFailPopupTutorialTopMessage(std::optional<std::string> text) { failPopupTutorialTopMessage_ = std::move(text); }
    void setFailPopupTutorialBottomMessage(std::optional<std::string> text) {
        failPopupTutorialBottomMessage_ = std::move(text);
    }
    void setTutorialTopMessage(std::optional<std::string> text) { tutorialTopMessage_ = std::move(text); }
    void setTutorialBottomMessage(std::optional<std::string> text) { tutorialBottomMessage_ = std::move(text); }

protected:
    // A new definition of class Kind filled from the kinds' table for the code.
    template <class Kind>
    static std::shared_ptr<Kind> defined(PowerUpType type) {
        auto kind = std::make_shared<Kind>();
        kind->fillDefinition(type);
        return kind;
    }

private:
    void fillDefinition(PowerUpType type);
    void storeFlags(bool watched) const;

    int powerUpType_ = 0;
    int quantity_ = 0;
    std::shared_ptr<KPPurchaseItem> purchaseItem_;
    std::optional<std::string> spinerImageName_;
    std::string info_;
    fw::Color4F bgColor_;
    std::optional<fw::Color4F> bgColorOff_;
    std::optional<std::string> failPopupTutorialTopMessage_;
    std::optional<std::string> failPopupTutorialBottomMessage_;
    std::optional<std::string> tutorialTopMessage_;
    std::optional<std::string> tutorialBottomMessage_;
};

}  // namespace zel

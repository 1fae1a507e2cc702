#pragma once
// One entry of the store catalogue: a product the store sells, what one purchase gives, its nominal
// price for the spending statistics and the look of its buy button. Made on demand from a product
// identifier; nothing is cached and nothing changes an entry after the factory made it.
#include <memory>
#include <optional>
#include <string>

#include "fw/Geometry.h"

namespace zel {

class KPPurchaseItem {
public:
    // A new entry for the product. Identifiers compare exactly, case included; one that names no
    // product of the catalogue gives an entry with only its identifier (no colour, icon or title,
    // price 0, quantity 0).
    static std::shared_ptr<KPPurchaseItem> purchaseItemWithProductID(const std::string& productID);

    const std::string& productID() const { return productID_; }
    // Background and inner disc of the product's buy button.
    const std::optional<fw::Color4F>& buttonColor() const { return buttonColor_; }
    // File name of the icon drawn on the buy button.
    const std::optional<std::string>& buttonIconURL() const { return buttonIconURL_; }
    // Localized title of the buy button.
    const std::optional<std::string>& buttonTitle() const { return buttonTitle_; }
    // Nominal price in US dollars, for the spending statistics only; players see the store's price text.
    float price() const { return price_; }
    // Units one purchase gives: lives, moves or seconds, bombs, supply crates (a bundle counts one).
    int quantity() const { return quantity_; }

private:
    std::string productID_;
    std::optional<fw::Color4F> buttonColor_;
    std::optional<std::string> buttonIconURL_;
    std::optional<std::string> buttonTitle_;
    float price_ = 0.0f;
    int quantity_ = 0;
};

}  // namespace zel

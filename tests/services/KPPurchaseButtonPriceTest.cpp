// The buy buttons' prices: each button asks the store for its own product and shows the price in
// that product's store locale on its own label, whatever other request overlaps it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "fw/Label.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "services/KPPurchaseButton.h"

namespace zeltest {
namespace {

class KPPurchaseButtonPriceTest : public StoreFixture {
protected:
    // The store is replaced after StoreFixture::SetUp and handed to manager(), so every price
    // request in these tests is answered from this four-product catalogue.
    void SetUp() override {
        StoreFixture::SetUp();
        // The de_DE packs must come out with a decimal comma and a trailing euro sign and the
        // ja_JP pack as a yen amount with no decimals, so a label showing another product's price
        // is caught by its format as well as its amount.
        store = zel::KPDesktopStore::create({{"SmallSupplyCratesPack", "4 Crates", 0.99, "de_DE"},
                                             {"ExtraLargeSupplyCratesPack", "25 Crates", 4.99, "de_DE"},
                                             {"SuperLargeSupplyCratesPack", "150 Crates", 2400.0, "ja_JP"},
                                             {"lives", "Lives", 0.99, "en_US"}});
        manager().setStore(store);
    }
    static std::shared_ptr<zel::KPPurchaseButton> packButton(const std::string& productID) {
        return zel::KPPurchaseButton::buttonWithPurchaseItem(zel::KPPurchaseItem::purchaseItemWithProductID(productID),
                                                             false);
    }
};

TEST_F(KPPurchaseButtonPriceTest, EachCrateButtonShowsItsOwnProductsPriceInItsLocale) {
    const struct {
        const char* productID;
        const char* price;
    } packs[] = {
        {"SmallSupplyCratesPack", "0,99 €"},
        {"ExtraLargeSupplyCratesPack", "4,99 €"},
        {"SuperLargeSupplyCratesPack", "¥2,400"},
    };
    // The buttons are kept in a vector so each one still exists when its reply arrives after the
    // harness advances.
    std::vector<std::shared_ptr<zel::KPPurchaseButton>> buttons;
    for (const auto& pack : packs) {
        buttons.push_back(packButton(pack.productID));
        // The request is asynchronous: until the harness advances, the label stays empty because
        // no price has been cached for the product.
        buttons.back()->updatePriceLabelForProductId(pack.productID);
        EXPECT_EQ(buttons.back()->infoLabel()->string(), "") << "nothing cached yet";
    }
    // The launch's prefetch overlaps the buttons' requests.
    manager().requestAllInAppPurchaseDataWithSuccess(nullptr, nullptr);
    harness->advance(0.1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(packs[i].productID);
        EXPECT_EQ(buttons[i]->infoLabel()->string(), packs[i].price);
        // Each price is also stored in KPDefaultHelper under its product ID, the same cache the
        // failure test below seeds.
        EXPECT_EQ(zel::KPDefaultHelper::getPriceStringForProductID(packs[i].productID), packs[i].price);
    }
}

TEST_F(KPPurchaseButtonPriceTest, AFailedRequestLeavesTheCachedPrice) {
    // The cached "0,89 €" differs from the store's 0.99, so a label reading 0,89 can only have
    // come from the cache.
    zel::KPDefaultHelper::setPriceString("0,89 €", "SmallSupplyCratesPack");
    store->setProductRequestError("offline");
    const auto button = packButton("SmallSupplyCratesPack");
    button->updatePriceLabelForProductId("SmallSupplyCratesPack");
    // The product request fails with "offline"; the label must keep the cached string, not be
    // cleared.
    harness->advance(0.1);
    EXPECT_EQ(button->infoLabel()->string(), "0,89 €");
}

}  // namespace
}  // namespace zeltest

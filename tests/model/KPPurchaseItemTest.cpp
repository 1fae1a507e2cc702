/*
 * Checks the fixed product catalogue behind KPPurchaseItem::purchaseItemWithProductID: quantity,
 * price, button colour, icon and title for each product identifier, empty answers for unknown
 * identifiers, and a new object on each call. The fixture swaps in fakeDefault as the default
 * theme colour source. Colours taken from the theme then compare as distinct fakes, while fixed
 * hex colours compare through colorFromHex.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/ColorFromHex.h"
#include "model/DefaultThemeColor.h"
#include "model/KPPurchaseItem.h"

namespace zel::test {
namespace {

// A default theme whose colours are told apart by their red channel.
fw::Color4F fakeDefault(DefaultThemeColor which) { return {static_cast<float>(which) / 10.0f, 0.5f, 0.5f, 1.0f}; }

class KPPurchaseItemTest : public ModelTest {
protected:
    // Installed for each test and cleared in the destructor, so the fake does not outlast the
    // test.
    KPPurchaseItemTest() { setDefaultThemeColorSource(fakeDefault); }
    ~KPPurchaseItemTest() override { setDefaultThemeColorSource({}); }
};

struct CatalogueCase {
    const char* productID;
    int quantity;
    float price;
    fw::Color4F color;
    const char* icon;
    const char* title;
};

TEST_F(KPPurchaseItemTest, EveryProductHasItsQuantityPriceAndButton) {
    using T = DefaultThemeColor;
    // Theme colours appear through fakeDefault; the crate packs and two of the bundles use fixed
    // hex values.
    const CatalogueCase cases[] = {
        {"lives", 5, 0.99f, fakeDefault(T::DotBlue), "heartIcon.png", "Tap to buy a refill."},
        {"powerUpBomb", 1, 0.99f, fakeDefault(T::DotPurple), "bombIcon.png", "Buy 1 bomb!"},
        {"powerUpExpander", 1, 0.99f, fakeDefault(T::DotYellow), "crateIcon.png", "Buy 1 expander!"},
        {"powerUpMoves", 5, 0.99f, fakeDefault(T::DotBlue), "movesIcon.png", "Buy 5 moves"},
        {"PowerUpTime", 10, 0.99f, fakeDefault(T::DotYellow), "movesIcon.png", "Buy 10 seconds!"},
        {"SmallSupplyCratesPack", 4, 0.99f, colorFromHex(0xE2E2E1), "crateIcon.png", "Buy 4!"},
        {"LargeSupplyCratesPack", 10, 1.99f, colorFromHex(0xE2E2E1), "crateIcon.png", "Buy 10!"},
        {"ExtraLargeSupplyCratesPack", 25, 4.99f, colorFromHex(0xE2E2E1), "crateIcon.png", "Buy 25!"},
        {"SuperLargeSupplyCratesPack", 150, 24.99f, colorFromHex(0xE2E2E1), "crateIcon.png", "Buy 150!"},
        {"PowerUpMovesAndBomb", 1, 0.99f, fakeDefault(T::DotPurple), "moves+bombIcon.png", "Buy 5 Moves & 1 Bomb"},
        {"PowerUpMovesAndFireExtinguisher", 1, 0.99f, colorFromHex(0x96D698), "moves+extinguisherIcon.png",
         "Buy 5 Moves & 1 Extinguisher"},
        {"PowerUpMovesAndIceCracker", 1, 0.99f, colorFromHex(0x8FCCD9), "moves+icepickIcon.png",
         "Buy 5 Moves & 1 Icepick"},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.productID);
        const auto item = KPPurchaseItem::purchaseItemWithProductID(c.productID);
        EXPECT_EQ(item->productID(), c.productID);
        EXPECT_EQ(item->quantity(), c.quantity);
        // The float comparison is exact, so each price must be the same float literal as in the
        // table, such as 24.99f.
        EXPECT_EQ(item->price(), c.price);
        EXPECT_EQ(item->buttonColor(), c.color);
        EXPECT_EQ(item->buttonIconURL(), c.icon);
        EXPECT_EQ(item->buttonTitle(), c.title);
    }
}

TEST_F(KPPurchaseItemTest, AnUnknownOrMiscasedIdentifierGivesOnlyItsIdentifier) {
    // Matching is case-sensitive: "powerupmoves" differs from "powerUpMoves" only in case and gets
    // nothing but its identifier.
    for (const char* id : {"powerupmoves", "", "crates"}) {
        SCOPED_TRACE(id);
        const auto item = KPPurchaseItem::purchaseItemWithProductID(id);
        EXPECT_EQ(item->productID(), id);
        // An unknown identifier leaves colour, icon and title unset, and price and quantity at
        // zero.
        EXPECT_FALSE(item->buttonColor());
        EXPECT_FALSE(item->buttonIconURL());
        EXPECT_FALSE(item->buttonTitle());
        EXPECT_EQ(item->price(), 0.0f);
        EXPECT_EQ(item->quantity(), 0);
    }
}

TEST_F(KPPurchaseItemTest, EachCallMakesADistinctEntry) {
    const auto a = KPPurchaseItem::purchaseItemWithProductID("lives");
    const auto b = KPPurchaseItem::purchaseItemWithProductID("lives");
    // Compares the returned handles, not their contents: two calls for one identifier give
    // separate objects with equal content.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->buttonTitle(), b->buttonTitle());
    EXPECT_EQ(a->buttonColor(), b->buttonColor());
}

}  // namespace
}  // namespace zel::test

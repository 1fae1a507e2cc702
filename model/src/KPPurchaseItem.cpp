/*
 * Builds store items from a fixed catalogue keyed by product ID, giving each its quantity, price,
 * button colour, icon and localized button title. Theme colours are resolved when the item is
 * built, so an item reflects whatever theme is installed at that moment. An ID that is not in the
 * catalogue still yields an item, but it carries only that ID and every other field keeps its
 * default.
 */
#include "model/KPPurchaseItem.h"

#include "CatalogueColor.h"
#include "platform/Localization.h"

namespace zel {

namespace {

struct CatalogueRow {
    const char* productID;
    int quantity;
    float price;
    CatalogueColor color;
    const char* icon;
    const char* title;  // English key; nullptr for the crate packs, titled "Buy <quantity>!"
};

// The fixed RRGGBB colour shared by the four supply-crate packs.
constexpr unsigned kCrateGrey = 0xE2E2E1;

// The twelve products, all consumable, in the order the factory compares them.
const CatalogueRow kCatalogue[] = {
    {"lives", 5, 0.99f, DefaultThemeColor::DotBlue, "heartIcon.png", "Tap to buy a refill."},
    {"powerUpBomb", 1, 0.99f, DefaultThemeColor::DotPurple, "bombIcon.png", "Buy 1 bomb!"},
    {"powerUpExpander", 1, 0.99f, DefaultThemeColor::DotYellow, "crateIcon.png", "Buy 1 expander!"},
    {"powerUpMoves", 5, 0.99f, DefaultThemeColor::DotBlue, "movesIcon.png", "Buy 5 moves"},
    {"PowerUpTime", 10, 0.99f, DefaultThemeColor::DotYellow, "movesIcon.png", "Buy 10 seconds!"},
    {"SmallSupplyCratesPack", 4, 0.99f, kCrateGrey, "crateIcon.png", nullptr},
    {"LargeSupplyCratesPack", 10, 1.99f, kCrateGrey, "crateIcon.png", nullptr},
    {"ExtraLargeSupplyCratesPack", 25, 4.99f, kCrateGrey, "crateIcon.png", nullptr},
    {"SuperLargeSupplyCratesPack", 150, 24.99f, kCrateGrey, "crateIcon.png", nullptr},
    {"PowerUpMovesAndBomb", 1, 0.99f, DefaultThemeColor::DotPurple, "moves+bombIcon.png", "Buy 5 Moves & 1 Bomb"},
    {"PowerUpMovesAndFireExtinguisher", 1, 0.99f, 0x96D698u, "moves+extinguisherIcon.png",
     "Buy 5 Moves & 1 Extinguisher"},
    {"PowerUpMovesAndIceCracker", 1, 0.99f, 0x8FCCD9u, "moves+icepickIcon.png", "Buy 5 Moves & 1 Icepick"},
};

// "Buy 4!": the localized "Buy", the quantity and the localized "!".
std::string crateTitle(int quantity) { return plat::localized("Buy") + " " + std::to_string(quantity) + plat::localized("!"); }

}  // namespace

// Matching is exact and case-sensitive, and the first matching row wins. For example,
// "LargeSupplyCratesPack" gives quantity 10, price 1.99, crate grey and a title built by
// crateTitle with the quantity 10.
std::shared_ptr<KPPurchaseItem> KPPurchaseItem::purchaseItemWithProductID(const std::string& productID) {
    auto item = std::make_shared<KPPurchaseItem>();
    item->productID_ = productID;
    for (const CatalogueRow& row : kCatalogue) {
        if (productID != row.productID) continue;
        item->quantity_ = row.quantity;
        item->price_ = row.price;
        item->buttonColor_ = resolveCatalogueColor(row.color);
        item->buttonIconURL_ = row.icon;
        item->buttonTitle_ = row.title ? plat::localized(row.title) : crateTitle(row.quantity);
        break;
    }
    return item;
}

}  // namespace zel

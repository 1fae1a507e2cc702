/*
 * Defines each power-up kind from one table row indexed by its type code, builds the matching
 * subclass from a type code, and keeps per-product flags in user defaults that record whether a
 * kind's tutorial or free first use has happened. fillDefinition copies a row into the object:
 * kinds with a product ID take their quantity from the store item, and the crate kinds take a
 * fixed one. Flags are stored under the product ID plus a suffix, so isFreeFirstUseSpent and
 * setFreeFirstUseSpent do nothing useful for kinds without a product ID. Setting the add-moves or
 * add-time flag to true through storeFlags also sets the other's, while clearing touches only the
 * kind's own.
 */
#include "model/KivoPuzzlePowerUp.h"

#include "CatalogueColor.h"
#include "model/KivoPuzzleAddMoves.h"
#include "model/KivoPuzzleAddTime.h"
#include "model/KivoPuzzleAnchorSmash.h"
#include "model/KivoPuzzleBlockBreaker.h"
#include "model/KivoPuzzleBombPlacer.h"
#include "model/KivoPuzzleDynamite.h"
#include "model/KivoPuzzleExpander.h"
#include "model/KivoPuzzleFireFreeze.h"
#include "model/KivoPuzzleIceCracker.h"
#include "model/KivoPuzzleLivesRefill.h"
#include "model/KivoPuzzleMovesAndBomb.h"
#include "model/KivoPuzzleMovesAndFireExtinguisher.h"
#include "model/KivoPuzzleMovesAndIceCracker.h"
#include "model/KivoPuzzlePyramid.h"
#include "model/KivoPuzzleRandomBombs.h"
#include "model/KivoPuzzleShuffleDot.h"
#include "model/KivoPuzzleSquaresMaker.h"
#include "model/KivoPuzzleSureShot.h"
#include "model/KivoPuzzleWaterfall.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"

namespace zel {

namespace {

using Theme = DefaultThemeColor;

// One kind's definition. Texts are English keys looked up when a definition is made; nullptr
// means none, and "" is stored as "" without a look-up.
struct KindRow {
    PowerUpType type;
    const char* productID;  // the store item behind the kind; nullptr for the crate kinds
    // Picture file name; in this table only the crate kinds have one, and the store kinds leave it
    // nullptr.
    const char* spinerImageName;
    const char* info;
    // The four message texts go through text() in fillDefinition, so nullptr becomes an empty
    // optional and "" an empty string.
    const char* failTop;
    const char* failBottom;
    const char* tutorialTop;
    const char* tutorialBottom;
    // Either a theme color or a raw hex value; both are turned into a color by
    // resolveCatalogueColor in fillDefinition.
    CatalogueColor bgColor;
};

// Indexed by type code.
const KindRow kKinds[kPowerUpTypeCount] = {
    {kPowerUpLivesRefill, "lives", nullptr, "+5 Lives", "FREE!", "Tap to get a free refill.", nullptr, nullptr,
     Theme::DotBlue},
    {kPowerUpAddMoves, "powerUpMoves", nullptr, "+5 Moves", "Dang! You were so close!", "Tap for some free bonus moves.",
     "Great! 5 more moves!", "Get more moves whenever\nyou run out", Theme::DotBlue},
    {kPowerUpAddTime, "PowerUpTime", nullptr, "+10 Seconds", "Dang! You were so close!",
     "Tap for some free extra time.", "Great! 10 more seconds!", "Get more time whenever\n you run out",
     Theme::DotGreen},
    {kPowerUpBombPlacer, "powerUpBomb", nullptr, "+1 Bomb", "You'll need a bomb\nto get those anchors.",
     "Have one on the house.", "Select this dot to place a bomb", "It'll take out those anchors when it explodes.",
     Theme::DotPurple},
    {kPowerUpExpander, "powerUpExpander", nullptr, "+1 Expander", "FREE", "EXPANDER", "Select a dot.",
     "It'll take out all zezu of this color.", Theme::DotGreen},
    {kPowerUpMovesAndBomb, "PowerUpMovesAndBomb", nullptr, "Buy 5 Moves & 1 Bomb", "FREE", "Get 5 Moves & 1 Bomb",
     "Select a dot to place a bomb", "", Theme::DotPurple},
    {kPowerUpMovesAndFireExtinguisher, "PowerUpMovesAndFireExtinguisher", nullptr, "Buy 5 Moves & 1 Extinguisher",
     "FREE", "Get 5 Moves & 1 Extinguisher", "", "", Theme::DotPurple},
    {kPowerUpMovesAndIceCracker, "PowerUpMovesAndIceCracker", nullptr, "Buy 5 Moves & 1 Icepick", "FREE",
     "Get 5 Moves & 1 Icepick", "", "", Theme::DotPurple},
    {kPowerUpFireFreeze, nullptr, "FireFreeze.png", "Frost Bite", nullptr, nullptr, nullptr,
     "Freezes all fire on the\nboard for five moves.", 0xE84D60u},
    {kPowerUpIceCracker, nullptr, "IceCracker.png", "Ice Pick", nullptr, nullptr, nullptr,
     "Cracks each piece of ice\non the board.", 0xA5DBE6u},
    {kPowerUpBlockBreaker, nullptr, "BlockBreaker.png", "Sledge Hammer", nullptr, nullptr, nullptr,
     "Breaks all the blocks on\nthe top half of the board.", Theme::DotYellow},
    {kPowerUpDynamite, nullptr, "Dynamite.png", "Dynamite", nullptr, nullptr, nullptr,
     "Makes a color explosion when\nconnected to another dot.", 0xFAE2B9u},
    {kPowerUpWaterfall, nullptr, "Waterfall.png", "Waterfall", nullptr, nullptr, nullptr,
     "Rains down zezu to fill the\nboard with a single color.", 0x2B3960u},
    {kPowerUpShuffleDot, nullptr, "ShuffleDot.png", "Shuffle Dot", nullptr, nullptr, nullptr,
     "Connect to shuffle the board.", Theme::DotRed},
    {kPowerUpPyramid, nullptr, "Pyramid.png", "Pyramid", nullptr, nullptr, nullptr, "Kinda like an Egyptian house",
     Theme::DotYellow},
    {kPowerUpAnchorSmash, nullptr, "AnchorSmash.png", "Anchor Grab", nullptr, nullptr, nullptr,
     "Sinks random anchors\nto the bottom.", 0x718DBFu},
    {kPowerUpSureShot, nullptr, "Roulette.png", "Sure Shot", nullptr, nullptr, nullptr,
     "Clears all the zezu in a\ncolumn and a row.", 0x77C298u},
    {kPowerUpRandomBombs, nullptr, "BombIcon.png", "Bomb Drop", nullptr, nullptr, nullptr,
     "Blasts the board with a\nrandom number of bombs.", Theme::DotPurple},
    {kPowerUpSquaresMaker, nullptr, "forceFloodIcon.png", "Force Flood", nullptr, nullptr, nullptr,
     "Makes a flood of squares\nacross the board.", 0xB03448u},
};

// The quantity given to the fire-freeze crate, which has no store item to supply one; it matches
// the five moves named in its tutorial text.
constexpr int kFireFreezeMoves = 5;

// Three outcomes: nullptr gives nullopt, "" gives an empty string without a look-up, and any other
// text gives its localized form.
std::optional<std::string> text(const char* english) {
    if (english == nullptr) return std::nullopt;
    if (*english == '\0') return std::string();
    return plat::localized(english);
}

// nullptr gives nullopt; any other name is copied as it stands, without localizing.
std::optional<std::string> optionalName(const char* name) {
    return name ? std::optional<std::string>(name) : std::nullopt;
}

// Add moves and add time are unlocked together: the product whose flag goes with the type's own.
const char* companionProductID(int type) {
    // For add moves it returns "PowerUpTime" and for add time "powerUpMoves", read from the table
    // so the two stay in step with it; every other type gives nullptr.
    switch (type) {
        case kPowerUpAddMoves: return kKinds[kPowerUpAddTime].productID;
        case kPowerUpAddTime: return kKinds[kPowerUpAddMoves].productID;
        default: return nullptr;
    }
}

// Each write is followed by synchronize, so two flags stored in a row are flushed one at a time.
void storeFlag(bool watched, const std::string& productID) {
    auto& defaults = plat::UserDefaults::standard();
    defaults.setBool(watched, KivoPuzzlePowerUp::tutorialWatchedKeyForProductID(productID));
    defaults.synchronize();
}

}  // namespace

// Unknown type codes yield nullptr, so callers must check the result before using it.
std::shared_ptr<KivoPuzzlePowerUp> KivoPuzzlePowerUp::powerUpWithType(int powerUpType) {
    switch (powerUpType) {
        case kPowerUpLivesRefill: return KivoPuzzleLivesRefill::powerUp();
        case kPowerUpAddMoves: return KivoPuzzleAddMoves::powerUp();
        case kPowerUpAddTime: return KivoPuzzleAddTime::powerUp();
        case kPowerUpBombPlacer: return KivoPuzzleBombPlacer::powerUp();
        case kPowerUpExpander: return KivoPuzzleExpander::powerUp();
        case kPowerUpMovesAndBomb: return KivoPuzzleMovesAndBomb::powerUp();
        case kPowerUpMovesAndFireExtinguisher: return KivoPuzzleMovesAndFireExtinguisher::powerUp();
        case kPowerUpMovesAndIceCracker: return KivoPuzzleMovesAndIceCracker::powerUp();
        case kPowerUpFireFreeze: return KivoPuzzleFireFreeze::powerUp();
        case kPowerUpIceCracker: return KivoPuzzleIceCracker::powerUp();
        case kPowerUpBlockBreaker: return KivoPuzzleBlockBreaker::powerUp();
        case kPowerUpDynamite: return KivoPuzzleDynamite::powerUp();
        case kPowerUpWaterfall: return KivoPuzzleWaterfall::powerUp();
        case kPowerUpShuffleDot: return KivoPuzzleShuffleDot::powerUp();
        case kPowerUpPyramid: return KivoPuzzlePyramid::powerUp();
        case kPowerUpAnchorSmash: return KivoPuzzleAnchorSmash::powerUp();
        case kPowerUpSureShot: return KivoPuzzleSureShot::powerUp();
        case kPowerUpRandomBombs: return KivoPuzzleRandomBombs::powerUp();
        case kPowerUpSquaresMaker: return KivoPuzzleSquaresMaker::powerUp();
        default: return nullptr;
    }
}

// type indexes kKinds directly, so it must be a valid code below kPowerUpTypeCount. Store kinds
// copy quantity from their purchase item; crate kinds get 0 except fire freeze, which gets 5. Only
// lives refill sets the off background color.
void KivoPuzzlePowerUp::fillDefinition(PowerUpType type) {
    const KindRow& row = kKinds[type];
    powerUpType_ = row.type;
    if (row.productID) {
        purchaseItem_ = KPPurchaseItem::purchaseItemWithProductID(row.productID);
        quantity_ = purchaseItem_->quantity();
    } else {
        quantity_ = type == kPowerUpFireFreeze ? kFireFreezeMoves : 0;
    }
    spinerImageName_ = optionalName(row.spinerImageName);
    // Every row has an info text, so it is localized directly without the null handling used for
    // the messages below.
    info_ = plat::localized(row.info);
    bgColor_ = resolveCatalogueColor(row.bgColor);
    if (type == kPowerUpLivesRefill) bgColorOff_ = defaultThemeColor(DefaultThemeColor::HudMediumGrey);
    failPopupTutorialTopMessage_ = text(row.failTop);
    failPopupTutorialBottomMessage_ = text(row.failBottom);
    tutorialTopMessage_ = text(row.tutorialTop);
    tutorialBottomMessage_ = text(row.tutorialBottom);
}

// The flag key is the product ID with a fixed suffix, e.g. "lives" becomes "lives - unlocked".
std::string KivoPuzzlePowerUp::tutorialWatchedKeyForProductID(const std::string& productID) {
    return productID + " - unlocked";
}

namespace {
// Out-of-range codes and crate kinds both give nullptr, which the two callers below treat as
// having no flag.
const char* productIDOfKind(int type) {
    return type >= 0 && type < kPowerUpTypeCount ? kKinds[type].productID : nullptr;
}
}  // namespace

// False for kinds without a product ID; otherwise the stored flag for that product.
bool KivoPuzzlePowerUp::isFreeFirstUseSpent(int powerUpType) {
    const char* productID = productIDOfKind(powerUpType);
    return productID && plat::UserDefaults::standard().boolForKey(tutorialWatchedKeyForProductID(productID));
}

// Unlike storeFlags, this writes only the kind's own flag even for add moves and add time, in both
// directions; kindsSharingFreeFirstUse lists the codes that share one.
void KivoPuzzlePowerUp::setFreeFirstUseSpent(int powerUpType, bool spent) {
    if (const char* productID = productIDOfKind(powerUpType)) storeFlag(spent, productID);
}

// Add moves and add time return both codes, in that order; any other code, valid or not, returns a
// list holding only itself.
std::vector<int> KivoPuzzlePowerUp::kindsSharingFreeFirstUse(int powerUpType) {
    switch (powerUpType) {
        case kPowerUpAddMoves:
        case kPowerUpAddTime: return {kPowerUpAddMoves, kPowerUpAddTime};
        default: return {powerUpType};
    }
}

// Reads the flag through the purchase item, so an object without one reports false rather than
// looking up a key.
bool KivoPuzzlePowerUp::isTutorialWatched() const {
    if (!purchaseItem_) return false;
    return plat::UserDefaults::standard().boolForKey(tutorialWatchedKeyForProductID(purchaseItem_->productID()));
}

void KivoPuzzlePowerUp::setTutorialWatched() const { storeFlags(true); }

void KivoPuzzlePowerUp::setTutorialNotWatched() const { storeFlags(false); }

// The companion is only written on true: marking add moves watched also marks add time watched,
// but marking one not watched leaves the other unchanged.
void KivoPuzzlePowerUp::storeFlags(bool watched) const {
    if (!purchaseItem_) return;
    storeFlag(watched, purchaseItem_->productID());
    if (!watched) return;
    if (const char* companion = companionProductID(powerUpType_)) storeFlag(true, companion);
}

}  // namespace zel

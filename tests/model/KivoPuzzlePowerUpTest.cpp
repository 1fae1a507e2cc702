/*
 * Checks the power-up definitions that KivoPuzzlePowerUp::powerUpWithType builds from an integer
 * code. For each code from 0 to 18, the table pins the concrete class, store item, quantity,
 * spinner image, texts and background colour; codes outside that range give nothing. The fixture
 * installs fakeDefault as the theme colour source and clears it afterwards, so theme colours come
 * out as values the table can compute the same way. The later tests follow the tutorial-watched
 * flag. It is kept in the user defaults under a key built from the store item's product ID, so a
 * kind without a store item never shows it as set.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>

#include "ModelTestSupport.h"
#include "model/ColorFromHex.h"
#include "model/DefaultThemeColor.h"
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
#include "model/KivoPuzzlePowerUp.h"
#include "platform/UserDefaults.h"

namespace zel::test {
namespace {

// Gives each theme colour its own fake value, with red equal to the enum value divided by ten; an
// enumerator of value 3 gives {0.3, 0.25, 0.75, 1}. The table builds its expected colours with the
// same function, so a match only proves which theme colour was asked for.
fw::Color4F fakeDefault(DefaultThemeColor which) { return {static_cast<float>(which) / 10.0f, 0.25f, 0.75f, 1.0f}; }

class KivoPuzzlePowerUpTest : public ModelTest {
protected:
    // Every colour a definition draws from the theme during these tests goes through fakeDefault.
    KivoPuzzlePowerUpTest() { setDefaultThemeColorSource(fakeDefault); }
    // Resetting to an empty source on teardown keeps the fake from reaching tests outside this
    // fixture.
    ~KivoPuzzlePowerUpTest() override { setDefaultThemeColorSource({}); }
};

using Text = std::optional<std::string>;
// Stands for a text the kind does not have, which is not the same as a present empty string like
// the "" bottom tutorial texts of kinds 5 to 7.
const Text none = std::nullopt;

// One expected definition. A null productID means purchaseItem() must be empty; otherwise the
// store item's quantity must equal the definition's own.
struct KindCase {
    int type;
    const std::type_info* kind;
    const char* productID;  // nullptr: no store item
    int quantity;
    const char* spinerImage;
    std::string info;
    Text failTop, failBottom, tutorialTop, tutorialBottom;
    fw::Color4F bgColor;
};

TEST_F(KivoPuzzlePowerUpTest, EveryKindHasItsClassItemTextsAndColours) {
    using T = DefaultThemeColor;
    // Rows 0 to 7 are sold kinds with a product ID and no spinner image. Rows 8 to 18 are crate
    // kinds with a spinner image and no store item, and among them only row 8 has a non-zero
    // quantity (5).
    const KindCase cases[] = {
        {0, &typeid(KivoPuzzleLivesRefill), "lives", 5, nullptr, "+5 Lives", "FREE!", "Tap to get a free refill.", none, none,
         fakeDefault(T::DotBlue)},
        {1, &typeid(KivoPuzzleAddMoves), "powerUpMoves", 5, nullptr, "+5 Moves", "Dang! You were so close!",
         "Tap for some free bonus moves.", "Great! 5 more moves!", "Get more moves whenever\nyou run out",
         fakeDefault(T::DotBlue)},
        {2, &typeid(KivoPuzzleAddTime), "PowerUpTime", 10, nullptr, "+10 Seconds", "Dang! You were so close!",
         "Tap for some free extra time.", "Great! 10 more seconds!", "Get more time whenever\n you run out",
         fakeDefault(T::DotGreen)},
        {3, &typeid(KivoPuzzleBombPlacer), "powerUpBomb", 1, nullptr, "+1 Bomb", "You'll need a bomb\nto get those anchors.",
         "Have one on the house.", "Select this dot to place a bomb", "It'll take out those anchors when it explodes.",
         fakeDefault(T::DotPurple)},
        {4, &typeid(KivoPuzzleExpander), "powerUpExpander", 1, nullptr, "+1 Expander", "FREE", "EXPANDER", "Select a dot.",
         "It'll take out all zezu of this color.", fakeDefault(T::DotGreen)},
        {5, &typeid(KivoPuzzleMovesAndBomb), "PowerUpMovesAndBomb", 1, nullptr, "Buy 5 Moves & 1 Bomb", "FREE",
         "Get 5 Moves & 1 Bomb", "Select a dot to place a bomb", "", fakeDefault(T::DotPurple)},
        {6, &typeid(KivoPuzzleMovesAndFireExtinguisher), "PowerUpMovesAndFireExtinguisher", 1, nullptr,
         "Buy 5 Moves & 1 Extinguisher", "FREE", "Get 5 Moves & 1 Extinguisher", "", "", fakeDefault(T::DotPurple)},
        {7, &typeid(KivoPuzzleMovesAndIceCracker), "PowerUpMovesAndIceCracker", 1, nullptr, "Buy 5 Moves & 1 Icepick", "FREE",
         "Get 5 Moves & 1 Icepick", "", "", fakeDefault(T::DotPurple)},
        {8, &typeid(KivoPuzzleFireFreeze), nullptr, 5, "FireFreeze.png", "Frost Bite", none, none, none,
         "Freezes all fire on the\nboard for five moves.", colorFromHex(0xE84D60)},
        {9, &typeid(KivoPuzzleIceCracker), nullptr, 0, "IceCracker.png", "Ice Pick", none, none, none,
         "Cracks each piece of ice\non the board.", colorFromHex(0xA5DBE6)},
        {10, &typeid(KivoPuzzleBlockBreaker), nullptr, 0, "BlockBreaker.png", "Sledge Hammer", none, none, none,
         "Breaks all the blocks on\nthe top half of the board.", fakeDefault(T::DotYellow)},
        {11, &typeid(KivoPuzzleDynamite), nullptr, 0, "Dynamite.png", "Dynamite", none, none, none,
         "Makes a color explosion when\nconnected to another dot.", colorFromHex(0xFAE2B9)},
        {12, &typeid(KivoPuzzleWaterfall), nullptr, 0, "Waterfall.png", "Waterfall", none, none, none,
         "Rains down zezu to fill the\nboard with a single color.", colorFromHex(0x2B3960)},
        {13, &typeid(KivoPuzzleShuffleDot), nullptr, 0, "ShuffleDot.png", "Shuffle Dot", none, none, none,
         "Connect to shuffle the board.", fakeDefault(T::DotRed)},
        {14, &typeid(KivoPuzzlePyramid), nullptr, 0, "Pyramid.png", "Pyramid", none, none, none,
         "Kinda like an Egyptian house", fakeDefault(T::DotYellow)},
        {15, &typeid(KivoPuzzleAnchorSmash), nullptr, 0, "AnchorSmash.png", "Anchor Grab", none, none, none,
         "Sinks random anchors\nto the bottom.", colorFromHex(0x718DBF)},
        {16, &typeid(KivoPuzzleSureShot), nullptr, 0, "Roulette.png", "Sure Shot", none, none, none,
         "Clears all the zezu in a\ncolumn and a row.", colorFromHex(0x77C298)},
        {17, &typeid(KivoPuzzleRandomBombs), nullptr, 0, "BombIcon.png", "Bomb Drop", none, none, none,
         "Blasts the board with a\nrandom number of bombs.", fakeDefault(T::DotPurple)},
        {18, &typeid(KivoPuzzleSquaresMaker), nullptr, 0, "forceFloodIcon.png", "Force Flood", none, none, none,
         "Makes a flood of squares\nacross the board.", colorFromHex(0xB03448)},
    };
    for (const KindCase& c : cases) {
        // Tags each failure with the code, because one loop checks every row.
        SCOPED_TRACE("power-up type " + std::to_string(c.type));
        const auto p = KivoPuzzlePowerUp::powerUpWithType(c.type);
        ASSERT_TRUE(p);
        const KivoPuzzlePowerUp& made = *p;
        // Compares dynamic types through a reference to the object, so a subclass of the expected
        // class would not match; the exact class is required.
        EXPECT_TRUE(typeid(made) == *c.kind);
        EXPECT_EQ(p->powerUpType(), c.type);
        EXPECT_EQ(p->quantity(), c.quantity);
        if (c.productID) {
            ASSERT_TRUE(p->purchaseItem());
            EXPECT_EQ(p->purchaseItem()->productID(), c.productID);
            // A sold kind's quantity is read through to its store item, so the two must agree.
            EXPECT_EQ(p->quantity(), p->purchaseItem()->quantity());
        } else {
            EXPECT_FALSE(p->purchaseItem());
        }
        // spinerImageName() is optional, so the nullable pointer from the row is turned into the
        // same optional form before comparing.
        EXPECT_EQ(p->spinerImageName(), c.spinerImage ? Text(c.spinerImage) : none);
        EXPECT_EQ(p->info(), c.info);
        EXPECT_EQ(p->failPopupTutorialTopMessage(), c.failTop);
        EXPECT_EQ(p->failPopupTutorialBottomMessage(), c.failBottom);
        EXPECT_EQ(p->tutorialTopMessage(), c.tutorialTop);
        EXPECT_EQ(p->tutorialBottomMessage(), c.tutorialBottom);
        EXPECT_EQ(p->bgColor(), c.bgColor);
        // Only the lives refill (type 0) has an "off" colour, the theme's medium grey; every other
        // kind answers nullopt.
        EXPECT_EQ(p->bgColorOff(), c.type == 0 ? std::optional(fakeDefault(T::HudMediumGrey)) : std::nullopt);
    }
}

TEST_F(KivoPuzzlePowerUpTest, CodesOutsideTheTableHaveNoKindAndEachCallMakesANewDefinition) {
    // -1 and 19 sit just outside the 0 to 18 range and 25 well beyond it; each gives an empty
    // pointer.
    for (int code : {-1, 19, 25}) EXPECT_FALSE(KivoPuzzlePowerUp::powerUpWithType(code)) << code;
    const auto a = KivoPuzzlePowerUp::powerUpWithType(12);
    const auto b = KivoPuzzlePowerUp::powerUpWithType(12);
    // Compares the pointers themselves: two calls with the same code return two distinct objects
    // with equal contents, so state set on one definition, such as a waterfall colour, stays off
    // the other.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->info(), b->info());
    EXPECT_EQ(a->bgColor(), b->bgColor());
}

TEST_F(KivoPuzzlePowerUpTest, WaterfallHasNoColourUntilOneIsSet) {
    auto waterfall = std::dynamic_pointer_cast<KivoPuzzleWaterfall>(KivoPuzzlePowerUp::powerUpWithType(12));
    ASSERT_TRUE(waterfall);
    // A fresh waterfall has no colour at all rather than a default of 0.
    EXPECT_EQ(waterfall->color(), std::nullopt);
    // Sets the colour by its integer code, and color() then returns that same code.
    waterfall->setColor(3);
    EXPECT_EQ(waterfall->color(), 3);
}

TEST_F(KivoPuzzlePowerUpTest, FlagsStartFalseAndMovesAndTimeAreSetTogether) {
    // Checks all nineteen kinds before anything is set, so any later true value comes from the
    // calls below.
    for (int type = 0; type <= 18; ++type) {
        EXPECT_FALSE(KivoPuzzlePowerUp::powerUpWithType(type)->isTutorialWatched()) << type;
    }
    // Marking add time watched also marks add moves (type 1) but leaves bomb placer (type 3)
    // alone.
    KivoPuzzleAddTime::powerUp()->setTutorialWatched();
    EXPECT_TRUE(KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddTime)->isTutorialWatched());
    EXPECT_TRUE(KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddMoves)->isTutorialWatched());
    EXPECT_FALSE(KivoPuzzlePowerUp::powerUpWithType(kPowerUpBombPlacer)->isTutorialWatched());

    // Stored under "<product id> - unlocked" and saved at once.
    plat::UserDefaults::resetAll();
    // The keys are built from the product IDs in the table, "PowerUpTime" and "powerUpMoves", and
    // both are still readable after resetAll, so setting the flag stored them.
    EXPECT_TRUE(plat::UserDefaults::standard().boolForKey("PowerUpTime - unlocked"));
    EXPECT_TRUE(plat::UserDefaults::standard().boolForKey("powerUpMoves - unlocked"));

    // Clearing touches only the kind's own flag.
    KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddMoves)->setTutorialNotWatched();
    plat::UserDefaults::resetAll();
    EXPECT_FALSE(KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddMoves)->isTutorialWatched());
    EXPECT_TRUE(KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddTime)->isTutorialWatched());
}

TEST_F(KivoPuzzlePowerUpTest, EachSoldKindHasAFlagOfItsOwn) {
    // Covers the eight sold kinds, 0 to 7, each set and then cleared through its own definition.
    for (int type = 0; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const auto p = KivoPuzzlePowerUp::powerUpWithType(type);
        p->setTutorialWatched();
        EXPECT_TRUE(p->isTutorialWatched());
        p->setTutorialNotWatched();
        EXPECT_FALSE(p->isTutorialWatched());
    }
    // Setting add time above also set add moves again.
    KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddMoves)->setTutorialNotWatched();
    // Setting type 0 last checks that the lives-refill flag spills into none of types 1 to 7; the
    // loop below skips type 0 because it was just set.
    KivoPuzzlePowerUp::powerUpWithType(kPowerUpLivesRefill)->setTutorialWatched();
    for (int type = 1; type <= 7; ++type) {
        EXPECT_FALSE(KivoPuzzlePowerUp::powerUpWithType(type)->isTutorialWatched()) << type;
    }
}

TEST_F(KivoPuzzlePowerUpTest, CrateKindsAreNeverSoldSoTheirOfferStaysFree) {
    // Without a store item there is nothing to sell: the flag stays false and no key is written.
    for (int type = 8; type <= 18; ++type) {
        SCOPED_TRACE(type);
        const auto crate = KivoPuzzlePowerUp::powerUpWithType(type);
        crate->setTutorialWatched();
        // The request to set the flag is ignored, so the flag still reads false.
        EXPECT_FALSE(crate->isTutorialWatched());
    }
    // No " - unlocked" key, the form a key would take without a product ID, was written by the
    // loop above.
    EXPECT_FALSE(plat::UserDefaults::standard().objectForKey(" - unlocked"));
    // Setting crate flags also left the add-moves flag unset.
    EXPECT_FALSE(KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddMoves)->isTutorialWatched());
}

}  // namespace
}  // namespace zel::test

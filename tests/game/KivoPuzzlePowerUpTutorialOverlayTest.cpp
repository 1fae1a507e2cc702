// The power-up explanation over the board: its two lines (price only for extra moves and time),
// the bomb placer's colour line, and the fades with the removal after fadeOut.
#include <gtest/gtest.h>

#include <string>

#include "../ui/UiTestSupport.h"
#include "fw/Label.h"
#include "game/KivoPuzzlePowerUpTutorialOverlay.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"

namespace zel {
namespace {

// Builds a 320 × 402 overlay with the labels for one power-up type and adds it to the fixture's
// scene, where its fades and removal can run.
class KivoPuzzlePowerUpTutorialOverlayTest : public zeltest::UiFixture {
protected:
    std::shared_ptr<KivoPuzzlePowerUpTutorialOverlay> overlayFor(int type) {
        auto overlay = KivoPuzzlePowerUpTutorialOverlay::initWithSize({320.0f, 402.0f});
        overlay->addLabelsForPowerUp(*KivoPuzzlePowerUp::powerUpWithType(type));
        scene->addChild(overlay);
        return overlay;
    }
};

TEST_F(KivoPuzzlePowerUpTutorialOverlayTest, TheLowerLineNamesThePriceOnlyForExtraMovesAndTime) {
    struct Case {
        const char* name;
        int type;
        const char* cachedPrice;  // nullptr: nothing cached
        // Whether the lower line should end with " for " and the cached price.
        bool showsPrice;
    };
    const Case cases[] = {
        {"extra moves with a price", kPowerUpAddMoves, "USD 0.99", true},
        {"extra moves, nothing cached", kPowerUpAddMoves, nullptr, false},
        {"extra time with a price", kPowerUpAddTime, "EUR 1.09", true},
        {"bomb placer never", kPowerUpBombPlacer, "USD 0.99", false},
        {"moves and bomb never", kPowerUpMovesAndBomb, "USD 0.99", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto powerUp = KivoPuzzlePowerUp::powerUpWithType(c.type);
        const std::string product = powerUp->purchaseItem()->productID();
        // The price is cached under the power-up's product ID before the overlay that reads it is
        // built.
        KPDefaultHelper::setPriceString(c.cachedPrice ? c.cachedPrice : "", product);
        auto overlay = overlayFor(c.type);
        const std::string message = powerUp->tutorialBottomMessage().value_or("");
        // For example, extra moves with USD 0.99 cached gives the message followed by " for USD
        // 0.99.". Every row without a shown price gives the message with just a full stop.
        const std::string expected =
            c.showsPrice ? message + " for " + c.cachedPrice + "." : message + ".";
        EXPECT_EQ(overlay->bottomLabel()->string(), expected);
        EXPECT_EQ(overlay->topLabel()->string(), powerUp->tutorialTopMessage().value_or(""));
        // Taken off the scene so each case's overlay is checked on its own.
        overlay->removeFromParent();
    }
}

TEST_F(KivoPuzzlePowerUpTutorialOverlayTest, LinesSitNearTheEdgesInTheirFontAndStartHidden) {
    auto overlay = overlayFor(kPowerUpBombPlacer);
    EXPECT_EQ(overlay->topLabel()->position(), (fw::Vec2{160.0f, 352.0f}));
    EXPECT_EQ(overlay->bottomLabel()->position(), (fw::Vec2{160.0f, 50.0f}));
    EXPECT_EQ(overlay->topLabel()->fontName(), "GothamBook");
    EXPECT_EQ(overlay->topLabel()->fontSize(), 14.0f);
    EXPECT_FLOAT_EQ(overlay->topLabel()->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(overlay->bottomLabel()->opacity(), 0.0f);
}

TEST_F(KivoPuzzlePowerUpTutorialOverlayTest, TheBombLineNamesAPlainColourAndIgnoresOthers) {
    // Codes 0 to 4 each give their own colour's line.
    const std::pair<int, const char*> cases[] = {
        {0, "Select this purple dot to place a bomb"}, {1, "Select this blue dot to place a bomb"},
        {2, "Select this red dot to place a bomb"},    {3, "Select this green dot to place a bomb"},
        {4, "Select this yellow dot to place a bomb"},
    };
    for (const auto& [code, line] : cases) {
        auto overlay = overlayFor(kPowerUpBombPlacer);
        overlay->setBombTutorialStringForDotColor(code);
        EXPECT_EQ(overlay->topLabel()->string(), line);
    }
    auto blank = overlayFor(kPowerUpBombPlacer);
    const std::string before = blank->topLabel()->string();
    // Codes outside 0 to 4, here 6 and -1, leave the line as it was.
    blank->setBombTutorialStringForDotColor(6);
    blank->setBombTutorialStringForDotColor(-1);
    EXPECT_EQ(blank->topLabel()->string(), before);
}

TEST_F(KivoPuzzlePowerUpTutorialOverlayTest, FadeOutRemovesTheOverlayEvenAfterAnotherFadeIn) {
    auto overlay = overlayFor(kPowerUpAddMoves);
    overlay->fadeIn();
    // After 0.35 s the lines are at full opacity.
    harness->advance(0.35);
    EXPECT_FLOAT_EQ(overlay->topLabel()->opacity(), 1.0f);
    overlay->fadeOut();
    harness->advance(0.1);
    // A fade-in 0.1 s into the fade-out does not stop the removal, which has happened 0.25 s
    // later.
    overlay->fadeIn();
    harness->advance(0.25);
    EXPECT_EQ(overlay->parent(), nullptr);
}

class KivoPuzzlePowerUpTutorialOverlayIpadTest : public zeltest::IPadUiFixture {};

TEST_F(KivoPuzzlePowerUpTutorialOverlayIpadTest, LinesSit150PointsInWithTheDoubleFont) {
    auto overlay = KivoPuzzlePowerUpTutorialOverlay::initWithSize({768.0f, 824.0f});
    overlay->addLabelsForPowerUp(*KivoPuzzlePowerUp::powerUpWithType(kPowerUpBombPlacer));
    EXPECT_EQ(overlay->topLabel()->position(), (fw::Vec2{384.0f, 674.0f}));
    EXPECT_EQ(overlay->bottomLabel()->position(), (fw::Vec2{384.0f, 150.0f}));
    // A font size of 28, twice the 14 used at the smaller size.
    EXPECT_EQ(overlay->bottomLabel()->fontSize(), 28.0f);
}

}  // namespace
}  // namespace zel

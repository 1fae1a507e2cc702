/*
 * Tests the pop-up cards. PopUp is checked for its sizes and bands stacked downward on phone and
 * iPad fixtures, and for its dimming overlay's life cycle. PopUpMessagesWithButton is checked for
 * its random warning sounds and its slide in and out. The overlay variant fades in place and takes
 * taps only while shown. PopUpLargeHeaderOnly picks its title font by language.
 */
#include <gtest/gtest.h>

#include <set>

#include "UiTestSupport.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/PopUp.h"
#include "ui/PopUpLargeHeaderOnly.h"
#include "ui/PopUpMessagesWithButton.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zel {
namespace {

using PopUpTest = zeltest::UiFixture;
using IPadPopUpTest = zeltest::IPadUiFixture;

constexpr fw::Color4F kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1};

// The small iPad box is 464×520 with its anchor at the origin, so its top edge is at y = 260, half
// the height, and bands stack down from there.
TEST_F(IPadPopUpTest, BandsStackFromTheTopEdgeOfTheBox) {
    auto popUp = PopUp::create();
    popUp->setPopUpSizeToSmall();
    EXPECT_EQ(popUp->contentSize(), fw::Size(464, 520));
    EXPECT_EQ(popUp->anchorPoint(), fw::Vec2(0, 0));
    popUp->addTitle("Level 12", kWhite, kGrey);
    popUp->addActionButtonWithString("Play", kWhite, kGreen, kGrey);
    ASSERT_EQ(popUp->childrenCount(), 2u);
    const auto& title = popUp->children()[0];
    const auto& action = popUp->children()[1];
    EXPECT_EQ(title->contentSize(), fw::Size(464, 92));
    // The title band is 92 tall, so its centre sits 46 below the top edge.
    EXPECT_EQ(title->positionY(), 260.0f - 46.0f) << "top edge on the box's top edge";
    // The action band's centre is 92 + 128 / 2 = 156 below the top edge, under the 92-tall title
    // band.
    EXPECT_EQ(action->positionY(), 260.0f - 156.0f);
    ASSERT_NE(popUp->actionButton(), nullptr);
    // The button title gets one space of padding on each side.
    EXPECT_EQ(popUp->actionButton()->title(), " Play ");
    EXPECT_EQ(popUp->actionButton()->contentSize(), fw::Size(360, 72));
    // The used height is the sum of the two bands: 92 + 128.
    EXPECT_EQ(popUp->currentActiveContentHeight(), 92.0f + 128.0f);
}

TEST_F(PopUpTest, SizesAndTheSplitBottomBand) {
    auto popUp = PopUp::create();
    popUp->setPopUpSizeToLargeWithHeight(330);
    EXPECT_EQ(popUp->contentSize(), fw::Size(300, 330));
    popUp->setPopUpSizeToLarge();
    EXPECT_EQ(popUp->contentSize(), fw::Size(300, 400));
    // The bottom band is split into 110 and 190, which add up to the full 300 width.
    popUp->addLargeBottomRoundedRectButtonWithIconURL("heartIcon.png", kGreen, "closeButton.png");
    const auto& small = popUp->smallRoundedRectButton();
    const auto& large = popUp->largeRoundedRectButton();
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->contentSize(), fw::Size(110, 80));
    EXPECT_EQ(large->contentSize(), fw::Size(190, 80));
    // Side by side across the band, which is centred on the pop-up.
    EXPECT_EQ(small->convertToWorldSpace({0, 0}).x, popUp->convertToWorldSpace({-150, 0}).x);
    EXPECT_EQ(large->convertToWorldSpace({190, 0}).x, popUp->convertToWorldSpace({150, 0}).x);
    EXPECT_EQ(large->backgroundColor(fw::Button::State::Normal), kGreen);
}

TEST_F(PopUpTest, DimmingNeedsAParentAndKeepsItsFirstColour) {
    auto popUp = PopUp::create();
    popUp->setPopUpSizeToSmall();
    // Without a parent the overlay is made but not attached.
    popUp->fadeInFadeOverlayWithColor({1, 0, 0, 1}, 0.0f);
    ASSERT_NE(popUp->fadeOverlay(), nullptr);
    EXPECT_EQ(popUp->fadeOverlay()->parent(), nullptr);

    scene->addChild(popUp, 5);
    popUp->fadeInFadeOverlayWithColor({0, 0, 1, 1}, 0.5f);
    const auto layer = popUp->fadeOverlay();
    // Once the pop-up has a parent, the layer goes into that parent one z below the pop-up (5 →
    // 4).
    EXPECT_EQ(layer->parent(), scene.get());
    EXPECT_EQ(layer->zOrder(), 4);
    // The first call's red is kept; the blue passed later does not replace it.
    EXPECT_EQ(layer->color(), (fw::Color3B{255, 0, 0}));
    harness->advance(0.45);
    // Still clear at 0.45 s and at 0.5 opacity by 0.8 s, so the 0.5 argument holds the fade back
    // before it runs.
    EXPECT_EQ(layer->opacity(), 0.0f);
    harness->advance(0.35);
    EXPECT_EQ(layer->opacity(), 0.5f);

    // Fading out detaches the layer within 0.35 s, but the pop-up keeps the layer, so a later fade
    // in reattaches the same one.
    popUp->fadeOutFadeOverlay();
    harness->advance(0.35);
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(popUp->fadeOverlay(), layer) << "still owned";
    popUp->fadeInFadeOverlayWithColor({0, 0, 1, 1}, 0.0f);
    harness->advance(0.35);
    EXPECT_EQ(layer->parent(), scene.get());
    EXPECT_EQ(layer->opacity(), 0.5f);

    popUp->fadeOutFadeOverlay();
    harness->advance(0.1);
    // Removing the pop-up during the fade out detaches the layer at once and drops the pop-up's
    // reference. The last advance checks that the pending fade does nothing more.
    popUp->removeFromParentAndCleanup(true);
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(popUp->fadeOverlay(), nullptr);
    EXPECT_EQ(scene->childrenCount(), 0u);
    harness->advance(0.5);
}

TEST_F(PopUpTest, WarningBoxPlaysOneOfThreeSoundsUnlessSilenced) {
    // A fixed seed makes the random choice repeatable, and 30 shows are enough to hear all three
    // sounds.
    plat::seedArc4random(7);
    auto box = PopUpMessagesWithButton::popUpWithTopMessage("Out of moves", "Try again", "OK");
    EXPECT_EQ(box->contentSize(), fw::Size(232, 162));
    EXPECT_EQ(box->activeButton()->title(), " OK ");
    scene->addChild(box);
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        box->transitionOnScreenWithDelay(0.0f);
        heard.insert(audio->effectNamesPlayed().back());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"warningMessage1.caf", "warningMessage2.caf", "warningMessage3.caf"}));

    const auto before = audio->effectNamesPlayed().size();
    box->setIsSoundEnabled(false);
    box->transitionOnScreenWithDelay(0.0f);
    EXPECT_EQ(audio->effectNamesPlayed().size(), before);
    harness->advance(1.5);
    // The centre of the 320×480 screen.
    EXPECT_EQ(box->position(), fw::Vec2(160, 240));
    box->transitionOffScreenWithDelay(0.0f);
    harness->advance(0.6);
    // The exit ends 20 below y = 0 plus the box's own 162 height.
    EXPECT_EQ(box->positionY(), -20.0f - 162.0f) << "leaves through the bottom";
}

// The overlay box starts centred and invisible, fades in without moving, and its button ignores
// taps unless the box is shown.
TEST_F(PopUpTest, OverlayBoxButtonTakesTouchesOnlyWhileShown) {
    auto box = PopUpMessagesWithButtonForOverlay::popUpWithTopMessage("Buying", "Please wait", "Cancel");
    scene->addChild(box);
    EXPECT_EQ(box->position(), fw::Vec2(160, 240));
    EXPECT_EQ(box->opacity(), 0.0f);
    int taps = 0;
    box->activeButton()->setTarget([&taps](fw::Button&) { ++taps; });
    const fw::Vec2 button = box->activeButton()->convertToWorldSpaceAR({0, 0});
    harness->tap(button);
    EXPECT_EQ(taps, 0);

    box->transitionOnScreenWithDelay(0.2f);
    // 0.2 s of delay plus the fade and scale-in are over by 1.1 s.
    harness->advance(1.1);
    EXPECT_EQ(box->opacity(), 1.0f);
    EXPECT_NEAR(box->scale(), 1.0f, 1e-4f);
    EXPECT_EQ(box->position(), fw::Vec2(160, 240)) << "never slides";
    harness->tap(box->activeButton()->convertToWorldSpaceAR({0, 0}));
    EXPECT_EQ(taps, 1);

    box->transitionOffScreenWithDelay(0.0f);
    harness->advance(0.4);
    // Taps are already refused 0.4 s into the exit.
    harness->tap(box->activeButton()->convertToWorldSpaceAR({0, 0}));
    EXPECT_EQ(taps, 1);
    harness->advance(0.2);
    EXPECT_EQ(box->opacity(), 0.0f);
    EXPECT_EQ(box->parent(), scene.get()) << "its owner removes it";
}

TEST_F(PopUpTest, HeaderBannerFontsFollowTheFirstLanguage) {
    struct Case {
        const char* language;
        const char* titleFont;
    };
    // Simplified Chinese switches only the title font, to GothamBook. The subtitle font stays the
    // same and the title stays above the subtitle.
    for (const Case c : {Case{"en", "Gotham-XLight"}, Case{"zh-Hans", "GothamBook"}}) {
        SCOPED_TRACE(c.language);
        plat::setFirstPreferredLanguage(c.language);
        auto banner = PopUpLargeHeaderOnly::popUpWithTitle("Great!", "Level complete");
        EXPECT_EQ(banner->contentSize(), fw::Size(268, 120));
        EXPECT_EQ(banner->titleLabel()->fontName(), c.titleFont);
        EXPECT_EQ(banner->titleLabel()->fontSize(), 26.0f);
        EXPECT_EQ(banner->subtitleLabel()->fontName(), "Gotham-XLight");
        EXPECT_GT(banner->titleLabel()->convertToWorldSpaceAR({0, 0}).y,
                  banner->subtitleLabel()->convertToWorldSpaceAR({0, 0}).y);
    }
    // Set back to English so later checks and tests use the default fonts.
    plat::setFirstPreferredLanguage("en");
    auto single = PopUpLargeHeaderOnly::popUpWithTitle("Shuffle");
    // With no subtitle the banner is 80 tall instead of 120. The title sits at the centre, and the
    // resting position is 40, half the height, above the top.
    EXPECT_EQ(single->contentSize(), fw::Size(268, 80));
    EXPECT_EQ(single->titleLabel()->position(), fw::Vec2(0, 0));
    EXPECT_EQ(single->inactivePosition(), fw::Vec2(160, 480 + 40));
}

}  // namespace
}  // namespace zel

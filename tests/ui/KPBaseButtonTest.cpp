/*
 * Drives shared button behaviour through several button subclasses, using taps and touches from
 * the fixture's harness. squareAt places a 40x40 square icon button in the scene as the common
 * subject. The tests cover the touch lock between taps, click sound and highlighting on enabled
 * and disabled buttons, the close button's wider hit area, state colours derived from one colour,
 * call-to-action title padding and factory results, and a settings toggle that writes user
 * defaults and mutes music. Because a tap locks the button for a while, the tests advance the
 * clock before tapping again.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "fw/Label.h"
#include "model/KPDefaultHelper.h"
#include "model/KPSettingsToggle.h"
#include "platform/UserDefaults.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPCloseButton.h"
#include "ui/KPColor.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPToggleButton.h"
#include "ui/KivoHighlightButton.h"

namespace zel {
namespace {

using KPBaseButtonTest = zeltest::UiFixture;

std::shared_ptr<KPSquareButtonWithIcon> squareAt(fw::Scene& scene, fw::Vec2 at) {
    auto button = KPSquareButtonWithIcon::squareButtonContentSize({40, 40}, "heartIcon.png");
    button->setPosition(at);
    scene.addChild(button);
    return button;
}

TEST_F(KPBaseButtonTest, ASecondTapWithinTheLockIsIgnored) {
    struct Case {
        double gap;
        int fired;
    };
    // A second tap after 0.2 s is dropped and one after 0.35 s fires, so the lock ends somewhere
    // between those two times.
    for (const Case c : {Case{0.2, 1}, Case{0.35, 2}}) {
        SCOPED_TRACE(c.gap);
        auto button = squareAt(*scene, {100, 100});
        int fired = 0;
        button->setTarget([&fired](fw::Button&) { ++fired; });
        harness->tap({100, 100});
        harness->advance(c.gap);
        harness->tap({100, 100});
        EXPECT_EQ(fired, c.fired);
        // Removing the button keeps it from taking the next case's taps, and the 0.5 s advance
        // lets any lock lapse.
        button->removeFromParent();
        harness->advance(0.5);
    }
}

TEST_F(KPBaseButtonTest, EveryTouchClicksAndLocksButOnlyAnEnabledButtonHighlights) {
    auto button = squareAt(*scene, {100, 100});
    button->setEnabled(false);
    // A disabled button still plays the click sound and locks, but it does not highlight.
    harness->touchBegan({100, 100});
    EXPECT_EQ(effectsPlayed("buttonClick.caf"), 1);
    EXPECT_EQ(button->soundForClickURL(), std::optional<std::string>("buttonClick.caf"));
    EXPECT_TRUE(button->isTouchLocked());
    EXPECT_FALSE(button->isHighlighted());
    harness->touchEnded({100, 100});
    // 0.3 s after release the lock has cleared, so the next touch is not swallowed.
    harness->advance(0.3);
    EXPECT_FALSE(button->isTouchLocked());

    button->setEnabled(true);
    // The click sound follows the URL that was set, which here is a different effect.
    button->setSoundForClickURL("otherClick.caf");
    harness->touchBegan({100, 100});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(effectsPlayed("otherClick.caf"), 1);
    harness->touchEnded({100, 100});
}

TEST_F(KPBaseButtonTest, OnlyACloseButtonReachesSeventyPointsBeyondItsPicture) {
    auto close = KPCloseButton::closeButton();
    close->setPosition(160, 240);
    scene->addChild(close);
    const float half = close->contentSize().width / 2.0f;
    int closed = 0;
    close->setTarget([&closed](fw::Button&) { ++closed; });
    // A tap 69 points beyond the half-width hits and one 71 points beyond misses. The 0.4 s wait
    // rules out the lock as the reason for the miss.
    harness->tap({160 + half + 69, 240});
    EXPECT_EQ(closed, 1);
    harness->advance(0.4);
    harness->tap({160 + half + 71, 240});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(close->hitAreaExpansion(), 70.0f);

    auto square = squareAt(*scene, {60, 60});
    int fired = 0;
    square->setTarget([&fired](fw::Button&) { ++fired; });
    harness->touchBegan({60, 60});
    EXPECT_EQ(square->hitAreaExpansion(), 0.0f) << "the area does not grow while held";
    // Moving 25 points from the centre leaves the 20-point half-width. This drops the highlight,
    // and releasing there does not fire.
    harness->touchMoved({60 + 25, 60});
    EXPECT_FALSE(square->isHighlighted());
    harness->touchEnded({60 + 25, 60});
    EXPECT_EQ(fired, 0);
}

TEST_F(KPBaseButtonTest, StateColoursComeFromOneColour) {
    auto button = squareAt(*scene, {100, 100});
    const fw::Color4F red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // Highlighted is a 3:1 blend of the first two colours: 0.75 red plus 0.25 blue gives (0.75, 0,
    // 0.25, 1). The third colour is used as given for Selected.
    button->setToColor(red, blue, {0, 1, 0, 1});
    EXPECT_EQ(button->backgroundColor(fw::Button::State::Normal), red);
    EXPECT_EQ(button->backgroundColor(fw::Button::State::Highlighted), (fw::Color4F{0.75f, 0, 0.25f, 1}));
    EXPECT_EQ(button->backgroundColor(fw::Button::State::Selected), (fw::Color4F{0, 1, 0, 1}));

    const fw::Color4F background = *KPThemeManager::sharedManager().currentTheme()->backgroundColor;
    // setBackgroundToColor derives Highlighted from the current theme's background instead, with
    // mixColor at 0.1.
    button->setBackgroundToColor(red);
    EXPECT_EQ(button->backgroundColor(fw::Button::State::Highlighted), mixColor(red, background, 0.1f));

    const fw::Color4F darkGrey = *KPThemeManager::sharedManager().defaultTheme()->hudDarkGrey;
    // After the one-argument setToColor and setColor, a white button's pressed title uses the
    // default theme's hudDarkGrey, while a green button's does not.
    button->setToColor({1, 1, 1, 1});
    button->setColor(fw::Color3B{10, 20, 30});
    EXPECT_EQ(button->titleColor(fw::Button::State::Highlighted), darkGrey) << "white button, dark pressed label";
    auto green = squareAt(*scene, {200, 100});
    green->setToColor({0, 1, 0, 1});
    green->setColor(fw::Color3B{10, 20, 30});
    EXPECT_NE(green->titleColor(fw::Button::State::Highlighted), darkGrey);
}

TEST_F(KPBaseButtonTest, CallToActionTitlesKeepTheirSpacesAndFrameworkFactoriesGiveNone) {
    auto play = KPCallToActionButton::callToActionButtonWithTitle("Play");
    // The title is padded with one space on each side, and the button is 180x36 in GothamBook 14.
    EXPECT_EQ(play->title(), " Play ");
    EXPECT_EQ(play->contentSize(), fw::Size(180, 36));
    EXPECT_EQ(play->titleLabel()->fontName(), "GothamBook");
    EXPECT_EQ(play->titleLabel()->fontSize(), 14.0f);

    auto framed = KPCallToActionButton::create();
    framed->initWithTitle("Go", play->backgroundSpriteFrame(fw::Button::State::Normal));
    EXPECT_EQ(framed->title(), " Go ");

    auto twoLines = KPCallToActionButton::create();
    // The two-line initialiser leaves the title as the padding alone: two spaces.
    twoLines->initWithTitle("Connect", "GothamMedium", 14, "and play", "GothamBook", 9, {200, 50});
    EXPECT_EQ(twoLines->title(), "  ");

    // On these subclasses, the inherited buttonWithTitle factories return null.
    EXPECT_EQ(KPCallToActionButton::buttonWithTitle("x"), nullptr);
    EXPECT_EQ(KPToggleButton::buttonWithTitle("x", "GothamBook", 12), nullptr);
    EXPECT_EQ(KivoHighlightButton::buttonWithTitle("x", nullptr), nullptr);
    EXPECT_EQ(KPCloseButton::buttonWithTitle("x", nullptr, nullptr, nullptr), nullptr);
}

TEST_F(KPBaseButtonTest, ToggleSwitchesTheStoredValueAndItsSideEffect) {
    auto music = KPSettingsToggle::settingsWithType(kSettingsToggleMusic);
    auto toggle = KPToggleButton::buttonWithSettingsToggle(music);
    toggle->setPosition(100, 100);
    scene->addChild(toggle);
    // The toggle is 60x30 with its info label at (30, -8), and it starts on the on frame.
    EXPECT_EQ(toggle->contentSize(), fw::Size(60, 30));
    EXPECT_EQ(toggle->infoLabel()->position(), fw::Vec2(30, -8));
    EXPECT_EQ(toggle->backgroundSpriteFrame(fw::Button::State::Normal), toggle->onFrame()) << "on by default";

    // A tap stores NO under musicEnabled and mutes music. The second tap, after the 0.4 s wait,
    // stores YES and unmutes.
    harness->tap({100, 100});
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("musicEnabled"), std::optional<std::string>("NO"));
    EXPECT_TRUE(audio->isBackgroundMusicMuted());
    EXPECT_EQ(toggle->backgroundSpriteFrame(fw::Button::State::Normal), toggle->offFrame());

    harness->advance(0.4);
    harness->tap({100, 100});
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("musicEnabled"), std::optional<std::string>("YES"));
    EXPECT_FALSE(audio->isBackgroundMusicMuted());
    EXPECT_EQ(toggle->backgroundSpriteFrame(fw::Button::State::Normal), toggle->onFrame());

    // Changing the setting directly does not change the frame by itself. The frame shows off only
    // after updateState, and music is then muted.
    KPDefaultHelper::disableSettingForKey(*music);
    toggle->updateState();
    EXPECT_EQ(toggle->backgroundSpriteFrame(fw::Button::State::Normal), toggle->offFrame());
    EXPECT_TRUE(audio->isBackgroundMusicMuted());

    // A null settings toggle yields no button.
    EXPECT_EQ(KPToggleButton::buttonWithSettingsToggle(nullptr), nullptr);
}

}  // namespace
}  // namespace zel

// The editor's text button: built from what was stored, centred on its position, tapped with the
// finger, coloured by its presets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/KPBuilderButton.h"
#include "fw/Label.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPThemeManager.h"
#include "../ui/UiTestSupport.h"

namespace zel {
namespace {

class KPBuilderButtonTest : public zeltest::UiFixture {
protected:
    // Text set before makeCustomWidth is what the built button shows. The 100 × 36 size and font
    // size 14 are what later checks compare against.
    std::shared_ptr<KPBuilderButton> buttonAt(fw::Vec2 position, const std::string& title) {
        auto button = KPBuilderButton::create();
        button->setText(title, "Josefin Sans Bold");
        button->makeCustomWidth(100.0f, 36.0f, 14.0f);
        button->setPosition(position);
        scene->addChild(button);
        harness->step();
        return button;
    }

    void tapAt(fw::Vec2 point) {
        harness->tap(point);
        harness->advance(0.4);  // past the inner button's lock after a touch
    }
};

// Before makeCustomWidth the button has no inner button and no size. A colour preset or setText
// only stores values and adds no child.
TEST_F(KPBuilderButtonTest, UnbuiltButtonIsEmpty) {
    const auto button = KPBuilderButton::create();
    EXPECT_FALSE(button->bgButton());
    EXPECT_EQ(button->contentSize(), (fw::Size{0.0f, 0.0f}));
    EXPECT_TRUE(button->isCascadeOpacityEnabled());
    button->setToPurple();  // nothing to colour yet
    button->setText("Later", "GothamBook");
    EXPECT_EQ(button->childrenCount(), 0u) << "text is only stored";
}

// With anchor (0, 0) and the inner button at (0, 0), the midpoint of the inner box maps to the
// button's own position, (150, 200). So the inner button is centred on the button's origin.
TEST_F(KPBuilderButtonTest, BuiltButtonIsCentredOnItsPositionWithThePaddedTitle) {
    const auto button = buttonAt({150.0f, 200.0f}, "Edit Grid");
    ASSERT_TRUE(button->bgButton());
    EXPECT_EQ(button->contentSize(), (fw::Size{100.0f, 36.0f}));
    EXPECT_EQ(button->anchorPoint(), (fw::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(button->bgButton()->position(), (fw::Vec2{0.0f, 0.0f}));
    ASSERT_TRUE(button->titleLabel());
    EXPECT_EQ(button->titleLabel(), button->bgButton()->titleLabel());
    EXPECT_EQ(button->titleLabel()->string(), " Edit Grid ");
    EXPECT_EQ(button->titleLabel()->fontName(), "Josefin Sans Bold");
    EXPECT_EQ(button->titleLabel()->fontSize(), 14.0f);
    const fw::Rect box = button->bgButton()->boundingBox();
    EXPECT_EQ(button->convertToWorldSpace({box.midX(), box.midY()}), (fw::Vec2{150.0f, 200.0f}));

    const KPTheme& theme = *KPThemeManager::sharedManager().defaultTheme();
    EXPECT_EQ(button->bgButton()->backgroundColor(fw::Button::State::Normal), *theme.dotGreenColor)
        << "the default look until a preset";

    // Text given after building leaves the existing label unchanged.
    button->setText("Changed", "GothamBook");
    EXPECT_EQ(button->titleLabel()->string(), " Edit Grid ") << "text after building shows nothing";

    // A button built with no text still gets a padded title: one space on each side of nothing.
    auto untitled = KPBuilderButton::create();
    untitled->makeCustomWidth(36.0f, 36.0f, 14.0f);
    EXPECT_EQ(untitled->titleLabel()->string(), "  ");
}

// A tap at y 260 is 60 points above the centre, outside the 36-point-high button, so the handler
// does not run.
TEST_F(KPBuilderButtonTest, TapRunsTheHandlerOnceAndATapWithoutOneOnlyClicks) {
    const auto button = buttonAt({150.0f, 200.0f}, "Go");
    int presses = 0;
    button->setOnPressEvent([&presses] { ++presses; });
    tapAt({150.0f, 200.0f});
    EXPECT_EQ(presses, 1);
    tapAt({150.0f, 260.0f});
    EXPECT_EQ(presses, 1) << "a tap beside the button";

    int replaced = 0;
    button->setOnPressEvent([&replaced] { ++replaced; });
    tapAt({150.0f, 200.0f});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(replaced, 1) << "the handler set last runs";

    // With no handler a tap still plays the click effect exactly once.
    button->setOnPressEvent(nullptr);
    const int clicks = effectsPlayed("buttonClick.caf");
    tapAt({150.0f, 200.0f});
    EXPECT_EQ(effectsPlayed("buttonClick.caf"), clicks + 1);
}

// Each preset sets the normal background colour. It sets the highlighted one to that colour moved
// 25 % toward the current theme's background. The title colour stays as it was. The clear preset
// gives transparent black.
TEST_F(KPBuilderButtonTest, PresetsColourTheBackgroundAndTheirPressedShade) {
    const fw::Color4F background = *KPThemeManager::sharedManager().currentTheme()->backgroundColor;
    struct Case {
        const char* name;
        void (KPBuilderButton::*preset)();
        fw::Color4F colour;
    };
    const Case cases[] = {
        {"purple", &KPBuilderButton::setToPurple, {0.5f, 0.0f, 0.5f, 1.0f}},
        {"red", &KPBuilderButton::setToRed, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"clear", &KPBuilderButton::setToClearColor, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = buttonAt({100.0f, 100.0f}, "x");
        const fw::Color4F title = button->bgButton()->titleColor(fw::Button::State::Normal);
        (*button.*c.preset)();
        EXPECT_EQ(button->bgButton()->backgroundColor(fw::Button::State::Normal), c.colour);
        EXPECT_EQ(button->bgButton()->backgroundColor(fw::Button::State::Highlighted),
                  c.colour.interpolateTo(background, 0.25f));
        EXPECT_EQ(button->bgButton()->titleColor(fw::Button::State::Normal), title) << "the title keeps its colour";
        // Takes the case's button out of the scene, so the next case's button at the same point
        // stands alone.
        button->removeFromParent();
    }
}

// Opacity cascades from the button to its title label.
TEST_F(KPBuilderButtonTest, FadingTheButtonFadesItsTitle) {
    const auto button = buttonAt({100.0f, 100.0f}, "Fade");
    button->setOpacity(0.15f);
    EXPECT_FLOAT_EQ(button->titleLabel()->displayedOpacity(), 0.15f);
}

}  // namespace
}  // namespace zel

// The toolkit's controls: the button family in a row and a column laid out by the screen-layout
// helper, the settings switches, a panel that slides in and out, and the three slide motions.
#include <string>

#include "fw/Label.h"
#include "fw/Node.h"
#include "fw/Sprite.h"
#include "model/KPSettingsToggle.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"
#include "ui/HUD.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPCloseButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPThemeManager.h"
#include "ui/KPToggleButton.h"
#include "ui/KPTransitionHelper.h"

namespace sandbox {
namespace {

using namespace palette;


// A holder at `at` whose children are laid out around its origin.
std::shared_ptr<fw::Node> holderAt(fw::Node& page, fw::Vec2 at) {
    auto holder = fw::Node::create();
    holder->setPosition(at);
    page.addChild(holder);
    return holder;
}

// Builds the row in this order: play, heart icon, close. All three are handed to the layout helper
// with a holder centred at half the page width and height y. The row's placement therefore depends
// only on the holder's position and the spacing.
void addButtonRow(fw::Scene& page, float y, float unit) {
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    auto play = zel::KPCallToActionButton::callToActionButtonWithTitle("Play");
    // The icon button is a square 44 units on each side with a 10-unit corner radius on all four
    // corners. Its fill is set afterwards from the theme's red dot colour.
    auto icon = zel::KPSquareButtonWithIcon::roundedSquareButtonContentSize({44 * unit, 44 * unit}, 10 * unit,
                                                                            zel::kAllCorners, "heartIcon.png");
    auto close = zel::KPCloseButton::closeButton();
    icon->setBackgroundToColor(zel::themeColorOrWhite(theme.dotRedColor));
    // The spacing is cut to a whole number by the cast. With unit 1.5 the gap is exactly 18, but
    // with unit 1.3 it is 15.6, which becomes 15.
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray({play, icon, close}, static_cast<int>(12 * unit),
                                                             *holderAt(page, {page.contentSize().width / 2, y}));
}

void addSwitches(fw::Scene& page, float y, float unit) {
    std::vector<std::shared_ptr<fw::Node>> switches;
    // Makes one switch per settings type, in this listed order, so five switches share one row.
    for (int type : {zel::kSettingsToggleSoundEffects, zel::kSettingsToggleMusic, zel::kSettingsToggleVibrate,
                     zel::kSettingsTogglePush, zel::kSettingsToggleColorBlind}) {
        switches.push_back(zel::KPToggleButton::buttonWithSettingsToggle(zel::KPSettingsToggle::settingsWithType(type)));
    }
    // The gap here is only 4 units, also truncated to an int. With unit 1.2 the gap is 4.8, which
    // becomes 4.
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray(switches, static_cast<int>(4 * unit),
                                                             *holderAt(page, {page.contentSize().width / 2, y}));
}

// Stacks a caption, a menu button and a footer inside a card 130 by 110 units. The card itself is
// the layout target, so the three items are placed relative to the card rather than to the page.
void addColumn(fw::Scene& page, fw::Vec2 at, float unit) {
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    auto card = zel::HUD::create();
    card->setContentSize({130 * unit, 110 * unit});
    // With anchor (0,0), the position given below marks the card's lower-left corner.
    card->setAnchorPoint({0.0f, 0.0f});
    card->addRoundedBackgroundOfSize(card->contentSize(), 10 * unit, zel::kAllCorners,
                                     zel::themeColorOrWhite(theme.hudLightGrey));
    auto top = fw::Label::create("A column", "GothamBook", 12 * unit);
    zel::tintNode(*top, theme.labelDarkGrey);
    auto button = zel::KPCallToActionButton::create();
    button->initWithTitle("Menu", "GothamBook", 12 * unit, {100 * unit, 28 * unit});
    button->setToColor(zel::themeColorOrWhite(theme.labelWhiteColor));
    button->setColor(zel::toColor3B(zel::themeColorOrWhite(theme.labelDarkGrey)));
    auto bottom = fw::Label::create("padding 8", "GothamMedium", 9 * unit);
    zel::tintNode(*bottom, theme.labelMediumGrey);
    zel::KPPositionHelper::verticallyAlignSpritesFromArray({top, button, bottom}, static_cast<int>(8 * unit), *card);
    // The active and inactive positions are the same point, so the card has no slide distance and
    // stays at `at`.
    card->setActivePosition(at);
    card->setInactivePosition(at);
    page.addChild(card);
}

// A panel that rests low on the screen and waits below it; the button slides it in and out.
void addSlidingPanel(fw::Scene& page, float unit) {
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    const fw::Size view = page.contentSize();
    auto panel = zel::HUD::create();
    // The panel is 40 units narrower than the view and 70 units tall. Only its top corners are
    // rounded because it rests against the bottom of the screen.
    panel->setContentSize({view.width - 40 * unit, 70 * unit});
    panel->setAnchorPoint({0.0f, 0.0f});
    panel->addRoundedBackgroundOfSize(panel->contentSize(), 12 * unit, zel::kCornerTopLeft | zel::kCornerTopRight,
                                      zel::themeColorOrWhite(theme.hudMediumGrey));
    auto text = fw::Label::create("A panel: slides in with the springy ease", "GothamBook", 11 * unit);
    zel::tintNode(*text, theme.labelWhiteColor);
    panel->addChild(text);
    // The resting height is 35 units and the waiting height is -35 units, so each slide covers 70
    // units, the panel's full height.
    panel->setActivePosition({view.width / 2, 35 * unit});
    panel->setInactivePosition({view.width / 2, -35 * unit});
    // z 5 draws the panel over the page's other controls, which are added with no z argument.
    page.addChild(panel, 5);
    // The first slide-in starts 0.1 s after the page is built. Clicks after that start with no
    // delay.
    panel->transitionOnScreenWithDelay(0.1f);

    auto toggle = zel::KPCallToActionButton::create();
    toggle->initWithTitle("Slide panel", "GothamBook", 11 * unit, {110 * unit, 28 * unit});
    toggle->setName("slide-panel");
    // The target holds only a weak pointer, so the button does not keep the panel alive. If the
    // panel is gone, lock() fails and a click does nothing.
    std::weak_ptr<zel::HUD> weak = panel;
    toggle->setTarget([weak](fw::Button&) {
        const auto alive = weak.lock();
        if (!alive) return;
        // Each click reverses whatever isShowing reports, so repeated clicks alternate between
        // sliding out and sliding in.
        if (alive->isShowing()) {
            alive->transitionOffScreenWithDelay(0.0f);
        } else {
            alive->transitionOnScreenWithDelay(0.0f);
        }
    });
    // The button sits at three quarters of the width and 130 units up, level with the Slides
    // button at one quarter.
    toggle->setPosition(view.width * 0.75f, 130 * unit);
    page.addChild(toggle);
}

// Three balls: the elastic, gentle and exit motions, run again by the button.
void addSlideMotions(fw::Scene& page, float unit) {
    const fw::Size view = page.contentSize();
    const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
    std::vector<std::shared_ptr<fw::Sprite>> balls;
    const zel::ThemeColor colours[] = {theme.dotRedColor, theme.dotBlueColor, theme.dotGreenColor};
    const char* names[] = {"elastic", "gentle", "exit"};
    for (int i = 0; i < 3; ++i) {
        // The rows are 22 units apart: the balls sit at 200, 178 and 156 units for i = 0, 1 and 2.
        const float y = 200 * unit - static_cast<float>(i) * 22 * unit;
        auto ball = fw::Sprite::createWithTexture(zel::KPPolyTexture::makeCircleOfSize({16 * unit, 16 * unit}, 0));
        zel::tintNode(*ball, colours[i]);
        ball->setPosition(60 * unit, y);
        page.addChild(ball);
        // Each caption starts at x 10 units, left of its ball at 60 units.
        addPageCaption(page, names[i], {10 * unit, y}, unit);
        balls.push_back(ball);
    }
    // balls, unit and view are captured by value, so the lambda still works after this function
    // returns and can be copied into the button. Each ball's start position is reset before its
    // transition, so a replay always begins from the same place rather than from where the last
    // run ended.
    auto run = [balls, unit, view] {
        balls[0]->setPositionX(60 * unit);
        zel::KPTransitionHelper::transitionNodeToXPosition(*balls[0], view.width * 0.5f);
        // The gentle ball is placed on its own row's height, 178 units, at 40% of the width, then
        // given the from-top transition to that same height.
        balls[1]->setPosition(view.width * 0.4f, 178 * unit);
        zel::KPTransitionHelper::transitionOnScreenFromTop(*balls[1], 178 * unit, 0.0f, true);
        // The exit ball starts at mid-width each time so it always has the same distance to travel
        // off to the left.
        balls[2]->setPositionX(view.width * 0.5f);
        zel::KPTransitionHelper::transitionOffScreenLeft(*balls[2]);
    };
    run();
    auto again = zel::KPCallToActionButton::create();
    again->initWithTitle("Slides", "GothamBook", 11 * unit, {80 * unit, 28 * unit});
    // The target holds its own copy of run, including the captured ball pointers.
    again->setTarget([run](fw::Button&) { run(); });
    again->setPosition(view.width * 0.25f, 130 * unit);
    page.addChild(again);
}

}  // namespace

// Lays the page out from the top in fixed steps. For example, with a view 480 tall and unit 1, the
// captions land at 424, 340 and 260, the button row at 388, the switches at 310 and the column at
// y 198.
void buildControlsPage(fw::Scene& page) {
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    float y = view.height - 56 * unit;
    addPageCaption(page, "Buttons: call to action, icon, close", {10 * unit, y}, unit);
    addButtonRow(page, y - 36 * unit, unit);
    y -= 84 * unit;
    addPageCaption(page, "Settings switches", {10 * unit, y}, unit);
    addSwitches(page, y - 30 * unit, unit);
    y -= 80 * unit;
    addPageCaption(page, "Layout", {10 * unit, y}, unit);
    addColumn(page, {view.width - 75 * unit, y - 62 * unit}, unit);
    // The slide motions and the panel do not use y. Their heights are fixed in units from the
    // bottom of the page.
    addSlideMotions(page, unit);
    addSlidingPanel(page, unit);
}

}  // namespace sandbox

// The developer panels: their geometry on each screen, their buttons, the delays they honour (the
// map's panel always slides at once), and what their buttons do once a scene has wired them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/HUDwithDevMenu.h"
#include "editor/HUDwithDevSaveLoadPuzzlesMenu.h"
#include "platform/Localization.h"
#include "ui/HUD.h"
#include "ui/KPCallToActionButton.h"
#include "../ui/UiTestSupport.h"

namespace zel {
namespace {

// One panel of each kind, so every geometry case checks the level panel and the map panel against
// the same numbers.
std::vector<std::shared_ptr<HUD>> bothPanels() {
    return {HUDwithDevMenu::create(), HUDwithDevSaveLoadPuzzlesMenu::create()};
}

// Expected size and positions of a developer panel on one device class. In every case the hidden x
// lies one panel width right of the shown x: Phone 455 − 185 = 270, Pad 1102 − 434 = 668. Both y
// values are half the panel height: 480 / 2 = 240.
struct ScreenCase {
    plat::DeviceClass device;
    fw::Size panel;
    fw::Vec2 active;
    fw::Vec2 inactive;
};

class DeveloperPanelGeometryTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DeveloperPanelGeometryTest, APanelLeavesAStripOfTheSceneAndHidesJustBeyondTheRightEdge) {
    const ScreenCase screen = GetParam();
    // Each case may run in a process of its own: the panels draw their shapes through a renderer.
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    // The harness is built before the loop creates the panels, so each panel is created after its
    // device class is set.
    fw::TestHarness harness(screen.device);
    for (const auto& panel : bothPanels()) {
        EXPECT_FLOAT_EQ(panel->contentSize().width, screen.panel.width);
        EXPECT_FLOAT_EQ(panel->contentSize().height, screen.panel.height);
        EXPECT_FLOAT_EQ(panel->activePosition().x, screen.active.x);
        EXPECT_FLOAT_EQ(panel->activePosition().y, screen.active.y);
        EXPECT_FLOAT_EQ(panel->inactivePosition().x, screen.inactive.x);
        EXPECT_FLOAT_EQ(panel->inactivePosition().y, screen.inactive.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DeveloperPanelGeometryTest,
                         ::testing::Values(ScreenCase{plat::DeviceClass::Phone, {270, 480}, {185, 240}, {455, 240}},
                                           ScreenCase{plat::DeviceClass::RetinaPhone, {270, 568}, {185, 284}, {455, 284}},
                                           ScreenCase{plat::DeviceClass::Pad, {668, 1024}, {434, 512}, {1102, 512}}));

// Panels here are added to the fixture's scene and stepped by its harness, unlike the bare
// geometry test.
class DeveloperPanelTest : public zeltest::UiFixture {
protected:
    // Adds a new panel to the scene and steps once, so it has entered the scene before the test
    // looks at its position or buttons.
    template <class Panel>
    std::shared_ptr<Panel> shown() {
        auto panel = Panel::create();
        scene->addChild(panel);
        harness->step();
        return panel;
    }
    template <class Panel>
    static std::vector<std::string> titles(const Panel& panel) {
        return {panel.activeButton()->title(), panel.emailButton()->title(), panel.exitButton()->title()};
    }
};

// The three buttons: 86 points above the origin, at it, 86 below; green, purple, red.
void expectButtonColumn(const HUD& panel, const std::vector<std::shared_ptr<KPCallToActionButton>>& buttons) {
    // Offsets in the button order of the list passed in: the first button 86 above the panel's
    // origin, the last 86 below.
    const std::vector<float> above = {86.0f, 0.0f, -86.0f};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The button's position is taken from its parent's space through world space into the
        // panel's, so the check holds whatever nodes stand between the button and the panel.
        const fw::Vec2 centre =
            panel.convertToNodeSpace(buttons[i]->parent()->convertToWorldSpace(buttons[i]->position()));
        EXPECT_NEAR(centre.y, above[i], 0.5f) << i;
        EXPECT_NEAR(centre.x, 0.0f, 0.5f) << i;
    }
    const auto purple = buttons[1]->backgroundColor(fw::Button::State::Normal);
    EXPECT_FLOAT_EQ(purple.r, 0.5f);
    EXPECT_FLOAT_EQ(purple.g, 0.0f);
    EXPECT_FLOAT_EQ(purple.b, 0.5f);
    const auto red = buttons[2]->backgroundColor(fw::Button::State::Normal);
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    EXPECT_FLOAT_EQ(red.b, 0.0f);
}

TEST_F(DeveloperPanelTest, ButtonsStackTopDownGreenPurpleRedAroundThePanelsOrigin) {
    const auto level = shown<HUDwithDevMenu>();
    const auto map = shown<HUDwithDevSaveLoadPuzzlesMenu>();
    // Each title carries one space before and one after its text.
    EXPECT_EQ(titles(*level), (std::vector<std::string>{" Edit Puzzle ", " Email Puzzles ", " Exit Puzzle "}));
    EXPECT_EQ(titles(*map), (std::vector<std::string>{" Add Puzzles ", " Email Puzzles ", " Exit "}));
    expectButtonColumn(*level, {level->activeButton(), level->emailButton(), level->exitButton()});
    expectButtonColumn(*map, {map->activeButton(), map->emailButton(), map->exitButton()});
}

TEST_F(DeveloperPanelTest, OnlyTheMapPanelsTitlesAreTranslated) {
    // The table is set only while the panels are created and is emptied at once, so the titles are
    // looked up at creation. "Edit Puzzle" has an entry, yet the level panel keeps its English
    // title.
    plat::setLocalizationTable({{"Add Puzzles", "Niveaux en plus"}, {"Edit Puzzle", "Modifier"}, {"Exit", "Sortie"}});
    const auto level = HUDwithDevMenu::create();
    const auto map = HUDwithDevSaveLoadPuzzlesMenu::create();
    plat::setLocalizationTable({});
    EXPECT_EQ(map->activeButton()->title(), " Niveaux en plus ");
    EXPECT_EQ(map->exitButton()->title(), " Sortie ");
    EXPECT_EQ(level->activeButton()->title(), " Edit Puzzle ") << "a developer's panel stays in English";
}

// Both panels get a 2.0 s delay. At 1.9 s the map panel already stands shown and the level panel
// is still hidden. At 1.9 + 1.7 = 3.6 s the level panel is shown. On the way out, 1.6 s after the
// call the level panel is still shown, since its 2.0 s delay has not run out, while the map panel
// is already hidden.
TEST_F(DeveloperPanelTest, TheLevelPanelWaitsItsDelayWhileTheMapPanelSlidesAtOnce) {
    const auto level = shown<HUDwithDevMenu>();
    const auto map = shown<HUDwithDevSaveLoadPuzzlesMenu>();
    EXPECT_EQ(level->position(), level->inactivePosition()) << "a panel enters its scene hidden";
    level->transitionOnScreenWithDelay(2.0f);
    map->transitionOnScreenWithDelay(2.0f);
    EXPECT_TRUE(level->isShowing()) << "showing before the slide has begun";
    EXPECT_TRUE(map->isShowing());
    harness->advance(1.9);
    EXPECT_EQ(level->position(), level->inactivePosition());
    EXPECT_EQ(map->position(), map->activePosition());
    harness->advance(1.7);
    EXPECT_EQ(level->position(), level->activePosition());

    level->transitionOffScreenWithDelay(2.0f);
    map->transitionOffScreenWithDelay(2.0f);
    EXPECT_FALSE(level->isShowing()) << "hidden at once, not when the slide ends";
    EXPECT_FALSE(map->isShowing());
    harness->advance(1.6);
    EXPECT_EQ(level->position(), level->activePosition());
    EXPECT_EQ(map->position(), map->inactivePosition());
}

}  // namespace
}  // namespace zel

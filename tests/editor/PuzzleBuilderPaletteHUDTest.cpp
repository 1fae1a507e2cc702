// The editor's side menu: its working fields taken from the level, where it rests and waits on a
// phone and an iPad, the main panel's swatches and buttons, switching panels, and the grid panel's
// counts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "EditorMenuTestSupport.h"

namespace zel {
namespace {

using zeltest::buttonTitled;
using zeltest::buttonsTitled;
using zeltest::press;

// The phone fixture uses EditorMenuFixture's default device; the iPad fixture passes
// plat::DeviceClass::Pad.
class PuzzleBuilderPaletteHUDTest : public zeltest::EditorMenuFixture {};

class PuzzleBuilderPaletteHUDIPadTest : public zeltest::EditorMenuFixture {
protected:
    PuzzleBuilderPaletteHUDIPadTest() : EditorMenuFixture(plat::DeviceClass::Pad) {}
};

// The menu's size and positions for a strip of `strip` points.
void expectGeometry(const PuzzleBuilderPaletteHUD& menu, float strip) {
    const float w = KPPositionHelper::getScreenWidth();
    const float h = KPPositionHelper::getScreenHeight();
    EXPECT_EQ(menu.contentSize(), (fw::Size{w - strip, h}));
    EXPECT_EQ(menu.anchorPoint(), (fw::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(menu.activePosition(), (fw::Vec2{w / 2.0f + strip / 2.0f, h / 2.0f}));
    EXPECT_EQ(menu.inactivePosition(), (fw::Vec2{w + (w - strip) / 2.0f, h / 2.0f}));
    // Once in a scene the menu waits at its inactive position, off screen.
    EXPECT_EQ(menu.position(), menu.inactivePosition()) << "waits beyond the right edge once in a scene";
    ASSERT_TRUE(menu.background());
    const auto rect = std::dynamic_pointer_cast<KPRect>(menu.background());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->rectColor(), fw::Color4F::fromColor3B({137, 144, 154}));
    const fw::Rect box = menu.background()->boundingBox();
    EXPECT_EQ(box.size, menu.contentSize());
    EXPECT_EQ((fw::Vec2{box.midX(), box.midY()}), (fw::Vec2{0.0f, 0.0f})) << "centred on the menu's origin";
}

TEST_F(PuzzleBuilderPaletteHUDTest, RestsRightOfAFiftyPointStrip) {
    // Phones use a 50-point strip.
    expectGeometry(*menuFor(zeltest::editedLevel()), 50.0f);
}

TEST_F(PuzzleBuilderPaletteHUDIPadTest, RestsRightOfAHundredPointStrip) {
    // iPads use a 100-point strip.
    expectGeometry(*menuFor(zeltest::editedLevel()), 100.0f);
}

TEST_F(PuzzleBuilderPaletteHUDTest, SlidesInAndOutKeepingItsPanelAndEdits) {
    const auto built = menuFor(zeltest::editedLevel());
    // A delay of 0 starts the slide at once; settle then finishes it.
    built->transitionOnScreenWithDelay(0.0f);
    settle();
    EXPECT_EQ(built->position(), built->activePosition());
    press(built->editGridButton());
    // Index 1 of the down arrows is the row control, so the default level's 3 rows become 2.
    press(buttonsTitled(*built->gridPalette(), "\u25BC").at(1));
    built->transitionOffScreenWithDelay(0.0f);
    settle();
    EXPECT_EQ(built->position(), built->inactivePosition());
    built->transitionOnScreenWithDelay(0.0f);
    settle();
    EXPECT_EQ(built->position(), built->activePosition());
    // Sliding off and on again keeps both the current panel and the working fields.
    EXPECT_EQ(built->currentPalette(), built->gridPalette()) << "opens again on the panel it closed on";
    EXPECT_EQ(built->gridPalette()->positionY(), 0.0f);
    EXPECT_EQ(built->modifiedRowCount(), 2);
}

TEST_F(PuzzleBuilderPaletteHUDTest, WorkingFieldsComeFromTheLevel) {
    // editedLevel(columns, rows). Its other defaults, read here, are timed mode, limiter 15 and
    // stars 10, 20 and 30.
    const auto built = menuFor(zeltest::editedLevel(5, 3));
    EXPECT_EQ(built->modifiedModeType(), kTimed);
    EXPECT_EQ(built->modifiedLimiterAmount(), 15);
    EXPECT_EQ(built->modifiedColCount(), 5);
    EXPECT_EQ(built->modifiedRowCount(), 3);
    EXPECT_EQ(built->modifiedStarAmmount1(), 10);
    EXPECT_EQ(built->modifiedStarAmmount2(), 20);
    EXPECT_EQ(built->modifiedStarAmmount3(), 30);
    EXPECT_EQ(built->modifiedGoalsList(), level->goalsList()) << "the level's own goal objects, in order";
    EXPECT_EQ(built->palette(), palette);
    EXPECT_EQ(built->puzzle(), level);
    EXPECT_FALSE(built->saveSpawnButton());
}

TEST_F(PuzzleBuilderPaletteHUDTest, MainPanelShowsThePalettesOwnSwatchesAndItsButtons) {
    const auto built = menuFor(zeltest::editedLevel());
    const auto& main = *built->zezuPalette();
    EXPECT_EQ(built->currentPalette(), built->zezuPalette());
    // The main panel's plain labels are its two section titles.
    EXPECT_EQ(zeltest::plainLabelTexts(main), (std::vector<std::string>{"Zezu Palette", "Board Tiles Palette"}));
    for (const auto& row : palette->zezuPalette()) {
        for (const auto& swatch : row) EXPECT_TRUE(zeltest::isUnder(*swatch, main)) << swatch->classIndex();
    }
    for (const auto& row : palette->tilesPalette()) {
        for (const auto& swatch : row) EXPECT_TRUE(zeltest::isUnder(*swatch, main)) << swatch->classIndex();
    }
    EXPECT_EQ(buttonTitled(main, "Edit Grid"), built->editGridButton());
    EXPECT_EQ(buttonTitled(main, "Edit Spawn"), built->editSpawnButton());
    EXPECT_EQ(buttonTitled(main, "Edit Goals"), built->editGoalsButton());
    EXPECT_EQ(buttonTitled(main, "Edit Stats"), built->editStarsButton());
    EXPECT_EQ(buttonTitled(main, "Save & Play Puzzle"), built->playPuzzleButton());
    // Edit buttons are 100 by 36 points; the play button is wider at 210.
    EXPECT_EQ(built->editGridButton()->contentSize(), (fw::Size{100.0f, 36.0f}));
    EXPECT_EQ(built->playPuzzleButton()->contentSize(), (fw::Size{210.0f, 36.0f}));
    EXPECT_FALSE(built->playPuzzleButton()->onPressEvent()) << "the editor scene sets it";
    EXPECT_EQ(built->editGridButton()->titleLabel()->fontName(), "Josefin Sans Bold");
}

TEST_F(PuzzleBuilderPaletteHUDTest, EditGridShowsTheGridPanelAndBackReturnsWithoutResetting) {
    const auto built = menuFor(zeltest::editedLevel());
    settle();
    plat::LogCapture log;
    press(built->editGridButton());
    EXPECT_TRUE(log.contains("Edit Grid"));
    EXPECT_EQ(built->currentPalette(), built->gridPalette());
    settle();
    EXPECT_EQ(built->gridPalette()->positionY(), 0.0f);
    EXPECT_EQ(built->zezuPalette()->positionY(), PuzzleBuilderPaletteHUD::inactivePanelY());
    // Hidden panels rest 10 points further below the screen than its full height, so none of a
    // hidden panel shows.
    EXPECT_EQ(PuzzleBuilderPaletteHUD::inactivePanelY(), -(KPPositionHelper::getScreenHeight() + 10.0f));

    const auto& grid = *built->gridPalette();
    // Index 0 is the column control's up arrow: 5 columns become 6.
    press(buttonsTitled(grid, "\u25B2").at(0));
    EXPECT_EQ(built->modifiedColCount(), 6);
    EXPECT_EQ(zeltest::plainLabelTexts(grid), (std::vector<std::string>{"Edit Grid Size", "6 Cols", "3 Rows"}));
    press(buttonTitled(grid, "Back"));
    EXPECT_EQ(built->currentPalette(), built->zezuPalette());
    press(built->editGridButton());
    EXPECT_EQ(built->modifiedColCount(), 6) << "Back keeps the edited count";
    EXPECT_EQ(zeltest::plainLabelTexts(grid)[1], "6 Cols");
    EXPECT_TRUE(built->saveGridButton());
    EXPECT_EQ(buttonTitled(grid, "Apply Changes"), built->saveGridButton());
    EXPECT_FALSE(built->saveGridButton()->onPressEvent()) << "the editor scene sets it";
    // The level's first dot row is still 5 wide, because only the working column count changed.
    EXPECT_EQ(level->dotLayout()->front().size(), 5u) << "the level changes only when the grid is applied";
}

// Each press keeps the counts between 2 and 8. A count that starts above 8, such as 9, refuses up
// but goes down to 8, so a press never moves a count further outside the range.
TEST_F(PuzzleBuilderPaletteHUDTest, GridCountsStayFromTwoToEight) {
    struct Case {
        const char* name;
        int columns;
        int rows;
        bool colsArrowUp;  // the column control, otherwise the row control
        int step;          // +1 "▲", -1 "▼"
        int expected;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"columns up", 5, 3, true, +1, 6, "6 Cols"},
        {"columns at the maximum", 8, 3, true, +1, 8, "8 Cols"},
        {"columns down to the minimum", 3, 3, true, -1, 2, "2 Cols"},
        {"rows at the minimum", 4, 2, false, -1, 2, "2 Rows"},
        {"rows up to the maximum", 4, 7, false, +1, 8, "8 Rows"},
        {"nine columns refuse up", 9, 3, true, +1, 9, "9 Cols"},
        {"nine columns go down to eight", 9, 3, true, -1, 8, "8 Cols"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = menuFor(zeltest::editedLevel(c.columns, c.rows));
        const auto& grid = *built->gridPalette();
        // Each direction has two arrows: index 0 for columns, index 1 for rows.
        const auto arrows = buttonsTitled(grid, c.step > 0 ? "\u25B2" : "\u25BC");
        ASSERT_EQ(arrows.size(), 2u);
        press(arrows[c.colsArrowUp ? 0 : 1]);
        EXPECT_EQ(c.colsArrowUp ? built->modifiedColCount() : built->modifiedRowCount(), c.expected);
        EXPECT_EQ(zeltest::plainLabelTexts(grid)[c.colsArrowUp ? 1 : 2], c.text);
        // Clears this case's menu before the next case builds one.
        built->removeFromParent();
    }
}

TEST_F(PuzzleBuilderPaletteHUDTest, ShowingAPanelWhileAnotherSlidesCutsBothMovesOff) {
    const auto built = menuFor(zeltest::editedLevel());
    settle();
    press(built->editGridButton());
    // Stops the grid panel partway through its slide in.
    harness->advance(0.2);
    const float gridY = built->gridPalette()->positionY();
    press(buttonTitled(*built->gridPalette(), "Back"));
    // The outgoing panel's move is cut off where it stands, and its new move down starts from that
    // point.
    EXPECT_EQ(built->gridPalette()->positionY(), gridY) << "the outgoing panel goes on down from where it stands";
    // The incoming panel is first placed above the screen, then slides down to 0.
    EXPECT_GT(built->zezuPalette()->positionY(), KPPositionHelper::getScreenHeight())
        << "the incoming one first jumps above the screen";
    settle();
    EXPECT_EQ(built->zezuPalette()->positionY(), 0.0f);
    EXPECT_EQ(built->gridPalette()->positionY(), PuzzleBuilderPaletteHUD::inactivePanelY());
}

// The refusal of "Save & Play Puzzle" on a phone and an iPad: a solid banner at the top of the
// menu, inside it and holding its whole wrapped text (never text mixed into the panel under it);
// a tap on it, or opening another panel, puts it away; a new refusal brings it back.
void expectSaveProblemBanner(PuzzleBuilderPaletteHUD& menu, const std::function<void()>& settle) {
    // Replaced on every call, so the second showSaveProblem below brings the banner back.
    const std::string text = "Not saved: level 12 of \"World 2\": the initial dot layout is 6 x 5, the current one 5 x 5";
    menu.showSaveProblem(text);
    const auto banner = menu.saveProblemBanner();
    const auto label = menu.saveProblemLabel();
    ASSERT_TRUE(banner);
    ASSERT_TRUE(label);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(label->string(), text);
    EXPECT_EQ(label->parent(), banner.get()) << "the text lies on the banner";
    const fw::Size box = banner->contentSize();
    const fw::Size words = label->contentSize();
    EXPECT_GT(words.height, 0.0f);
    EXPECT_LT(words.width, box.width);
    EXPECT_LT(words.height, box.height) << "the banner is as tall as its text";
    const float top = menu.contentSize().height / 2.0f;
    const float half = menu.contentSize().width / 2.0f;
    // Coordinates are relative to the menu's centre, because the background is centred on the
    // origin; the menu's top is at +height / 2.
    EXPECT_LE(banner->positionY() + box.height / 2.0f, top) << "inside the menu's top";
    EXPECT_LE(banner->positionX() + box.width / 2.0f, half);
    EXPECT_GE(banner->positionX() - box.width / 2.0f, -half);
    // A higher z-order than the main panel keeps the banner drawn over the panels.
    EXPECT_GT(banner->zOrder(), menu.zezuPalette()->zOrder()) << "drawn over every panel";

    press(banner);
    EXPECT_FALSE(banner->isVisible()) << "a tap puts it away";
    EXPECT_FALSE(label->isVisible());

    menu.showSaveProblem(text);
    EXPECT_TRUE(menu.saveProblemBanner()->isVisible()) << "a new refusal shows it again";
    // Opening any panel hides the banner; settle finishes the panel move before the check.
    press(menu.editStarsButton());
    settle();
    EXPECT_FALSE(menu.saveProblemBanner()->isVisible()) << "opening a panel puts it away";
}

TEST_F(PuzzleBuilderPaletteHUDTest, SaveProblemIsABannerOverTheTopOfTheMenu) {
    // settle is a fixture member, so it is handed to the shared helper as a lambda that captures
    // this.
    expectSaveProblemBanner(*menuFor(zeltest::editedLevel()), [this] { settle(); });
}

TEST_F(PuzzleBuilderPaletteHUDIPadTest, SaveProblemIsABannerOverTheTopOfTheMenu) {
    expectSaveProblemBanner(*menuFor(zeltest::editedLevel()), [this] { settle(); });
}

}  // namespace
}  // namespace zel

// The editor side menu's stars, spawn and goals panels: what each shows, the controls' edits held
// in the working fields (labels with their exact texts), the goal rows' list order, and "Back",
// which keeps every edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "model/KivoPuzzleCheck.h"
#include "EditorMenuTestSupport.h"

namespace zel {
namespace {

using zeltest::buttonTitled;
using zeltest::buttonsTitled;
using zeltest::plainLabelTexts;
using zeltest::press;

// Titles of the up and down arrow buttons; buttonsTitled returns every button with a title in the
// panel's order, so an index into the result picks one control's arrow.
constexpr const char* kUp = "\u25B2";
constexpr const char* kDown = "\u25BC";
// Titles of each goal row's activate and deactivate buttons; each goal row has one of each, in row
// order.
constexpr const char* kActivate = "\u263B";
constexpr const char* kDeactivate = "\u2620";

// Builds on EditorMenuFixture, whose menuFor builds the menu for a level and sets the fixture's
// menu and level; settle lets running moves finish.
class EditorMenuPanelsTest : public zeltest::EditorMenuFixture {
protected:
    // Replaces the edited level's goals with one goal per (type, target) pair, in the given order;
    // an empty vector leaves the level with no goals.
    static std::shared_ptr<KivoPuzzle> levelWithGoals(std::vector<std::pair<int, int>> goals) {
        auto puzzle = zeltest::editedLevel();
        KivoPuzzle::GoalList list;
        for (const auto& [type, target] : goals) list.push_back(KivoPuzzleGoal::goalWithType(type, target));
        puzzle->setGoalsList(std::move(list));
        return puzzle;
    }

    // Reads only the goal types of the menu's working list, in order, so tests can check list
    // order without holding the goal objects.
    std::vector<int> workingTypes() const {
        std::vector<int> types;
        for (const auto& goal : menu->modifiedGoalsList()) types.push_back(goal->goalType());
        return types;
    }

    // The target labels of the goal rows, in row order.
    std::vector<std::string> targets() const {
        auto texts = plainLabelTexts(*menu->goalsPalette());
        // The panel title is the first plain label, so after erasing it index i is goal row i.
        texts.erase(texts.begin());  // the title
        return texts;
    }

    // The goal of each row, through its icon button's handler: the icon shows its goal's type.
    std::shared_ptr<KPBuilderButton> iconOfRow(std::size_t row) const {
        // Icon buttons are the goal panel's only buttons with an empty title; at() throws for a
        // missing row, failing the test instead of reading past the end.
        return buttonsTitled(*menu->goalsPalette(), "").at(row);
    }
};

TEST_F(EditorMenuPanelsTest, EditButtonsLogAndShowTheirPanels) {
    menuFor(zeltest::editedLevel());
    struct Case {
        std::shared_ptr<KPBuilderButton> button;
        const char* line;
        std::shared_ptr<fw::Node> panel;
    };
    // The logged lines differ from some button titles: the main panel's buttons read "Edit Spawn"
    // and "Edit Stats", but they log "Edit Spawns" and "Edit Stars".
    const std::vector<Case> cases = {
        {menu->editGridButton(), "Edit Grid", menu->gridPalette()},
        {menu->editSpawnButton(), "Edit Spawns", menu->spawnPalette()},
        {menu->editGoalsButton(), "Edit Goals", menu->goalsPalette()},
        {menu->editStarsButton(), "Edit Stars", menu->starsPalette()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Checked before pressing because the panel is dereferenced further down.
        ASSERT_TRUE(c.panel);
        // A fresh capture for each case, so the single expected line comes from this press alone.
        plat::LogCapture log;
        press(c.button);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.line);
        // The current panel changes on the press, but both panels are still moving until settle
        // runs.
        EXPECT_EQ(menu->currentPalette(), c.panel);
        settle();
        EXPECT_EQ(c.panel->positionY(), 0.0f);
        EXPECT_EQ(menu->zezuPalette()->positionY(), PuzzleBuilderPaletteHUD::inactivePanelY());
        // Cleared so the check below sees only what Back logs.
        log.clear();
        press(buttonTitled(*c.panel, "Back"));
        // Only the stars, spawn and goals panels log "Back to palette", so the expected value is
        // true for every panel except the grid.
        EXPECT_EQ(log.contains("Back to palette"), c.panel != menu->gridPalette()) << "the grid's Back logs nothing";
        EXPECT_EQ(menu->currentPalette(), menu->zezuPalette());
    }
}

// Labels built with the panel keep their exact build texts: "2nd: 20 " ends in a space and the
// others do not. Any label an arrow rewrites gets the number followed by one space.
TEST_F(EditorMenuPanelsTest, StarsPanelLabelsKeepTheirTextsAndBlanks) {
    menuFor(zeltest::editedLevel());
    const auto& stars = *menu->starsPalette();
    EXPECT_EQ(plainLabelTexts(stars),
              (std::vector<std::string>{"Edit Star Scores", "1st: 10", "2nd: 20 ", "3rd: 30", "Type / Limiter", "15",
                                        "TIME"}));
    EXPECT_EQ(buttonTitled(stars, "Apply Changes"), menu->saveStarsButton());
    // The press handler stays empty until the editor scene assigns it, so the menu alone cannot
    // apply the stars.
    EXPECT_FALSE(menu->saveStarsButton()->onPressEvent()) << "the editor scene sets it";

    const auto ups = buttonsTitled(stars, kUp);
    const auto downs = buttonsTitled(stars, kDown);
    // Arrow order in the stars panel: first, second and third star, then the limiter, then the
    // mode.
    ASSERT_EQ(ups.size(), 5u);  // three stars, the limiter, the mode
    ASSERT_EQ(downs.size(), 5u);
    press(downs[0]);
    press(downs[0]);
    // Star steps are 5, with no lower bound: 10, 5, 0, -5.
    press(downs[0]);  // 10 down to -5
    press(downs[1]);
    press(downs[1]);
    press(downs[1]);
    press(downs[1]);
    // 20 minus 5 five times gives -5.
    press(downs[1]);  // 20 down to -5, below nothing in particular
    // A sixth step gives -10, which is allowed even though it is below the first star's -5; the
    // stars are not kept in order.
    press(downs[1]);  // -10, below the first
    // 30 plus one step of 5 gives 35.
    press(ups[2]);    // 35
    // The limiter steps by 1: 15 becomes 16.
    press(ups[3]);    // limiter 16
    EXPECT_EQ(menu->modifiedStarAmmount1(), -5);
    EXPECT_EQ(menu->modifiedStarAmmount2(), -10);
    EXPECT_EQ(menu->modifiedStarAmmount3(), 35);
    EXPECT_EQ(menu->modifiedLimiterAmount(), 16);
    EXPECT_EQ(plainLabelTexts(stars),
              (std::vector<std::string>{"Edit Star Scores", "1st: -5 ", "2nd: -10 ", "3rd: 35 ", "Type / Limiter",
                                        "16 ", "TIME"}));
    // Back followed by reopening the panel must not reload the working fields from the level.
    press(buttonTitled(stars, "Back"));
    press(menu->editStarsButton());
    EXPECT_EQ(menu->modifiedStarAmmount2(), -10) << "Back keeps the edits";
    EXPECT_EQ(plainLabelTexts(stars)[2], "2nd: -10 ");
    EXPECT_EQ(level->stars()->starValue1(), 10) << "the level changes only when the stars are applied";
    EXPECT_EQ(level->limiterAmount(), 15);
}

// The limiter's arrows never reach an amount the level check refuses (the editor would then refuse
// to save): below 0 and above the most are steps that do nothing.
TEST_F(EditorMenuPanelsTest, LimiterArrowsStayWithinWhatTheLevelCheckAccepts) {
    struct Case {
        const char* name;
        int from;
        bool up;
        int expected;
    };
    const int most = KivoPuzzleCheck::kMostLimiterAmount;
    const std::vector<Case> cases = {
        {"down from 1 to 0", 1, false, 0},
        {"down from 0 stays", 0, false, 0},
        {"up from the most stays", most, true, most},
        {"up below the most", most - 1, true, most},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto edited = zeltest::editedLevel();
        // Set before menuFor because the menu copies its working fields from the level when it is
        // built.
        edited->setLimiterAmount(c.from);
        menuFor(edited);
        const auto& stars = *menu->starsPalette();
        // Index 5 is the limiter value: the title, three star labels and "Type / Limiter" come
        // before it.
        const auto shownBefore = plainLabelTexts(stars)[5];
        // at(3) is the limiter's arrow in either direction.
        press(buttonsTitled(stars, c.up ? kUp : kDown).at(3));
        EXPECT_EQ(menu->modifiedLimiterAmount(), c.expected);
        // A refused step leaves the label untouched, so a build-time text with no trailing space
        // stays as it was. A taken step rewrites it with a trailing space.
        if (c.expected == c.from) {
            EXPECT_EQ(plainLabelTexts(stars)[5], shownBefore) << "nothing changes";
        } else {
            EXPECT_EQ(plainLabelTexts(stars)[5], std::to_string(c.expected) + " ");
        }
        // Takes this case's menu out of the scene before the next case builds another.
        menu->removeFromParent();
    }
}

// The level starts in TIME mode. Each arrow moves one step along TIME, FIXED, MOVES, TIME, so the
// presses up, down, down, up, up give FIXED, MOVES, TIME, FIXED, MOVES.
TEST_F(EditorMenuPanelsTest, ModeCyclesForwardOnBothArrows) {
    menuFor(zeltest::editedLevel());
    const auto& stars = *menu->starsPalette();
    const auto modeUp = buttonsTitled(stars, kUp).at(4);
    const auto modeDown = buttonsTitled(stars, kDown).at(4);
    const std::vector<std::pair<std::shared_ptr<KPBuilderButton>, std::string>> presses = {
        {modeUp, "FIXED"}, {modeDown, "MOVES"}, {modeDown, "TIME"}, {modeUp, "FIXED"}, {modeUp, "MOVES"}};
    for (const auto& [arrow, text] : presses) {
        press(arrow);
        // The mode name is the panel's last plain label.
        EXPECT_EQ(plainLabelTexts(stars).back(), text);
        EXPECT_EQ(PuzzleBuilderPaletteHUD::getStringForModeType(menu->modifiedModeType()), text);
    }
    // Mode types outside those shown by the arrows give no string, as the values 3 and -1 show.
    EXPECT_FALSE(PuzzleBuilderPaletteHUD::getStringForModeType(3));
    EXPECT_FALSE(PuzzleBuilderPaletteHUD::getStringForModeType(-1));
}

TEST_F(EditorMenuPanelsTest, SpawnPanelShowsThePalettesSpawnSwatchesAndOnlyBack) {
    menuFor(zeltest::editedLevel());
    const auto& spawn = *menu->spawnPalette();
    // The title is the spawn panel's only plain label.
    EXPECT_EQ(plainLabelTexts(spawn), (std::vector<std::string>{"Edit Dot Spawns"}));
    for (const auto& row : palette->spawnPalette()) {
        for (const auto& swatch : row) EXPECT_TRUE(zeltest::isUnder(*swatch, spawn)) << swatch->classIndex();
    }
    EXPECT_TRUE(buttonsTitled(spawn, "Apply Changes").empty());
    EXPECT_EQ(buttonsTitled(spawn, "Back").size(), 1u);
    // The spawn panel has no apply control; the menu's spawn save button is null.
    EXPECT_FALSE(menu->saveSpawnButton());
}

// Each level goal gets a row, in list order. With fewer than five goals, template rows fill the
// panel up to five, and templates show a target of 25. Six goals give six rows and no templates.
TEST_F(EditorMenuPanelsTest, GoalRowsFollowTheLevelsGoalsAndFillUpToFiveFromTheTemplates) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> goals;
        std::vector<std::string> targets;
        std::size_t activeRows;
    };
    const std::vector<Case> cases = {
        {"no goals: five template rows", {}, {"25 ", "25 ", "25 ", "25 ", "25 "}, 0},
        {"one goal", {{kGoalIce, 7}}, {"7 ", "25 ", "25 ", "25 ", "25 "}, 1},
        {"six goals, all active", {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {12, 6}},
         {"1 ", "2 ", "3 ", "4 ", "5 ", "6 "}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menuFor(levelWithGoals(c.goals));
        EXPECT_EQ(targets(), c.targets);
        const auto activates = buttonsTitled(*menu->goalsPalette(), kActivate);
        const auto deactivates = buttonsTitled(*menu->goalsPalette(), kDeactivate);
        ASSERT_EQ(activates.size(), c.targets.size());
        for (std::size_t row = 0; row < activates.size(); ++row) {
            // Only the rows holding level goals start active.
            const bool active = row < c.activeRows;
            // An active row shows its activate button at full opacity and its deactivate button at
            // 0.15; an inactive row is the other way round.
            EXPECT_EQ(activates[row]->opacity(), active ? 1.0f : 0.15f) << row;
            EXPECT_EQ(deactivates[row]->opacity(), active ? 0.15f : 1.0f) << row;
        }
        // Building the rows leaves the working list holding the level's own goal objects, in their
        // order.
        EXPECT_EQ(menu->modifiedGoalsList(), level->goalsList()) << "rows leave the working list as it was";
        EXPECT_EQ(buttonTitled(*menu->goalsPalette(), "Apply Changes"), menu->saveGoalsButton());
        // Clears this case's menu before the next case builds one.
        menu->removeFromParent();
    }
}

TEST_F(EditorMenuPanelsTest, ActivatingAndDeactivatingRowsKeepsTheListInPressOrder) {
    menuFor(levelWithGoals({}));
    const auto activates = buttonsTitled(*menu->goalsPalette(), kActivate);
    const auto deactivates = buttonsTitled(*menu->goalsPalette(), kDeactivate);
    // Rows are activated out of order, row 2 first and then row 0. The working list appends in
    // press order, not row order.
    press(activates[2]);
    press(activates[0]);
    EXPECT_EQ(workingTypes(), (std::vector<int>{kGoalRed, kGoalPurple}));
    // Pressing activate again on an active row does not add the goal twice.
    press(activates[0]);
    EXPECT_EQ(workingTypes(), (std::vector<int>{kGoalRed, kGoalPurple})) << "a second press adds nothing";
    // Activating a template row leaves its target unchanged.
    EXPECT_EQ(targets()[0], "25 ");
    press(deactivates[2]);
    EXPECT_EQ(workingTypes(), (std::vector<int>{kGoalPurple}));
    // Deactivating a row that is already inactive leaves the list alone.
    press(deactivates[2]);
    EXPECT_EQ(workingTypes(), (std::vector<int>{kGoalPurple}));
    // All these presses touch only the working list; the level's own list stays empty.
    EXPECT_TRUE(level->goalsList().empty()) << "the level's list changes only when the goals are applied";

    menuFor(levelWithGoals({{kGoalRed, 12}, {kGoalIce, 4}}));
    // A copy of the level's list taken before the presses, so identity can be compared afterwards.
    const auto levelGoals = level->goalsList();
    // Row 0 holds the first level goal. Removing it and adding it back moves it behind the second
    // goal, giving the order [second, first].
    press(buttonsTitled(*menu->goalsPalette(), kDeactivate)[0]);
    press(buttonsTitled(*menu->goalsPalette(), kActivate)[0]);
    EXPECT_EQ(menu->modifiedGoalsList(), (KivoPuzzle::GoalList{levelGoals[1], levelGoals[0]}))
        << "taken out and put back goes to the end";
}

// Target arrows change the goal object the row shows. For a level goal that object is shared with
// the level, so the change is immediate, Back keeps it, and there is no lower bound: 1, 0, -1 in
// steps of 1.
TEST_F(EditorMenuPanelsTest, TargetArrowsChangeTheLevelsOwnGoalAtOnceWithoutBounds) {
    menuFor(levelWithGoals({{kGoalRed, 1}}));
    const auto goal = level->goalsList()[0];
    const auto& goals = *menu->goalsPalette();
    press(buttonsTitled(goals, kDown)[0]);
    press(buttonsTitled(goals, kDown)[0]);
    EXPECT_EQ(goal->targetAmount(), -1);
    EXPECT_EQ(targets()[0], "-1 ");
    // Row 1 is a template row. Its up arrow raises that template goal's target from 25 to 26.
    press(buttonsTitled(goals, kUp)[1]);
    EXPECT_EQ(targets()[1], "26 ") << "a template row's own goal";
    press(buttonTitled(goals, "Back"));
    EXPECT_EQ(level->goalsList()[0]->targetAmount(), -1) << "kept without applying";
}

// Each icon press logs "tick goal", moves the goal to the next type in the cycle and replaces the
// icon's child named "0" with a new node. Eight presses starting from kGoalPurple come back to
// kGoalPurple with the target untouched.
TEST_F(EditorMenuPanelsTest, GoalIconCyclesThroughTheTemplateTypesAndBack) {
    menuFor(levelWithGoals({{kGoalPurple, 9}}));
    const auto goal = level->goalsList()[0];
    const auto icon = iconOfRow(0);
    const std::vector<int> cycle = {kGoalBlue,    kGoalRed, kGoalGreen,     kGoalYellow,
                                    kGoalAnchors, kGoalIce, kGoalBlankZezu, kGoalPurple};
    for (const int type : cycle) {
        const auto before = icon->getChildByName("0");
        plat::LogCapture log;
        press(icon);
        EXPECT_TRUE(log.contains("tick goal"));
        EXPECT_EQ(goal->goalType(), type);
        const auto after = icon->getChildByName("0");
        ASSERT_TRUE(after) << type;
        EXPECT_NE(after, before) << "a new icon for the new type";
        int named = 0;
        // Counts the children named "0" so that an old icon left beside the new one would be
        // caught.
        for (const auto& child : icon->children()) named += child->name() == "0" ? 1 : 0;
        EXPECT_EQ(named, 1);
    }
    EXPECT_EQ(goal->targetAmount(), 9);
}

TEST_F(EditorMenuPanelsTest, AGoalOutsideTheCycleJoinsItAtItsStart) {
    // kGoalMagnets is not in the cycle. The first press turns it into kGoalPurple.
    menuFor(levelWithGoals({{kGoalMagnets, 3}}));
    press(iconOfRow(0));
    EXPECT_EQ(level->goalsList()[0]->goalType(), kGoalPurple);
}

}  // namespace
}  // namespace zel

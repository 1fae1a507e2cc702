#pragma once
// The level editor's side menu: a panel that the editor slides in from the right edge over most
// of the screen, showing one of its inner panels at a time. The main panel shows the palette's
// dot and tile swatches (the palette's own nodes, which the editor hit-tests; the menu takes no
// touch of its own), the buttons that open the other panels and "Save & Play Puzzle"; the grid
// panel sets the number of columns and rows.
//
// The menu holds the edited values (grid size, star thresholds, limiter, mode, goals) in its
// working fields, taken from the level once when it is built; the editor reads them when one of
// the apply buttons is pressed and sets those buttons' handlers. Panels switch without resetting
// anything: "Back" keeps every edit. The stars panel edits the star thresholds, the limiter and the
// mode; the goals panel the goal list (a row per goal of the level, then rows made from the
// palette's templates up to five, each switched on or off) and each goal's type and target, which
// change the goal object at once; the spawn panel shows the palette's spawn swatches, which the
// editor switches when they are touched. Steps have no bounds: thresholds, limiter and targets
// may go below zero.
//
// Geometry (points; iPad values double, in brackets): w and h the screen. The menu is
// (w - 50 [100]) x h, anchored at its lower-left corner with all content centred on its origin;
// active at (w/2 + 25 [50], h/2), so it covers the screen from x 50 [100]; inactive at
// (w + half its width, h/2), just beyond the right edge. The panel in view stands at y 0 in the
// menu, hidden panels at -(h + 10), below the screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/HUD.h"

namespace fw {
class Label;
class Node;
}  // namespace fw

namespace zel {

class KivoPuzzle;
class KivoPuzzleGoal;
class KPBuilderButton;
class PuzzleBuilderPalette;

class PuzzleBuilderPaletteHUD : public HUD {
public:
    // The menu's edge strip and gaps, in phone points.
    static constexpr float kStripWidth = 50.0f;
    static constexpr fw::Color3B kBackgroundColour{137, 144, 154};
    static constexpr float kHiddenBelow = 10.0f;
    // The grid sizes a board may take.
    static constexpr int kMinGridCount = 2;
    static constexpr int kMaxGridCount = 8;
    // The line saying why a level was not saved (phone points).
    static constexpr float kSaveProblemFontSize = 13.0f;
    static constexpr float kSaveProblemHeight = 64.0f;
    static constexpr float kSaveProblemMargin = 6.0f;
    static constexpr fw::Color3B kSaveProblemColour{150, 0, 0};
    static constexpr int kZSaveProblem = 100;

    static std::shared_ptr<PuzzleBuilderPaletteHUD> HUDwithMenuPalette(std::shared_ptr<PuzzleBuilderPalette> palette,
                                                                       std::shared_ptr<KivoPuzzle> puzzle);

    // Copies the level's values into the working fields.
    void setProperties();
    void addZezuPalette();
    void addGridPalette();
    void addStarsPalette();
    void addSpawnPalette();
    void addGoalsPalette();
    // One goal's row, not yet in a parent: icon (taps cycle the type), "▼", target, "▲", "☻" to
    // put the goal in the working list and "☠" to take it out.
    std::shared_ptr<fw::Node> addGoalManipulatorWithPuzzleGoal(const std::shared_ptr<KivoPuzzleGoal>& goal,
                                                               bool active);

    // Hides the current panel and drops this one in from above the screen; it becomes current.
    void transitionPaletteToActivePosition(const std::shared_ptr<fw::Node>& panel);
    // Moves the panel straight down out of view.
    void transitionPaletteToInactivePosition(fw::Node& panel);

    // The grid panel's arrows: the count moves by the step only while it stays in 2 to 8.
    void updateColCount(fw::Label& label, int step);
    void updateRowCount(fw::Label& label, int step);
    // Star 1, 2 or any other number for the third.
    void updateStarAmount(fw::Label& label, int step, int star);
    void updateLimiterAmount(fw::Label& label, int step);
    // The next mode of the palette's types, after the last the first.
    void tickModeType(fw::Label& label);
    // "MOVES", "TIME", "FIXED"; none for another code.
    static std::optional<std::string> getStringForModeType(int modeType);
    void updateGoalTargetAmount(fw::Label& label, int step, KivoPuzzleGoal& goal);
    // The goal takes the type of the template after its own, after the last the first (a type
    // outside the templates takes the first); the button shows the new icon.
    void tickGoalIconButton(KPBuilderButton& iconButton, KivoPuzzleGoal& goal);
    // Lights one button and dims the other; `active` puts the goal at the end of the working list
    // (once), otherwise takes it out. Membership is by object.
    void switchGoal(fw::Label& label, bool active, const std::shared_ptr<KivoPuzzleGoal>& goal, fw::Node& lit,
                    fw::Node& dimmed);

    // Says in the menu why "Save & Play Puzzle" did not save: wrapped text over the top of the
    // menu, above every panel, until it is cleared with an empty text.
    void showSaveProblem(const std::string& text);
    // None until a first problem is shown.
    const std::shared_ptr<fw::Label>& saveProblemLabel() const { return saveProblemLabel_; }

    // ---- working fields ---------------------------------------------------------------------
    int modifiedLimiterAmount() const { return modifiedLimiterAmount_; }
    void setModifiedLimiterAmount(int amount) { modifiedLimiterAmount_ = amount; }
    int modifiedColCount() const { return modifiedColCount_; }
    void setModifiedColCount(int count) { modifiedColCount_ = count; }
    int modifiedRowCount() const { return modifiedRowCount_; }
    void setModifiedRowCount(int count) { modifiedRowCount_ = count; }
    int modifiedStarAmmount1() const { return modifiedStarAmmount1_; }
    void setModifiedStarAmmount1(int amount) { modifiedStarAmmount1_ = amount; }
    int modifiedStarAmmount2() const { return modifiedStarAmmount2_; }
    void setModifiedStarAmmount2(int amount) { modifiedStarAmmount2_ = amount; }
    int modifiedStarAmmount3() const { return modifiedStarAmmount3_; }
    void setModifiedStarAmmount3(int amount) { modifiedStarAmmount3_ = amount; }
    int modifiedModeType() const { return modifiedModeType_; }
    void setModifiedModeType(int type) { modifiedModeType_ = type; }
    // The goals to apply: the level's own goal objects at first, in its order.
    std::vector<std::shared_ptr<KivoPuzzleGoal>>& modifiedGoalsList() { return modifiedGoalsList_; }
    const std::vector<std::shared_ptr<KivoPuzzleGoal>>& modifiedGoalsList() const { return modifiedGoalsList_; }
    void setModifiedGoalsList(std::vector<std::shared_ptr<KivoPuzzleGoal>> goals) {
        modifiedGoalsList_ = std::move(goals);
    }

    // ---- parts ------------------------------------------------------------------------------
    const std::shared_ptr<PuzzleBuilderPalette>& palette() const { return palette_; }
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<KPBuilderButton>& editGridButton() const { return editGridButton_; }
    const std::shared_ptr<KPBuilderButton>& saveGridButton() const { return saveGridButton_; }
    const std::shared_ptr<KPBuilderButton>& editSpawnButton() const { return editSpawnButton_; }
    // Never set: the spawn panel applies each touch at once.
    const std::shared_ptr<KPBuilderButton>& saveSpawnButton() const { return saveSpawnButton_; }
    const std::shared_ptr<KPBuilderButton>& editGoalsButton() const { return editGoalsButton_; }
    const std::shared_ptr<KPBuilderButton>& saveGoalsButton() const { return saveGoalsButton_; }
    const std::shared_ptr<KPBuilderButton>& editStarsButton() const { return editStarsButton_; }
    const std::shared_ptr<KPBuilderButton>& saveStarsButton() const { return saveStarsButton_; }
    const std::shared_ptr<KPBuilderButton>& playPuzzleButton() const { return playPuzzleButton_; }
    const std::shared_ptr<fw::Node>& zezuPalette() const { return zezuPalette_; }
    const std::shared_ptr<fw::Node>& gridPalette() const { return gridPalette_; }
    const std::shared_ptr<fw::Node>& spawnPalette() const { return spawnPalette_; }
    const std::shared_ptr<fw::Node>& goalsPalette() const { return goalsPalette_; }
    const std::shared_ptr<fw::Node>& starsPalette() const { return starsPalette_; }
    // None until the main panel is first shown.
    const std::shared_ptr<fw::Node>& currentPalette() const { return currentPalette_; }

    // The y of a panel in view and of a hidden one, in the menu.
    static float activePanelY() { return 0.0f; }
    static float inactivePanelY();

protected:
    // A size in phone points, doubled on an iPad.
    static float sized(float phonePoints);
    static std::shared_ptr<fw::Label> label(const std::string& text, const std::string& font, float phoneSize);
    // A builder button in "Josefin Sans Bold" of the phone size and font size given.
    static std::shared_ptr<KPBuilderButton> button(const std::string& title, float phoneWidth, float phoneHeight,
                                                   float phoneFontSize);
    // The items in a new node: a row left to right or a column top to bottom, `phoneGap` apart.
    static std::shared_ptr<fw::Node> row(const std::vector<std::shared_ptr<fw::Node>>& items, float phoneGap);
    static std::shared_ptr<fw::Node> column(const std::vector<std::shared_ptr<fw::Node>>& items, float phoneGap);
    // Adds the panel to the menu and parks it out of view.
    void addHiddenPanel(const std::shared_ptr<fw::Node>& panel);
    std::weak_ptr<PuzzleBuilderPaletteHUD> weakSelf();
    // "Back" of the stars, spawn and goals panels: a console line and the main panel.
    std::shared_ptr<KPBuilderButton> backButton();
    // An arrow that acts on the menu and a label, both held weakly.
    std::shared_ptr<KPBuilderButton> labelArrow(const char* title, const std::shared_ptr<fw::Label>& shown,
                                                std::function<void(PuzzleBuilderPaletteHUD&, fw::Label&)> act);

private:
    void build();
    std::shared_ptr<KPBuilderButton> editButton(const std::string& title, const std::string& logLine,
                                                std::shared_ptr<fw::Node> PuzzleBuilderPaletteHUD::*panel);
    // An arrow column: "▲", the count's label, "▼".
    std::shared_ptr<fw::Node> countControl(const std::shared_ptr<fw::Label>& countLabel, float arrowFontSize,
                                           void (PuzzleBuilderPaletteHUD::*updateCount)(fw::Label&, int));

    int modifiedLimiterAmount_ = 0;
    int modifiedColCount_ = 0;
    int modifiedRowCount_ = 0;
    int modifiedStarAmmount1_ = 0;
    int modifiedStarAmmount2_ = 0;
    int modifiedStarAmmount3_ = 0;
    int modifiedModeType_ = 0;
    std::vector<std::shared_ptr<KivoPuzzleGoal>> modifiedGoalsList_;
    std::shared_ptr<PuzzleBuilderPalette> palette_;
    std::shared_ptr<KPBuilderButton> editGridButton_;
    std::shared_ptr<KPBuilderButton> saveGridButton_;
    std::shared_ptr<KPBuilderButton> editSpawnButton_;
    std::shared_ptr<KPBuilderButton> saveSpawnButton_;
    std::shared_ptr<KPBuilderButton> editGoalsButton_;
    std::shared_ptr<KPBuilderButton> saveGoalsButton_;
    std::shared_ptr<KPBuilderButton> editStarsButton_;
    std::shared_ptr<KPBuilderButton> saveStarsButton_;
    std::shared_ptr<KPBuilderButton> playPuzzleButton_;
    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<fw::Node> zezuPalette_;
    std::shared_ptr<fw::Node> gridPalette_;
    std::shared_ptr<fw::Node> spawnPalette_;
    std::shared_ptr<fw::Node> goalsPalette_;
    std::shared_ptr<fw::Node> starsPalette_;
    std::shared_ptr<fw::Node> currentPalette_;
    std::shared_ptr<fw::Label> saveProblemLabel_;
};

}  // namespace zel

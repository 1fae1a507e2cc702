// The stars, spawn and goals panels of the editor's side menu and the operations of their controls.
#include <algorithm>
#include <cstdio>

#include "board/GoalIconNode.h"
#include "editor/KPBuilderButton.h"
#include "editor/PuzzleBuilderPalette.h"
#include "editor/PuzzleBuilderPaletteHUD.h"
#include "fw/Label.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoStarScore.h"
#include "platform/Log.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

constexpr const char* kTitleFont = "GothamBook";
constexpr const char* kValueFont = "GothamBook";
constexpr const char* kTargetFont = "GothamMedium";
constexpr float kTitleSize = 18.0f;
constexpr float kValueSize = 14.0f;
constexpr float kTargetSize = 24.0f;
constexpr float kButtonFontSize = 14.0f;
constexpr float kArrowSide = 36.0f;
constexpr float kWideButtonWidth = 210.0f;
constexpr float kButtonHeight = 36.0f;
constexpr float kGoalButtonSide = 24.0f;
constexpr float kActivateFontSize = 20.0f;
constexpr float kDeactivateFontSize = 24.0f;
constexpr float kActivateTitleOpacity = 0.85f;
constexpr int kStarStep = 5;
constexpr float kStarColumnGap = 8.0f;
constexpr float kColumnGap = 10.0f;
constexpr float kControlRowGap = 35.0f;
constexpr float kStarsStackGap = 30.0f;
constexpr float kStackGap = 10.0f;
constexpr float kGoalRowGap = 10.0f;
// Rows of the goals panel: the level's goals, then template rows up to this many.
constexpr std::size_t kGoalRows = 5;
constexpr float kLitOpacity = 1.0f;
constexpr float kDimOpacity = 0.15f;

constexpr const char* kUp = "\u25B2";             // ▲
constexpr const char* kDown = "\u25BC";           // ▼
constexpr const char* kActivate = "\u263B";       // ☻
constexpr const char* kDeactivate = "\u2620";     // ☠
constexpr const char* kGoalIconName = "0";

// Formats one int with the given printf format. Each format passed in this file holds a single %d.
std::string number(int value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Any star other than 1 or 2 is named "3rd".
const char* starName(int star) { return star == 1 ? "1st" : star == 2 ? "2nd" : "3rd"; }

// The position after `value` in the cycle, wrapping; the first position when `value` is not in it.
template <class T, class Key>
std::size_t nextInCycle(const std::vector<T>& cycle, Key key) {
    // Returns the index after the first match, wrapping. For example, in a cycle of three, a match
    // at index 2 gives 0. An empty cycle never matches and returns 0 before the modulo, so it
    // never divides by zero.
    const auto found = std::find_if(cycle.begin(), cycle.end(), key);
    if (found == cycle.end()) return 0;
    return (static_cast<std::size_t>(found - cycle.begin()) + 1) % cycle.size();
}

}  // namespace

// Gives no value for any type other than the three. Callers then show an empty string.
std::optional<std::string> PuzzleBuilderPaletteHUD::getStringForModeType(int modeType) {
    switch (modeType) {
        case kMoves: return "MOVES";
        case kTimed: return "TIME";
        case kFixed: return "FIXED";
        default: return std::nullopt;
    }
}

// Each call makes a new button. The stars, spawn and goals panels each get their own, and every
// one returns to the main panel.
std::shared_ptr<KPBuilderButton> PuzzleBuilderPaletteHUD::backButton() {
    auto back = button("Back", kWideButtonWidth, kButtonHeight, kButtonFontSize);
    back->setOnPressEvent([weak = weakSelf()] {
        plat::logInfo("Back to palette");
        if (auto menu = weak.lock()) menu->transitionPaletteToActivePosition(menu->zezuPalette());
    });
    return back;
}

// act gets the menu and the label. It runs only while both still exist.
std::shared_ptr<KPBuilderButton> PuzzleBuilderPaletteHUD::labelArrow(const char* title,
                                                                     const std::shared_ptr<fw::Label>& shown,
                                                                     std::function<void(PuzzleBuilderPaletteHUD&, fw::Label&)> act) {
    auto arrow = button(title, kArrowSide, kArrowSide, kButtonFontSize);
    arrow->setOnPressEvent([weak = weakSelf(), weakLabel = std::weak_ptr<fw::Label>(shown), act = std::move(act)] {
        auto menu = weak.lock();
        auto labelShown = weakLabel.lock();
        if (menu && labelShown) act(*menu, *labelShown);
    });
    return arrow;
}

// ---- stars panel --------------------------------------------------------------------------------

void PuzzleBuilderPaletteHUD::addStarsPalette() {
    starsPalette_ = fw::Node::create();
    // These start from the values setProperties read. star is 1-based and indexes these arrays at
    // star - 1.
    const int values[] = {modifiedStarAmmount1_, modifiedStarAmmount2_, modifiedStarAmmount3_};
    const char* formats[] = {"1st: %d", "2nd: %d ", "3rd: %d"};
    std::vector<std::shared_ptr<fw::Node>> starColumns;
    for (int star = 1; star <= 3; ++star) {
        auto value = label(number(values[star - 1], formats[star - 1]), kValueFont, kValueSize);
        // step(n) binds an action to this star and amount. Up adds kStarStep (5) and down
        // subtracts it. Later text comes from updateStarAmount's own format.
        const auto step = [star](int amount) {
            return [star, amount](PuzzleBuilderPaletteHUD& menu, fw::Label& shown) {
                menu.updateStarAmount(shown, amount, star);
            };
        };
        starColumns.push_back(column({labelArrow(kUp, value, step(kStarStep)), value,
                                      labelArrow(kDown, value, step(-kStarStep))},
                                     kStarColumnGap));
    }
    auto mode = label(getStringForModeType(modifiedModeType_).value_or(""), kValueFont, kValueSize);
    // Both arrows of the mode column move forward through the type cycle. Neither one steps
    // backward.
    const auto tick = [](PuzzleBuilderPaletteHUD& menu, fw::Label& shown) { menu.tickModeType(shown); };
    auto modeColumn = column({labelArrow(kUp, mode, tick), mode, labelArrow(kDown, mode, tick)}, kColumnGap);
    auto limiter = label(number(modifiedLimiterAmount_, "%d"), kValueFont, kValueSize);
    // The limiter moves by 1 per press in either direction.
    const auto limit = [](int amount) {
        return [amount](PuzzleBuilderPaletteHUD& menu, fw::Label& shown) { menu.updateLimiterAmount(shown, amount); };
    };
    auto limiterColumn = column({labelArrow(kUp, limiter, limit(1)), limiter, labelArrow(kDown, limiter, limit(-1))},
                                kColumnGap);
    saveStarsButton_ = button("Apply Changes", kWideButtonWidth, kButtonHeight, kButtonFontSize);
    KPPositionHelper::verticallyAlignSpritesFromArray(
        {label("Edit Star Scores", kTitleFont, kTitleSize), row(starColumns, kControlRowGap),
         label("Type / Limiter", kTitleFont, kTitleSize), row({limiterColumn, modeColumn}, kControlRowGap),
         backButton(), saveStarsButton_},
        static_cast<int>(sized(kStarsStackGap)), *starsPalette_);
    addHiddenPanel(starsPalette_);
}

void PuzzleBuilderPaletteHUD::updateStarAmount(fw::Label& label, int step, int star) {
    // star chooses which field to edit. Any value other than 1 or 2 edits the third.
    int& amount = star == 1 ? modifiedStarAmmount1_ : star == 2 ? modifiedStarAmmount2_ : modifiedStarAmmount3_;
    // The value is clamped, not refused. From kMostScore - 2, a +5 step stops at kMostScore, and
    // values may go negative down to -kMostScore.
    amount = std::clamp(amount + step, -KivoStarScore::kMostScore, KivoStarScore::kMostScore);
    label.setString(std::string(starName(star)) + number(amount, ": %d "));
}

void PuzzleBuilderPaletteHUD::updateLimiterAmount(fw::Label& label, int step) {
    const int next = modifiedLimiterAmount_ + step;
    // Unlike the stars, an out-of-range step is refused whole. The range is 0 to
    // kMostLimiterAmount inclusive, so at 0 a down press does nothing.
    if (next < 0 || next > KivoPuzzleCheck::kMostLimiterAmount) return;
    modifiedLimiterAmount_ = next;
    label.setString(number(modifiedLimiterAmount_, "%d "));
}

void PuzzleBuilderPaletteHUD::tickModeType(fw::Label& label) {
    const auto& types = palette_->typesPalette();
    if (types.empty()) return;
    // Takes the type after the current one, or the first type when the current one is not listed.
    // With the palette's {kMoves, kTimed, kFixed}, kFixed wraps to kMoves.
    const int next = types[nextInCycle(types, [this](int type) { return type == modifiedModeType_; })];
    label.setString(getStringForModeType(next).value_or(""));
    modifiedModeType_ = next;
}

// ---- spawn panel --------------------------------------------------------------------------------

void PuzzleBuilderPaletteHUD::addSpawnPalette() {
    spawnPalette_ = fw::Node::create();
    std::vector<std::shared_ptr<fw::Node>> items{label("Edit Dot Spawns", kTitleFont, kTitleSize)};
    // These are the palette's own spawn swatches, laid in rows with no gap. Each swatch keeps its
    // own on or off state through its circle opacity and touchability.
    for (const auto& swatches : palette_->spawnPalette()) {
        items.push_back(row(std::vector<std::shared_ptr<fw::Node>>(swatches.begin(), swatches.end()), 0.0f));
    }
    items.push_back(backButton());
    KPPositionHelper::verticallyAlignSpritesFromArray(items, static_cast<int>(sized(kStackGap)), *spawnPalette_);
    addHiddenPanel(spawnPalette_);
}

// ---- goals panel --------------------------------------------------------------------------------

void PuzzleBuilderPaletteHUD::addGoalsPalette() {
    goalsPalette_ = fw::Node::create();
    std::vector<std::shared_ptr<fw::Node>> items{label("Edit Puzzle Goals", kTitleFont, kTitleSize)};
    // A copy: activating a row appends to the list while the rows are made.
    const auto goals = modifiedGoalsList_;
    for (const auto& goal : goals) items.push_back(addGoalManipulatorWithPuzzleGoal(goal, true));
    const auto& templates = palette_->goalsPalette();
    // Spare rows take templates from index goals.size() onward. With 2 goals they use templates 2
    // to 4 (red, green, yellow), making 5 goal rows. With 5 or more goals, no spares are added.
    for (std::size_t i = goals.size(); i < kGoalRows && i < templates.size(); ++i) {
        // A new goal is built from the template's type and target, so editing the spare leaves the
        // template as it was.
        auto spare = KivoPuzzleGoal::goalWithType(templates[i]->goalType(), templates[i]->targetAmount());
        items.push_back(addGoalManipulatorWithPuzzleGoal(spare, false));
    }
    items.push_back(backButton());
    saveGoalsButton_ = button("Apply Changes", kWideButtonWidth, kButtonHeight, kButtonFontSize);
    items.push_back(saveGoalsButton_);
    KPPositionHelper::verticallyAlignSpritesFromArray(items, static_cast<int>(sized(kStackGap)), *goalsPalette_);
    addHiddenPanel(goalsPalette_);
}

std::shared_ptr<fw::Node> PuzzleBuilderPaletteHUD::addGoalManipulatorWithPuzzleGoal(
    const std::shared_ptr<KivoPuzzleGoal>& goal, bool active) {
    auto icon = button("", kGoalButtonSide, kGoalButtonSide, kButtonFontSize);
    icon->setOnPressEvent([weak = weakSelf(), weakIcon = std::weak_ptr<KPBuilderButton>(icon), goal] {
        plat::logInfo("tick goal");
        auto menu = weak.lock();
        auto iconButton = weakIcon.lock();
        // The callback holds the goal itself, so the row keeps editing the same object whether or
        // not it is in modifiedGoalsList_.
        if (menu && iconButton) menu->tickGoalIconButton(*iconButton, *goal);
    });
    // The picture is added under a name so tickGoalIconButton can find and replace it. No picture
    // is added when makeGoalIconNode returns none.
    if (auto picture = makeGoalIconNode(*goal)) icon->addChild(picture, 0, kGoalIconName);
    icon->setToClearColor();

    auto target = label(number(goal->targetAmount(), "%d "), kTargetFont, kTargetSize);
    const auto change = [goal](int amount) {
        return [goal, amount](PuzzleBuilderPaletteHUD& menu, fw::Label& shown) {
            menu.updateGoalTargetAmount(shown, amount, *goal);
        };
    };
    // Each arrow press changes the target by 1.
    auto down = labelArrow(kDown, target, change(-1));
    auto up = labelArrow(kUp, target, change(+1));

    auto activate = KPBuilderButton::create();
    activate->setText(kActivate, "Josefin Sans Bold");
    activate->makeCustomWidth(sized(kGoalButtonSide), sized(kGoalButtonSide), sized(kActivateFontSize));
    activate->titleLabel()->setOpacity(kActivateTitleOpacity);
    activate->setToPurple();
    auto deactivate = KPBuilderButton::create();
    deactivate->setText(kDeactivate, "Josefin Sans Bold");
    deactivate->makeCustomWidth(sized(kGoalButtonSide), sized(kGoalButtonSide), sized(kDeactivateFontSize));
    deactivate->setToRed();

    // This sets the starting look. An active goal is already in the list, so nothing is added. An
    // inactive spare is not in the list, so nothing is removed.
    switchGoal(*target, active, goal, active ? *activate : *deactivate, active ? *deactivate : *activate);
    const auto switchTo = [&](bool on, const std::shared_ptr<KPBuilderButton>& lit,
                              const std::shared_ptr<KPBuilderButton>& dimmed) {
        // The returned closure holds the label and both buttons weakly and the goal strongly. It
        // acts only while all of them remain.
        return [weak = weakSelf(), weakLabel = std::weak_ptr<fw::Label>(target), goal, on,
                weakLit = std::weak_ptr<KPBuilderButton>(lit), weakDimmed = std::weak_ptr<KPBuilderButton>(dimmed)] {
            auto menu = weak.lock();
            auto shown = weakLabel.lock();
            auto litButton = weakLit.lock();
            auto dimmedButton = weakDimmed.lock();
            if (menu && shown && litButton && dimmedButton) menu->switchGoal(*shown, on, goal, *litButton, *dimmedButton);
        };
    };
    // Activating lights this button, dims the other and appends the goal. Pressing it again finds
    // the goal already listed and adds nothing.
    activate->setOnPressEvent(switchTo(true, activate, deactivate));
    deactivate->setOnPressEvent(switchTo(false, deactivate, activate));
    return row({icon, down, target, up, activate, deactivate}, kGoalRowGap);
}

void PuzzleBuilderPaletteHUD::switchGoal(fw::Label& label, bool active, const std::shared_ptr<KivoPuzzleGoal>& goal,
                                         fw::Node& lit, fw::Node& dimmed) {
    lit.setOpacity(kLitOpacity);
    dimmed.setOpacity(kDimOpacity);
    label.setOpacity(active ? kLitOpacity : kDimOpacity);
    // Membership is tested by pointer identity, so the same goal object is never listed twice.
    const auto held = std::find(modifiedGoalsList_.begin(), modifiedGoalsList_.end(), goal);
    if (active && held == modifiedGoalsList_.end()) modifiedGoalsList_.push_back(goal);
    if (!active && held != modifiedGoalsList_.end()) modifiedGoalsList_.erase(held);
}

void PuzzleBuilderPaletteHUD::updateGoalTargetAmount(fw::Label& label, int step, KivoPuzzleGoal& goal) {
    // The target is clamped to ±kMostAmount. The label is rewritten even when the clamp leaves the
    // value unchanged.
    goal.setTargetAmount(std::clamp(goal.targetAmount() + step, -KivoPuzzleGoal::kMostAmount, KivoPuzzleGoal::kMostAmount));
    label.setString(number(goal.targetAmount(), "%d "));
}

void PuzzleBuilderPaletteHUD::tickGoalIconButton(KPBuilderButton& iconButton, KivoPuzzleGoal& goal) {
    const auto& templates = palette_->goalsPalette();
    if (templates.empty()) return;
    // Finds the first template with the goal's type and takes the one after it. kGoalTemplates has
    // one template per type, so this walks the types in that order, from kGoalBlankZezu back to
    // kGoalPurple. Only the type changes; the target stays.
    const std::size_t next =
        nextInCycle(templates, [&goal](const auto& candidate) { return candidate->goalType() == goal.goalType(); });
    goal.setGoalType(templates[next]->goalType());
    // The old picture is removed first, so the button holds at most one child of that name.
    if (auto old = iconButton.getChildByName(kGoalIconName)) iconButton.removeChild(old.get());
    if (auto picture = makeGoalIconNode(goal)) iconButton.addChild(picture, 0, kGoalIconName);
}

}  // namespace zel

/*
 * Builds the editor's side menu: a node as tall as the screen and narrower than it by the strip
 * width. The menu holds a main palette panel and several edit panels that slide in and out.
 * HUDwithMenuPalette stores the puzzle and palette before build, because setProperties copies the
 * puzzle's values into the modified* working fields, and the panel builders read those fields and
 * the palette. Only one panel is current at a time: transitionPaletteToActivePosition sends the
 * previous one down to a y below the screen and brings the new one in from the top. Button
 * callbacks hold the menu and their labels weakly, so a press after either is gone does nothing.
 */
#include "editor/PuzzleBuilderPaletteHUD.h"

#include <cstdio>

#include "editor/KPBuilderButton.h"
#include "editor/PuzzleBuilderPalette.h"
#include "fw/Label.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzle.h"
#include "platform/Log.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

constexpr const char* kTitleFont = "GothamBook";
constexpr const char* kButtonFont = "Josefin Sans Bold";
constexpr float kTitleSize = 18.0f;
constexpr float kButtonFontSize = 14.0f;
constexpr float kStackGap = 10.0f;
constexpr float kTileRowGap = 8.0f;
constexpr float kEditButtonWidth = 100.0f;
constexpr float kWideButtonWidth = 210.0f;
constexpr float kButtonHeight = 36.0f;
constexpr float kArrowSide = 36.0f;
constexpr float kRowArrowFontSize = 18.0f;
constexpr float kGridControlsGap = 50.0f;
constexpr float kGridStackGap = 30.0f;

// Builds text such as "7 Cols" from count 7 and unit "Cols". The 48-byte buffer truncates anything
// longer, as snprintf does.
std::string countText(int count, const char* unit) {
    char text[48];
    std::snprintf(text, sizeof text, "%d %s", count, unit);
    return text;
}

// The count moved by the step when the result stays a board size; false when refused.
bool stepCount(int& count, int step) {
    // Both bounds are inclusive: a step landing exactly on kMinGridCount or kMaxGridCount is
    // taken, and one past either is refused with count unchanged.
    const int next = count + step;
    if (next < PuzzleBuilderPaletteHUD::kMinGridCount || next > PuzzleBuilderPaletteHUD::kMaxGridCount) return false;
    count = next;
    return true;
}

}  // namespace

// The order matters. init runs first, and puzzle_ and palette_ must be set before build, because
// setProperties dereferences puzzle_ and every add*Palette step reads palette_. A puzzle is
// therefore required.
std::shared_ptr<PuzzleBuilderPaletteHUD> PuzzleBuilderPaletteHUD::HUDwithMenuPalette(
    std::shared_ptr<PuzzleBuilderPalette> palette, std::shared_ptr<KivoPuzzle> puzzle) {
    auto menu = std::make_shared<PuzzleBuilderPaletteHUD>();
    menu->init();
    menu->puzzle_ = std::move(puzzle);
    menu->palette_ = std::move(palette);
    menu->build();
    return menu;
}

void PuzzleBuilderPaletteHUD::build() {
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    // The menu is as tall as the screen and narrower than it by the strip width. On iPad the strip
    // width is doubled, like every other phone-point size.
    const fw::Size size{width - sized(kStripWidth), height};
    setContentSize(size);
    setAnchorPoint({0.0f, 0.0f});
    addBackgroundOfWidth(size.width, size.height, fw::Color4F::fromColor3B(kBackgroundColour));
    // This must come before the panel builders, since the grid, stars and goals panels show the
    // modified* values it fills in.
    setProperties();
    // The main panel is built first and made current. Every later panel is added hidden, so after
    // build the main panel is the one on screen.
    addZezuPalette();
    addGridPalette();
    addStarsPalette();
    addSpawnPalette();
    addGoalsPalette();
    // Active x is (width + strip) / 2, and inactive x is half the menu's bounding width past the
    // right edge. For example, with width 320 and strip 40 on a phone, active x is 180.
    setActivePosition({width / 2.0f + sized(kStripWidth) / 2.0f, height / 2.0f});
    setInactivePosition({width + boundingBox().size.width / 2.0f, height / 2.0f});
}

void PuzzleBuilderPaletteHUD::showSaveProblem(const std::string& text) {
    // An empty text hides the banner instead of building one. Both the banner's own tap and a
    // panel switch dismiss it this way.
    if (text.empty()) {
        // Hidden, not removed: this may run inside the banner's own tap.
        if (saveProblemBanner_) saveProblemBanner_->setVisible(false);
        if (saveProblemLabel_) saveProblemLabel_->setVisible(false);
        return;
    }
    // Built anew for each text: the box is as tall as the text wraps.
    if (saveProblemBanner_) removeChild(saveProblemBanner_.get());
    // The banner spans the menu's width less a margin on each side. The label wraps at that width
    // less the padding on both sides.
    const float width = contentSize().width - sized(kSaveProblemMargin) * 2.0f;
    const float padding = sized(kSaveProblemPadding);
    saveProblemLabel_ = fw::Label::create(text, "GothamBook", sized(kSaveProblemFontSize),
                                          {width - padding * 2.0f, 0.0f}, fw::TextAlignment::Center);
    // The banner's height is the wrapped label's height plus padding above and below.
    const float height = saveProblemLabel_->contentSize().height + padding * 2.0f;
    saveProblemBanner_ = KPBuilderButton::create();
    // The button gets an empty title because the wrapped label added below shows the text.
    saveProblemBanner_->setText("", kButtonFont);
    saveProblemBanner_->makeCustomWidth(width, height, sized(kButtonFontSize));
    saveProblemBanner_->setToRed();
    // Centred on the banner's origin, as the inner button is.
    saveProblemBanner_->addChild(saveProblemLabel_, 1);
    // Tapping the banner takes the empty-text path and hides it. If the menu is gone, the tap does
    // nothing.
    saveProblemBanner_->setOnPressEvent([weak = weakSelf()] {
        if (auto menu = weak.lock()) menu->showSaveProblem("");
    });
    // The y offset is half the menu height, less half the banner height, less the margin. For
    // example, with a menu 568 high, a banner 60 high and a margin of 10, y = 284 - 30 - 10 = 244.
    saveProblemBanner_->setPosition(0.0f, contentSize().height / 2.0f - height / 2.0f - sized(kSaveProblemMargin));
    addChild(saveProblemBanner_, kZSaveProblem);
}

void PuzzleBuilderPaletteHUD::setProperties() {
    // Only reads the puzzle. The controls then edit the modified* copies, not the puzzle.
    const KivoPuzzle& level = *puzzle_;
    modifiedModeType_ = level.puzzleType();
    modifiedLimiterAmount_ = level.limiterAmount();
    const LayoutRef& dots = level.dotLayout();
    // The column count comes from the dot layout's first row. A null layout gives 0 columns and 0
    // rows, and an empty one gives 0 columns.
    modifiedColCount_ = dots && !dots->empty() ? static_cast<int>(dots->front().size()) : 0;
    modifiedRowCount_ = dots ? static_cast<int>(dots->size()) : 0;
    const auto& stars = level.stars();
    // With no star score object, each star value starts at 0.
    modifiedStarAmmount1_ = stars ? stars->starValue1() : 0;
    modifiedStarAmmount2_ = stars ? stars->starValue2() : 0;
    modifiedStarAmmount3_ = stars ? stars->starValue3() : 0;
    // This fills the menu's own list, so goals the panel adds or removes change modifiedGoalsList_
    // rather than the puzzle's list.
    modifiedGoalsList_ = level.goalsList();
}

void PuzzleBuilderPaletteHUD::addZezuPalette() {
    zezuPalette_ = fw::Node::create();
    // Items stack top to bottom in this order: title, dot rows with no gap, the tile title, tile
    // rows 8 points apart, two rows of edit buttons, then the play button.
    std::vector<std::shared_ptr<fw::Node>> items{label("Zezu Palette", kTitleFont, kTitleSize)};
    for (const auto& swatches : palette_->zezuPalette()) {
        items.push_back(row(std::vector<std::shared_ptr<fw::Node>>(swatches.begin(), swatches.end()), 0.0f));
    }
    items.push_back(label("Board Tiles Palette", kTitleFont, kTitleSize));
    for (const auto& swatches : palette_->tilesPalette()) {
        items.push_back(row(std::vector<std::shared_ptr<fw::Node>>(swatches.begin(), swatches.end()), kTileRowGap));
    }
    // Each edit button gets the address of the member holding its panel, not the panel itself.
    // Those panels are only built after this one in build, so the field is read at press time.
    editGridButton_ = editButton("Edit Grid", "Edit Grid", &PuzzleBuilderPaletteHUD::gridPalette_);
    editSpawnButton_ = editButton("Edit Spawn", "Edit Spawns", &PuzzleBuilderPaletteHUD::spawnPalette_);
    editGoalsButton_ = editButton("Edit Goals", "Edit Goals", &PuzzleBuilderPaletteHUD::goalsPalette_);
    editStarsButton_ = editButton("Edit Stats", "Edit Stars", &PuzzleBuilderPaletteHUD::starsPalette_);
    playPuzzleButton_ = button("Save & Play Puzzle", kWideButtonWidth, kButtonHeight, kButtonFontSize);
    items.push_back(row({editGridButton_, editSpawnButton_}, kStackGap));
    items.push_back(row({editGoalsButton_, editStarsButton_}, kStackGap));
    items.push_back(playPuzzleButton_);
    // The sized gap is truncated to int before alignment.
    KPPositionHelper::verticallyAlignSpritesFromArray(items, static_cast<int>(sized(kStackGap)), *zezuPalette_);
    addChild(zezuPalette_);
    transitionPaletteToActivePosition(zezuPalette_);
}

// The panel member is dereferenced on each press, so the press uses whatever node the field holds
// then. A null node is ignored by transitionPaletteToActivePosition.
std::shared_ptr<KPBuilderButton> PuzzleBuilderPaletteHUD::editButton(
    const std::string& title, const std::string& logLine, std::shared_ptr<fw::Node> PuzzleBuilderPaletteHUD::*panel) {
    auto edit = button(title, kEditButtonWidth, kButtonHeight, kButtonFontSize);
    edit->setOnPressEvent([weak = weakSelf(), logLine, panel] {
        plat::logInfo("{}", logLine);
        if (auto menu = weak.lock()) menu->transitionPaletteToActivePosition((*menu).*panel);
    });
    return edit;
}

void PuzzleBuilderPaletteHUD::addGridPalette() {
    gridPalette_ = fw::Node::create();
    auto cols = label(countText(modifiedColCount_, "Cols"), kTitleFont, kTitleSize);
    auto rows = label(countText(modifiedRowCount_, "Rows"), kTitleFont, kTitleSize);
    // The column and row arrows use different font sizes: kButtonFontSize (14) and
    // kRowArrowFontSize (18).
    auto controls = row({countControl(cols, kButtonFontSize, &PuzzleBuilderPaletteHUD::updateColCount),
                         countControl(rows, kRowArrowFontSize, &PuzzleBuilderPaletteHUD::updateRowCount)},
                        kGridControlsGap);
    auto back = button("Back", kWideButtonWidth, kButtonHeight, kButtonFontSize);
    back->setOnPressEvent([weak = weakSelf()] {
        if (auto menu = weak.lock()) menu->transitionPaletteToActivePosition(menu->zezuPalette_);
    });
    saveGridButton_ = button("Apply Changes", kWideButtonWidth, kButtonHeight, kButtonFontSize);
    KPPositionHelper::verticallyAlignSpritesFromArray(
        {label("Edit Grid Size", kTitleFont, kTitleSize), controls, back, saveGridButton_},
        static_cast<int>(sized(kGridStackGap)), *gridPalette_);
    // The panel is added and then moved to the hidden y. It only comes on screen when an edit
    // button makes it current.
    addHiddenPanel(gridPalette_);
}

std::shared_ptr<fw::Node> PuzzleBuilderPaletteHUD::countControl(const std::shared_ptr<fw::Label>& countLabel,
                                                                float arrowFontSize,
                                                                void (PuzzleBuilderPaletteHUD::*updateCount)(fw::Label&, int)) {
    // Each arrow captures the label weakly and the update method by member pointer, so one control
    // serves both columns and rows. The up arrow steps +1 and the down arrow -1.
    const auto arrow = [&](const char* title, int step) {
        auto arrowButton = button(title, kArrowSide, kArrowSide, arrowFontSize);
        arrowButton->setOnPressEvent([weak = weakSelf(), weakLabel = std::weak_ptr<fw::Label>(countLabel), updateCount, step] {
            auto menu = weak.lock();
            auto shown = weakLabel.lock();
            // If the menu or the label has been destroyed, the press is ignored.
            if (menu && shown) ((*menu).*updateCount)(*shown, step);
        });
        return arrowButton;
    };
    return column({arrow("\u25B2", 1), countLabel, arrow("\u25BC", -1)}, kStackGap);
}

void PuzzleBuilderPaletteHUD::updateColCount(fw::Label& label, int step) {
    // The label is rewritten only when the step is accepted, so at a bound the text stays as it
    // was.
    if (stepCount(modifiedColCount_, step)) label.setString(countText(modifiedColCount_, "Cols"));
}

void PuzzleBuilderPaletteHUD::updateRowCount(fw::Label& label, int step) {
    if (stepCount(modifiedRowCount_, step)) label.setString(countText(modifiedRowCount_, "Rows"));
}

void PuzzleBuilderPaletteHUD::transitionPaletteToActivePosition(const std::shared_ptr<fw::Node>& panel) {
    // A null panel, such as a panel field not yet built, is ignored.
    if (!panel) return;
    // The banner covers the top of every panel: a designer who moves on has read it.
    if (panel != currentPalette_) showSaveProblem("");
    // The outgoing panel is sent down first. Choosing the current panel again sends it down and
    // then brings it back in from the top.
    if (currentPalette_) transitionPaletteToInactivePosition(*currentPalette_);
    KPTransitionHelper::transitionOnScreenFromTop(*panel, activePanelY());
    currentPalette_ = panel;
}

void PuzzleBuilderPaletteHUD::transitionPaletteToInactivePosition(fw::Node& panel) {
    KPTransitionHelper::transitionNodeToYPosition(panel, inactivePanelY(), 0.0f);
}

// This is negative: below the screen by one screen height plus kHiddenBelow.
float PuzzleBuilderPaletteHUD::inactivePanelY() { return -(KPPositionHelper::getScreenHeight() + kHiddenBelow); }

float PuzzleBuilderPaletteHUD::sized(float phonePoints) {
    // For example, a 36-point button becomes 72 on iPad.
    return KPDeviceHelper::isiPad() ? phonePoints * 2.0f : phonePoints;
}

std::shared_ptr<fw::Label> PuzzleBuilderPaletteHUD::label(const std::string& text, const std::string& font,
                                                          float phoneSize) {
    return fw::Label::create(text, font, sized(phoneSize));
}

std::shared_ptr<KPBuilderButton> PuzzleBuilderPaletteHUD::button(const std::string& title, float phoneWidth,
                                                                 float phoneHeight, float phoneFontSize) {
    auto made = KPBuilderButton::create();
    made->setText(title, kButtonFont);
    made->makeCustomWidth(sized(phoneWidth), sized(phoneHeight), sized(phoneFontSize));
    return made;
}

std::shared_ptr<fw::Node> PuzzleBuilderPaletteHUD::row(const std::vector<std::shared_ptr<fw::Node>>& items,
                                                       float phoneGap) {
    auto node = fw::Node::create();
    KPPositionHelper::horizontallyAlignSpritesFromArray(items, static_cast<int>(sized(phoneGap)), *node);
    return node;
}

std::shared_ptr<fw::Node> PuzzleBuilderPaletteHUD::column(const std::vector<std::shared_ptr<fw::Node>>& items,
                                                          float phoneGap) {
    auto node = fw::Node::create();
    KPPositionHelper::verticallyAlignSpritesFromArray(items, static_cast<int>(sized(phoneGap)), *node);
    return node;
}

void PuzzleBuilderPaletteHUD::addHiddenPanel(const std::shared_ptr<fw::Node>& panel) {
    addChild(panel);
    transitionPaletteToInactivePosition(*panel);
}

std::weak_ptr<PuzzleBuilderPaletteHUD> PuzzleBuilderPaletteHUD::weakSelf() {
    // shared_from_this needs the menu to be owned by a shared_ptr already. HUDwithMenuPalette
    // creates it with make_shared before build, so that holds.
    return std::static_pointer_cast<PuzzleBuilderPaletteHUD>(shared_from_this());
}

}  // namespace zel

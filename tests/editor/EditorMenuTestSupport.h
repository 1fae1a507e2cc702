#pragma once
// The editor's side menu in a running scene: a level to edit, its palette and menu, and ways to
// find the menu's buttons and labels by their texts and press them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardSpriteSheets.h"
#include "editor/KPBuilderButton.h"
#include "editor/PuzzleBuilderPalette.h"
#include "editor/PuzzleBuilderPaletteHUD.h"
#include "fw/Label.h"
#include "model/KivoPuzzle.h"
#include "../ui/UiTestSupport.h"

namespace zeltest {

// A timed level of 5 columns by 3 rows, stars 10, 20, 30, limiter 15, goals red 12 and ice 4.
inline std::shared_ptr<zel::KivoPuzzle> editedLevel(int columns = 5, int rows = 3) {
    auto puzzle = std::make_shared<zel::KivoPuzzle>();
    puzzle->setPuzzleType(zel::kTimed);
    puzzle->setLimiterAmount(15);
    puzzle->setDotIndexList({0, 1, 2, 3, 4});
    zel::Layout dots(static_cast<std::size_t>(rows), zel::LayoutRow(static_cast<std::size_t>(columns), 8));
    puzzle->setDotLayout(zel::makeLayout(dots));
    puzzle->setStars(zel::KivoStarScore::starsWithValue1(10, 20, 30));
    puzzle->setGoalsList({zel::KivoPuzzleGoal::goalWithType(zel::kGoalRed, 12),
                          zel::KivoPuzzleGoal::goalWithType(zel::kGoalIce, 4)});
    return puzzle;
}

// Every builder button under the node whose title reads `title` (without the padding), depth first.
inline void collectButtons(const fw::Node& node, const std::string& title,
                           std::vector<std::shared_ptr<zel::KPBuilderButton>>& found) {
    for (const auto& child : node.children()) {
        if (auto button = std::dynamic_pointer_cast<zel::KPBuilderButton>(child)) {
            if (button->myTitle() == title) found.push_back(button);
        }
        collectButtons(*child, title, found);
    }
}

inline std::vector<std::shared_ptr<zel::KPBuilderButton>> buttonsTitled(const fw::Node& node, const std::string& title) {
    std::vector<std::shared_ptr<zel::KPBuilderButton>> found;
    collectButtons(node, title, found);
    return found;
}

// The only button of that title under the node (a test failure when there is not exactly one).
inline std::shared_ptr<zel::KPBuilderButton> buttonTitled(const fw::Node& node, const std::string& title) {
    const auto found = buttonsTitled(node, title);
    EXPECT_EQ(found.size(), 1u) << "buttons titled \"" << title << "\"";
    return found.empty() ? nullptr : found.front();
}

inline void press(const std::shared_ptr<zel::KPBuilderButton>& button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->onPressEvent());
    button->onPressEvent()();
}

// Labels under the node (not those inside buttons), depth first.
inline void collectPlainLabels(const fw::Node& node, std::vector<std::shared_ptr<fw::Label>>& found) {
    for (const auto& child : node.children()) {
        if (std::dynamic_pointer_cast<zel::KPBuilderButton>(child)) continue;
        if (auto label = std::dynamic_pointer_cast<fw::Label>(child)) found.push_back(label);
        collectPlainLabels(*child, found);
    }
}

inline std::vector<std::string> plainLabelTexts(const fw::Node& node) {
    std::vector<std::shared_ptr<fw::Label>> labels;
    collectPlainLabels(node, labels);
    std::vector<std::string> texts;
    for (const auto& label : labels) texts.push_back(label->string());
    return texts;
}

// Whether the node stands somewhere under `ancestor`.
inline bool isUnder(const fw::Node& node, const fw::Node& ancestor) {
    for (const fw::Node* up = node.parent(); up; up = up->parent()) {
        if (up == &ancestor) return true;
    }
    return false;
}

class EditorMenuFixture : public UiFixture {
protected:
    explicit EditorMenuFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : UiFixture(device) {}

    void SetUp() override {
        UiFixture::SetUp();
        zel::loadBoardSpriteSheets();
    }

    std::shared_ptr<zel::PuzzleBuilderPaletteHUD> menuFor(std::shared_ptr<zel::KivoPuzzle> puzzle) {
        level = std::move(puzzle);
        palette = zel::PuzzleBuilderPalette::paletteWithPuzzle(*level);
        menu = zel::PuzzleBuilderPaletteHUD::HUDwithMenuPalette(palette, level);
        scene->addChild(menu);
        harness->step();
        return menu;
    }

    // Lets every panel slide end.
    void settle() { harness->advance(1.6); }

    std::shared_ptr<zel::KivoPuzzle> level;
    std::shared_ptr<zel::PuzzleBuilderPalette> palette;
    std::shared_ptr<zel::PuzzleBuilderPaletteHUD> menu;
};

}  // namespace zeltest

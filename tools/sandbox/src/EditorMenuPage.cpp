// The level editor's side menu for a registered level, slid in: its swatches and controls work as
// in the editor (the arrows, the goal rows, Back), and a button in the strip left of it steps
// through its panels.
#include <memory>
#include <string>

#include "board/BoardSpriteSheets.h"
#include "editor/PuzzleBuilderPalette.h"
#include "editor/PuzzleBuilderPaletteHUD.h"
#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "headless/HeadlessHost.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"

namespace sandbox {
namespace {

constexpr const char* kDemoName = "editor menu demo";
constexpr const char* kFont = "GothamMedium";
constexpr fw::Color4F kButtonColour{0.98f, 0.69f, 0.23f, 1.0f};
constexpr fw::Color4F kButtonPressed{0.80f, 0.55f, 0.18f, 1.0f};
constexpr double kSlideSeconds = 2.0;
// A level with goals, tiles and a spawn list of colours only.
constexpr int kShownLevel = 12;

class EditorMenuDemo : public fw::Node {
public:
    void build(fw::Scene& page) {
        zel::loadBoardSpriteSheets();
        installGameContent();
        auto& registry = zel::KivoPuzzlePackFactory::sharedFactory();
        puzzle_ = registry.getPuzzleByGlobalPuzzleIndex(kShownLevel);
        if (!puzzle_) return;
        const fw::Size view = page.contentSize();
        const float unit = layoutUnit(view);
        auto label = fw::Label::create("Panel", kFont, 9 * unit);
        auto button =
            fw::Button::create(label, fw::LayerColor::create({255, 255, 255}, 1.0f, fw::Size{44 * unit, 22 * unit}));
        button->setBackgroundColor(kButtonColour, fw::Button::State::Normal);
        button->setBackgroundColor(kButtonPressed, fw::Button::State::Highlighted);
        button->setPosition(25 * unit, view.height / 2);
        button->setTarget([this](fw::Button&) { showNextPanel(); });
        addChild(button);

        menu_ = zel::PuzzleBuilderPaletteHUD::HUDwithMenuPalette(zel::PuzzleBuilderPalette::paletteWithPuzzle(*puzzle_),
                                                                 puzzle_);
        // Under the page's title and tab, over its background.
        page.addChild(menu_, -1);
        menu_->transitionOnScreenWithDelay(0.0f);
    }

    // Main, grid, spawn, goals, stars and back to main.
    void showNextPanel() {
        if (!menu_) return;
        const std::shared_ptr<fw::Node> order[] = {menu_->zezuPalette(), menu_->gridPalette(), menu_->spawnPalette(),
                                                   menu_->goalsPalette(), menu_->starsPalette()};
        std::size_t next = 0;
        for (std::size_t i = 0; i < std::size(order); ++i) {
            if (order[i] == menu_->currentPalette()) next = (i + 1) % std::size(order);
        }
        menu_->transitionPaletteToActivePosition(order[next]);
    }

private:
    std::shared_ptr<zel::KivoPuzzle> puzzle_;
    std::shared_ptr<zel::PuzzleBuilderPaletteHUD> menu_;
};

EditorMenuDemo* demoOf(const std::shared_ptr<fw::Scene>& page) {
    if (!page) return nullptr;
    return dynamic_cast<EditorMenuDemo*>(page->getChildByName(kDemoName).get());
}

}  // namespace

void buildEditorMenuPage(fw::Scene& page) {
    auto demo = std::make_shared<EditorMenuDemo>();
    demo->setName(kDemoName);
    page.addChild(demo, 1);
    demo->build(page);
}

void replayEditorMenuPage(headless::HeadlessHost& host, const std::string& screenshot) {
    auto* demo = demoOf(host.director().runningScene());
    if (!demo) return;
    for (const char* panel : {"main", "grid", "spawn", "goals", "stars"}) {
        host.advance(kSlideSeconds);
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, panel));
        demo->showNextPanel();
    }
}

}  // namespace sandbox

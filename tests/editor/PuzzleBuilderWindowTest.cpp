// The level editor in a real window on a (virtual) X server: dragging the mouse over the board
// paints the cells it crosses. It runs only when ZELVANE_WINDOW_TESTS is set: CTest sets it for its
// run on a virtual X server, where the leak checker is off (SDL's system libraries keep allocations past
// exit).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "board/BoardSpriteSheets.h"
#include "editor/PuzzleBuilder.h"
#include "fw/Application.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/TextureCache.h"
#include "headless/RecordingAudioEngine.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePack.h"
#include "model/KivoStarScore.h"
#include "platform/RunLoop.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "sdl/SdlHost.h"
#include "ui/KPThemeManager.h"
#include "../backends/MouseEvents.h"

namespace zel {
namespace {

using zeltest::pushButton;
using zeltest::pushMotion;

std::shared_ptr<KivoPuzzle> greenLevel() {
    auto puzzle = std::make_shared<KivoPuzzle>();
    puzzle->setDotIndexList({0, 1, 2, 3, 4});
    const auto dots = makeLayout(Layout(4, LayoutRow(4, LayoutCell(3))));
    puzzle->setDotLayout(dots);
    puzzle->setInitialDotLayout(dots);
    puzzle->setStars(KivoStarScore::starsWithValue1(10, 20, 30));
    puzzle->setLimiterAmount(20);
    return puzzle;
}

TEST(PuzzleBuilderWindowTest, DraggingTheMouseAcrossTheBoardPaintsTheCellsItCrosses) {
    if (std::getenv("ZELVANE_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "window tests run on a virtual X server (run-under-xvfb.sh)";
    plat::TestSandbox sandbox;
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    fw::installAudioEngine(std::make_unique<headless::RecordingAudioEngine>());
    fw::Application::resetShared();
    const auto view = *render::DeviceView::forName("phone");
    sdl::SdlHost host({view, "Zelvane editor window test", 12});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    KPThemeManager::sharedManager().switchToTheme(0);
    loadBoardSpriteSheets();
    auto editor = PuzzleBuilder::sceneWithCurrentPuzzle(greenLevel());
    editor->setPack(std::make_shared<KivoPuzzlePack>());
    fw::Director::shared().runWithScene(editor);

    // Once the editor is on screen (first frame): press on the bottom row's first cell, move over
    // the others, lift on the last. The purple swatch is the one in force on entering.
    SDL_Window* window = host.window();
    plat::RunLoop::main().post([&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        auto toWindow = [&](int column, int row, auto push) {
            const fw::Vec2 at = editor->gameBoard()->convertToWorldSpace(editor->getDotAtCol(column, row)->position());
            push(static_cast<int>(at.x / view.points.width * static_cast<float>(w)),
                 static_cast<int>((view.points.height - at.y) / view.points.height * static_cast<float>(h)));
        };
        toWindow(0, 0, [&](int x, int y) { pushButton(SDL_MOUSEBUTTONDOWN, window, x, y); });
        toWindow(1, 0, [&](int x, int y) { pushMotion(window, x, y); });
        toWindow(2, 0, [&](int x, int y) { pushMotion(window, x, y); });
        toWindow(3, 0, [&](int x, int y) { pushMotion(window, x, y); });
        toWindow(3, 0, [&](int x, int y) { pushButton(SDL_MOUSEBUTTONUP, window, x, y); });
    });
    host.run();

    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(editor->getDotAtCol(column, 0)->classIndex(), 0) << "painted purple: column " << column;
        EXPECT_EQ(editor->getDotAtCol(column, 1)->classIndex(), 3) << "the row above is left: column " << column;
        EXPECT_EQ((*editor->puzzle()->dotLayout())[0][static_cast<size_t>(column)], LayoutCell::text("0"));
    }
    editor.reset();
    fw::Director::resetShared();
    fw::installAudioEngine(nullptr);
    fw::TextureCache::shared().removeAllTextures();
}

}  // namespace
}  // namespace zel

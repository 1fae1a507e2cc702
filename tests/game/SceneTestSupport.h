#pragma once
// Shared fixture of the gameplay scene tests: a sandboxed process (virtual clock, fresh player and
// defaults), a headless director on a 320 x 480 phone view with a recording audio engine, the
// built-in levels installed, and levels made by hand from layouts written top row first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardSpriteSheets.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/AudioEngine.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "game/KivoGameDirector.h"
#include "headless/RecordingAudioEngine.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "render/CairoRenderBackend.h"
#include "ui/KPThemeManager.h"
#include "../board/TextLayout.h"

namespace zeltest {

inline fw::Vec2 pointOfBoardCell(const zel::KivoGameBoardGrid& board, int row, int col) {
    return board.convertToWorldSpace(board.positionOfCell(row, col));
}

// A finger over the board's cells (row, column), one frame per cell, then lifted.
inline void dragOnBoard(fw::TestHarness& harness, const zel::KivoGameBoardGrid& board,
                        const std::vector<std::pair<int, int>>& cells) {
    const auto point = [&](std::pair<int, int> cell) { return pointOfBoardCell(board, cell.first, cell.second); };
    harness.touchBegan(point(cells.front()));
    harness.step();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        harness.touchMoved(point(cells[i]));
        harness.step();
    }
    harness.touchEnded(point(cells.back()));
    harness.step();
}

class SceneTest : public ::testing::Test {
protected:
    static constexpr double kSlideSettle = 2.0;  // seconds for the elastic slides to come to rest

    SceneTest() {
        static const bool installed = [] {
            zel::installBuiltInPacks();
            return true;
        }();
        (void)installed;
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        auto engine = std::make_unique<headless::RecordingAudioEngine>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        zel::loadBoardSpriteSheets();
    }
    ~SceneTest() override {
        harness.runScene(fw::Scene::create());
        scene.reset();
        harness.step();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }

    // A level of the type, limiter and dot layout; one goal of any zezu with that target, and
    // the first star at `star1` points.
    static std::shared_ptr<zel::KivoPuzzle> level(int type, int limiter, const std::vector<std::string>& dots,
                                                  int goalTarget = 100, int star1 = 1, int index = 1) {
        auto puzzle = std::make_shared<zel::KivoPuzzle>();
        puzzle->setPuzzleIndex(index);
        puzzle->setPuzzleType(type);
        puzzle->setLimiterAmount(limiter);
        puzzle->setDotIndexList({0, 1, 2, 3, 4});
        const auto layout = zel::makeLayout(layoutTopFirst(dots));
        puzzle->setInitialDotLayout(layout);
        puzzle->setDotLayout(layout);
        puzzle->setGoalsList({zel::KivoPuzzleGoal::goalWithType(zel::kGoalAnyZezu, goalTarget)});
        puzzle->setStars(zel::KivoStarScore::starsWithValue1(star1, star1 + 100, star1 + 200));
        return puzzle;
    }

    // Opens the scene on the level and lets it enter.
    void open(const std::shared_ptr<zel::KivoPuzzle>& puzzle, bool restoring = false) {
        scene = zel::KivoGameDirector::initWithPuzzle(puzzle, restoring);
        harness.runScene(scene);
        harness.step();
    }

    // Opens the level, waits for the start pop-up, taps, and lets the board and round start.
    void openAndStart(const std::shared_ptr<zel::KivoPuzzle>& puzzle) {
        open(puzzle);
        harness.advance(0.3);
        tapScene();
        harness.advance(kSlideSettle);
    }

    void tapScene(fw::Vec2 at = {160.0f, 240.0f}) { harness.tap(at); }

    int effectsNamed(const std::string& file) const {
        int n = 0;
        for (const auto& call : audio->effectsPlayed()) n += call.file == file ? 1 : 0;
        return n;
    }

    fw::Vec2 pointOfCell(int row, int col) const { return pointOfBoardCell(*scene->gameBoard(), row, col); }

    // A finger over the cells (row, column), one frame per cell, then lifted.
    void dragCells(const std::vector<std::pair<int, int>>& cells) { dragOnBoard(harness, *scene->gameBoard(), cells); }

    // Frames pass until `done` holds; false after `seconds` of game time.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            harness.step();
        }
        return done();
    }

    // Lets frames pass until the round takes moves again (a shuffle may come first); false after
    // five seconds.
    bool waitForPlayableBoard() {
        for (int frame = 0; frame < 300; ++frame) {
            const auto& board = scene->gameBoard();
            if (board->touchesEnabled() && board->isAtRest() && !scene->isShuffleMessageShowing() &&
                !board->noMoreMoves()) {
                return true;
            }
            harness.step();
        }
        return false;
    }

    // The colour codes of the board's zezu, row by row from the bottom.
    std::vector<int> boardColours() const {
        std::vector<int> colours;
        const auto& board = scene->gameBoard();
        for (int row = 0; row < zel::KivoGameBoardGrid::kMaxRows; ++row) {
            for (int col = 0; col < zel::KivoGameBoardGrid::kMaxColumns; ++col) {
                const auto dot = board->getDotViaRow(row, col);
                colours.push_back(dot ? dot->colorIndex() : -1);
            }
        }
        return colours;
    }

    static void setColorBlind(bool on) {
        plat::UserDefaults::standard().setString(on ? "YES" : "NO", "colorBlindEnabled");
    }

    plat::TestSandbox sandbox;
    fw::TestHarness harness;
    headless::RecordingAudioEngine* audio = nullptr;
    std::shared_ptr<zel::KivoGameDirector> scene;
};

}  // namespace zeltest

#pragma once
// Shared fixture of the grid and chain tests: a sandboxed process (virtual clock, fresh defaults,
// seeded random sources), a headless director on a 320 x 480 phone view with a running scene, a
// recording audio engine, a recording board delegate, and helpers that lay a board from layouts
// written top row first and drive a finger over its cells.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGameBoardDelegate.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoSpecialMoveSquare.h"
#include "fw/AudioEngine.h"
#include "headless/RecordingAudioEngine.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "model/LayoutCell.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "TextLayout.h"
#include "ui/KPThemeManager.h"

namespace zeltest {

// Records the effects asked for, and vibrations.
// Records the board's callbacks as short words, in order.
class RecordingDelegate : public zel::KivoGameBoardDelegate {
public:
    std::vector<std::string> events;
    std::vector<zel::DotPtr> removed;
    std::vector<zel::DotPtr> bombs;
    std::vector<std::shared_ptr<zel::KivoSpecialMoveSquare>> squares;
    bool answersDoubleTap = false;
    int doubleTaps = 0;

    void madeAMoveInGameBoard() override { events.push_back("move"); }
    void gameBoardDoneAnimating() override { events.push_back("done"); }
    void dotWasRemovedInGameBoard(const zel::DotPtr& dot) override {
        events.push_back("removed");
        removed.push_back(dot);
    }
    void squareWasCreatedInGameBoard(const std::shared_ptr<zel::KivoSpecialMoveSquare>& square) override {
        events.push_back("square");
        squares.push_back(square);
    }
    void bombWasCreatedInGameBoard(const zel::DotPtr& bomb) override {
        events.push_back("bomb");
        bombs.push_back(bomb);
    }
    void didAttemptToConnectDiagonally() override { events.push_back("diagonal"); }
    void doubleTappedDotInGameBoard(const zel::DotPtr&) override { ++doubleTaps; }
    bool answersDoubleTappedDotInGameBoard() const override { return answersDoubleTap; }

    int count(const std::string& word) const {
        int n = 0;
        for (const auto& e : events) n += e == word ? 1 : 0;
        return n;
    }
};

// A cell as (row, column), row 0 at the bottom.
struct Cell {
    int row;
    int col;
};

class GridTest : public ::testing::Test {
protected:
    static constexpr double kSettle = 1.0;  // seconds for a starting fill or a move to come to rest

    GridTest() {
        auto engine = std::make_unique<headless::RecordingAudioEngine>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        zel::KPThemeManager::sharedManager().switchToTheme(0);
        harness.runScene(scene);
    }
    ~GridTest() override { fw::installAudioEngine(std::make_unique<headless::RecordingAudioEngine>()); }

    // A grid of the scene's size at its origin, with the recording delegate, on stage.
    template <class Grid = zel::KivoGameBoardGrid>
    std::shared_ptr<Grid> makeBoard(int puzzleType = 0) {
        auto grid = zel::KivoGameBoardGrid::makeGrid<Grid>(puzzleType);
        grid->setContentSize({320.0f, 480.0f});
        grid->setDelegate(delegate);
        scene->addChild(grid);
        board = grid;
        return grid;
    }

    // Lays the dot layout (and the tile layout when given) with a fixed seed, lets it settle.
    void lay(const std::vector<std::string>& dotsTopFirst, const std::vector<std::string>& tilesTopFirst = {},
             int salt = 7) {
        if (!board) makeBoard();
        const zel::Layout dots = layoutTopFirst(dotsTopFirst);
        if (!tilesTopFirst.empty()) {
            board->setNumberOfRows(static_cast<int>(dots.size()));
            board->setNumberOfColumns(static_cast<int>(dots.front().size()));
            ASSERT_TRUE(board->initializeBoardTilesWithLayout(layoutTopFirst(tilesTopFirst)));
        }
        ASSERT_TRUE(board->initializeGridWithLayout(dots, salt));
        settle();
    }

    void settle(double seconds = kSettle) { harness.advance(seconds); }

    zel::DotPtr dotAt(int row, int col) const { return board->getDotViaRow(row, col); }
    fw::Vec2 pointOf(Cell cell) const {
        return board->convertToWorldSpace(board->positionOfCell(cell.row, cell.col));
    }

    // A finger down on the first cell, through every other cell (one frame each), not lifted.
    void press(const std::vector<Cell>& path, int finger = 0) {
        harness.touchBegan(pointOf(path.front()), finger);
        harness.step();
        for (std::size_t i = 1; i < path.size(); ++i) {
            harness.touchMoved(pointOf(path[i]), finger);
            harness.step();
        }
    }
    void lift(Cell at, int finger = 0) {
        harness.touchEnded(pointOf(at), finger);
        harness.step();
    }
    void drag(const std::vector<Cell>& path, int finger = 0) {
        press(path, finger);
        lift(path.back(), finger);
    }

    static void setDefault(const std::string& key, bool on) { plat::UserDefaults::standard().setString(on ? "YES" : "NO", key); }

    plat::TestSandbox sandbox;
    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene = fw::Scene::create();
    headless::RecordingAudioEngine* audio = nullptr;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<zel::KivoGameBoardGrid> board;
};

}  // namespace zeltest

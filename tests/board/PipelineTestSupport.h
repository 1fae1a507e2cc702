#pragma once
// Helpers of the move pipeline tests on top of the grid fixture: a delegate that also records
// removed tiles, moves made straight from a list of zezu, and waiting for the board to come to
// rest frame by frame.
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "board/KivoBoardTile.h"

namespace zeltest {

class PipelineDelegate : public RecordingDelegate {
public:
    std::vector<zel::KivoBoardTilePtr> removedTiles;

    void tileWasRemovedInGameBoard(const zel::KivoBoardTilePtr& tile) override {
        events.push_back("tile");
        removedTiles.push_back(tile);
    }
};

class PipelineTest : public GridTest {
protected:
    static constexpr int kRestFrameLimit = 600;  // ten seconds of frames

    PipelineTest() { delegate = pipelineDelegate; }

    // The move the board makes for a released chain with this clearing set.
    void move(const std::vector<Cell>& cells) {
        std::vector<zel::DotPtr> zezu;
        for (const Cell& c : cells) {
            const auto dot = dotAt(c.row, c.col);
            ASSERT_TRUE(dot) << "no dot at row " << c.row << ", column " << c.col;
            zezu.push_back(dot);
        }
        board->madeAMoveInGameBoardWithZezu(zezu);
    }

    bool atRest() const { return board->touchesEnabled() && board->moveParams().numberOfZezuAnimating() == 0; }

    // Steps frames until the board is at rest; the number of frames it took, or -1.
    int stepUntilAtRest() {
        for (int frame = 1; frame <= kRestFrameLimit; ++frame) {
            harness.step();
            if (atRest()) return frame;
        }
        return -1;
    }

    std::shared_ptr<PipelineDelegate> pipelineDelegate = std::make_shared<PipelineDelegate>();
};

}  // namespace zeltest

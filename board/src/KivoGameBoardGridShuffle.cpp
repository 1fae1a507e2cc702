// The grid's dead-board tests, the shuffle and the end-of-level bombs.
#include <algorithm>

#include "board/GridBoardView.h"
#include "board/KivoGameBoardGrid.h"
#include "board/ShufflePlanner.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace zel {

namespace {

constexpr int kEOGBatchSize = 5;
constexpr double kEOGBombStep = 0.1;
constexpr double kEOGFirstExplosionAfterBatch = 0.25;
constexpr double kEOGExplosionWithoutBatch = 0.5;

}  // namespace

// ---- dead-board tests ---------------------------------------------------------------------------

bool KivoGameBoardGrid::noMoreMoves() const { return ShufflePlanner(snapshot()->view()).noMoreMoves(); }

bool KivoGameBoardGrid::noMoreZezuOfTheSameColor() const {
    return ShufflePlanner(snapshot()->view()).noMoreZezuOfTheSameColor();
}

bool KivoGameBoardGrid::noMorePositionsForConnection() const {
    // A shuffle that found no arrangement with a move leaves a board on which no chain can ever be
    // made: the game treats it as having no place for one.
    return shuffleFoundNoMove_ || ShufflePlanner(snapshot()->view()).noMorePositionsForConnection();
}

bool KivoGameBoardGrid::isNoPossibleMoves() const {
    if (shuffleFoundNoMove_) return true;
    return ShufflePlanner(snapshot()->view()).isNoPossibleMoves(puzzleType() == 2, isAnimatingForEOG_);
}

// ---- shuffle ------------------------------------------------------------------------------------

bool KivoGameBoardGrid::startShuffle() {
    if (zezu().empty()) return false;
    const auto taken = snapshot();
    const GridBoardView& board = *taken;
    const auto cells = ShufflePlanner(board.view()).planShuffle([] { return plat::rand(); });
    if (!cells) {
        shuffleFoundNoMove_ = true;
        plat::logWarning("Shuffle: no arrangement of the {} zezu has a move; the board is dead", zezu().size());
        return false;
    }
    shuffleFoundNoMove_ = false;
    for (std::size_t i = 0; i < cells->size(); ++i) {
        const DotPtr& dot = board.dot(static_cast<int>(i));
        const GridCell cell = (*cells)[i];
        dot->setIdealRow(cell.row);
        dot->setIdealCol(cell.col);
        if (dot->col() != cell.col) zezuThatSwitchedColumns_.push_back(dot);
        updateIdealPositionForDot(dot);
    }
    processZezuSwitchedColumns();
    // The zezu stay busy until they land; a chain started meanwhile would join moving zezu.
    setParamsForMove();
    for (const auto& dot : std::vector<DotPtr>(zezu())) {
        animateDotToIdealProperties(dot);
        if (const auto helper = superZezuHelper()) helper->changeIceTileTintViaDot(dot);
    }
    return true;
}

void KivoGameBoardGrid::shuffleAllZezuOnBoard() {
    const bool busy = moveParams().isAnimatingAfterMove();
    // Called at rest (by the scene) a shuffle that moves nothing still tells the scene the board
    // has settled, so it looks at the board again; inside a move the move's end tells it.
    if (!startShuffle() && !busy && !zezu().empty()) resetParamsAfterMove();
}

// ---- end-of-level bombs -------------------------------------------------------------------------

void KivoGameBoardGrid::performAnimationForEOGWithNumber(int count) {
    if (count <= 0) return;
    isAnimatingForEOG_ = true;
    numberOfEOGBombs_ = count;
    createBombBatch(std::min(count, kEOGBatchSize));
}

void KivoGameBoardGrid::createBombBatch(int count) {
    eogBatchSize_ = std::max(count, 0);
    eogBombsPlacedInBatch_ = 0;
    for (int i = 1; i <= count; ++i) {
        performAfterDelayInThisMove(i * kEOGBombStep, [](KivoGameBoardGrid& grid) { grid.makeOneRandomEOGBomb(); });
    }
    const double firstExplosion = count <= 0 ? kEOGExplosionWithoutBatch : count * kEOGBombStep + kEOGFirstExplosionAfterBatch;
    performAfterDelayInThisMove(firstExplosion, [](KivoGameBoardGrid& grid) { grid.explodeEOGBombs(); });
}

void KivoGameBoardGrid::makeOneRandomEOGBomb() {
    bool placed = false;
    if (const auto helper = superZezuHelper()) {
        const std::size_t before = helper->getActiveBombs().size();
        helper->makeRandomBomb();
        placed = helper->getActiveBombs().size() > before;
    }
    if (placed) {
        ++eogBombsPlacedInBatch_;
    } else {
        // Its move is reported all the same, and a bomb never placed will not explode: counting
        // it on would make a later batch drop it, and report its move, a second time.
        numberOfEOGBombs_ -= 1;
    }
    if (auto d = delegate()) d->madeOneBonusMoveForEOGInGameBoard();
}

void KivoGameBoardGrid::explodeEOGBombs() {
    const auto helper = superZezuHelper();
    const auto bombs = helper ? helper->getActiveBombs() : std::vector<DotPtr>{};
    if (!bombs.empty()) {
        numberOfEOGBombs_ -= 1;
        helper->explodeBombs({bombs.front()});
        return;
    }
    if (isAnimatingForEOG_ && eogBatchSize_ > 0 && eogBombsPlacedInBatch_ == 0) {
        endEOGWithoutBombs();
        return;
    }
    performAnimationForEOGWithNumber(numberOfEOGBombs_);
}

void KivoGameBoardGrid::endEOGWithoutBombs() {
    // A batch that placed no bomb would be followed by the same batch for ever: the bonus ends, and
    // the moves of the batches still to come are reported, so the scene's limiter reaches 0. The
    // batch's own moves were reported as it failed to place its bombs.
    const int unreported = std::max(numberOfEOGBombs_, 0);
    plat::logWarning("End-of-level bonus: no bomb could be placed; {} bonus moves reported without one",
                     eogBatchSize_ + unreported);
    isAnimatingForEOG_ = false;
    numberOfEOGBombs_ = 0;
    eogBatchSize_ = 0;
    const auto d = delegate();
    for (int i = 0; i < unreported && d; ++i) d->madeOneBonusMoveForEOGInGameBoard();
    if (d) d->gameBoardDoneAnimating();
}

}  // namespace zel

// A built-in anchor level played to a win on a seeded board: a finger chains the zezu under the
// anchors, the anchors sink, leave from their bottom rows and count for the level's anchor goal,
// which is the level's only goal.
#include <algorithm>

#include "PipelineTestSupport.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"

namespace zeltest {
namespace {

using zel::DotKind;
using zel::DotPtr;

constexpr int kAnchorLevel = 13;  // six anchors of the layout within fourteen moves
constexpr int kAnchorGoalType = 12;
constexpr int kSeed = 4;

class AnchorLevelTest : public PipelineTest {
protected:
    std::shared_ptr<zel::KivoPuzzle> level() {
        static const bool installed = [] {
            zel::installBuiltInPacks();
            return true;
        }();
        (void)installed;
        return zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(kAnchorLevel);
    }

    // How many anchors stand above the cell in its column.
    int anchorsAbove(Cell cell) const {
        int n = 0;
        for (const auto& dot : board->zezu()) {
            n += dot->kind() == DotKind::Anchor && dot->col() == cell.col && dot->row() > cell.row ? 1 : 0;
        }
        return n;
    }

    // How much clearing the cell helps: most when an anchor stands above it (the anchor sinks), some
    // when the cell beside it is under an anchor (that cell's neighbour changes colour), and lower
    // cells first.
    int worth(Cell cell) const {
        int score = 100 * anchorsAbove(cell) - cell.row;
        if (anchorsAbove({cell.row, cell.col - 1}) > 0 || anchorsAbove({cell.row, cell.col + 1}) > 0) score += 20;
        return score;
    }

    // The open chain (no dot twice, at most kLongestChain) worth the most, found by a walk from
    // every dot over the neighbours a finger may add.
    static constexpr std::size_t kLongestChain = 6;

    void extend(std::vector<DotPtr>& chain, int score, std::vector<Cell>& best, int& bestScore) const {
        if (chain.size() >= 2 && (best.empty() || score > bestScore)) {
            bestScore = score;
            best.clear();
            for (const auto& d : chain) best.push_back({d->row(), d->col()});
        }
        if (chain.size() >= kLongestChain) return;
        for (const auto& next : board->getNeighboringZezuFromDot(*chain.back())) {
            if (!board->doesDot(chain.front(), next) || std::find(chain.begin(), chain.end(), next) != chain.end()) continue;
            chain.push_back(next);
            extend(chain, score + worth({next->row(), next->col()}), best, bestScore);
            chain.pop_back();
        }
    }

    std::vector<Cell> bestChain() const {
        std::vector<Cell> best;
        int bestScore = 0;
        for (const auto& first : board->zezu()) {
            if (!first->isTouchable()) continue;
            std::vector<DotPtr> chain{first};
            extend(chain, worth({first->row(), first->col()}), best, bestScore);
        }
        return best;
    }
};

TEST_F(AnchorLevelTest, ASeededAnchorLevelIsWonWithinItsMoves) {
    const auto puzzle = level();
    ASSERT_TRUE(puzzle);
    const auto& goals = puzzle->goalsList();
    const auto anchorGoal = std::find_if(goals.begin(), goals.end(),
                                         [](const auto& g) { return g->goalType() == kAnchorGoalType; });
    ASSERT_NE(anchorGoal, goals.end());
    ASSERT_EQ(goals.size(), 1u) << "the anchors are the whole win";
    const int needed = (*anchorGoal)->targetAmount();
    makeBoard(puzzle->puzzleType());
    board->setDotIndexList(puzzle->dotIndexList());
    board->setNumberOfRows(static_cast<int>(puzzle->dotLayout()->size()));
    board->setNumberOfColumns(static_cast<int>(puzzle->dotLayout()->front().size()));
    if (puzzle->tileLayout()) {
        ASSERT_TRUE(board->initializeBoardTilesWithLayout(*puzzle->tileLayout()));
    }
    ASSERT_TRUE(board->initializeGridWithLayout(*puzzle->dotLayout(), kSeed));
    ASSERT_GT(stepUntilAtRest(), 0);

    int moves = 0;
    auto anchorsCleared = [this] {
        return std::count_if(delegate->removed.begin(), delegate->removed.end(),
                             [](const DotPtr& d) { return d->kind() == DotKind::Anchor; });
    };
    while (anchorsCleared() < needed && moves < puzzle->limiterAmount()) {
        const auto path = bestChain();
        ASSERT_FALSE(path.empty()) << "no chain left after move " << moves;
        drag(path);
        ASSERT_GT(stepUntilAtRest(), 0) << "the board did not come to rest after move " << moves;
        ++moves;
    }
    EXPECT_GE(anchorsCleared(), needed) << "after " << moves << " moves";
    for (const auto& dot : board->zezu()) {
        if (dot->kind() != DotKind::Anchor) continue;
        EXPECT_NE(dot->row(), board->bottomRowIndexes().at(static_cast<std::size_t>(dot->col())))
            << "an anchor stays on its bottom row";
    }
}

}  // namespace
}  // namespace zeltest

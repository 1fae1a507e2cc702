/*
 * Renders a board as text for debug logs. retrieveBasicSnapShotOfBoard builds a rows-by-columns
 * table of bracketed cells, all empty at first. It writes each dot at its current or ideal
 * position, then writes every non-plain tile over whatever is there. boardLines joins each row
 * into one string, top row first, and the print method logs the message and then those lines.
 */
#include "editor/TraceHelper.h"

#include "board/DotSuperAnchor.h"
#include "board/DotSuperFire.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoPortalTile.h"
#include "board/PieceKinds.h"
#include "platform/Log.h"

namespace zel {
namespace {

constexpr const char* kEmptyCell = "[ ]";
constexpr const char* kAnchorCell = "[\u2666]";     // ♦
constexpr const char* kFireCell = "[\u00A5]";       // ¥
constexpr const char* kBlockingCell = "[\u25A9]";   // ▩
constexpr const char* kEntranceCell = "[\u2605]";   // ★
constexpr const char* kExitCell = "[\u2606]";       // ☆
constexpr const char* kOtherTileCell = "[\u25EB]";  // ◫
constexpr const char* kJumpableCell = "[\u2357]";   // ⍗

// Anchor and fire dots get their own symbols; any other dot shows its color index, so a dot of
// color 3 reads "[3]".
std::string dotText(const DotPtr& dot) {
    if (isExactly<DotSuperAnchor>(dot)) return kAnchorCell;
    if (isExactly<DotSuperFire>(dot)) return kFireCell;
    return "[" + std::to_string(dot->colorIndex()) + "]";
}

// None for the plain tile, which leaves the cell to its dot.
const char* tileText(const KivoBoardTilePtr& tile) {
    if (isExactly<KivoBoardTile>(tile)) return nullptr;
    // The checks run in this order, so a tile that is both jumpable and blocking shows as
    // jumpable, and a jumpable or blocking portal never shows as a portal.
    if (tile->isJumpableByDot()) return kJumpableCell;
    if (tile->isBlockingBoardSpace()) return kBlockingCell;
    if (const auto portal = exactCast<KivoPortalTile>(tile)) {
        return portal->portalType() != kPortalEntrance ? kExitCell : kEntranceCell;
    }
    return kOtherTileCell;
}

// Positions outside the table are dropped, so a row of -1, or one equal to the row count, leaves
// the table unchanged.
void put(TraceHelper::Snapshot& rows, int row, int col, std::string text) {
    if (row < 0 || col < 0 || row >= static_cast<int>(rows.size())) return;
    auto& cells = rows[static_cast<std::size_t>(row)];
    if (col >= static_cast<int>(cells.size())) return;
    cells[static_cast<std::size_t>(col)] = std::move(text);
}

}  // namespace

TraceHelper& TraceHelper::sharedInstance() {
    static TraceHelper instance;
    return instance;
}

TraceHelper::Snapshot TraceHelper::retrieveBasicSnapShotOfBoard(const KivoGameBoardGrid* board, bool showIdeal) const {
    // A null board, or one with no rows or no columns, gives an empty snapshot; the print then
    // logs only the message.
    if (!board || board->numberOfRows() <= 0 || board->numberOfColumns() <= 0) return {};
    Snapshot rows(static_cast<std::size_t>(board->numberOfRows()),
                  std::vector<std::string>(static_cast<std::size_t>(board->numberOfColumns()), kEmptyCell));
    for (const auto& column : board->columns()) {
        for (const auto& dot : column) {
            if (!dot) continue;
            put(rows, showIdeal ? dot->idealRow() : dot->row(), showIdeal ? dot->idealCol() : dot->col(),
                dotText(dot));
        }
    }
    // Tiles go in after dots, so a special tile hides a dot in the same cell; without tile columns
    // this pass is skipped.
    if (const auto& tileColumns = board->boardTileColumns()) {
        for (const auto& column : *tileColumns) {
            for (const auto& tile : column) {
                if (!tile) continue;
                if (const char* text = tileText(tile)) put(rows, tile->row(), tile->col(), text);
            }
        }
    }
    return rows;
}

std::vector<std::string> TraceHelper::boardLines(const KivoGameBoardGrid* board, bool showIdeal) const {
    const Snapshot rows = retrieveBasicSnapShotOfBoard(board, showIdeal);
    std::vector<std::string> lines;
    // Rows run from the last index to the first, so row 0 is the bottom line: a 2-row board prints
    // row 1, then row 0.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::string line;
        for (const auto& cell : *row) line += cell;
        lines.push_back(std::move(line));
    }
    return lines;
}

void TraceHelper::printBasicSnapShotOfTheBoardWithMessage(const std::string& message, const KivoGameBoardGrid* board,
                                                          bool showIdeal) const {
    plat::logInfo("{}", message);
    for (const auto& line : boardLines(board, showIdeal)) plat::logInfo("{}", line);
}

}  // namespace zel

/*
 * Builds a grid game board from a puzzle or at random, and chooses what spawns in it. Puzzles and
 * layouts are checked first, then tiles are laid column by column, then starting zezu are dropped
 * into each open cell from above the board and animated to their cells. Each fill stores a salt
 * and seeds plat::srandom with it before any draw. After tiles or zezu are laid, per-column
 * vectors are derived from the tiles: column heights, anchor flags, bottom-row indexes for
 * anchors, and portal chain numbers. Random spawns pick codes from dotIndexList_ under rules that
 * loosen step by step, and blank zezu are throttled by how many the board already counts.
 */
#include "board/KivoGameBoardGrid.h"

#include <algorithm>
#include <cmath>

#include "board/KivoPortalTile.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/PieceCodes.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "ui/EaseBounceOutKel.h"

namespace zel {

namespace {

constexpr int kEmptyCellCode = piececodes::kEmptyCell;
constexpr int kBlankDotCode = piececodes::kBlank;
constexpr int kAnchorDotCode = piececodes::kAnchor;
constexpr int kRandomDotCode = piececodes::kRandom;
constexpr int kMagnetDotCode = piececodes::kMagnetUp;
constexpr int kFirstNonDotCode = 40;  // 40..44 never come out of a draw that avoids colours
constexpr int kLastNonDotCode = 44;
// Codes 0 to 4 count as plain colours for the fallback in firstPlainColourOfList; setUpGrid's
// default spawn list is exactly these five codes.
constexpr int kColourCount = 5;

// Gives "rows x columns" text for log messages; 9 rows and 6 columns read "9 x 6".
std::string layoutSize(std::size_t rows, std::size_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

bool contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

KivoGameBoardGrid::KivoGameBoardGrid() = default;

std::shared_ptr<KivoGameBoardGrid> KivoGameBoardGrid::initWithPuzzleType(int puzzleType) {
    return makeGrid<KivoGameBoardGrid>(puzzleType);
}

// initBoard runs before any field is set, and reset runs last, once the super zezu helper exists.
void KivoGameBoardGrid::setUpGrid(int puzzleType) {
    initBoard();
    puzzleType_ = puzzleType;
    dotIndexList_ = {0, 1, 2, 3, 4};
    zezuThatSwitchedColumns_.clear();
    portalsChainsArray_.clear();
    // On iPad the cell pitch is twice kGridSpacing, which widens every position that
    // positionOfCell gives.
    gridSpacing_ = KPDeviceHelper::isiPad() ? kGridSpacing * 2.0f : kGridSpacing;
    // shared_from_this needs the grid to be held by a shared_ptr already, which is why grids are
    // built through makeGrid.
    setSuperZezuHelper(KivoGameBoardSuperZezu::initWithGameBoard(
        std::static_pointer_cast<KivoGameBoardGrid>(shared_from_this())));
    reset();
}

// ---- checking layouts ---------------------------------------------------------------------------

std::optional<std::string> KivoGameBoardGrid::problemWithLayouts(const Layout& dotLayout, const Layout* tileLayout) {
    return KivoPuzzleCheck::problemWithLayouts(dotLayout, tileLayout);
}

LayoutRef KivoGameBoardGrid::tileLayoutOf(const KivoPuzzle& puzzle) { return KivoPuzzleCheck::tilesToLay(puzzle.tileLayout()); }

std::optional<std::string> KivoGameBoardGrid::problemWithPuzzle(const KivoPuzzle& puzzle) {
    return KivoPuzzleCheck::problemWithPuzzle(puzzle);
}

// ---- construction -------------------------------------------------------------------------------

bool KivoGameBoardGrid::initializeWithPuzzle(const KivoPuzzle& puzzle) {
    // The whole puzzle is checked before any field changes, so a refused puzzle leaves the board
    // as it was.
    const LayoutRef dots = puzzle.dotLayout();
    const LayoutRef tiles = tileLayoutOf(puzzle);
    if (const auto problem = KivoPuzzleCheck::problemWithBoard(puzzle)) {
        plat::logError("board: level {} refused: {}; nothing laid", puzzle.puzzleIndex(), *problem);
        return false;
    }
    puzzleType_ = puzzle.puzzleType();
    // An empty spawn list in the puzzle keeps the current list, which is the five plain colours
    // after setUpGrid.
    if (!puzzle.dotIndexList().empty()) dotIndexList_ = puzzle.dotIndexList();
    if (tiles) {
        // The counts come from the dot layout before tiles are laid, because
        // initializeBoardTilesWithLayout measures the tile layout against them.
        setNumberOfRows(static_cast<int>(dots->size()));
        setNumberOfColumns(static_cast<int>(dots->front().size()));
        if (!initializeBoardTilesWithLayout(*tiles)) return false;
    }
    return initializeGridWithLayout(*dots);
}

bool KivoGameBoardGrid::initializeBoardTilesWithLayout(const Layout& tileLayout) {
    const int rows = numberOfRows();
    const int columns = numberOfColumns();
    // For a 9 x 6 board the tile layout must have 9 rows and each row must have 6 cells; negative
    // counts or counts above kMaxRows or kMaxColumns also refuse it.
    bool fits = rows >= 0 && columns >= 0 && rows <= kMaxRows && columns <= kMaxColumns &&
                tileLayout.size() == static_cast<std::size_t>(rows);
    for (const auto& row : tileLayout) fits = fits && row.size() == static_cast<std::size_t>(columns);
    if (!fits) {
        plat::logError("board: tile layout refused: it is not {} as the board; no tiles laid", layoutSize(rows, columns));
        return false;
    }
    // Columns start empty and each column's rows are added from 0 upward, so in addBoardTile each
    // tile's row equals the column's current size and the tile is appended.
    boardTileColumns_ = std::vector<std::vector<KivoBoardTilePtr>>(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            const LayoutCell& cell = tileLayout[r][c];
            int code = cell.intValue();
            // A damaged cell does not stop the layout; it becomes a plain tile, so every cell
            // still gets a tile.
            if (!cell.isWellFormed()) {
                plat::logWarning("board: damaged tile cell \"{}\" at row {}, column {} reads as a plain cell",
                                 cell.textValue(), r, c);
                code = kTilePlainCell;
            }
            addBoardTile(KivoBoardTile::tileViaIndex(code), c, r);
        }
    }
    // With zero columns the optional is emptied, so later code treats the board as having no
    // tiles.
    if (boardTileColumns_->empty()) boardTileColumns_.reset();
    // Portal chains, bottom rows and gap shadows all read the finished tile columns, so they run
    // only after every tile is placed.
    setPortalsChainRowIndexes();
    setBottomRowIndexesArray();
    superZezuHelper()->createShadowsForAllGapTiles();
    return true;
}

void KivoGameBoardGrid::addBoardTile(const KivoBoardTilePtr& tile, int col, int row) {
    // Plain tiles are positioned and stored in their column, but only tiles of other kinds are
    // handed to the base board.
    if (!tile) return;
    tile->setPosition(positionOfCell(row, col));
    if (tile->kind() != TileKind::Plain) KivoGameBoard::addBoardTile(tile);
    tile->setCol(col);
    tile->setRow(row);
    if (!boardTileColumns_) boardTileColumns_.emplace();
    auto& columns = *boardTileColumns_;
    // A tile with a negative column is positioned but never stored.
    if (col < 0) return;
    if (static_cast<std::size_t>(col) >= columns.size()) columns.resize(static_cast<std::size_t>(col) + 1);
    auto& column = columns[static_cast<std::size_t>(col)];
    // A negative row inserts at the front, and a row past the column's end appends.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(row, 0)), column.size());
    column.insert(column.begin() + static_cast<std::ptrdiff_t>(at), tile);
}

bool KivoGameBoardGrid::initializeGridWithLayout(const Layout& dotLayout) {
    // The salt is drawn from 0 to kSaltRange - 1.
    return initializeGridWithLayout(dotLayout, static_cast<int>(plat::arc4random() % kSaltRange));
}

bool KivoGameBoardGrid::initializeGridWithLayout(const Layout& dotLayout, int salt) {
    if (const auto problem = problemWithLayouts(dotLayout, nullptr)) {
        plat::logError("board: dot layout refused: {}; no zezu laid", *problem);
        return false;
    }
    const int height = static_cast<int>(dotLayout.size());
    const int width = static_cast<int>(dotLayout.front().size());
    // Each tile column must match the dot layout's height and the number of tile columns must
    // match its width; otherwise no zezu are laid.
    if (boardTileColumns_) {
        bool sameShape = boardTileColumns_->size() == static_cast<std::size_t>(width);
        for (const auto& column : *boardTileColumns_) sameShape = sameShape && column.size() == static_cast<std::size_t>(height);
        if (!sameShape) {
            plat::logError("board: dot layout refused: it is {}, the tiles are not; no zezu laid", layoutSize(height, width));
            return false;
        }
    }
    setInitialSalt(salt);
    // The generator is seeded before any spawn is drawn during the fill.
    plat::srandom(static_cast<unsigned>(salt));
    initializeEmptyGridOfWidth(width, height);
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            const LayoutCell& cell = dotLayout[r][c];
            if (!cell.isWellFormed()) {
                plat::logWarning("board: damaged dot cell \"{}\" at row {}, column {}; the cell stays empty",
                                 cell.textValue(), r, c);
                continue;
            }
            const int code = cell.intValue();
            // Empty codes and cells whose tile is jumpable or blocking get no dot.
            if (code == kEmptyCellCode || isBoardTileJumpableAtRow(r, c) || isBoardTileBlockedAtRow(r, c)) continue;
            makeStartingDotInColumn(c, r, code, false);
        }
    }
    finishStartingFill();
    return true;
}

bool KivoGameBoardGrid::initializeGridWithZezuOfWidth(int width, int height) {
    return initializeGridWithZezuOfWidth(width, height, static_cast<int>(plat::arc4random() % kSaltRange));
}

bool KivoGameBoardGrid::initializeGridWithZezuOfWidth(int width, int height, int salt) {
    if (width < 1 || height < 1 || width > kMaxColumns || height > kMaxRows) {
        // Negative sizes are logged as 0 so that they are not cast to huge unsigned values.
        plat::logError("board: a random board of {} refused; no zezu laid", layoutSize(static_cast<std::size_t>(std::max(height, 0)),
                                                                                       static_cast<std::size_t>(std::max(width, 0))));
        return false;
    }
    // Only the column count is checked against the tiles here; the column heights are not
    // compared.
    if (boardTileColumns_ && boardTileColumns_->size() != static_cast<std::size_t>(width)) {
        plat::logError("board: a random board of {} refused: the tiles are not of that size", layoutSize(height, width));
        return false;
    }
    setInitialSalt(salt);
    plat::srandom(static_cast<unsigned>(salt));
    setNumberOfRows(height);
    setNumberOfColumns(width);
    initializeEmptyGridOfWidth(width, height);
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            if (isBoardTileJumpableAtRow(r, c) || isBoardTileBlockedAtRow(r, c)) continue;
            makeStartingDotInColumn(c, r, kRandomDotCode, true);
        }
    }
    finishStartingFill();
    return true;
}

void KivoGameBoardGrid::finishStartingFill() {
    // Bottom rows and portal chains are worked out again once zezu are laid; portals that already
    // have a chain row index keep it, so this run only numbers those still at zero.
    setBottomRowIndexesArray();
    setPortalsChainRowIndexes();
    superZezuHelper()->clearIceTintForEmptyIce();
    // A chain made while the starting zezu fall in would clear cells that they have not reached;
    // the end of the fill (the pipeline's end of a move) turns touches back on.
    if (moveParams().numberOfZezuAnimating() > 0) setTouchesEnabled(false);
}

// Every column list starts empty; with tiles, heights and anchor flags come from the tiles, and
// without them each column gets the full row count.
void KivoGameBoardGrid::initializeEmptyGridOfWidth(int width, int height) {
    setNumberOfColumns(width);
    setNumberOfRows(height);
    columns_.assign(static_cast<std::size_t>(std::max(width, 0)), {});
    if (boardTileColumns_) {
        setColumnHeightsViaBoardTiles();
    } else {
        setColumnHeightsViaGridSize();
    }
}

void KivoGameBoardGrid::makeStartingDotInColumn(int col, int row, int dotCode, bool isRandom) {
    // Starting blanks are counted so that shouldSpawnBlankDot's throttle includes them.
    if (dotCode == kBlankDotCode) setNumberOfBlankZezu(numberOfBlankZezu() + 1);
    // A random code, or a random fill, draws from the spawn list instead of building the dot for
    // that code.
    const DotPtr dot = (isRandom || dotCode == kRandomDotCode) ? getRandomDotClass() : getDotClassViaIndex(dotCode);
    if (!dot) {
        plat::logWarning("board: dot code {} at row {}, column {} makes no dot; the cell stays empty", dotCode, row, col);
        return;
    }
    addDotForBeginning(dot, col, row);
}

void KivoGameBoardGrid::addDotForBeginning(const DotPtr& dot, int col, int row) {
    const fw::Vec2 cell = positionOfCell(row, col);
    const float circleHeight = dot->circle() ? dot->circle()->boundingBox().size.height : dot->contentSize().height;
    // The dot starts one circle-height above the board's top edge, in its cell's x, and falls to
    // its ideal position.
    dot->setPosition(cell.x, boundingBox().size.height + circleHeight);
    dot->setIdealPosition(cell);
    addDot(dot);
    // Its row is set to numberOfRows, one past the last row index, while its ideal row holds the
    // target cell.
    dot->setRow(numberOfRows());
    dot->setIdealRow(row);
    dot->setIdealCol(col);
    dot->setCol(col);
    // The delay grows with the row: row 0 starts at once, and row 3 waits 3 * kDelayPerRow.
    dot->setDelay(row * kDelayPerRow);
    // Cells are filled with rows in increasing order, so each column list is held in row order.
    if (col >= 0 && static_cast<std::size_t>(col) < columns_.size()) columns_[static_cast<std::size_t>(col)].push_back(dot);
    superZezuHelper()->changeIceTileTintViaDot(dot);
    updateIdealPositionForDot(dot);
    animateDotToIdealProperties(dot);
}

// ---- columns, bottom rows, portal chains --------------------------------------------------------

KivoBoardTilePtr KivoGameBoardGrid::tileOfCell(int row, int col) const {
    // Gives null whenever there are no tiles or the row or column is out of range.
    if (!boardTileColumns_ || col < 0 || row < 0) return nullptr;
    const auto& columns = *boardTileColumns_;
    if (static_cast<std::size_t>(col) >= columns.size()) return nullptr;
    const auto& column = columns[static_cast<std::size_t>(col)];
    return static_cast<std::size_t>(row) < column.size() ? column[static_cast<std::size_t>(row)] : nullptr;
}

void KivoGameBoardGrid::setColumnHeightsViaGridSize() {
    // Without tiles, every column is as tall as the grid and allows anchors.
    columnHeights_.assign(static_cast<std::size_t>(std::max(numberOfColumns(), 0)), numberOfRows());
    columnsForAnchors_.assign(columnHeights_.size(), 1);
}

// Rows are scanned from 0 upward. A blocking tile resets the height to the rows above it and
// counts nothing below it. After a block, only jumpable tiles lower the height; before any block,
// each cell that is neither jumpable nor a ramp adds one. With 5 rows and a block at row 1: row 0
// gives 1, the block gives 5 - 1 - 1 = 3, and a jumpable tile at row 3 would lower that to 2.
void KivoGameBoardGrid::setColumnHeightsViaBoardTiles() {
    const int rows = numberOfRows();
    const int columns = std::max(numberOfColumns(), 0);
    columnHeights_.assign(static_cast<std::size_t>(columns), 0);
    columnsForAnchors_.assign(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        int height = 0;
        bool blocked = false;
        int anchors = 0;
        for (int r = 0; r < rows; ++r) {
            const KivoBoardTilePtr tile = tileOfCell(r, c);
            const bool blocks = tile && tile->isBlockingBoardSpace();
            const bool jumpable = tile && tile->isJumpableByDot();
            const bool ramp = tile && tile->kind() == TileKind::Ramp;
            if (blocks) {
                // Below the highest block nothing counts.
                height = rows - 1 - r;
                blocked = true;
            } else if (jumpable && blocked) {
                height -= 1;
            } else if (!blocked) {
                if (!jumpable && !ramp) height += 1;
                blocked = false;
            }
            // Only the last two rows decide the anchor flag, and the last row has the final say: a
            // block there gives 0, and a portal gives 1 unless it is an exit.
            if (r >= rows - 2) {
                anchors = blocks ? 0 : (anchors != 0 || !jumpable ? 1 : 0);
                if (tile && tile->kind() == TileKind::Portal) {
                    anchors = static_cast<const KivoPortalTile&>(*tile).portalType() != kPortalExit ? 1 : 0;
                }
            }
        }
        columnHeights_[static_cast<std::size_t>(c)] = height;
        columnsForAnchors_[static_cast<std::size_t>(c)] = anchors;
    }
}

void KivoGameBoardGrid::setBottomRowIndexesArray() {
    // Rows are scanned from the last index down to 0. An empty cell or a block, sided block, ice
    // or colour changer tile moves the candidate to that row, so it ends at the lowest such row. A
    // ramp sets it to 0. With 4 rows and an entrance at row 2, row 3 is seen first and then the
    // entrance gives -1.
    const int columns = std::max(numberOfColumns(), 0);
    bottomRowIndexes_.assign(static_cast<std::size_t>(columns), -1);
    for (int c = 0; c < columns; ++c) {
        std::optional<int> candidate;
        for (int r = numberOfRows() - 1; r >= 0; --r) {
            const KivoBoardTilePtr tile = getTileViaRow(r, c);
            if (!tile) {
                candidate = r;
                continue;
            }
            const TileKind kind = tile->kind();
            if (kind == TileKind::Block || kind == TileKind::SidedBlock || kind == TileKind::Ice ||
                kind == TileKind::ColorChanger) {
                candidate = r;
            } else if (kind == TileKind::Ramp) {
                candidate = 0;
            } else if (kind == TileKind::Portal &&
                       static_cast<const KivoPortalTile&>(*tile).portalType() == kPortalEntrance) {
                // Anchors never sink through a portal entrance.
                candidate = -1;
                break;
            }
        }
        bottomRowIndexes_[static_cast<std::size_t>(c)] = candidate.value_or(-1);
    }
}

// Columns are walked from last to first, and portals whose chain row index is not 0 are skipped.
// An exit with an entrance below it adds its own row to that entrance's index and takes its chain
// number; otherwise it starts a chain. A new chain adds an empty entry to portalsChainsArray_, so
// chain numbers start at 1. A partner is numbered one past the portal it is joined to.
void KivoGameBoardGrid::setPortalsChainRowIndexes() {
    if (!boardTileColumns_) return;
    const auto& helper = *superZezuHelper();
    for (int c = static_cast<int>(boardTileColumns_->size()) - 1; c >= 0; --c) {
        const auto column = (*boardTileColumns_)[static_cast<std::size_t>(c)];
        for (const auto& tile : column) {
            if (!tile || tile->kind() != TileKind::Portal) continue;
            auto& portal = static_cast<KivoPortalTile&>(*tile);
            if (portal.chainRowIndex() != 0) continue;
            const auto partner = helper.getOtherSideOfPortal(portal);
            if (portal.portalType() == kPortalExit) {
                if (const auto entrance = helper.getPortalEntranceBelowRow(portal.row(), portal.col())) {
                    portal.setChainRowIndex(entrance->chainRowIndex() + portal.row());
                    portal.setChainNumber(entrance->chainNumber());
                }
                if (portal.chainRowIndex() == 0) {
                    portal.setChainRowIndex(portal.row());
                    portalsChainsArray_.emplace_back();
                    portal.setChainNumber(static_cast<int>(portalsChainsArray_.size()));
                    if (partner) {
                        partner->setChainRowIndex(portal.chainRowIndex() + 1);
                        partner->setChainNumber(portal.chainNumber());
                    }
                }
            } else if (partner) {
                if (partner->chainRowIndex() != 0) {
                    portal.setChainRowIndex(partner->chainRowIndex() + 1);
                    portal.setChainNumber(partner->chainNumber());
                } else {
                    // The entrance itself is numbered on the next run.
                    partner->setChainRowIndex(partner->row());
                    portalsChainsArray_.emplace_back();
                    partner->setChainNumber(static_cast<int>(portalsChainsArray_.size()));
                }
            }
        }
    }
}

// ---- random zezu --------------------------------------------------------------------------------

DotPtr KivoGameBoardGrid::getDotClassViaIndex(int dotCode) const { return Dot::dotViaIndex(dotCode); }

// With no exclusion list, drawRandomDot skips the WithoutExclusion rule.
DotPtr KivoGameBoardGrid::getRandomDotClass() { return drawRandomDot(nullptr); }

DotPtr KivoGameBoardGrid::getRandomDotThatIsntOneOfTheColors(const std::vector<int>& excludedCodes) {
    return drawRandomDot(&excludedCodes);
}

// Each rule gets up to kDrawAttemptsPerRule picks, and each pick takes a position in the list
// uniformly, so a code listed twice is drawn twice as often. Strict is tried first, then
// WithoutExclusion, then WithoutThrottle.
DotPtr KivoGameBoardGrid::drawRandomDot(const std::vector<int>* excludedCodes) {
    if (!dotIndexList_.empty()) {
        for (const DrawRule rule : {DrawRule::Strict, DrawRule::WithoutExclusion, DrawRule::WithoutThrottle}) {
            if (rule == DrawRule::WithoutExclusion && !excludedCodes) continue;
            for (int attempt = 0; attempt < kDrawAttemptsPerRule; ++attempt) {
                const auto position = static_cast<unsigned>(plat::rand()) % dotIndexList_.size();
                if (DotPtr dot = acceptDrawnCode(dotIndexList_[position], excludedCodes, rule)) {
                    if (rule != DrawRule::Strict) {
                        plat::logWarning("board: the spawn list gave no acceptable dot under every rule; drew one {}",
                                         rule == DrawRule::WithoutExclusion ? "ignoring the excluded colours"
                                                                            : "ignoring the blank limit");
                    }
                    return dot;
                }
            }
        }
    }
    // Reached only when every rule fails, or when the spawn list is empty.
    plat::logWarning("board: the spawn list gave no acceptable dot; took its first plain colour");
    return firstPlainColourOfList();
}

DotPtr KivoGameBoardGrid::acceptDrawnCode(int code, const std::vector<int>* excludedCodes, DrawRule rule) {
    // Anchors and magnets are never drawn at random, whatever the rule.
    if (code == kAnchorDotCode || code == kMagnetDotCode) return nullptr;
    if (excludedCodes && rule == DrawRule::Strict) {
        // Excluding a colour also excludes its big and dynamite kinds (code modulo 10).
        if (code >= kFirstNonDotCode && code <= kLastNonDotCode) return nullptr;
        // With {2} excluded, both code 2 and code 12 are refused, because 12 % 10 is 2.
        if (contains(*excludedCodes, code) || contains(*excludedCodes, code % 10)) return nullptr;
    }
    if (code == kBlankDotCode) {
        // Under WithoutThrottle a blank is always accepted and counted here; under the other rules
        // shouldSpawnBlankDot both decides and counts.
        if (rule == DrawRule::WithoutThrottle) {
            setNumberOfBlankZezu(numberOfBlankZezu() + 1);
        } else if (!shouldSpawnBlankDot()) {
            return nullptr;
        }
    }
    return getDotClassViaIndex(code);
}

DotPtr KivoGameBoardGrid::firstPlainColourOfList() const {
    // Gives the first code in the list from 0 to 4; if there is none, gives code 0.
    for (const int code : dotIndexList_) {
        if (code >= 0 && code < kColourCount) return getDotClassViaIndex(code);
    }
    return getDotClassViaIndex(0);
}

bool KivoGameBoardGrid::shouldSpawnBlankDot() {
    // Lists shorter than 6 codes use base 6; longer lists use base 4.
    const int base = dotIndexList_.size() < 6 ? 6 : 4;
    const int blanks = numberOfBlankZezu();
    int divisor = base;
    // With no blanks the divisor is 1, so a blank is always allowed. With a 5-code list and 8
    // blanks, the divisor is 8 and a blank needs rand() % 8 == 0. Counts of 1 to 6, 10, 15 or 20
    // and above use the base divisor.
    if (blanks == 0) {
        divisor = 1;
    } else if (blanks >= 7 && blanks <= 9) {
        divisor = base + 2;
    } else if (blanks >= 11 && blanks <= 14) {
        divisor = base + 5;
    } else if (blanks >= 16 && blanks <= 19) {
        divisor = base + 10;
    }
    // No blank is allowed once the count passes kMaxBlankZezu, whatever the draw.
    const bool yes = plat::rand() % divisor == 0 && blanks <= kMaxBlankZezu;
    // The count rises here, so callers that take this answer must not count the blank again.
    if (yes) setNumberOfBlankZezu(blanks + 1);
    return yes;
}

// ---- geometry and animation ---------------------------------------------------------------------

fw::Vec2 KivoGameBoardGrid::positionOfCell(int row, int col) const {
    // Centres the grid in the bounding box: with width 320, 6 columns and a pitch of 40, x = 160 -
    // 120 + 20 + col * 40, so column 0 sits at 60 and column 5 at 260. Rows are placed the same
    // way on y.
    const fw::Size size = boundingBox().size;
    const float s = gridSpacing_;
    const float x = size.width / 2 - static_cast<float>(numberOfColumns()) * s / 2 + s / 2 + static_cast<float>(col) * s;
    const float y = size.height / 2 - static_cast<float>(numberOfRows()) * s / 2 + s / 2 + static_cast<float>(row) * s;
    return {x, y};
}

void KivoGameBoardGrid::removeFromColumnLists(const DotPtr& dot) {
    // Removes every copy of the dot from every column list; nothing changes if it is not there.
    for (auto& column : columns_) column.erase(std::remove(column.begin(), column.end(), dot), column.end());
}

// Does nothing when there is no delegate.
void KivoGameBoardGrid::usedPowerUpInGameBoard() {
    if (auto d = delegate()) d->usedPowerUpInGameBoard();
}

}  // namespace zel

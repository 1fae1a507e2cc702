/*
 * Carries out the board's special-piece rules for bombs, fire, ice, gaps and portals. It holds
 * only a weak reference to the grid and locks it on each use. Most queries wrap the grid in a
 * GridBoardView, ask a SpecialZezuPlanner for board indexes, and let the view turn those indexes
 * back into dots or tiles. Bombs can be placed for good or as previews: previews are remembered
 * weakly, so resetBombs turns back only those, while keepPreviewBombs makes them permanent. Ice
 * tinting, gap shadows and portal lookups scan the grid's tiles directly. Most methods return
 * empty or null, or do nothing, once the grid has expired.
 */
#include "board/KivoGameBoardSuperZezu.h"

#include <algorithm>

#include "board/DotSuperBomb.h"
#include "board/GridBoardView.h"
#include "board/SpecialZezuPlanner.h"
#include "board/KivoGapTile.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "model/PieceCodes.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "ui/ColorFromHex.h"
#include "ui/KPThemeManager.h"

namespace zel {

namespace {

// Class index shared by gap tiles; used both to collect the gaps and to find each gap's gap
// neighbours.
constexpr int kGapTileCode = piececodes::kGap;
// Two portal tiles form a pair when their class indexes differ by exactly this distance, in either
// direction.
constexpr int kPortalPairDistance = piececodes::kPortalPairDistance;
// The ice colour with no dot on it: the background a quarter of the way towards this grey.
constexpr std::uint32_t kEmptyIceGrey = 0xCCCCCC;
constexpr float kEmptyIceGreyShare = 0.25f;
// Seconds that empty ice takes to fade back to the empty colour.
constexpr double kEmptyIceTintDuration = 0.2;
// The ice takes a dot's colour over this share of the dot's fall delay.
constexpr double kIceTintDurationPerDelay = 0.15;

}  // namespace

// grid_ is locked on every use, so this object does not own the grid.
KivoGameBoardSuperZezu::KivoGameBoardSuperZezu(const std::shared_ptr<KivoGameBoardGrid>& grid) : grid_(grid) {}

// Creation through make_shared matters because explodeBombs takes weak_from_this(), which is empty
// unless a shared_ptr owns the object; without one, the delayed bomb removal would return at once.
std::shared_ptr<KivoGameBoardSuperZezu> KivoGameBoardSuperZezu::initWithGameBoard(
    const std::shared_ptr<KivoGameBoardGrid>& grid) {
    return std::make_shared<KivoGameBoardSuperZezu>(grid);
}

// ---- bombs --------------------------------------------------------------------------------------

std::vector<DotPtr> KivoGameBoardSuperZezu::getActiveBombs() const {
    const auto grid = grid_.lock();
    if (!grid) return {};
    const GridBoardView board(*grid);
    // The planner works on indexes only; the view maps the active bomb indexes back to dot
    // pointers.
    return board.dots(SpecialZezuPlanner(board.view()).activeBombs());
}

void KivoGameBoardSuperZezu::placeABomb(const DotPtr& bomb, const DotPtr& dot) {
    const auto grid = grid_.lock();
    // The target is never already a bomb, so a bomb never replaces a bomb and remembers a bomb as
    // its previous dot.
    if (!grid || !bomb || !dot || dot->kind() == DotKind::Bomb) return;
    grid->replaceDot(dot, bomb);
    // The cast relies on kind() == Bomb meaning the object is a DotSuperBomb. It records the
    // replaced dot so resetBombs can read it back through previousIndex().
    if (bomb->kind() == DotKind::Bomb) static_cast<DotSuperBomb&>(*bomb).setPreviousDotParameters(dot.get());
    fw::audioEngine().playEffect("bombBeanstalk.caf", 0.2f, 1.0f, 0.5f, false);
}

void KivoGameBoardSuperZezu::placePreviewBomb(const DotPtr& bomb, const DotPtr& dot) {
    // The same guard as placeABomb, so a placement that is skipped for these reasons is not listed
    // as a preview.
    if (!bomb || !dot || dot->kind() == DotKind::Bomb) return;
    placeABomb(bomb, dot);
    // Stored weakly, so a preview bomb that has since left the board fails to lock and matches
    // nothing in resetBombs.
    previewBombs_.push_back(bomb);
}

void KivoGameBoardSuperZezu::makeRandomBomb() {
    const auto grid = grid_.lock();
    if (!grid) return;
    const GridBoardView board(*grid);
    // The planner draws from plat::rand through this callback each time it needs a random number.
    const auto target = SpecialZezuPlanner(board.view()).randomBombTarget([] { return plat::rand(); });
    if (!target) {
        // No target means no dot is left to turn into a bomb; the warning is logged only when the
        // board has zezu, so an empty board stays silent.
        if (!board.zezu().empty()) plat::logWarning("board: every dot is a bomb already; no random bomb placed");
        return;
    }
    placeABomb(Dot::dotViaIndex(piececodes::kBomb), board.dot(*target));
}

void KivoGameBoardSuperZezu::resetBombs() {
    const auto grid = grid_.lock();
    std::vector<std::weak_ptr<Dot>> preview;
    // Swapping empties previewBombs_ before the grid check, so the preview list is forgotten even
    // when the grid has expired.
    preview.swap(previewBombs_);
    if (!grid) return;
    // Only the square's own preview goes back: bombs of the layout, a crate or the end-of-level
    // bonus are bombs for good.
    for (const auto& bomb : getActiveBombs()) {
        // Matches by locking each remembered weak pointer against the active bomb.
        const bool fromPreview = std::any_of(preview.begin(), preview.end(),
                                             [&bomb](const std::weak_ptr<Dot>& p) { return p.lock() == bomb; });
        if (!fromPreview) continue;
        // The dot code that placeABomb recorded from the dot this bomb replaced.
        const int code = static_cast<const DotSuperBomb&>(*bomb).previousIndex();
        const DotPtr dot = Dot::dotViaIndex(code);
        // A code that builds no dot leaves the bomb on the board instead of leaving an empty cell.
        if (!dot) {
            plat::logWarning("board: a bomb remembers dot code {}, which makes no dot; it stays a bomb", code);
            continue;
        }
        grid->replaceDot(bomb, dot);
    }
}

// Forgetting the previews makes them permanent: resetBombs then finds none to turn back.
void KivoGameBoardSuperZezu::keepPreviewBombs() { previewBombs_.clear(); }

// ---- fire ---------------------------------------------------------------------------------------

void KivoGameBoardSuperZezu::checkForFireClusters() {
    // fireClusters_ is reset to a fresh empty list before the grid check, so after any call it
    // holds only this pass's clusters.
    fireClusters_.emplace();
    const auto grid = grid_.lock();
    if (!grid) return;
    const GridBoardView board(*grid);
    for (const auto& members : SpecialZezuPlanner(board.view()).fireClusters()) {
        // The first index of each planned cluster seeds it, and the rest are added in order;
        // front() needs every planned cluster to be non-empty.
        auto cluster = KivoSpecialMoveFireCluster::clusterWithFireDot(board.dot(members.front()));
        for (std::size_t i = 1; i < members.size(); ++i) cluster->addDot(board.dot(members[i]));
        fireClusters_->push_back(std::move(cluster));
    }
}

std::vector<DotPtr> KivoGameBoardSuperZezu::getNeighboringFireZezuOfFireCluster(
    const KivoSpecialMoveFireCluster& cluster) const {
    const auto grid = grid_.lock();
    if (!grid) return {};
    const GridBoardView board(*grid);
    // The cluster's dots go to the planner as indexes, and the neighbouring fire comes back as
    // dots.
    return board.dots(SpecialZezuPlanner(board.view()).neighbouringFireOfCluster(board.indexesOf(cluster.zezu())));
}

// ---- ice and gaps -------------------------------------------------------------------------------

std::shared_ptr<KivoIceTile> KivoGameBoardSuperZezu::getIceTileViaRow(int row, int col) const {
    const auto grid = grid_.lock();
    if (!grid) return nullptr;
    // Linear search over a copy of the tile list; the first ice tile at exactly this row and
    // column wins, and the result is null if there is none.
    for (const auto& tile : std::vector<KivoBoardTilePtr>(grid->tiles())) {
        if (tile->kind() == TileKind::Ice && tile->row() == row && tile->col() == col) {
            return std::static_pointer_cast<KivoIceTile>(tile);
        }
    }
    return nullptr;
}

void KivoGameBoardSuperZezu::changeIceTileTintViaDot(const DotPtr& dot) {
    if (!dot) return;
    // Looks up the ice under the dot's ideal row and column rather than its current position.
    const auto ice = getIceTileViaRow(dot->idealRow(), dot->idealCol());
    if (!ice || !ice->colorSprite()) return;
    const auto colour = KivoBoardTile::getDotColorFromIndex(dot->colorIndex());
    if (!colour) return;
    // The tint waits out the dot's delay, then lasts 15% of it. For example, a delay of 0.4 s
    // waits 0.4 s, then tints over 0.06 s.
    const double delay = dot->delay();
    ice->colorSprite()->runAction(fw::Sequence::create(
        fw::DelayTime::create(delay),
        fw::TintTo::create(delay * kIceTintDurationPerDelay, colour->toColor3B())));
}

void KivoGameBoardSuperZezu::clearIceTintForEmptyIce() {
    const auto grid = grid_.lock();
    const auto& theme = KPThemeManager::sharedManager().currentTheme();
    if (!grid || !theme || !theme->backgroundColor) return;
    // The current theme's background blended 25% of the way towards the grey.
    const fw::Color4F empty = theme->backgroundColor->interpolateTo(colorFromHex(kEmptyIceGrey), kEmptyIceGreyShare);
    for (const auto& tile : std::vector<KivoBoardTilePtr>(grid->tiles())) {
        // Only ice with no dot at that ideal position is tinted back; covered ice keeps its dot's
        // colour.
        if (tile->kind() != TileKind::Ice || grid->getDotViaIdealRow(tile->row(), tile->col())) continue;
        const auto& ice = static_cast<const KivoIceTile&>(*tile);
        if (ice.colorSprite()) {
            ice.colorSprite()->runAction(fw::TintTo::create(kEmptyIceTintDuration, empty.toColor3B()));
        }
    }
}

void KivoGameBoardSuperZezu::createShadowsForAllGapTiles() {
    const auto grid = grid_.lock();
    if (!grid) return;
    for (const auto& tile : grid->getAllTilesOfClassIndex(kGapTileCode)) {
        // The kind check makes the KivoGapTile cast below valid for every tile it lets through.
        if (tile->kind() != TileKind::Gap) continue;
        std::vector<GridOffset> gapsAround;
        for (const auto& other : grid->getTilesOfClassIndex(kGapTileCode, *tile)) {
            // Offsets are relative to this gap. For example, a neighbour at row 3, col 5 of a gap
            // at row 3, col 4 gives (0, 1).
            gapsAround.emplace_back(other->row() - tile->row(), other->col() - tile->col());
        }
        static_cast<KivoGapTile&>(*tile).createShadowWithNeighboringGaps(gapsAround);
    }
}

// ---- portals ------------------------------------------------------------------------------------

std::shared_ptr<KivoPortalTile> KivoGameBoardSuperZezu::getOtherSideOfPortal(const KivoPortalTile& portal) const {
    const auto grid = grid_.lock();
    // A grid without tile columns has no portals. Null entries inside a column are skipped below.
    if (!grid || !grid->boardTileColumns()) return nullptr;
    const int code = portal.classIndex();
    for (const auto& column : *grid->boardTileColumns()) {
        for (const auto& tile : column) {
            if (!tile || tile->kind() != TileKind::Portal) continue;
            // Returns the first portal found, column by column, whose index is this portal's index
            // plus or minus the pair distance.
            if (tile->classIndex() == code - kPortalPairDistance || tile->classIndex() == code + kPortalPairDistance) {
                return std::static_pointer_cast<KivoPortalTile>(tile);
            }
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<KivoPortalTile>> KivoGameBoardSuperZezu::portalsOfType(int portalType) const {
    std::vector<std::shared_ptr<KivoPortalTile>> result;
    const auto grid = grid_.lock();
    if (!grid) return result;
    for (const auto& tile : grid->tiles()) {
        if (tile->kind() != TileKind::Portal) continue;
        auto portal = std::static_pointer_cast<KivoPortalTile>(tile);
        // Inserting at the front reverses the order: portals A, B, C in tiles() order come back as
        // C, B, A.
        if (portal->portalType() == portalType) result.insert(result.begin(), portal);
    }
    return result;
}

std::vector<std::shared_ptr<KivoPortalTile>> KivoGameBoardSuperZezu::getExitsPortalTiles() const {
    return portalsOfType(kPortalExit);
}

std::vector<std::shared_ptr<KivoPortalTile>> KivoGameBoardSuperZezu::getEntrancesPortalTiles() const {
    return portalsOfType(kPortalEntrance);
}

std::shared_ptr<KivoPortalTile> KivoGameBoardSuperZezu::getPortalEntranceBelowRow(int row, int col) const {
    const auto grid = grid_.lock();
    if (!grid) return nullptr;
    // Walks from the given row down to row 0 inclusive, so the tile at the given row itself
    // counts. A negative row finds nothing.
    for (int r = row; r >= 0; --r) {
        const auto tile = grid->getTileViaRow(r, col);
        if (tile && tile->kind() == TileKind::Portal &&
            static_cast<const KivoPortalTile&>(*tile).portalType() == kPortalEntrance) {
            return std::static_pointer_cast<KivoPortalTile>(tile);
        }
    }
    return nullptr;
}

std::shared_ptr<KivoPortalTile> KivoGameBoardSuperZezu::getPortalExitOverRow(int row, int col) const {
    const auto grid = grid_.lock();
    if (!grid) return nullptr;
    // A negative row is clamped to 0; the scan goes up to the last row, so a row past the top
    // finds nothing.
    for (int r = std::max(row, 0); r < grid->numberOfRows(); ++r) {
        const auto tile = grid->getTileViaRow(r, col);
        if (tile && tile->kind() == TileKind::Portal &&
            static_cast<const KivoPortalTile&>(*tile).portalType() == kPortalExit) {
            return std::static_pointer_cast<KivoPortalTile>(tile);
        }
    }
    return nullptr;
}

}  // namespace zel

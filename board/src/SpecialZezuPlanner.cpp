/*
 * Plans the effects of special dots (bomb blasts, sinking anchors, facing magnets, spawns, fire
 * spread and tile hits) from view_, never changing it. Each method returns dot or tile indexes, or
 * a plan, for the caller to apply, and takes its random choices from the RandomDraw passed in.
 * Fire work runs in order: fireClusters groups the fire dots, then planFireSpread asks
 * firstFireSpread for one spread per group while tracking which dots burn.
 */
#include "board/SpecialZezuPlanner.h"

#include <algorithm>

#include "model/PieceCodes.h"

namespace zel {

namespace {

namespace codes = piececodes;

bool holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

void addOnce(std::vector<int>& list, int value) {
    if (!holds(list, value)) list.push_back(value);
}

// A magnet's direction in degrees, from its code.
int rotationOf(const ViewDot& magnet) { return codes::magnetRotation(magnet.code); }

}  // namespace

// ---- bombs --------------------------------------------------------------------------------------

std::vector<int> SpecialZezuPlanner::activeBombs() const {
    std::vector<int> bombs;
    for (const int i : view_.dotsOfKind(DotKind::Bomb)) {
        if (view_.dot(i).readyToBeCleared) bombs.push_back(i);
    }
    return bombs;
}

ExplosionPlan SpecialZezuPlanner::planExplosion(const std::vector<int>& bombs) const {
    ExplosionPlan plan;
    for (const int bomb : bombs) {
        // A listed bomb that is not ready adds nothing. A dot or block claimed by an earlier blast
        // of this call is not listed again, so a neighbour shared by two bombs goes to the first
        // bomb only. Neighbouring bombs are never hit, so blasts do not chain here.
        if (!view_.dot(bomb).readyToBeCleared) continue;
        BombBlast blast{bomb, {}, {}};
        addOnce(plan.zezuToClear, bomb);
        for (const int hit : view_.surroundingDots(bomb)) {
            if (view_.dot(hit).kind == DotKind::Bomb || holds(plan.zezuToClear, hit)) continue;
            blast.hitDots.push_back(hit);
            plan.zezuToClear.push_back(hit);
        }
        for (const int tile : view_.surroundingTiles(view_.dot(bomb).cell)) {
            if (view_.tile(tile).kind != TileKind::Block || holds(plan.tilesToBreak, tile)) continue;
            blast.hitBlocks.push_back(tile);
            plan.tilesToBreak.push_back(tile);
        }
        plan.blasts.push_back(std::move(blast));
    }
    return plan;
}

std::optional<int> SpecialZezuPlanner::randomBombTarget(const RandomDraw& draw) const {
    const auto& dots = view_.dots();
    const bool anyTarget =
        std::any_of(dots.begin(), dots.end(), [](const ViewDot& d) { return d.kind != DotKind::Bomb; });
    // Every dot a bomb already: a draw could never end.
    if (!anyTarget) return std::nullopt;
    for (;;) {
        // One draw per try: 10 dots and a draw of 23 give index 3. Draws repeat until a non-bomb
        // comes up.
        const int index = draw() % static_cast<int>(dots.size());
        if (view_.dot(index).kind != DotKind::Bomb) return index;
    }
}

// ---- anchors and magnets ------------------------------------------------------------------------

std::vector<int> SpecialZezuPlanner::anchorsOnTheBottom() const {
    std::vector<int> sunk;
    const auto& bottoms = view_.bottomRowIndexes();
    for (int col = 0; col < static_cast<int>(bottoms.size()); ++col) {
        const int bottom = bottoms[static_cast<std::size_t>(col)];
        if (bottom == -1) continue;
        const auto anchor = view_.dotAt({bottom, col});
        if (!anchor || view_.dot(*anchor).kind != DotKind::Anchor) continue;
        addOnce(sunk, *anchor);
        // Under a portal exit the column empties through the portal: the anchors resting on this
        // one would never reach the bottom row themselves, so they go with it.
        if (!view_.portalExitOver({bottom, col})) continue;
        // Walks up from the bottom cell and stops at the first cell without an anchor.
        for (int row = bottom + 1; row < view_.numberOfRows(); ++row) {
            const auto above = view_.dotAt({row, col});
            if (!above || view_.dot(*above).kind != DotKind::Anchor) break;
            addOnce(sunk, *above);
        }
    }
    return sunk;
}

std::vector<int> SpecialZezuPlanner::facingMagnets() const {
    std::vector<int> facing;
    for (const int m : view_.dotsOfKind(DotKind::Magnet)) {
        const ViewDot& upper = view_.dot(m);
        for (const int n : view_.neighbouringDots(m)) {
            const ViewDot& other = view_.dot(n);
            if (other.kind != DotKind::Magnet) continue;
            const int a = rotationOf(upper);
            const int b = rotationOf(other);
            // Each magnet is tried as the upper one, so either order of a pair is found. For
            // example, m at (3,2) rotated 180 over n at (2,2) rotated 0 adds both.
            const bool downOntoUp = a == 180 && b == 0 && upper.cell.row == other.cell.row + 1;
            const bool leftOntoRight = a == 270 && b == 90 && upper.cell.col == other.cell.col + 1;
            if (!downOntoUp && !leftOntoRight) continue;
            addOnce(facing, m);
            addOnce(facing, n);
        }
    }
    return facing;
}

bool SpecialZezuPlanner::shouldSpawnAnchor(AnchorSpawnFlags& flags, const RandomDraw& draw) const {
    // Spawns only when the level's dot list holds the anchor code and fewer than
    // kMaxSpawnedAnchors anchors stand.
    if (!holds(view_.dotIndexList(), codes::kAnchor)) return false;
    const auto anchors = static_cast<int>(view_.dotsOfKind(DotKind::Anchor).size());
    if (anchors >= kMaxSpawnedAnchors) return false;
    const int first = draw();
    // With anchors present, one draw decides. With none, a second draw is taken. An even second
    // draw spawns at once. An odd one spawns if the caller's flag says a forced spawn is ready;
    // otherwise it sets shouldForceAnchorSpawn and falls back on the first draw.
    if (anchors > 0) return first % kAnchorOdds == 0;
    const int second = draw();
    if (second % 2 == 0) return true;
    if (flags.isReadyToForceSpawnAnchor) return true;
    flags.shouldForceAnchorSpawn = true;
    return first % kAnchorOdds == 0;
}

int SpecialZezuPlanner::shouldSpawnMagnet(int column, const RandomDraw& draw) const {
    // Returns the code to spawn, or 0. No draw is taken while two or more magnets stand. After an
    // even draw, an empty board gets an up magnet, and a lone magnet gets a down one only in its
    // own column.
    if (!holds(view_.dotIndexList(), codes::kMagnetUp)) return 0;
    const auto magnets = view_.dotsOfKind(DotKind::Magnet);
    if (magnets.size() > 1) return 0;
    if (draw() % 2 != 0) return 0;
    if (magnets.empty()) return codes::kMagnetUp;
    return view_.dot(magnets.back()).cell.col == column ? codes::kMagnetDown : 0;
}

// ---- fire ---------------------------------------------------------------------------------------

std::vector<std::vector<int>> SpecialZezuPlanner::fireClusters() const {
    // Each round grows every cluster first, then seeds a new one from the pool's back, so a seed
    // grows in the next round. Example: with pool 4, 5, 9 and 4 next to 5, {9} is seeded, then
    // {5}, then 4 joins {5}.
    std::vector<std::vector<int>> clusters;
    std::vector<int> pool = view_.dotsOfKind(DotKind::Fire);
    while (!pool.empty()) {
        for (auto& cluster : clusters) {
            // Repeats until a pass adds nothing, since new members bring neighbours of their own.
            for (bool grew = true; grew;) {
                grew = false;
                for (const int fire : neighbouringFireOfCluster(cluster)) {
                    const auto inPool = std::find(pool.begin(), pool.end(), fire);
                    if (inPool == pool.end()) continue;
                    cluster.push_back(fire);
                    pool.erase(inPool);
                    grew = true;
                }
            }
        }
        // Growing may have taken the last of the pool: a new cluster needs a seed.
        if (pool.empty()) break;
        clusters.push_back({pool.back()});
        pool.pop_back();
    }
    return clusters;
}

std::vector<int> SpecialZezuPlanner::neighbouringFireOfCluster(const std::vector<int>& cluster) const {
    std::vector<int> found;
    for (const int member : cluster) {
        for (const int n : view_.neighbouringDots(member)) {
            if (view_.dot(n).kind == DotKind::Fire && !holds(cluster, n)) addOnce(found, n);
        }
    }
    return found;
}

std::optional<int> SpecialZezuPlanner::firstFireSpread(std::vector<int> fires, std::vector<bool>& onFire,
                                                       const RandomDraw& draw, int& source) const {
    // fires is a copy, so dropping a fire whose neighbours all burn leaves the caller's cluster
    // whole. source keeps the last fire drawn even when nothing is found.
    while (!fires.empty()) {
        const auto pick = static_cast<std::size_t>(draw() % static_cast<int>(fires.size()));
        source = fires[pick];
        const auto around = view_.neighbouringDots(source);
        if (around.empty()) return std::nullopt;  // the other fire of the list is not tried
        for (const int n : around) {
            // Takes the first non-burning neighbour in neighbouringDots order, with no draw among
            // them.
            if (!onFire[static_cast<std::size_t>(n)]) return n;
        }
        fires.erase(fires.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return std::nullopt;
}

FireSpreadPlan SpecialZezuPlanner::planFireSpread(const std::vector<std::vector<int>>& clusters, bool& soundPlayed,
                                                  const RandomDraw& draw) const {
    FireSpreadPlan plan;
    // Fire as the spread goes on: a dot caught by one cluster is fire for the next.
    std::vector<bool> onFire;
    for (const auto& dot : view_.dots()) onFire.push_back(dot.kind == DotKind::Fire);
    for (const auto& cluster : clusters) {
        int source = 0;
        const auto target = firstFireSpread(cluster, onFire, draw, source);
        // A cluster with nothing to catch adds no spread and draws no sound.
        if (!target) continue;
        onFire[static_cast<std::size_t>(*target)] = true;
        plan.spreads.push_back({source, *target});
        // soundPlayed belongs to the caller, so a sound is chosen only while it is unset. A draw
        // of 7 gives sound 2.
        if (!soundPlayed) {
            soundPlayed = true;
            plan.soundNumber = draw() % 2 + 1;
        }
    }
    return plan;
}

// ---- tiles --------------------------------------------------------------------------------------

std::vector<TileHit> SpecialZezuPlanner::tileHitsOfClearedDot(int index) const {
    std::vector<TileHit> hits;
    const ViewDot& dot = view_.dot(index);
    // Ice under the cleared dot is hit whatever its kind; anchors and fire hit nothing around
    // them.
    if (const auto ice = view_.tileOfKindAt(dot.cell, TileKind::Ice)) hits.push_back({*ice, TileHit::What::Ice});
    if (dot.kind == DotKind::Anchor || dot.kind == DotKind::Fire) return hits;
    for (const int t : view_.neighbouringTiles(dot.cell)) {
        const ViewTile& tile = view_.tile(t);
        if (tile.kind == TileKind::Block) {
            hits.push_back({t, TileHit::What::Block});
            continue;
        }
        if (tile.kind != TileKind::SidedBlock) continue;
        // Later tests win. A tile one row above faces with its bottom, one column left with its
        // right, and one column right with its left; otherwise it faces with its top. A dot at
        // (2,3) and a block at (2,4) give Left.
        BlockSide facing = BlockSide::Top;
        if (tile.cell.row == dot.cell.row + 1) facing = BlockSide::Bottom;
        if (dot.cell.col == tile.cell.col + 1) facing = BlockSide::Right;
        if (tile.cell.col == dot.cell.col + 1) facing = BlockSide::Left;
        const bool open = (tile.code == codes::kSidedBlockOpenTop && facing == BlockSide::Top) ||
                          (tile.code == codes::kSidedBlockOpenBottom && facing == BlockSide::Bottom) ||
                          (tile.code == codes::kSidedBlockOpenRight && facing == BlockSide::Right) ||
                          (tile.code == codes::kSidedBlockOpenLeft && facing == BlockSide::Left);
        if (open) {
            hits.push_back({t, TileHit::What::SidedBlockBreak, facing});
        } else if (!tile.breaking) {
            hits.push_back({t, TileHit::What::SidedBlockFlash, facing});
        }
    }
    return hits;
}

}  // namespace zel

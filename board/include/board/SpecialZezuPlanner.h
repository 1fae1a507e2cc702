#pragma once
// The rules of the special zezu as plans over a BoardView: which bombs go off and what each hits,
// which anchors have sunk, which magnets face, how fire groups into clusters and where it spreads,
// which tiles a cleared dot hits, and whether the refill may bring an anchor or a magnet. Nothing
// here touches a node; the grid (through KivoGameBoardSuperZezu) carries the plans out and
// animates them. Answers are positions in the view's dots() and tiles().
//
// Draws come from the RandomDraw handed in (the board's seeded sequence), in the order the rules
// name them, so a seed replays the same game.
#include <functional>
#include <optional>
#include <vector>

#include "board/BoardView.h"

namespace zel {

using RandomDraw = std::function<int()>;

// One bomb of an explosion: what its lasers hit, dots first.
struct BombBlast {
    int bomb = 0;
    std::vector<int> hitDots;
    std::vector<int> hitBlocks;
};

struct ExplosionPlan {
    std::vector<BombBlast> blasts;
    // Every bomb that goes off and every dot it hits, once each, in the order met.
    std::vector<int> zezuToClear;
    // The plain blocks hit, once each.
    std::vector<int> tilesToBreak;
};

// One dot turned into fire: the fire it comes from and the dot it takes.
struct FireSpread {
    int source = 0;
    int target = 0;
};

struct FireSpreadPlan {
    std::vector<FireSpread> spreads;
    // The number of the spreading sound (1 or 2) when this plan plays it; none when it plays none.
    std::optional<int> soundNumber;
};

// What a cleared dot does to one tile beside or under it.
struct TileHit {
    enum class What { Ice, Block, SidedBlockBreak, SidedBlockFlash };
    int tile = 0;
    What what = What::Ice;
    BlockSide side = BlockSide::Top;  // the side of the tile that faces the dot (one-sided blocks)
    bool operator==(const TileHit&) const = default;
};

// The refill's anchor state: a failed ask on a board without anchors arms the force, the end of the
// next fall pass makes it ready, and an added anchor clears both.
struct AnchorSpawnFlags {
    bool shouldForceAnchorSpawn = false;
    bool isReadyToForceSpawnAnchor = false;
};

class SpecialZezuPlanner {
public:
    // At most this many anchors are on the board through spawning.
    static constexpr int kMaxSpawnedAnchors = 3;
    // A spawn on a board with anchors needs a draw divisible by this.
    static constexpr int kAnchorOdds = 15;

    explicit SpecialZezuPlanner(const BoardView& view) : view_(view) {}

    // ---- bombs ------------------------------------------------------------------------------
    // Bombs ready to be cleared, in list order.
    std::vector<int> activeBombs() const;
    // Each listed bomb that is ready goes off on its own: it and every non-bomb dot around it are
    // cleared, with the plain blocks around it. No chain: bombs never hit bombs, and a dot or a
    // block around two bombs is hit once, by the first.
    ExplosionPlan planExplosion(const std::vector<int>& bombs) const;
    // A random dot that is not a bomb (draws until one is met); none, without a draw, when every
    // dot is a bomb or the board is empty.
    std::optional<int> randomBombTarget(const RandomDraw& draw) const;

    // ---- anchors and magnets ----------------------------------------------------------------
    // Anchors on their column's bottom row; below a portal exit, with the anchors stacked on them.
    std::vector<int> anchorsOnTheBottom() const;
    // Magnets touching a magnet that points at them (180 above 0, 270 right of 90), each once.
    std::vector<int> facingMagnets() const;
    // May the dot the refill adds now be an anchor (no draw without 7 in the spawn list or with
    // three anchors on the board).
    bool shouldSpawnAnchor(AnchorSpawnFlags& flags, const RandomDraw& draw) const;
    // The magnet code that may top the column now: 10 on a board without magnets, 12 above the
    // one magnet in its own column, else 0 (no draw without 10 in the spawn list or with two).
    int shouldSpawnMagnet(int column, const RandomDraw& draw) const;

    // ---- fire -------------------------------------------------------------------------------
    // The groups of touching fire, each a seed from the end of the list followed by the fire found
    // around it wave by wave.
    std::vector<std::vector<int>> fireClusters() const;
    // Fire next to the cluster that is not in it, each once.
    std::vector<int> neighbouringFireOfCluster(const std::vector<int>& cluster) const;
    // One new fire per listed cluster at most, in cluster order; the spreading sound once, only
    // when `soundPlayed` is false (it is then set).
    FireSpreadPlan planFireSpread(const std::vector<std::vector<int>>& clusters, bool& soundPlayed,
                                  const RandomDraw& draw) const;

    // ---- tiles ------------------------------------------------------------------------------
    // The ice under the dot's cell, then the blocks beside it: a plain block breaks, a one-sided
    // block breaks from its open side and otherwise flashes the side facing the dot (unless it is
    // breaking already). Anchors and fire hit only the ice.
    std::vector<TileHit> tileHitsOfClearedDot(int dot) const;

private:
    std::optional<int> firstFireSpread(std::vector<int> fires, std::vector<bool>& onFire, const RandomDraw& draw,
                                       int& source) const;

    const BoardView& view_;
};

}  // namespace zel

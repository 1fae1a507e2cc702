#pragma once
// The level editor's fixed sets for one visit of the editor: the dot and board-tile swatches that
// can be painted on the grid, the spawn swatches that show and switch the dot codes the edited
// level spawns, the goal templates and the level types. The editor scene makes one from the level
// it edits and hands the same object to its side menu, which shows the swatches in its panels
// (each swatch node stands in one parent at a time); swatches are ordinary board pieces made from
// their codes, so a swatch's classIndex is the code it stands for.
//
// Main thread only, like every node it holds.
#include <memory>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "model/KivoPuzzleGoal.h"

namespace zel {

class KivoPuzzle;

class PuzzleBuilderPalette {
public:
    using DotRows = std::vector<std::vector<DotPtr>>;
    using TileRows = std::vector<std::vector<KivoBoardTilePtr>>;
    using Goals = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

    // A spawn swatch: on (the level spawns its code) at full circle opacity and touchable, off at
    // this circle opacity and not touchable.
    static constexpr float kSpawnOffOpacity = 0.35f;
    static constexpr float kTileSwatchOpacity = 0.25f;
    static constexpr float kBlockUnderlayOpacity = 0.5f;
    // Dot-set codes that never spawn: the grey random dot and the white "no dot".
    static constexpr int kRandomDotCode = 8;
    static constexpr int kNoDotCode = -1;

    // Every set built, in order: dots, tiles, spawn (from the level's spawn list), goals, types.
    static std::shared_ptr<PuzzleBuilderPalette> paletteWithPuzzle(const KivoPuzzle& puzzle);

    // Each builds one set and replaces the set held before.
    void initializeDotPalette();
    void initializeTilePalette();
    // From the dot set (empty without one): one row per dot-set row, new swatches for every code
    // but 8 and -1, on when `activeZezu` lists the code.
    void initializeSpawnPaletteWithActiveZezu(const std::vector<int>& activeZezu);
    void initializeGoalPalette();
    void initializeTypePalette();

    const DotRows& zezuPalette() const { return zezuPalette_; }
    void setZezuPalette(DotRows rows) { zezuPalette_ = std::move(rows); }
    const TileRows& tilesPalette() const { return tilesPalette_; }
    void setTilesPalette(TileRows rows) { tilesPalette_ = std::move(rows); }
    const DotRows& spawnPalette() const { return spawnPalette_; }
    DotRows& spawnPalette() { return spawnPalette_; }
    void setSpawnPalette(DotRows rows) { spawnPalette_ = std::move(rows); }
    const Goals& goalsPalette() const { return goalsPalette_; }
    void setGoalsPalette(Goals goals) { goalsPalette_ = std::move(goals); }
    // Puzzle type codes in the order the mode control steps through them.
    const std::vector<int>& typesPalette() const { return typesPalette_; }
    void setTypesPalette(std::vector<int> types) { typesPalette_ = std::move(types); }

    // Whether a spawn swatch shows its code as spawned.
    static bool isSpawnSwatchOn(const Dot& swatch);
    static void setSpawnSwatchOn(Dot& swatch, bool on);

private:
    DotRows zezuPalette_;
    TileRows tilesPalette_;
    DotRows spawnPalette_;
    Goals goalsPalette_;
    std::vector<int> typesPalette_;
};

}  // namespace zel

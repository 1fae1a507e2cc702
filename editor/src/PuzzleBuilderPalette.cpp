#include "editor/PuzzleBuilderPalette.h"

#include <string>
#include <utility>

#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "model/KivoPuzzle.h"

namespace zel {
namespace {

const std::vector<std::vector<int>> kDotRows = {{0, 1, 2, 3, 4}, {-1, 9, 6, 7, 8}};
const std::vector<std::vector<int>> kTileRows = {{8, 1, 7, 9}, {15, 16, 17, 18}, {25, 26, 27, 28}, {30}};
// Goal type and target of each template, in the order the goal icon cycles through them.
const std::vector<std::pair<int, int>> kGoalTemplates = {
    {kGoalPurple, 25}, {kGoalBlue, 25},    {kGoalRed, 25}, {kGoalGreen, 25},
    {kGoalYellow, 25}, {kGoalAnchors, 10}, {kGoalIce, 10}, {kGoalBlankZezu, 10},
};
const std::vector<int> kTypes = {kMoves, kTimed, kFixed};

constexpr const char* kBoardTilePicture = "boardTile.png";
constexpr const char* kBlockTilePicture = "blockTile.png";

// The frame of that name from the shared cache, or the image file of that name.
fw::SpritePtr picture(const std::string& name) {
    if (fw::SpriteFrameCache::shared().hasSpriteFrame(name)) return fw::Sprite::createWithSpriteFrameName(name);
    return fw::Sprite::create(name);
}

// A picture laid from the swatch's bottom-left corner.
void addUnderlay(KivoBoardTile& swatch, const std::string& name, int z, float opacity, bool black) {
    auto sprite = picture(name);
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(0.0f, 0.0f);
    sprite->setOpacity(opacity);
    if (black) sprite->setColor({0, 0, 0});
    swatch.addChild(sprite, z);
}

// Tile kinds draw little or nothing of their own at rest (a plain tile is transparent), so the
// swatches get the cell picture under them. A swatch is faint while what it holds is not: its own
// opacity does not reach its children.
void dressTileSwatch(KivoBoardTile& swatch) {
    swatch.setCascadeOpacityEnabled(false);
    const int code = swatch.classIndex();
    if (code == kTilePlainCell || code == kTileGap) {
        addUnderlay(swatch, kBoardTilePicture, 0, 1.0f, code == kTileGap);
    } else if (code == kTileBlock) {
        addUnderlay(swatch, kBoardTilePicture, -1, PuzzleBuilderPalette::kBlockUnderlayOpacity, false);
        addUnderlay(swatch, kBlockTilePicture, -1, 1.0f, false);
    }
    swatch.setOpacity(PuzzleBuilderPalette::kTileSwatchOpacity);
}

}  // namespace

std::shared_ptr<PuzzleBuilderPalette> PuzzleBuilderPalette::paletteWithPuzzle(const KivoPuzzle& puzzle) {
    auto palette = std::make_shared<PuzzleBuilderPalette>();
    palette->initializeDotPalette();
    palette->initializeTilePalette();
    palette->initializeSpawnPaletteWithActiveZezu(puzzle.dotIndexList());
    palette->initializeGoalPalette();
    palette->initializeTypePalette();
    return palette;
}

void PuzzleBuilderPalette::initializeDotPalette() {
    DotRows rows;
    for (const auto& codes : kDotRows) {
        auto& row = rows.emplace_back();
        for (const int code : codes) row.push_back(Dot::dotViaIndex(code));
    }
    setZezuPalette(std::move(rows));
}

void PuzzleBuilderPalette::initializeTilePalette() {
    TileRows rows;
    for (const auto& codes : kTileRows) {
        auto& row = rows.emplace_back();
        for (const int code : codes) row.push_back(KivoBoardTile::tileViaIndex(code));
    }
    for (const auto& row : rows) {
        for (const auto& swatch : row) dressTileSwatch(*swatch);
    }
    setTilesPalette(std::move(rows));
}

void PuzzleBuilderPalette::initializeSpawnPaletteWithActiveZezu(const std::vector<int>& activeZezu) {
    DotRows rows;
    for (const auto& dotRow : zezuPalette_) {
        auto& row = rows.emplace_back();
        for (const auto& dotSwatch : dotRow) {
            const int code = dotSwatch->classIndex();
            if (code == kRandomDotCode || code == kNoDotCode) continue;
            auto swatch = Dot::dotViaIndex(code);
            swatch->radius()->setOpacity(0.0f);
            swatch->highlighted()->setOpacity(0.0f);
            setSpawnSwatchOn(*swatch, false);
            for (const int spawned : activeZezu) {
                if (spawned == code) setSpawnSwatchOn(*swatch, true);
            }
            row.push_back(std::move(swatch));
        }
    }
    setSpawnPalette(std::move(rows));
}

void PuzzleBuilderPalette::initializeGoalPalette() {
    Goals goals;
    for (const auto& [type, target] : kGoalTemplates) goals.push_back(KivoPuzzleGoal::goalWithType(type, target));
    setGoalsPalette(std::move(goals));
}

void PuzzleBuilderPalette::initializeTypePalette() { setTypesPalette(kTypes); }

bool PuzzleBuilderPalette::isSpawnSwatchOn(const Dot& swatch) {
    return swatch.isTouchable() && swatch.circle()->opacity() == 1.0f;
}

void PuzzleBuilderPalette::setSpawnSwatchOn(Dot& swatch, bool on) {
    swatch.circle()->setOpacity(on ? 1.0f : kSpawnOffOpacity);
    swatch.setIsTouchable(on);
}

}  // namespace zel

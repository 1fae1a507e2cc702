// The editor's palette sets: dot and tile swatches by code, the tile swatches' dressing, the spawn
// swatches switched on by the level's spawn list, the goal templates and the level types.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardSpriteSheets.h"
#include "editor/PuzzleBuilderPalette.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzle.h"
#include "../ui/UiTestSupport.h"

namespace zel {
namespace {

class PuzzleBuilderPaletteTest : public zeltest::UiFixture {
protected:
    // The board sprite sheets are loaded after the UI setup and before any test builds a palette,
    // since swatches are made from them.
    void SetUp() override {
        UiFixture::SetUp();
        loadBoardSpriteSheets();
    }

    // The puzzle carries only the spawn list, which is all the spawn swatches read here.
    static std::shared_ptr<PuzzleBuilderPalette> paletteSpawning(std::vector<int> spawnList) {
        KivoPuzzle puzzle;
        puzzle.setDotIndexList(std::move(spawnList));
        return PuzzleBuilderPalette::paletteWithPuzzle(puzzle);
    }

    template <class Piece>
    static std::vector<std::vector<int>> codesOf(const std::vector<std::vector<std::shared_ptr<Piece>>>& rows) {
        std::vector<std::vector<int>> codes;
        for (const auto& row : rows) {
            auto& line = codes.emplace_back();
            for (const auto& piece : row) line.push_back(piece->classIndex());
        }
        return codes;
    }

    // The codes of the spawn swatches that are on, in palette order.
    static std::vector<int> spawnCodesOn(const PuzzleBuilderPalette& palette) {
        std::vector<int> on;
        for (const auto& row : palette.spawnPalette()) {
            for (const auto& swatch : row) {
                if (PuzzleBuilderPalette::isSpawnSwatchOn(*swatch)) on.push_back(swatch->classIndex());
            }
        }
        return on;
    }
};

TEST_F(PuzzleBuilderPaletteTest, DotAndTileSetsHoldTheirCodesInOrder) {
    // The dot set has two rows; the spawn test below shows that the spawn set is this set without
    // 8 and -1.
    const auto palette = paletteSpawning({0, 1, 2, 3, 4});
    EXPECT_EQ(codesOf(palette->zezuPalette()), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}, {-1, 9, 6, 7, 8}}));
    EXPECT_EQ(codesOf(palette->tilesPalette()),
              (std::vector<std::vector<int>>{{8, 1, 7, 9}, {15, 16, 17, 18}, {25, 26, 27, 28}, {30}}));
    EXPECT_EQ(palette->typesPalette(), (std::vector<int>{0, 1, 2}));
}

TEST_F(PuzzleBuilderPaletteTest, GoalTemplatesCycleThroughColoursAnchorsIceAndBlanks) {
    const auto palette = paletteSpawning({});
    const std::vector<std::pair<int, int>> expected = {{2, 25}, {3, 25}, {4, 25}, {5, 25},
                                                       {6, 25}, {12, 10}, {18, 10}, {14, 10}};
    // There are eight templates. The first five carry target 25, which is why template rows in the
    // goals panel read "25 ".
    ASSERT_EQ(palette->goalsPalette().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(palette->goalsPalette()[i]->goalType(), expected[i].first) << i;
        EXPECT_EQ(palette->goalsPalette()[i]->targetAmount(), expected[i].second) << i;
    }
}

TEST_F(PuzzleBuilderPaletteTest, SpawnSwatchesAreOnExactlyForTheCodesTheLevelSpawns) {
    struct Case {
        const char* name;
        std::vector<int> spawnList;
        std::vector<int> on;
    };
    const std::vector<Case> cases = {
        {"the five colours", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {"specials", {9, 6, 7}, {9, 6, 7}},
        {"a code listed twice turns on once", {2, 2, 4}, {2, 4}},
        {"codes without a swatch", {8, -1, 10, 11, 12, 13, 16, 17, 20, 30}, {}},
        {"an empty list", {}, {}},
        {"mixed with codes without a swatch", {8, 3, 10, 6}, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto palette = paletteSpawning(c.spawnList);
        // The spawn set's shape never depends on the spawn list; only which swatches are on
        // changes.
        EXPECT_EQ(codesOf(palette->spawnPalette()), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}, {9, 6, 7}}))
            << "always two rows of the dot set's codes but 8 and -1";
        EXPECT_EQ(spawnCodesOn(*palette), c.on);
    }
}

TEST_F(PuzzleBuilderPaletteTest, SpawnSwatchLooksOnOrOffAndOwnsItsNodes) {
    const auto palette = paletteSpawning({0, 1, 2, 3, 4});
    for (const auto& row : palette->spawnPalette()) {
        for (const auto& swatch : row) {
            SCOPED_TRACE(swatch->classIndex());
            // With the spawn list 0 to 4, exactly the codes up to 4 are on, since the other spawn
            // codes are 9, 6 and 7.
            const bool on = swatch->classIndex() <= 4;
            // An off swatch is drawn at 0.35 and cannot be touched.
            EXPECT_EQ(swatch->circle()->opacity(), on ? 1.0f : 0.35f);
            EXPECT_EQ(swatch->isTouchable(), on);
            EXPECT_EQ(swatch->radius()->opacity(), 0.0f);
            EXPECT_EQ(swatch->highlighted()->opacity(), 0.0f);
            for (const auto& dotRow : palette->zezuPalette()) {
                // Spawn swatches are separate nodes from the dot swatches, so each palette can
                // hold its own copy.
                for (const auto& dot : dotRow) EXPECT_NE(dot, swatch) << "a node of its own";
            }
        }
    }
}

TEST_F(PuzzleBuilderPaletteTest, TileSwatchesAreFaintWhileTheirUnderlaysKeepTheirOwnOpacity) {
    const auto palette = paletteSpawning({});
    // The children the palette added: those beyond what a fresh tile of the code holds.
    const auto underlays = [](const KivoBoardTile& swatch) {
        // A fresh tile of the same code shows how many children the tile makes itself. Any
        // children beyond that count were added by the palette after them.
        const std::size_t own = KivoBoardTile::tileViaIndex(swatch.classIndex())->childrenCount();
        return std::vector<std::shared_ptr<fw::Node>>(swatch.children().begin() + static_cast<std::ptrdiff_t>(own),
                                                      swatch.children().end());
    };
    for (const auto& row : palette->tilesPalette()) {
        for (const auto& swatch : row) {
            SCOPED_TRACE(swatch->classIndex());
            // Each tile swatch is faint at 0.25 with cascade off, so its children keep their own
            // opacity.
            EXPECT_EQ(swatch->opacity(), 0.25f);
            EXPECT_FALSE(swatch->isCascadeOpacityEnabled());
            for (const auto& child : swatch->children()) {
                EXPECT_EQ(child->displayedOpacity(), child->opacity()) << "the swatch's opacity stays its own";
            }
            const auto added = underlays(*swatch);
            // Tiles 8 and 7 each get one corner-anchored underlay at full opacity and z 0, black
            // for 7 and white for 8. Tile 9 gets a half-opaque cell and a full-opacity block
            // picture, both at z -1. No other tile gets an underlay.
            switch (swatch->classIndex()) {
                case 8:
                case 7:
                    ASSERT_EQ(added.size(), 1u);
                    EXPECT_EQ(added[0]->anchorPoint(), (fw::Vec2{0.0f, 0.0f})) << "laid from the corner";
                    EXPECT_EQ(added[0]->opacity(), 1.0f);
                    EXPECT_EQ(added[0]->zOrder(), 0);
                    EXPECT_EQ(added[0]->color(), (swatch->classIndex() == 7 ? fw::Color3B{0, 0, 0}
                                                                           : fw::Color3B{255, 255, 255}));
                    break;
                case 9:
                    ASSERT_EQ(added.size(), 2u);
                    EXPECT_EQ(added[0]->opacity(), 0.5f) << "the cell under the block";
                    EXPECT_EQ(added[1]->opacity(), 1.0f) << "the block picture above it";
                    EXPECT_EQ(added[0]->zOrder(), -1);
                    EXPECT_EQ(added[1]->zOrder(), -1);
                    break;
                default: EXPECT_TRUE(added.empty()); break;
            }
        }
    }
}

}  // namespace
}  // namespace zel

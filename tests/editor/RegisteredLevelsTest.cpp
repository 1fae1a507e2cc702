// Every registered level: its palette's spawn swatches are on exactly for the codes it spawns that
// have a swatch, and the dump of its newly laid board has one line per row and one cell per column,
// with each colour zezu of the layout on a plain cell showing its colour.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "editor/PuzzleBuilderPalette.h"
#include "editor/TraceHelper.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "../board/GridTestSupport.h"

namespace zel {
namespace {

// registry() installs the built-in packs once, on first use, in the same way as the save fixture.
class RegisteredLevelsTest : public zeltest::GridTest {
protected:
    static KivoPuzzlePackFactory& registry() {
        static const bool installed = [] {
            installBuiltInPacks();
            return true;
        }();
        (void)installed;
        return KivoPuzzlePackFactory::sharedFactory();
    }
};

TEST_F(RegisteredLevelsTest, PaletteSpawnSwatchesFollowEachLevelsSpawnList) {
    // These are the codes with a spawn swatch. A level's spawn codes outside this set have no
    // swatch, so they are left out of the expected set.
    const std::set<int> swatchCodes = {0, 1, 2, 3, 4, 9, 6, 7};
    // Global indices run from 1 to the total, inclusive.
    for (int index = 1; index <= registry().getTotalPuzzlesNum(); ++index) {
        SCOPED_TRACE(index);
        const auto puzzle = registry().getPuzzleByGlobalPuzzleIndex(index);
        ASSERT_TRUE(puzzle);
        std::set<int> expected;
        for (const int code : puzzle->dotIndexList()) {
            if (swatchCodes.count(code) != 0) expected.insert(code);
        }
        std::set<int> on;
        const auto palette = PuzzleBuilderPalette::paletteWithPuzzle(*puzzle);
        for (const auto& row : palette->spawnPalette()) {
            for (const auto& swatch : row) {
                if (PuzzleBuilderPalette::isSpawnSwatchOn(*swatch)) on.insert(swatch->classIndex());
            }
        }
        EXPECT_EQ(on, expected);
    }
}

TEST_F(RegisteredLevelsTest, EachLevelsNewBoardDumpsItsLayout) {
    // Captures each bracketed cell such as "[3]" in a dump line, so a line splits into one string
    // per column.
    const std::regex cells("(\\[[^\\]]+\\])");
    for (int index = 1; index <= registry().getTotalPuzzlesNum(); ++index) {
        SCOPED_TRACE(index);
        const auto puzzle = registry().getPuzzleByGlobalPuzzleIndex(index);
        auto grid = KivoGameBoardGrid::initWithPuzzleType(puzzle->puzzleType());
        ASSERT_TRUE(grid->initializeWithPuzzle(*puzzle));
        const auto lines = TraceHelper::sharedInstance().boardLines(grid.get(), true);
        const Layout& dots = *puzzle->dotLayout();
        const LayoutRef tiles = KivoGameBoardGrid::tileLayoutOf(*puzzle);
        ASSERT_EQ(lines.size(), dots.size());
        for (std::size_t row = 0; row < dots.size(); ++row) {
            const std::string& line = lines[dots.size() - 1 - row];  // top row first
            std::vector<std::string> shown;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), cells); it != std::sregex_iterator(); ++it) {
                shown.push_back(it->str());
            }
            ASSERT_EQ(shown.size(), dots[row].size()) << line;
            for (std::size_t col = 0; col < dots[row].size(); ++col) {
                const int dot = dots[row][col].intValue();
                // A level with no tile list is read as all plain cells.
                const int tile = tiles ? (*tiles)[row][col].intValue() : kTilePlainCell;
                if (tile == kTileBlock) {
                    EXPECT_EQ(shown[col], "[▩]") << row << ":" << col;
                }
                // Only a tile whose class is exactly KivoBoardTile, not a subclass, counts as
                // plain. Only there must a dot from 0 to 4 show its number.
                const bool plainCell = isExactly<KivoBoardTile>(KivoBoardTile::tileViaIndex(tile));
                if (plainCell && dot >= 0 && dot <= 4) {
                    EXPECT_EQ(shown[col], "[" + std::to_string(dot) + "]") << row << ":" << col;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zel

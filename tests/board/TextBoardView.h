#pragma once
// A BoardView drawn as text, top row first, one character per cell; the dot list runs row by row
// from the bottom row up, left to right (so "the last dot of the list" is the top right one).
//   zezu:  P B R G Y  the five colours    W blank   A anchor   F fire   X bomb   S shuffle
//          ^ > v <    magnets of rotation 0, 90, 180, 270              .  none
//   tiles: .  plain    i  ice (no hits)   j  ice with two hits   #  block   g  gap
//          t b r l    one-sided blocks open at the top, bottom, right, left
//          a  portal entrance   A  its exit
// Each column's bottom row is its lowest cell that is not a block or a gap.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/BoardView.h"
#include "board/SpecialZezuPlanner.h"
#include "model/PieceCodes.h"

namespace zeltest {

inline zel::BoardView textBoardView(const std::vector<std::string>& dotsTopFirst,
                                    const std::vector<std::string>& tilesTopFirst = {}) {
    namespace codes = zel::piececodes;
    const int rows = static_cast<int>(dotsTopFirst.size());
    const int cols = rows > 0 ? static_cast<int>(dotsTopFirst[0].size()) : 0;
    zel::BoardView view(rows, cols);
    auto at = [rows](const std::vector<std::string>& lines, int r, int c) {
        return lines.at(static_cast<std::size_t>(rows - 1 - r)).at(static_cast<std::size_t>(c));
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const char ch = at(dotsTopFirst, r, c);
            if (ch == '.') continue;
            zel::ViewDot d;
            d.cell = {r, c};
            const std::string colours = "PBRGY";
            if (const auto colour = colours.find(ch); colour != std::string::npos) {
                d.code = static_cast<int>(colour);
            } else {
                switch (ch) {
                    case 'W': d.kind = zel::DotKind::Blank; d.code = codes::kBlank; break;
                    case 'A': d.kind = zel::DotKind::Anchor; d.code = codes::kAnchor; break;
                    case 'F': d.kind = zel::DotKind::Fire; d.code = codes::kFire; break;
                    case 'X': d.kind = zel::DotKind::Bomb; d.code = codes::kBomb; break;
                    case 'S': d.kind = zel::DotKind::Shuffle; d.code = codes::kShuffle; break;
                    case '^': d.kind = zel::DotKind::Magnet; d.code = codes::kMagnetUp; break;
                    case '>': d.kind = zel::DotKind::Magnet; d.code = codes::kMagnetRight; break;
                    case 'v': d.kind = zel::DotKind::Magnet; d.code = codes::kMagnetDown; break;
                    case '<': d.kind = zel::DotKind::Magnet; d.code = codes::kMagnetLeft; break;
                    default: throw std::invalid_argument(std::string("unknown dot ") + ch);
                }
            }
            // Colour indexes as the pieces have them: anchors and magnets 7, fire 9, shuffle 16,
            // bomb 17, blank 6.
            switch (d.kind) {
                case zel::DotKind::Anchor:
                case zel::DotKind::Magnet: d.colorIndex = 7; d.touchable = false; break;
                case zel::DotKind::Fire: d.colorIndex = 9; d.touchable = false; break;
                case zel::DotKind::Bomb: d.colorIndex = 17; d.touchable = false; break;
                default: d.colorIndex = d.code; break;
            }
            view.addDot(d);
        }
    }
    std::vector<int> bottoms(static_cast<std::size_t>(cols), -1);
    for (int c = 0; c < cols; ++c) {
        for (int r = rows - 1; r >= 0; --r) {
            const char ch = tilesTopFirst.empty() ? '.' : at(tilesTopFirst, r, c);
            if (ch != '#' && ch != 'g') bottoms[static_cast<std::size_t>(c)] = r;
            if (ch == '#') break;
        }
        for (int r = 0; r < rows && !tilesTopFirst.empty(); ++r) {
            const char ch = at(tilesTopFirst, r, c);
            zel::ViewTile t;
            t.cell = {r, c};
            switch (ch) {
                case '.': continue;
                case 'i': t.kind = zel::TileKind::Ice; t.code = codes::kIceFirst; break;
                case 'j': t.kind = zel::TileKind::Ice; t.code = codes::kIceLast; break;
                case '#': t.kind = zel::TileKind::Block; t.code = codes::kBlockTile; break;
                case 'g': t.kind = zel::TileKind::Gap; t.code = codes::kGap; break;
                case 't': t.kind = zel::TileKind::SidedBlock; t.code = codes::kSidedBlockOpenTop; break;
                case 'b': t.kind = zel::TileKind::SidedBlock; t.code = codes::kSidedBlockOpenBottom; break;
                case 'r': t.kind = zel::TileKind::SidedBlock; t.code = codes::kSidedBlockOpenRight; break;
                case 'l': t.kind = zel::TileKind::SidedBlock; t.code = codes::kSidedBlockOpenLeft; break;
                case 'a': t.kind = zel::TileKind::Portal; t.code = codes::kPortalEntranceFirst; break;
                case 'A': t.kind = zel::TileKind::Portal; t.code = codes::kPortalExitFirst; break;
                default: throw std::invalid_argument(std::string("unknown tile ") + ch);
            }
            view.addTile(t);
        }
    }
    view.setBottomRowIndexes(bottoms);
    view.setDotIndexList({0, 1, 2, 3, 4});
    return view;
}

// The position in the view's dot list of the dot on that cell (row 0 at the bottom).
inline int dotOn(const zel::BoardView& view, int row, int col) {
    const auto index = view.dotAt({row, col});
    if (!index) throw std::invalid_argument("no dot on row " + std::to_string(row) + ", column " + std::to_string(col));
    return *index;
}

// A scripted random sequence; counts the draws taken.
class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int> values) : values_(std::move(values)) {}
    zel::RandomDraw draw() {
        return [this] {
            if (taken_ >= values_.size()) throw std::out_of_range("more draws than scripted");
            return values_[taken_++];
        };
    }
    std::size_t taken() const { return taken_; }

private:
    std::vector<int> values_;
    std::size_t taken_ = 0;
};

}  // namespace zeltest

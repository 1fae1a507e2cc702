/*
 * Builds a FallTerrain for fall-rule tests from text, turning each tile character into a FallTile
 * and placing dots from a second text layer. Lines are read top first but stored with row 0 at the
 * bottom in two parallel row-major arrays: FallTile values in tiles_ and the raw characters in
 * codes_. Portal lookup reads codes_ to pair a lowercase entrance with its uppercase exit. The
 * constructor fills both arrays before numbering portal chains, since numbering searches codes_
 * for partners; dots come last and tests can move them through dots().
 */
#pragma once
// A small board for the fall rules, drawn as text, top row first. Tiles:
//   .  plain        i  ice          #  block        s  one-sided block   g  gap
//   0..4  colour changer of that colour index
//   /  ramp leading down-left       \  ramp leading down-right
//   U  up ramp (left)               u  up ramp (right)
//   a b c  portal entrances         A B C  their exits
// Zezu are drawn in a second layer of the same shape: 'o' a dot, anything else none.
#include <stdexcept>
#include <string>
#include <vector>

#include "board/FallTerrain.h"

namespace zel::test {

class TextFallTerrain : public FallTerrain {
public:
    // A dot's current cell and the cell it moves to; a new dot's target is its own cell, so it
    // both stands at and heads for that cell until a test changes one.
    struct Dot {
        GridCell cell;    // where it stands
        GridCell target;  // where it is headed
    };

    TextFallTerrain(std::vector<std::string> tiles, std::vector<std::string> dots = {}) {
        rows_ = static_cast<int>(tiles.size());
        // The column count comes from the first line; a later line shorter than that throws
        // out_of_range from at().
        cols_ = rows_ > 0 ? static_cast<int>(tiles[0].size()) : 0;
        tiles_.assign(static_cast<std::size_t>(rows_ * cols_), FallTile{});
        codes_.assign(tiles_.size(), '.');
        for (int r = 0; r < rows_; ++r) {
            const std::string& line = tiles[static_cast<std::size_t>(rows_ - 1 - r)];
            for (int c = 0; c < cols_; ++c) {
                codes_[index(r, c)] = line.at(static_cast<std::size_t>(c));
                tiles_[index(r, c)] = tileOfCode(line.at(static_cast<std::size_t>(c)));
            }
        }
        numberPortalChains();
        // Dot lines use the same flip, row r taken from line rows_-1-r, so the dot layer is read
        // as having the tile layer's number of lines.
        for (int r = 0; r < static_cast<int>(dots.size()); ++r) {
            const std::string& line = dots[static_cast<std::size_t>(rows_ - 1 - r)];
            for (int c = 0; c < static_cast<int>(line.size()); ++c) {
                if (line[static_cast<std::size_t>(c)] == 'o') {
                    addDot({r, c});
                }
            }
        }
    }

    void addDot(GridCell cell) { dots_.push_back({cell, cell}); }
    std::vector<Dot>& dots() { return dots_; }
    FallTile& tile(int row, int col) { return tiles_[index(row, col)]; }

    int numberOfRows() const override { return rows_; }
    int numberOfColumns() const override { return cols_; }
    // Cells off the board read as a default FallTile, the same value a '.' tile gets.
    FallTile tileAt(int row, int col) const override {
        if (row < 0 || col < 0 || row >= rows_ || col >= cols_) {
            return {};
        }
        return tiles_[index(row, col)];
    }
    bool hasDotStandingAt(int row, int col) const override {
        for (const auto& d : dots_) {
            if (d.cell == GridCell{row, col}) return true;
        }
        return false;
    }
    // Matches targets, not cells, so a dot already moving reserves the cell it is falling into.
    bool hasDotHeadingFor(int row, int col) const override {
        for (const auto& d : dots_) {
            if (d.target == GridCell{row, col}) return true;
        }
        return false;
    }
    void markRampChecked(int row, int col) override { tiles_[index(row, col)].rampChecked = true; }
    // The partner is the same letter in the other case, 'b' giving 'B'; the grid is scanned column
    // by column, the first match wins, and nullopt comes back when no partner is laid.
    std::optional<GridCell> otherSideOfPortalAt(int row, int col) const override {
        const char code = codes_[index(row, col)];
        const char partner = isEntranceCode(code) ? static_cast<char>(code - 'a' + 'A')
                                                  : static_cast<char>(code - 'A' + 'a');
        for (int c = 0; c < cols_; ++c) {
            for (int r = 0; r < rows_; ++r) {
                if (codes_[index(r, c)] == partner) return GridCell{r, c};
            }
        }
        return std::nullopt;
    }

private:
    static bool isEntranceCode(char code) { return code >= 'a' && code <= 'c'; }
    static bool isExitCode(char code) { return code >= 'A' && code <= 'C'; }

    // Only '#' and 's' block; gaps and colour changers are jumpable; ramps without '/' or 'U' lead
    // right, and only 'U' and 'u' go up. A digit gives a changer of that index, '3' giving 3, and
    // any other character throws.
    static FallTile tileOfCode(char code) {
        FallTile t;
        switch (code) {
            case '.': break;
            case 'i': t.kind = FallTile::Kind::Ice; break;
            case '#': t.kind = FallTile::Kind::Block; t.blocking = true; break;
            case 's': t.kind = FallTile::Kind::SidedBlock; t.blocking = true; break;
            case 'g': t.kind = FallTile::Kind::Gap; t.jumpable = true; break;
            case '/': t.kind = FallTile::Kind::Ramp; t.rampLeft = true; break;
            case '\\': t.kind = FallTile::Kind::Ramp; break;
            case 'U': t.kind = FallTile::Kind::Ramp; t.rampLeft = true; t.rampUp = true; break;
            case 'u': t.kind = FallTile::Kind::Ramp; t.rampUp = true; break;
            default:
                if (code >= '0' && code <= '4') {
                    t.kind = FallTile::Kind::ColorChanger;
                    t.jumpable = true;
                    t.colorIndex = code - '0';
                } else if (isEntranceCode(code) || isExitCode(code)) {
                    t.kind = FallTile::Kind::Portal;
                    t.portalType = isEntranceCode(code) ? 0 : 1;
                } else {
                    throw std::invalid_argument(std::string("unknown tile code ") + code);
                }
        }
        return t;
    }

    // One chain per pair: the exit starts the chain's virtual column at its own row, the entrance
    // sits one above it.
    void numberPortalChains() {
        // Exits are taken in letter order and, for one letter, row by row. Example: 'A' at row 0
        // with 'a' at row 4 gives both tiles chain 1, the exit row index 0 and the entrance row
        // index 1, whatever row the entrance stands on.
        int chain = 0;
        for (char exitCode = 'A'; exitCode <= 'C'; ++exitCode) {
            for (int r = 0; r < rows_; ++r) {
                for (int c = 0; c < cols_; ++c) {
                    if (codes_[index(r, c)] != exitCode) continue;
                    ++chain;
                    tiles_[index(r, c)].chainNumber = chain;
                    tiles_[index(r, c)].chainRowIndex = r;
                    if (auto entrance = otherSideOfPortalAt(r, c)) {
                        tiles_[index(entrance->row, entrance->col)].chainNumber = chain;
                        tiles_[index(entrance->row, entrance->col)].chainRowIndex = r + 1;
                    }
                }
            }
        }
    }

    // Row-major over stored rows, row 0 being the last text line.
    std::size_t index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }

    int rows_ = 0;
    int cols_ = 0;
    std::vector<FallTile> tiles_;
    std::vector<char> codes_;
    std::vector<Dot> dots_;
};

}  // namespace zel::test

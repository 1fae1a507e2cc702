#pragma once
// What the fall rules need to know about a board: its size, how the tile of each cell behaves,
// which cells zezu stand on now and which they are headed for, and how portals are paired.
// The grid answers it from its live tiles and zezu; tests answer it from small text boards.
#include <optional>

namespace zel {

struct GridCell {
    int row = 0;
    int col = 0;
    bool operator==(const GridCell&) const = default;
};

// A cell's tile as the fall rules see it. Kinds are exact: a one-sided block is SidedBlock, not
// Block.
struct FallTile {
    enum class Kind { Plain, Ice, Block, SidedBlock, Gap, ColorChanger, Ramp, Portal };

    Kind kind = Kind::Plain;
    // Zezu fall through the cell and never rest on it (gaps, colour changers).
    bool jumpable = false;
    // The cell holds no dot and zezu cannot pass it (blocks).
    bool blocking = false;
    // Ramps.
    bool rampLeft = false;
    bool rampUp = false;
    bool rampChecked = false;
    // Portals: 0 entrance, 1 exit; the chain numbering of the board.
    int portalType = -1;
    int chainRowIndex = 0;
    int chainNumber = 0;
    // Colour changers: the colour index they give.
    int colorIndex = -1;

    bool isPortalEntrance() const { return kind == Kind::Portal && portalType == 0; }
    bool isPortalExit() const { return kind == Kind::Portal && portalType == 1; }
    bool isRamp() const { return kind == Kind::Ramp; }
};

class FallTerrain {
public:
    virtual ~FallTerrain() = default;

    virtual int numberOfRows() const = 0;
    virtual int numberOfColumns() const = 0;
    // A plain tile for plain cells and for cells outside the board.
    virtual FallTile tileAt(int row, int col) const = 0;
    // Some dot's current cell is this one.
    virtual bool hasDotStandingAt(int row, int col) const = 0;
    // Some dot's target cell is this one (a dot not yet planned targets its current cell).
    virtual bool hasDotHeadingFor(int row, int col) const = 0;
    // The ramp on that cell lets no further dot pass in this fall pass.
    virtual void markRampChecked(int row, int col) = 0;
    // The cell of the portal paired with the portal on that cell, or none.
    virtual std::optional<GridCell> otherSideOfPortalAt(int row, int col) const = 0;
};

}  // namespace zel

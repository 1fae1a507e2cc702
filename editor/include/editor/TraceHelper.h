#pragma once
// The board of a level as text, for a developer: one bracketed cell text per cell. A dot shows its
// colour index ("[3]", "[16]"), an anchor "[♦]" and fire "[¥]" (they carry no colour of their
// own); a tile that changes how its cell behaves hides the dot under it: a blocking tile "[▩]", a
// portal entrance "[★]" and exit "[☆]", any other kind "[◫]", and a tile zezu jump over "[⍗]".
// An empty cell, or one with only a plain tile, is "[ ]". Kinds are tested exactly, so a one-sided
// block is a blocking tile by its flag, not by its class.
//
// Reads the board and changes nothing. A piece outside the board's rows and columns has no cell
// and is left out: the zezu of a newly built board wait one row above the top until their first
// fall ends, so the current cells leave them out while the ideal ones do not.
#include <string>
#include <vector>

namespace zel {

class KivoGameBoardGrid;

class TraceHelper {
public:
    // Rows of cell texts: index 0 the bottom row, each row from column 0 on the left.
    using Snapshot = std::vector<std::vector<std::string>>;

    static TraceHelper& sharedInstance();

    // With `showIdeal` each dot stands in the cell it is falling to, otherwise in the cell where
    // it stands now; tiles always stand in their own cell. No board: no rows.
    Snapshot retrieveBasicSnapShotOfBoard(const KivoGameBoardGrid* board, bool showIdeal) const;
    // One line per board row, top row first, each the row's cell texts joined without separator.
    std::vector<std::string> boardLines(const KivoGameBoardGrid* board, bool showIdeal) const;
    // The message and then the lines to the log.
    void printBasicSnapShotOfTheBoardWithMessage(const std::string& message, const KivoGameBoardGrid* board,
                                                 bool showIdeal = false) const;
};

}  // namespace zel

#pragma once
// A board of one move that leaves it stuck, with fire and ice for the bundles' effects: the board
// the tests of a lost round and of its bought power-ups play.
#include <string>
#include <utility>
#include <vector>

namespace zeltest {

// One move (the yellow pair on top); then no two neighbours share a colour, though every colour
// stands more than once: a live board without a move. Fire for the extinguisher, ice for the ice
// pick. A bomb on the red dot at row 3, column 3 (the one the bomb placer's explanation names)
// clears the 3 x 3 cells around it, and the purple and green on top fall two rows, the purple
// onto the purple below: a move again.
inline const std::vector<std::string> kOneMoveThenStuck = {
    "Y Y P G",  //
    "P B G P",  //
    "G R B R",  //
    "B F R G",  //
    "G R P B",  //
    "R G B P",
};
inline const std::vector<std::string> kIceUnderTwoCells = {
    "8 8 8 8",  //
    "8 8 8 8",  //
    "8 8 8 8",  //
    "8 8 1 8",  //
    "8 8 8 8",  //
    "1 8 8 8",
};
inline const std::vector<std::string> kPlainTiles(6, "8 8 8 8");
inline const std::vector<std::pair<int, int>> kTheOnlyMove = {{5, 0}, {5, 1}};
// Where the power-ups that wait for a tap are placed (row from the bottom, column).
inline constexpr int kTapRow = 3;
inline constexpr int kTapColumn = 3;

}  // namespace zeltest

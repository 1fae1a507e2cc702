#pragma once

#include <array>
#include <memory>

#include "levels/LevelData.h"
#include "model/KivoPuzzle.h"

namespace zel {

// Turns one level of a data file into a KivoPuzzle, setting exactly the fields the level content sets:
// tutorial, type, spawn list, one layout object as both initial and current dot layout (likewise for
// tiles), the given thresholds, the goals, the moves, the bonus, the automatic thresholds unless the
// level keeps the given ones, and the excluded supply crates. The registry sets the global number and
// the unlock prerequisite later; the model records the initial limiter at the first count-down.
// Release builds build levels the checker has not seen: a goal target or a number of moves outside
// 0 to the format's largest amount, or a given threshold beyond that amount either way, is refused
// with a logged message and the nearest allowed value is built instead, so that no threshold worked
// out from them leaves the range of an int.
class LevelBuilder {
public:
    static std::shared_ptr<KivoPuzzle> build(const LevelData& level);
    // Thresholds 1 to 4 of the level once built.
    static std::array<int, 4> thresholdsInForce(const LevelData& level);
};

}  // namespace zel

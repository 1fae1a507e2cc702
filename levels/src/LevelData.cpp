/*
 * Labels a level by its number when nonzero, otherwise by source and line.
 */
#include "levels/LevelData.h"

namespace zel {

std::string LevelData::label() const {
    if (number != 0) return source + " level " + std::to_string(number);
    return source + ":" + std::to_string(line);
}

}  // namespace zel

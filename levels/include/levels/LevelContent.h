#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "levels/LevelData.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

// The one builder of the level content: every world pack and every unregistered level set comes from
// an embedded data file through the same parse, check and build steps.
//
// Developer builds (no NDEBUG) check every level against the format's invariants as its pack is built;
// any problem is logged, one line each, and the program stops, so broken content never reaches play.
// A data file that does not parse stops the program in every build.
class LevelContent {
public:
    // True in developer builds: packs are checked as they are built.
    static bool checksAtStartUp();

    // Names of the embedded data files, e.g. "undersea.levels".
    static std::vector<std::string> embeddedFileNames();
    // The text of an embedded data file; empty when there is none of that name.
    static std::string_view embeddedText(std::string_view fileName);
    // The parsed data of an embedded data file (stops the program when it does not parse).
    static PackData packData(std::string_view fileName);

    // A new pack built from pack data (checked first in developer builds).
    static std::shared_ptr<KivoPuzzlePack> buildPack(const PackData& data);
    // The levels of list `listNumber` (1 first) of a pack: five new levels in pack order.
    static KivoPuzzlePack::PuzzleList buildLevelList(const PackData& data, int listNumber);
    // Every level of a set that no pack registers, new levels in the set's order (checked first in
    // developer builds).
    static KivoPuzzlePack::PuzzleList buildLevelSet(const PackData& data);
    // Developer builds stop, every fault logged, when the registered packs' numbers do not follow on.
    static void checkSeriesInDeveloperBuilds(const std::vector<PackData>& packs);
};

}  // namespace zel

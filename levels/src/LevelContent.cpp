/*
 * Turns embedded level data text into puzzle packs and level lists. packData finds the named
 * embedded text and parses it, and the build methods turn each parsed level into a puzzle through
 * LevelBuilder. A missing file, any parse error or, in builds without NDEBUG, any checker problem
 * is logged one line per problem, and the process then ends with abort.
 * checkSeriesInDeveloperBuilds checks the registered packs together rather than one at a time.
 */
#include "levels/LevelContent.h"

#include <algorithm>
#include <cstdlib>

#include "EmbeddedLevelFiles.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelChecker.h"
#include "levels/LevelCodes.h"
#include "levels/LevelDataParser.h"
#include "platform/Log.h"

namespace zel {
namespace {

// Logs every problem before the summary line and then aborts, so it never returns and callers need
// no fallback value.
[[noreturn]] void stopOnBrokenContent(const std::string& what, const std::vector<std::string>& problems) {
    for (const auto& problem : problems) plat::logError("{}", problem);
    plat::logError("Level content is broken ({}): stopping", what);
    std::abort();
}

void checkInDeveloperBuilds(const PackData& data) {
    if (!LevelContent::checksAtStartUp()) return;
    const auto problems = LevelChecker::checkPack(data);
    if (!problems.empty()) stopOnBrokenContent(data.source, problems);
}

}  // namespace

// Checks run only when NDEBUG is undefined, so release builds skip every LevelChecker call and
// build the data as parsed.
bool LevelContent::checksAtStartUp() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

std::vector<std::string> LevelContent::embeddedFileNames() {
    std::vector<std::string> names;
    for (const auto& file : embeddedLevelFiles()) names.emplace_back(file.name);
    return names;
}

std::string_view LevelContent::embeddedText(std::string_view fileName) {
    const auto files = embeddedLevelFiles();
    const auto found = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.name == fileName; });
    // An unknown name gives an empty view, which packData handles exactly like an embedded file
    // with no text.
    return found == files.end() ? std::string_view{} : found->text;
}

PackData LevelContent::packData(std::string_view fileName) {
    const auto text = embeddedText(fileName);
    // Stops here because an empty text would otherwise parse into a pack with only a missing-name
    // error.
    if (text.empty()) stopOnBrokenContent(std::string(fileName), {"no embedded level data file " + std::string(fileName)});
    auto parsed = LevelDataParser::parse(text, fileName);
    if (!parsed.ok()) stopOnBrokenContent(std::string(fileName), parsed.errors);
    return std::move(parsed.pack);
}

std::shared_ptr<KivoPuzzlePack> LevelContent::buildPack(const PackData& data) {
    checkInDeveloperBuilds(data);
    auto pack = std::make_shared<KivoPuzzlePack>();
    pack->setPackName(data.packName);
    for (const auto& level : data.levels) pack->puzzles().push_back(LevelBuilder::build(level));
    return pack;
}

KivoPuzzlePack::PuzzleList LevelContent::buildLevelSet(const PackData& data) {
    checkInDeveloperBuilds(data);
    KivoPuzzlePack::PuzzleList list;
    for (const auto& level : data.levels) list.push_back(LevelBuilder::build(level));
    return list;
}

void LevelContent::checkSeriesInDeveloperBuilds(const std::vector<PackData>& packs) {
    if (!checksAtStartUp()) return;
    const auto problems = LevelChecker::checkSeries(packs);
    if (!problems.empty()) stopOnBrokenContent("the registered packs", problems);
}

// This builder runs no developer check, unlike buildPack and buildLevelSet.
KivoPuzzlePack::PuzzleList LevelContent::buildLevelList(const PackData& data, int listNumber) {
    KivoPuzzlePack::PuzzleList list;
    // List numbers count from 1: with N levels per list, list 1 starts at index 0 and list 2 at
    // index N.
    const int first = (listNumber - 1) * levelcodes::kLevelsPerList;
    // The loop stops at the list's end and at the last parsed level, so a short final list is
    // partial, and a list number of 0 or less gives an empty list.
    for (int i = first; i >= 0 && i < first + levelcodes::kLevelsPerList && i < static_cast<int>(data.levels.size()); ++i) {
        list.push_back(LevelBuilder::build(data.levels[static_cast<size_t>(i)]));
    }
    return list;
}

}  // namespace zel

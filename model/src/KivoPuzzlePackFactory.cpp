/*
 * Builds the run's one registry of level packs from getter functions installed with
 * setPackGetters, which must come before the first sharedFactory call because the registry is made
 * only once. Building numbers every level globally from 1 in pack order and makes each level need
 * the one before it. Lookups then find packs and levels by position, by name or by global number.
 * Editor helpers add levels to the experimental pack and store or load all packs in a documents
 * file, which a run that could not read it or move it aside never writes over.
 */
#include "model/KivoPuzzlePackFactory.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "model/KivoPuzzlePackList.h"
#include "platform/DataFile.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace zel {
namespace {

// A function-local static made on first use; setPackGetters replaces its content.
std::vector<KivoPuzzlePackFactory::PackGetter>& installedGetters() {
    static std::vector<KivoPuzzlePackFactory::PackGetter> getters;
    return getters;
}

// The editor's packs. One that this run could not read, or refused and could not move aside, is
// kept (plat::DataFile): left as it is and never written over in this run.
plat::DataFile packsFile() {
    return plat::DataFile(plat::joinPath(plat::kDocumentsFolderName, KivoPuzzlePackFactory::kPacksFileName),
                          "The editor's packs", KivoPuzzlePackFactory::kMaxPacksFileBytes);
}

// Every one of the rows × columns cells holds the same code.
LayoutRef uniformLayout(int rows, int columns, int code) {
    return makeLayout(Layout(static_cast<size_t>(rows), LayoutRow(static_cast<size_t>(columns), LayoutCell(code))));
}

std::shared_ptr<KivoPuzzle> makePuzzle(int type, std::vector<int> spawn, LayoutRef dots, LayoutRef tiles,
                                       std::array<int, 3> stars, KivoPuzzle::GoalList goals, int limiter) {
    auto puzzle = std::make_shared<KivoPuzzle>();
    puzzle->setPuzzleType(type);
    puzzle->setDotIndexList(std::move(spawn));
    puzzle->setInitialDotLayout(dots);
    puzzle->setDotLayout(dots);
    // Without tiles, the level's tile layouts are left as they are.
    if (tiles) {
        puzzle->setInitialTileLayout(tiles);
        puzzle->setTileLayout(tiles);
    }
    puzzle->setStars(KivoStarScore::starsWithValue1(stars[0], stars[1], stars[2]));
    puzzle->setGoalsList(std::move(goals));
    puzzle->setLimiterAmount(limiter);
    return puzzle;
}

}  // namespace

void KivoPuzzlePackFactory::setPackGetters(std::vector<PackGetter> getters) {
    installedGetters() = std::move(getters);
}

KivoPuzzlePackFactory& KivoPuzzlePackFactory::sharedFactory() {
    static KivoPuzzlePackFactory* shared = nullptr;
    static std::once_flag once;
    // call_once builds the registry once, even when several threads ask for it first; in a build
    // with NDEBUG and no getters, it simply holds no packs.
    std::call_once(once, [] {
        if (installedGetters().empty()) {
            plat::logError("Pack registry asked for before any level content was installed (installBuiltInPacks): "
                           "it would hold no levels for the whole run");
#ifndef NDEBUG
            // A developer build stops here, where the fault is, rather than play a run without levels.
            std::abort();
#endif
        }
        shared = new KivoPuzzlePackFactory(installedGetters());  // lives for the whole process
    });
    return *shared;
}

KivoPuzzlePackFactory::KivoPuzzlePackFactory(const std::vector<PackGetter>& getters) {
    // Order matters: the prerequisites are read from the indexes numbered just before.
    initializePacks(getters);
    serializePuzzleIndexes();
    serializePuzzlePrerequisitesForUnlock();
}

void KivoPuzzlePackFactory::initializePacks(const std::vector<PackGetter>& getters) {
    packs_.clear();
    for (const auto& getter : getters) {
        // A null getter, or a getter that returns null, adds nothing.
        if (auto pack = getter ? getter() : nullptr) packs_.push_back(std::move(pack));
    }
}

void KivoPuzzlePackFactory::serializePuzzleIndexes() {
    // Numbers run across packs: packs of 3 and 2 levels give 1 to 3 and 4 to 5. Every level entry
    // is dereferenced, so none may be null.
    int counter = 1;
    for (const auto& pack : packs_) {
        for (const auto& puzzle : pack->puzzles()) puzzle->setPuzzleIndex(counter++);
    }
}

void KivoPuzzlePackFactory::serializePuzzlePrerequisitesForUnlock() {
    for (const auto& pack : packs_) {
        for (const auto& puzzle : pack->puzzles()) {
            const int index = puzzle->puzzleIndex();
            // After serializePuzzleIndexes every level has a number of at least 1, so level 1
            // needs {0} and level 5 needs {4}; the empty list applies only to a level still at 0.
            puzzle->setIndexPrerequisitesForUnlock(index != 0 ? std::vector<int>{index - 1} : std::vector<int>{});
        }
    }
}

int KivoPuzzlePackFactory::getTotalPacksNum() const { return static_cast<int>(packs_.size()); }

int KivoPuzzlePackFactory::getTotalPuzzlesNum() const {
    int total = 0;
    for (const auto& pack : packs_) total += static_cast<int>(pack->puzzles().size());
    return total;
}

std::shared_ptr<KivoPuzzlePack> KivoPuzzlePackFactory::getPackByIndex(int packIndex) const {
    // A position out of range is logged and gives nullptr, with no wrap or clamp.
    if (packIndex < 0 || packIndex >= getTotalPacksNum()) {
        plat::logError("No pack at position {} (the registry holds {})", packIndex, getTotalPacksNum());
        return nullptr;
    }
    return packs_[static_cast<size_t>(packIndex)];
}

std::shared_ptr<KivoPuzzlePack> KivoPuzzlePackFactory::getPackByPackName(const std::string& name) const {
    // When names repeat, the first pack in order wins.
    const auto found = std::find_if(packs_.begin(), packs_.end(), [&](const auto& p) { return p->packName() == name; });
    return found == packs_.end() ? nullptr : *found;
}

int KivoPuzzlePackFactory::getPackIndexByPackName(const std::string& name) const {
    return getIndexOfPack(getPackByPackName(name));
}

int KivoPuzzlePackFactory::getIndexOfPackWithName(const std::string& name) const {
    return getPackIndexByPackName(name);
}

int KivoPuzzlePackFactory::getIndexOfPack(const std::shared_ptr<KivoPuzzlePack>& pack) const {
    if (!pack) return kNotFound;
    const auto found = std::find(packs_.begin(), packs_.end(), pack);
    // Matches by pointer, so a different pack with the same name is not found.
    return found == packs_.end() ? kNotFound : static_cast<int>(found - packs_.begin());
}

int KivoPuzzlePackFactory::getPuzzlesNumByPackIndex(int packIndex) const {
    const auto pack = getPackByIndex(packIndex);
    return pack ? static_cast<int>(pack->puzzles().size()) : 0;
}

std::shared_ptr<KivoPuzzle> KivoPuzzlePackFactory::getPuzzleByPackIndex(int packIndex, int puzzleIndex) const {
    const auto pack = getPackByIndex(packIndex);
    if (!pack) return nullptr;
    // The position counts from 0 inside the pack and is not the global number.
    if (puzzleIndex < 0 || puzzleIndex >= static_cast<int>(pack->puzzles().size())) {
        plat::logError("No level at position {} of pack \"{}\"", puzzleIndex, pack->packName());
        return nullptr;
    }
    return pack->puzzles()[static_cast<size_t>(puzzleIndex)];
}

std::shared_ptr<KivoPuzzle> KivoPuzzlePackFactory::getPuzzleByGlobalPuzzleIndex(int globalIndex) const {
    // Numbers above the total are clamped to the last level: with 40 levels, 55 gives level 40; 0
    // or less matches nothing and gives nullptr.
    const int wanted = std::min(globalIndex, getTotalPuzzlesNum());
    for (const auto& pack : packs_) {
        for (const auto& puzzle : pack->puzzles()) {
            if (puzzle->puzzleIndex() == wanted) return puzzle;
        }
    }
    return nullptr;
}

// No clamping here; a number that is not found gives -1.
int KivoPuzzlePackFactory::getPackIndexByGlobalPuzzleIndex(int globalIndex) const {
    for (size_t p = 0; p < packs_.size(); ++p) {
        for (const auto& puzzle : packs_[p]->puzzles()) {
            if (puzzle->puzzleIndex() == globalIndex) return static_cast<int>(p);
        }
    }
    return -1;
}

int KivoPuzzlePackFactory::getIndexOfPackWithPuzzleWithIndex(int globalIndex) const {
    const auto puzzle = getPuzzleByGlobalPuzzleIndex(globalIndex);
    // A level that is not found maps to pack 0.
    if (!puzzle) return 0;
    const int index = getIndexOfPackWithPuzzle(puzzle);
    return index == kNotFound ? 0 : index;
}

int KivoPuzzlePackFactory::getIndexOfPackWithPuzzle(const std::shared_ptr<KivoPuzzle>& puzzle) const {
    for (size_t p = 0; p < packs_.size(); ++p) {
        const auto& puzzles = packs_[p]->puzzles();
        if (std::find(puzzles.begin(), puzzles.end(), puzzle) != puzzles.end()) return static_cast<int>(p);
    }
    // Compared by pointer, as in getIndexOfPack.
    return kNotFound;
}

void KivoPuzzlePackFactory::resetPuzzlesInPack(const std::shared_ptr<KivoPuzzlePack>& pack) const {
    if (!pack) return;
    for (const auto& puzzle : pack->puzzles()) puzzle->resetPuzzle();
}

void KivoPuzzlePackFactory::addEmptyPuzzle() {
    // Does nothing when no pack has the experimental name.
    const auto pack = getPackByPackName(kExperimentalPackName);
    if (!pack) return;
    Layout dots;
    for (int code : {1, 2, 3, 4}) dots.push_back(LayoutRow(4, LayoutCell(code)));
    auto puzzle = makePuzzle(kMoves, {0, 1, 2, 3, 4}, makeLayout(std::move(dots)), uniformLayout(4, 4, 8),
                             {50, 100, 150}, {KivoPuzzleGoal::goalWithType(kGoalPurple, 25)}, 30);
    pack->puzzles().push_back(std::move(puzzle));
    // Renumbers everything: if the experimental pack is not last, each later level's number and
    // prerequisite move up by one.
    serializePuzzleIndexes();
    serializePuzzlePrerequisitesForUnlock();
}

// The new pack is only returned; it is not added to the registry.
std::shared_ptr<KivoPuzzlePack> KivoPuzzlePackFactory::getEmptyPack() {
    auto pack = std::make_shared<KivoPuzzlePack>();
    pack->setPackName(kExperimentalPackName);
    return pack;
}

bool KivoPuzzlePackFactory::storePacksToDisk() const {
    if (packsFile().isKept()) {
        // Said once, when it was read or refused.
        plat::logDebug("The pack archive \"{}\" is kept as it is in this run; it is not written over", kPacksFileName);
        return false;
    }
    // Writes every pack in the registry, including levels added with addEmptyPuzzle.
    const bool written = plat::KeyedArchiver::archiveRootObject(KivoPuzzlePackList(packs_), kPacksFileName);
    if (!written) plat::logError("Could not write the pack archive \"{}\"", kPacksFileName);
    return written;
}

std::optional<KivoPuzzlePackFactory::PackList> KivoPuzzlePackFactory::retrievePacksFromDisk() {
    auto read = readPacksFile();
    if (!read.found || read.kept) return std::nullopt;  // none, or kept (said by the read)
    if (read.problem) {
        // A refused file is moved aside, or marked kept if that fails, so a later storePacksToDisk
        // cannot write over it.
        plat::logError("The pack archive \"{}\" is refused ({}); {}", kPacksFileName, *read.problem, movePacksFileAside());
        return std::nullopt;
    }
    return std::move(read.packs);
}

KivoPuzzlePackFactory::PacksFileRead KivoPuzzlePackFactory::readPacksFile() {
    PacksFileRead read;
    const plat::DataFile file = packsFile();
    std::string oversize;
    // Checks go in order: kept, refused with a message from the read, absent, not an archive,
    // wrong root; only a file that passes them all fills packs.
    const auto text = file.read(&oversize);
    // Only "no such file" is no file: one that this run cannot reach, or could not before, is kept
    // (said once by the read), never written over nor moved.
    if (file.isKept()) {
        read.found = true;
        read.kept = true;
        read.problem = "it is kept as it is in this run";
        return read;
    }
    if (!oversize.empty()) {
        read.found = true;
        read.problem = oversize;
        return read;
    }
    // No text and no message means no file, so found stays false.
    if (!text) return read;
    read.found = true;
    // Registered first, so the pack and pack-list classes in the text have their decoders.
    KivoPuzzlePack::registerArchiveClasses();
    std::string error;
    const auto root = plat::KeyedArchiver::unarchiveText(*text, &error);
    if (!root) {
        read.problem = "it is not a readable archive: " + error;
        return read;
    }
    const auto list = std::dynamic_pointer_cast<KivoPuzzlePackList>(root);
    if (!list) {
        read.problem = "its root is a " + root->archiveClassName() + ", not a pack list";
        return read;
    }
    read.packs = list->packs();
    return read;
}

std::string KivoPuzzlePackFactory::movePacksFileAside() {
    const plat::DataFile file = packsFile();
    if (file.isKept()) return "it stays as it is and is not written over in this run";
    if (const auto aside = file.moveAside()) return "moved to " + *aside;
    // keep marks the file so that storePacksToDisk refuses to write it for the rest of this run.
    file.keep();
    return "it could not be moved aside, so it stays and is not written over";
}

std::shared_ptr<KivoPuzzlePack> KivoPuzzlePackFactory::getDebugDayWithPackName(const std::string& name, int count) {
    auto pack = std::make_shared<KivoPuzzlePack>();
    pack->setPackName(name);
    for (int k = 0; k < count; ++k) {
        // Even k makes a moves level of one row of four cells, odd k a timed 6 × 6 level without
        // tiles: a count of 3 gives moves, timed, moves, and a count of 0 or less gives an empty
        // pack.
        if (k % 2 == 0) {
            auto tiles = makeLayout({LayoutRow{8, 1, 1, 1}});
            pack->puzzles().push_back(makePuzzle(kMoves, {1, 2, 4, 7}, makeLayout({LayoutRow{1, 1, 1, 1}}), tiles,
                                                 {2, 3, 4},
                                                 {KivoPuzzleGoal::goalWithType(kGoalBlue, 3),
                                                  KivoPuzzleGoal::goalWithType(kGoalAnchors, 2)},
                                                 1));
        } else {
            pack->puzzles().push_back(makePuzzle(kTimed, {0, 1, 2, 4}, uniformLayout(6, 6, 8), nullptr, {2, 3, 4},
                                                 {KivoPuzzleGoal::goalWithType(kGoalPurple, 2)}, 3));
        }
    }
    return pack;
}

}  // namespace zel

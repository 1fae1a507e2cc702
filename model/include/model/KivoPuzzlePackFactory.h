#pragma once
// The registry of the game's level packs, one per world of the map, in map order. It builds every
// level once, numbers them globally from 1 in pack order, answers lookups by pack, by position and by
// global number, and decides unlocking by the player's progress. For the level editor it also resets,
// extends, archives ("packs.file") and exports packs.
//
// The packs come from the level content, a layer above this one: the program installs the pack
// getters (setPackGetters, done by the level content's installBuiltInPacks) before the first call of
// sharedFactory. Asking earlier is logged, and stops a developer build (no NDEBUG).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePack.h"

namespace zel {

class KivoPuzzlePackFactory {
public:
    using PackGetter = std::function<std::shared_ptr<KivoPuzzlePack>()>;
    using PackList = std::vector<std::shared_ptr<KivoPuzzlePack>>;

    // What position lookups answer when nothing matches (the largest 32-bit integer).
    static constexpr int kNotFound = 2147483647;
    static constexpr const char* kPacksFileName = "packs.file";
    static constexpr const char* kExperimentalPackName = "Experimental Pack";

    // The pack getters sharedFactory calls, in registry order. Only the first sharedFactory reads them.
    static void setPackGetters(std::vector<PackGetter> getters);
    // The process-wide registry, built on first use (once, even when first asked from several threads).
    static KivoPuzzlePackFactory& sharedFactory();

    // A registry of its own, built from the given getters (the shared one uses the installed getters).
    explicit KivoPuzzlePackFactory(const std::vector<PackGetter>& getters);

    const PackList& getPacks() const { return packs_; }
    int getTotalPacksNum() const;
    int getTotalPuzzlesNum() const;
    // The pack at a position; none (and a log line) for a position outside the list.
    std::shared_ptr<KivoPuzzlePack> getPackByIndex(int packIndex) const;
    std::shared_ptr<KivoPuzzlePack> getPackByPackName(const std::string& name) const;
    int getPackIndexByPackName(const std::string& name) const;
    int getIndexOfPackWithName(const std::string& name) const;
    int getIndexOfPack(const std::shared_ptr<KivoPuzzlePack>& pack) const;
    int getPuzzlesNumByPackIndex(int packIndex) const;
    // The level at a position of a pack (0 first); none (and a log line) outside the lists.
    std::shared_ptr<KivoPuzzle> getPuzzleByPackIndex(int packIndex, int puzzleIndex) const;
    // The level numbered n; the last level for n above the count; none for 0 and below.
    std::shared_ptr<KivoPuzzle> getPuzzleByGlobalPuzzleIndex(int globalIndex) const;
    // The pack holding level n, or -1 (no clamping).
    int getPackIndexByGlobalPuzzleIndex(int globalIndex) const;
    // The pack holding getPuzzleByGlobalPuzzleIndex(n) (the last pack above the count), or 0.
    int getIndexOfPackWithPuzzleWithIndex(int globalIndex) const;
    // The first pack holding this very level object, or kNotFound.
    int getIndexOfPackWithPuzzle(const std::shared_ptr<KivoPuzzle>& puzzle) const;

    // A level is unlocked when the player's progress (highest unlocked global number) reaches it.
    // Any player record with getProgress() will do.
    template <class Player>
    bool isPuzzleUnlockedViaGlobalPuzzleIndex(int globalIndex, const Player& player) const {
        return player.getProgress() >= globalIndex;
    }
    template <class Player>
    bool isPuzzleUnlockedViaPackIndex(int packIndex, int puzzleIndex, const Player& player) const {
        const auto puzzle = getPuzzleByPackIndex(packIndex, puzzleIndex);
        return puzzle && isPuzzleUnlockedViaGlobalPuzzleIndex(puzzle->puzzleIndex(), player);
    }

    // Level editor support.
    void resetPuzzlesInPack(const std::shared_ptr<KivoPuzzlePack>& pack) const;
    // Appends a blank 4x4 level to the pack named "Experimental Pack" and renumbers every level;
    // nothing happens without such a pack.
    void addEmptyPuzzle();
    // A new "Experimental Pack" with no levels, not added to the registry.
    static std::shared_ptr<KivoPuzzlePack> getEmptyPack();
    // Writes every pack to "packs.file" in the documents folder; a failed write is logged and the
    // registry stays as it is. Answers whether the file was written. Nothing is written over a
    // refused file that could not be moved aside.
    bool storePacksToDisk() const;
    // The packs read back from "packs.file"; none when there is no file or it is refused (moved
    // aside, one log line).
    static std::optional<PackList> retrievePacksFromDisk();

    // Far above the largest pack file the editor writes (the whole registry takes about 4 MB,
    // 22 kB a level): a larger file is refused before any of it is read.
    static constexpr std::size_t kMaxPacksFileBytes = 32u << 20;
    // What reading "packs.file" found: whether there is one, and its packs or why it cannot be read
    // (too large, kept, not a pack archive). Nothing is moved; only a file kept as unreadable is
    // said, once a run.
    struct PacksFileRead {
        bool found = false;
        // The file is kept in this run (plat::DataFile: it could not be read, or was refused and
        // could not be moved aside): it is never moved nor written over, and its read said so.
        bool kept = false;
        PackList packs;
        std::optional<std::string> problem;
    };
    static PacksFileRead readPacksFile();
    // Moves a refused "packs.file" aside (renamed beside it with a ".damaged-<time>" suffix) before
    // anything can write over it, and says where for the caller's one log line: "moved to <path>",
    // or, when it cannot be moved, that it stays and is not written over for the rest of the run.
    static std::string movePacksFileAside();
    // A new test pack of `count` unnumbered levels, alternating a moves level and a timed level.
    static std::shared_ptr<KivoPuzzlePack> getDebugDayWithPackName(const std::string& name, int count);

private:
    void initializePacks(const std::vector<PackGetter>& getters);
    void serializePuzzleIndexes();
    void serializePuzzlePrerequisitesForUnlock();

    PackList packs_;
};

}  // namespace zel

// A look at the stored record (what the map's prompts read for the stored progress) changes
// nothing: not the settings, not the record on the disk, not what the run holds or may save, and
// it says no line. Each case leaves the disk in one state while the run holds its own record, in
// which a free take of the stored round was given back since (as a start that drops the level at
// an update does before its save): the look must not mark the take spent again from the stale copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "../platform/UnreadableFiles.h"
#include "PlayerTestSupport.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

namespace zel::test {
namespace {

namespace fs = std::filesystem;

std::string archivePath() { return plat::joinPath(plat::documentsDirectory(), KivoPuzzlePlayerMe::kArchiveFileName); }
std::string settingsPath() { return plat::UserDefaults::standard().filePath(); }

// The bytes of a file, or how the path stands when it is no readable file.
std::string stateOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in || fs::is_directory(path)) return "not a file: " + zeltest::describePath(path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

auto filesBesideTheArchive() {
    return std::distance(fs::directory_iterator(plat::documentsDirectory()), fs::directory_iterator());
}

bool freeTakeSpent() { return KivoPuzzlePowerUp::powerUpWithType(kPowerUpAddMoves)->isTutorialWatched(); }

class StoredRecordLookTest : public PlayerTest {
protected:
    // The stored record: progress 7 (a social prompt's point), two lives counting down, and the
    // interrupted level held with a free take of extra moves in force.
    static void storeARoundWithAFreeTake() {
        KivoPuzzlePlayerMe stored;
        stored.setProgress(7);
        stored.decreaseLife();
        stored.decreaseLife();
        auto level = makeTestLevel(2);
        level->setPuzzleIndex(2);
        stored.setCurrentPuzzle(level);
        ASSERT_TRUE(stored.holdFreePowerUpInForceForPuzzle(*level, kPowerUpAddMoves));
        ASSERT_TRUE(stored.archiveMe());
    }
};

TEST_F(StoredRecordLookTest, ALookChangesNothingWhateverTheDiskHolds) {
    const struct {
        const char* name;
        // Puts the disk in its state once the run has loaded its record.
        std::function<void()> spoil;
        std::optional<int> progressSeen;  // none: the look finds no record
        bool runSavesAfter;               // the run's own saves still land
    } cases[] = {
        {"the record the run read", [] {}, 7, true},
        {"the record damaged since",
         [] { ASSERT_TRUE(plat::writeFileAtomically(archivePath(), "{\"format\": \"zelvane-keyed-archive\", tr")); },
         std::nullopt, true},
        {"a later version's record",
         [] {
             ASSERT_TRUE(plat::writeFileAtomically(archivePath(),
                                                   "{\"format\": \"zelvane-keyed-archive\", \"version\": 99}\n"));
         },
         std::nullopt, true},
        {"a folder in its place", [] { fs::remove(archivePath()); fs::create_directory(archivePath()); }, std::nullopt,
         false},
        {"no record", [] { fs::remove(archivePath()); }, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zeltest::DataFolderOfItsOwn folder(sandbox);
        plat::UserDefaults::resetAll();
        storeARoundWithAFreeTake();
        if (HasFatalFailure()) return;
        // The run's own load marks the take spent; the run then gives it back in memory, and the
        // flag follows at the run's next save.
        const auto run = KivoPuzzlePlayerMe::player();
        ASSERT_TRUE(freeTakeSpent());
        run->setCurrentPuzzle(nullptr);
        ASSERT_FALSE(run->isFreeFirstUseSpent(kPowerUpAddMoves));
        ASSERT_TRUE(freeTakeSpent());
        c.spoil();
        if (HasFatalFailure()) return;
        const std::string archiveBefore = stateOf(archivePath());
        const std::string settingsBefore = stateOf(settingsPath());
        const auto filesBefore = filesBesideTheArchive();
        const auto progressTold = services->progressStored.size();
        const auto livesTold = services->livesStored.size();

        std::shared_ptr<KivoPuzzlePlayerMe> look;
        {
            plat::LogCapture log;
            look = KivoPuzzlePlayerMe::storedRecord();
            for (const auto& line : log.lines()) {
                EXPECT_EQ(line.level, plat::LogLevel::Debug) << "a line said again: " << line.text;
            }
        }
        EXPECT_EQ(look ? std::optional<int>(look->getProgress()) : std::nullopt, c.progressSeen);
        EXPECT_TRUE(freeTakeSpent()) << "the flags follow the run's saves, not a look";
        EXPECT_EQ(stateOf(settingsPath()), settingsBefore) << "no setting written";
        EXPECT_EQ(stateOf(archivePath()), archiveBefore) << "the file left as it is";
        EXPECT_EQ(filesBesideTheArchive(), filesBefore) << "nothing moved aside";
        EXPECT_EQ(services->progressStored.size(), progressTold) << "nothing told to the widget";
        EXPECT_EQ(services->livesStored.size(), livesTold);
        if (look) {
            EXPECT_FALSE(look->lives()->hasLivesTimer()) << "no timer of the copy's lives";
            EXPECT_FALSE(look->archiveMe()) << "a look is never saved";
            EXPECT_EQ(stateOf(archivePath()), archiveBefore);
        }
        if (c.runSavesAfter) {
            EXPECT_TRUE(run->archiveMe()) << "the look kept nothing from the run's saves";
        } else {
            fs::remove_all(archivePath());
            EXPECT_TRUE(run->archiveMe()) << "mended: the look kept nothing from the run's saves";
        }
        EXPECT_FALSE(freeTakeSpent()) << "cleared with the run's save";
        const auto next = KivoPuzzlePlayerMe::player();
        EXPECT_FALSE(next->currentPuzzle()) << "the run's record is what the disk holds now";
        EXPECT_FALSE(freeTakeSpent());
    }
}

// A record the run could not read at its start is kept: a look gets nothing from it either, also
// once it reads well again, and the run still does not write it.
TEST_F(StoredRecordLookTest, ALookAtAKeptRecordFindsNone) {
    storeARoundWithAFreeTake();
    const std::string stored = stateOf(archivePath());
    const std::string aside = archivePath() + ".held";
    fs::rename(archivePath(), aside);
    fs::create_directory(archivePath());
    const auto run = KivoPuzzlePlayerMe::player();
    EXPECT_EQ(run->getProgress(), 1) << "a fresh record in memory";
    fs::remove(archivePath());
    fs::rename(aside, archivePath());
    EXPECT_FALSE(KivoPuzzlePlayerMe::storedRecord());
    EXPECT_FALSE(run->archiveMe());
    EXPECT_EQ(stateOf(archivePath()), stored);
}

}  // namespace
}  // namespace zel::test

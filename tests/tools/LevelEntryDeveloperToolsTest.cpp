// The developer entry in developer mode installs the developer tools as the game does: level N
// comes from the editor's saved packs when they are sound, and the level shows its DEV button; a
// damaged file is refused and moved aside, and the built-in level plays. Without developer mode,
// and headless (whose scratch folder holds no saved packs), the built-in level plays.
//
// The level registry is built once per process, at its first use, so each case runs the entry in
// a fresh process of its own (gtest's "threadsafe" death-test style runs the test binary anew) and
// tells what was played on its error output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fw/Scene.h"
#include "game/KivoGameDirector.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/ModelArchive.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"
#include "ui/KPCallToActionButton.h"
#include "zelvane/LevelEntry.h"
#include "../ui/UiTestSupport.h"

namespace {

constexpr int kLevel = 7;
// The saved level's limiter, which no built-in level 7 has.
constexpr int kSavedLimiter = 77;

enum class PacksFile { None, WithLevelChanged, Damaged };

struct Case {
    const char* name;
    std::vector<std::string> args;  // after --level 7
    bool developerSetting;          // ZELVANE_DEVELOPER=1
    PacksFile file;
    const char* played;  // what the run tells
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

std::string packsFilePath() {
    return plat::joinPath(plat::documentsDirectory(), zel::KivoPuzzlePackFactory::kPacksFileName);
}

// The packs file of the data folder in use.
void writePacksFile(PacksFile file) {
    if (file == PacksFile::Damaged) {
        plat::writeFileAtomically(packsFilePath(), "{ not an archive");
    } else if (file == PacksFile::WithLevelChanged) {
        const zel::KivoPuzzlePackFactory saved(zel::builtInPackGetters());
        const auto level = saved.getPuzzleByGlobalPuzzleIndex(kLevel);
        level->setLimiterAmount(kSavedLimiter);
        level->setInitialLimiterAmount(kSavedLimiter);
        saved.storePacksToDisk();
    }
}

// What the scene after the run's last frame shows.
std::string describe(fw::Scene& scene, int builtInLimiter) {
    const auto* level = dynamic_cast<zel::KivoGameDirector*>(&scene);
    if (!level) return "no level";
    const int limiter = level->puzzle()->limiterAmount();
    std::string said = "level " + std::to_string(level->puzzle()->puzzleIndex()) + " ";
    if (limiter == kSavedLimiter) {
        said += "(saved)";
    } else if (limiter == builtInLimiter) {
        said += "(built-in)";
    } else {
        said += "(limiter " + std::to_string(limiter) + ")";
    }
    const bool dev = zeltest::showsText(scene, zel::KPCallToActionButton::paddedTitle("DEV"));
    return said + (dev ? ", DEV button" : ", no DEV button");
}

// In the fresh process: the data folder, the packs file, the run; then one line on what was played
// and the process ends.
[[noreturn]] void playAndTell(const Case& c) {
    zel::registerModelArchiveClasses();
    const int builtInLimiter =
        zel::KivoPuzzlePackFactory(zel::builtInPackGetters()).getPuzzleByGlobalPuzzleIndex(kLevel)->limiterAmount();
    const bool headless = std::find(c.args.begin(), c.args.end(), "--headless") != c.args.end();
    // A window plays on the data folder in use (the sandbox's); a headless run makes a scratch
    // folder of its own inside $ZELVANE_DATA_DIR, here a folder holding the saved packs.
    std::optional<plat::TestSandbox> sandbox;
    std::optional<plat::ScratchFolder> dataFolder;
    if (headless) {
        dataFolder.emplace("entry-data");
        ::setenv("ZELVANE_DATA_DIR", dataFolder->path().c_str(), 1);
        plat::setDataDirectoryOverride(dataFolder->path());
        writePacksFile(c.file);
        plat::setDataDirectoryOverride(std::nullopt);
    } else {
        sandbox.emplace();
        writePacksFile(c.file);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const std::string packs = headless ? plat::joinPath(dataFolder->path(), "Documents/packs.file") : packsFilePath();
    if (c.developerSetting) ::setenv("ZELVANE_DEVELOPER", "1", 1);
    std::vector<std::string> args{"--level", std::to_string(kLevel)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string played = "nothing";
    const int code = zelvane::runLevelEntry("zelvane", args,
                                            [&](fw::Scene& scene) { played = describe(scene, builtInLimiter); });
    const bool kept = std::filesystem::exists(packs);
    // The process ends without destructors: the folders go first.
    sandbox.reset();
    dataFolder.reset();
    std::fprintf(stderr, "played: %s, packs.file %s, exit %d\n", played.c_str(), kept ? "there" : "gone", code);
    std::fflush(stderr);
    std::_Exit(0);
}

class LevelEntryDeveloperTools : public ::testing::TestWithParam<Case> {};

TEST_P(LevelEntryDeveloperTools, PlaysTheLevelTheDeveloperModeNames) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playAndTell(GetParam()), ::testing::ExitedWithCode(0), GetParam().played);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEntryDeveloperTools,
    ::testing::Values(
        Case{"developer switch: the saved level", {"--developer", "--frames", "5"}, false, PacksFile::WithLevelChanged,
             "played: level 7 \\(saved\\), DEV button, packs.file there, exit 0"},
        Case{"developer setting: the saved level", {"--frames", "5"}, true, PacksFile::WithLevelChanged,
             "played: level 7 \\(saved\\), DEV button, packs.file there, exit 0"},
        Case{"developer without saved packs: the built-in level", {"--frames", "5"}, true, PacksFile::None,
             "played: level 7 \\(built-in\\), DEV button, packs.file gone, exit 0"},
        Case{"a damaged file is moved aside: the built-in level", {"--frames", "5"}, true, PacksFile::Damaged,
             "played: level 7 \\(built-in\\), DEV button, packs.file gone, exit 0"},
        Case{"no developer mode: the built-in level", {"--frames", "5"}, false, PacksFile::WithLevelChanged,
             "played: level 7 \\(built-in\\), no DEV button, packs.file there, exit 0"},
        Case{"headless: the built-in level, the saved packs untouched", {"--developer", "--headless", "--frames", "5"},
             false, PacksFile::WithLevelChanged, "played: level 7 \\(built-in\\), DEV button, packs.file there, exit 0"}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name;
        for (const char c : std::string(param.param.name)) {
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

}  // namespace

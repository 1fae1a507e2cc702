// The decoded images live in the cache folder, out of the player's data folder: where the
// environment puts it, what becomes of the data folder's old cache, and a cache folder that
// cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"
#include "zelvane/ImageCacheFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it, for nullopt) while it lives.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentScope() {
        if (before_) {
            ::setenv(name_, before_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(plat::writeFileAtomically(path.string(), contents));
}

TEST(ImageCacheFolder, TheCacheFolderFollowsTheEnvironment) {
    plat::ScratchFolder home("home");
    const struct {
        const char* name;
        std::optional<std::string> own, xdg;
        std::string expected;
    } cases[] = {
        {"XDG_CACHE_HOME unset: the home's .cache", std::nullopt, std::nullopt, home.path() + "/.cache/zelvane"},
        {"XDG_CACHE_HOME set", std::nullopt, home.path() + "/xdg", home.path() + "/xdg/zelvane"},
        {"a relative XDG_CACHE_HOME is ignored", std::nullopt, std::string("relative"), home.path() + "/.cache/zelvane"},
        {"ZELVANE_CACHE_DIR first", home.path() + "/own", home.path() + "/xdg", home.path() + "/own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentScope homeScope("HOME", home.path()), own("ZELVANE_CACHE_DIR", c.own),
            xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(plat::cacheDirectory(), c.expected);
        plat::TestSandbox sandbox;
        EXPECT_EQ(zelvane::prepareImageCacheFolder(), c.expected + "/DecodedImages");
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

// Earlier versions kept the decoded images in the data folder, which backups and sync copy.
TEST(ImageCacheFolder, TheDataFoldersOldCacheIsMovedOutOrRemoved) {
    const struct {
        const char* name;
        bool cacheHasImages;  // the cache folder already holds decoded images
        bool unwritable;      // the cache folder cannot be made
    } cases[] = {
        {"moved to a cache folder without images", false, false},
        {"removed where the cache folder has its own", true, false},
        {"removed where the cache folder cannot be written", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::TestSandbox sandbox;
        plat::ScratchFolder cacheHome("cache");
        const std::string cache = c.unwritable ? "/proc/zelvane-cache" : cacheHome.path() + "/zelvane";
        const EnvironmentScope own("ZELVANE_CACHE_DIR", cache);
        const fs::path old = fs::path(sandbox.dataDirectory()) / "Caches";
        writeFile(old / "DecodedImages/v1-abc-512x512.pixels", "old pixels");
        writeFile(fs::path(sandbox.dataDirectory()) / "current_player.file", "the player");
        if (c.cacheHasImages) writeFile(fs::path(cache) / "DecodedImages/v1-def-512x512.pixels", "new pixels");
        plat::LogCapture log;

        const std::optional<std::string> folder = zelvane::prepareImageCacheFolder();

        EXPECT_FALSE(fs::exists(old)) << "the data folder keeps no cache";
        EXPECT_EQ(plat::readFile((fs::path(sandbox.dataDirectory()) / "current_player.file").string()), "the player");
        EXPECT_EQ(log.lines().size(), c.unwritable ? 2u : 1u) << "said once (and the unwritable folder once)";
        if (c.unwritable) {
            EXPECT_FALSE(folder);
            EXPECT_TRUE(log.contains("/proc/zelvane-cache cannot be created"));
            continue;
        }
        ASSERT_TRUE(folder);
        const std::string kept = c.cacheHasImages ? "v1-def-512x512.pixels" : "v1-abc-512x512.pixels";
        EXPECT_TRUE(fs::exists(fs::path(*folder) / kept));
        EXPECT_EQ(fs::exists(fs::path(*folder) / "v1-abc-512x512.pixels"), !c.cacheHasImages);
        log.clear();
        EXPECT_EQ(zelvane::prepareImageCacheFolder(), folder);
        EXPECT_TRUE(log.lines().empty()) << "the next start finds nothing to move";
    }
}

// A copy's write cut short by the end of its process leaves a temporary file, which would weigh
// against the folder's limit for good: the next start removes it, and only it.
TEST(ImageCacheFolder, TheTemporaryFileOfACopysUnfinishedWriteIsRemovedAtTheStart) {
    plat::TestSandbox sandbox;
    plat::ScratchFolder cacheHome("cache");
    const EnvironmentScope own("ZELVANE_CACHE_DIR", cacheHome.path() + "/zelvane");
    const fs::path images = fs::path(cacheHome.path()) / "zelvane/DecodedImages";
    // A process that has ended: a child reaped (its id is not reused this soon).
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string unfinished = ".v2-abc-512x512.pixels.tmp-" + std::to_string(child) + "-Ab12Cd";
    writeFile(images / "v2-def-512x512.pixels", "kept pixels");
    writeFile(images / unfinished, "half of the pixels");
    plat::LogCapture log;

    EXPECT_EQ(zelvane::prepareImageCacheFolder(), images.string());

    EXPECT_FALSE(fs::exists(images / unfinished));
    EXPECT_TRUE(fs::exists(images / "v2-def-512x512.pixels"));
    EXPECT_TRUE(log.contains(unfinished));
}

// A cache folder on another disk than the data folder: the old cache cannot be renamed there, and
// is removed.
TEST(ImageCacheFolder, AnOldCacheOnAnotherDiskIsRemoved) {
    plat::TestSandbox sandbox;
    struct stat data{}, shm{};
    if (::stat(sandbox.dataDirectory().c_str(), &data) != 0 || ::stat("/dev/shm", &shm) != 0 || data.st_dev == shm.st_dev) {
        GTEST_SKIP() << "no folder on another disk than the data folder";
    }
    std::string elsewhere = "/dev/shm/zelvane-cache-XXXXXX";
    ASSERT_NE(::mkdtemp(elsewhere.data()), nullptr);
    {
        const EnvironmentScope own("ZELVANE_CACHE_DIR", elsewhere + "/zelvane");
        const fs::path old = fs::path(sandbox.dataDirectory()) / "Caches";
        writeFile(old / "DecodedImages/v1-abc-512x512.pixels", "old pixels");
        const std::optional<std::string> folder = zelvane::prepareImageCacheFolder();
        EXPECT_TRUE(folder);
        EXPECT_FALSE(fs::exists(old));
        EXPECT_TRUE(fs::is_directory(elsewhere + "/zelvane"));
    }
    std::error_code ignored;
    fs::remove_all(elsewhere, ignored);
}

}  // namespace

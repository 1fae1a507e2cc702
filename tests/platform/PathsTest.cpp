#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// A private folder per test: CTest runs test cases as parallel processes.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("ZELVANE_DATA_DIR");
        std::string pattern = (base && *base ? std::string(base) : fs::temp_directory_path().string());
        plat::ensureDirectory(pattern);
        pattern += "/paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = plat::joinPath(dir, "current_player.file");
    }
    void TearDown() override {
        plat::setWriteFaultInjector(nullptr);
        plat::setDataDirectoryOverride(std::nullopt);
        fs::remove_all(dir);
    }
    std::string dir;
    std::string file;
};

TEST_F(PathsTest, DataFolderFollowsOverrideThenEnvironment) {
    plat::setDataDirectoryOverride(dir);
    EXPECT_EQ(plat::dataDirectory(), dir);
    EXPECT_EQ(plat::documentsDirectory(), dir + "/Documents");
    plat::setDataDirectoryOverride(std::nullopt);
    EXPECT_EQ(plat::dataDirectory(), std::getenv("ZELVANE_DATA_DIR"));
}

TEST_F(PathsTest, AtomicWriteReplacesWholeFileOwnerOnly) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "first version, longer"));
    ASSERT_TRUE(plat::writeFileAtomically(file, "second"));
    EXPECT_EQ(plat::readFile(file), "second");
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(plat::fileExists(file + ".tmp"));
}

TEST_F(PathsTest, FailedWriteAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "old"));
    for (auto failing : {plat::WriteStep::Open, plat::WriteStep::Write, plat::WriteStep::Sync, plat::WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        plat::setWriteFaultInjector([failing](plat::WriteStep step, const std::string&) { return step == failing; });
        plat::LogCapture log;
        EXPECT_FALSE(plat::writeFileAtomically(file, "new"));
        EXPECT_TRUE(log.contains("previous file is kept"));
        EXPECT_EQ(plat::readFile(file), "old");
        EXPECT_FALSE(plat::fileExists(file + ".tmp"));
    }
}

TEST_F(PathsTest, TemporaryPathBlockedByAFolderFailsWithoutHarm) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "old"));
    fs::create_directory(file + ".tmp");
    plat::LogCapture log;
    EXPECT_FALSE(plat::writeFileAtomically(file, "new"));
    EXPECT_EQ(plat::readFile(file), "old");
    EXPECT_TRUE(fs::is_directory(file + ".tmp"));  // not ours to delete
}

TEST_F(PathsTest, MissingFileReadsAsNothingWithoutALogLine) {
    plat::LogCapture log;
    EXPECT_EQ(plat::readFile(file), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PathsTest, MovingAsideKeepsEveryDamagedCopy) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "one"));
    auto first = plat::moveFileAside(file);
    ASSERT_TRUE(plat::writeFileAtomically(file, "two"));
    auto second = plat::moveFileAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(first->find("current_player.file.damaged-"), std::string::npos);
    EXPECT_EQ(plat::readFile(*first), "one");
    EXPECT_EQ(plat::readFile(*second), "two");
    EXPECT_FALSE(plat::fileExists(file));
}

TEST(PlainFileName, RefusesFoldersAndTraversal) {
    EXPECT_TRUE(plat::isPlainFileName("packs.file"));
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) EXPECT_FALSE(plat::isPlainFileName(bad)) << bad;
}

TEST(Log, FormatsPlaceholdersAndCapturesLines) {
    EXPECT_EQ(plat::format("{} of {} lives", 3, 5), "3 of 5 lives");
    EXPECT_EQ(plat::format("no args {}"), "no args {}");
    EXPECT_EQ(plat::format("extra {}", 1, 2), "extra 1");
    plat::LogCapture log;
    plat::logWarning("level {} failed", 12);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, plat::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "level 12 failed");
}

} // namespace

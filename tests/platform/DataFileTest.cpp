// A service's file in the data folder under the player record's rule: one that cannot be read is
// kept as it is, never written over, and said once per run.
#include <gtest/gtest.h>

#include "UnreadableFiles.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TestSandbox.h"

namespace zeltest {
namespace {

TEST(DataFileTest, AFileThatCannotBeReadIsKeptUnwrittenAndSaidOnce) {
    plat::TestSandbox sandbox;
    int number = 0;
    for (const auto& form : unreadableForms()) {
        SCOPED_TRACE(form.name);
        // A file of its own per form: a kept file stays kept for the run.
        const plat::DataFile file("service-" + std::to_string(++number) + ".json", "a service");
        form.make(file.path());
        const std::string before = describePath(file.path());
        plat::LogCapture log;
        for (int turn = 0; turn < 3; ++turn) {
            EXPECT_FALSE(file.read());
            EXPECT_FALSE(file.write("{}"));
        }
        EXPECT_TRUE(file.isKept());
        EXPECT_EQ(describePath(file.path()), before) << "never written over";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("a service"));
        EXPECT_TRUE(log.contains("not written over"));
    }
}

// A writer that never reads its file (an export) meets the same rule: what it could not reach is
// not written over once the place is mended.
TEST(DataFileTest, AFileWrittenBeforeItWasReadIsJudgedFirst) {
    plat::TestSandbox sandbox;
    int number = 0;
    for (const auto& form : unreadableForms()) {
        SCOPED_TRACE(form.name);
        const plat::DataFile file("export-" + std::to_string(++number) + ".txt", "an export");
        form.make(file.path());
        const std::string before = describePath(file.path());
        plat::LogCapture log;
        EXPECT_FALSE(file.write("this run's"));
        EXPECT_FALSE(file.write("this run's"));
        EXPECT_TRUE(file.isKept());
        EXPECT_EQ(describePath(file.path()), before) << "never written over";
        EXPECT_EQ(linesNaming(log, file.path()), 1);
    }
    const plat::DataFile fresh("export.txt", "an export");
    EXPECT_TRUE(fresh.write("made"));
    EXPECT_EQ(fresh.read(), "made");
}

// A fault of a folder on the way is the place's: said once with what is not saved there, and the
// other files it keeps are said at debug level.
TEST(DataFileTest, AnUnreachableFolderIsSaidOnceForEveryFileItKeeps) {
    plat::TestSandbox sandbox;
    const std::string documents = plat::documentsDirectory();
    ASSERT_TRUE(plat::writeFileAtomically(documents, "not a folder"));
    const plat::DataFile record("Documents/record.file", "a record");
    const plat::DataFile packs("Documents/packs.file", "packs");
    plat::LogCapture log;
    EXPECT_FALSE(record.read());
    EXPECT_FALSE(packs.read());
    EXPECT_FALSE(packs.write("{}"));
    EXPECT_TRUE(record.isKept());
    EXPECT_TRUE(packs.isKept());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, plat::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Documents/ of the data folder"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("record.file"), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[1].level, plat::LogLevel::Debug);
    EXPECT_NE(lines[1].text.find("packs.file"), std::string::npos) << lines[1].text;
}

TEST(DataFileTest, AMissingFileIsNoErrorAndAReadableOneIsRewritten) {
    plat::TestSandbox sandbox;
    const plat::DataFile file("service.json", "a service");
    plat::LogCapture log;
    EXPECT_FALSE(file.read());
    EXPECT_FALSE(file.isKept());
    EXPECT_TRUE(log.lines().empty()) << "no file yet is no error";
    ASSERT_TRUE(file.write("{\"a\": 1}"));
    EXPECT_EQ(file.read(), "{\"a\": 1}");
    ASSERT_TRUE(file.write("{}"));
    EXPECT_EQ(file.read(), "{}");
}

}  // namespace
}  // namespace zeltest

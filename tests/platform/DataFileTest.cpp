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

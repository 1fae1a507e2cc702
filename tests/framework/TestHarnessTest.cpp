// The harness keeps what a test writes to itself: a data folder of its own unless a sandbox chose one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fw/TestHarness.h"
#include "platform/Paths.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"

namespace {

namespace fs = std::filesystem;

TEST(TestHarness, WritesGoToADataFolderOfItsOwnThatGoesWithIt) {
    const std::string before = plat::dataDirectory();
    std::string own;
    {
        fw::TestHarness harness;
        own = plat::dataDirectory();
        EXPECT_NE(own, before);
        plat::UserDefaults::standard().setBool(true, "harnessWroteThis");
        ASSERT_TRUE(plat::UserDefaults::standard().synchronize());
        EXPECT_TRUE(fs::exists(fs::path(own) / "Preferences" / "standard-defaults.json"));
    }
    EXPECT_EQ(plat::dataDirectory(), before);
    EXPECT_FALSE(fs::exists(own));
}

TEST(TestHarness, UsesTheDataFolderOfASandbox) {
    plat::TestSandbox sandbox;
    {
        fw::TestHarness harness;
        EXPECT_EQ(plat::dataDirectory(), sandbox.dataDirectory());
    }
    EXPECT_EQ(plat::dataDirectory(), sandbox.dataDirectory());
}

}  // namespace

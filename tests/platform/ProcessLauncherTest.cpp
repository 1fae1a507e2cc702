// Starting a desktop program: the command reaches the installed launcher as the very list given
// (no shell reads it), nothing starts without a launcher, and the desktop launcher reports a
// program that is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/ProcessLauncher.h"

namespace {

class ProcessLauncherTest : public ::testing::Test {
protected:
    void TearDown() override { plat::setProcessLauncher(nullptr); }
};

TEST_F(ProcessLauncherTest, TheCommandReachesTheLauncherAsTheListGiven) {
    std::vector<std::vector<std::string>> started;
    plat::setProcessLauncher([&](const std::vector<std::string>& arguments) {
        started.push_back(arguments);
        return true;
    });
    const std::vector<std::string> command{"xdg-email", "--body", "a; rm -rf ~ $(id) `id` 'quoted' \"x\"\nnext line",
                                           "--subject", ""};
    EXPECT_TRUE(plat::launchProcess(command));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], command);
    EXPECT_FALSE(plat::launchProcess({})) << "an empty command starts nothing";
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(ProcessLauncherTest, WithoutALauncherTheCommandIsOnlyLogged) {
    plat::LogCapture log;
    EXPECT_FALSE(plat::launchProcess({"xdg-email", "--body", "text"}));
    EXPECT_TRUE(log.contains("xdg-email"));
}

TEST_F(ProcessLauncherTest, TheDesktopLauncherReportsAProgramThatIsNotThere) {
    plat::LogCapture log;
    EXPECT_FALSE(plat::launchDetachedProcess({"zelvane-no-such-program-here"}));
    EXPECT_TRUE(log.contains("zelvane-no-such-program-here"));
    EXPECT_TRUE(plat::launchDetachedProcess({"true"})) << "a program on PATH starts";
}

}  // namespace

// The program's own file: started by name (as this test is), the file the kernel started.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ExecutablePath.h"

namespace {

TEST(ExecutablePathTest, AProgramStartedByNameIsTheFileTheKernelStarted) {
    const std::string path = plat::executablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(path, std::filesystem::read_symlink("/proc/self/exe")));
}

}  // namespace

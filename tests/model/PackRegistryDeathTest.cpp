#include <gtest/gtest.h>

#include "model/KivoPuzzlePackFactory.h"

namespace zel::test {
namespace {

// Built without levels, the registry would stay empty for the whole run; a developer build stops at
// the first question instead, naming the cause.
TEST(PackRegistryDeathTest, AskingBeforeTheLevelContentIsInstalledStopsADeveloperBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds log and go on";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, whose registry was never built
    EXPECT_DEATH(KivoPuzzlePackFactory::sharedFactory(), "before any level content was installed");
#endif
}

}  // namespace
}  // namespace zel::test

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <regex>
#include <set>
#include <vector>

#include "platform/Random.h"
#include "platform/Uuid.h"

namespace {

std::vector<int> firstRands(unsigned seed) {
    plat::srandom(seed);
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) out.push_back(plat::rand());
    return out;
}

// Golden values: these sequences are part of replayable behaviour (seeded board refills) and
// must never change, on any machine.
TEST(SeededSequence, SeedGivesTheSameNumbersEverywhere) {
    EXPECT_EQ(firstRands(1), (std::vector<int>{1337770481, 477405135, 783766977, 1841971402, 818998283}));
    EXPECT_EQ(firstRands(42), (std::vector<int>{1143400323, 949983384, 1953720128, 1799927308, 546429934}));
    EXPECT_EQ(firstRands(42), firstRands(42));
    EXPECT_NE(firstRands(42), firstRands(43));
}

TEST(SeededSequence, StaysWithinRandMax) {
    plat::srandom(9);
    for (int i = 0; i < 10000; ++i) {
        const int r = plat::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, plat::kRandMax);
    }
}

TEST(Arc4Random, SeededSourceRepeatsAndUniformIsUnbiasedAndInRange) {
    plat::seedArc4random(7);
    const std::array<std::uint32_t, 3> golden = {3679102829u, 2298918082u, 3261688699u};
    for (auto expected : golden) EXPECT_EQ(plat::arc4random(), expected);

    EXPECT_EQ(plat::arc4random_uniform(0), 0u);
    EXPECT_EQ(plat::arc4random_uniform(1), 0u);

    // An upper bound just above 2^31 makes plain modulo visibly biased (values below 2^32 - b
    // would come twice as often); the rejection keeps both halves equally likely.
    const std::uint32_t bound = 0x80000001u;
    int low = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        const std::uint32_t r = plat::arc4random_uniform(bound);
        ASSERT_LT(r, bound);
        if (r < bound / 2) ++low;
    }
    EXPECT_NEAR(low, draws / 2, 600);  // biased modulo would give about two thirds

    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) ++counts[plat::arc4random_uniform(6)];
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(Uuid, IsVersionFourUpperCaseAndDistinct) {
    const std::regex form("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = plat::makeUuid();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace

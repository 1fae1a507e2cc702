// zelvane-levels prints every registered level as one JSON array with exactly the agreed fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LevelsJson.h"
#include "LevelsTestSupport.h"

namespace zel::test {
namespace {

// Reads the registry through its JSON text, as the command prints it. Entry i must carry global
// number i + 1, so the array is in global order with no gaps and no repeats.
TEST(LevelsJson, OneObjectPerLevelInGlobalOrderWithExactlyTheAgreedFields) {
    const auto levels = nlohmann::json::parse(registryJsonText(builtInRegistry()));
    ASSERT_TRUE(levels.is_array());
    ASSERT_EQ(levels.size(), 185u);
    for (size_t i = 0; i < levels.size(); ++i) ASSERT_EQ(levels[i]["global"], static_cast<int>(i) + 1);

    // Level 11 is the first undersea level. Its "tutorial" is written as null rather than left
    // out. Because nlohmann::json compares objects key by key, any extra, missing or differing
    // field makes the check below fail.
    const auto level11 = nlohmann::json::parse(R"({
        "global": 11, "pack": "packNameUnderseas", "type": 0, "spawn": [0, 3, 7], "rows": 3, "cols": 3,
        "dot_layout": [[0, 0, 0], [7, 7, 7], [3, 0, 3]],
        "tile_layout": [[8, 8, 8], [8, 8, 8], [8, 8, 8]],
        "goals": [[12, 7], [2, 30], [5, 30]], "moves": 15, "bonus": 5, "exclude": [18, 11, 17, 16],
        "tutorial": null, "stars": [130, 160, 190], "star4": 305})");
    EXPECT_EQ(levels[10], level11);

    EXPECT_EQ(levels[0]["tutorial"], "Basics");
    // Level 1 has no exclusion list, and it comes out as null rather than as an empty array.
    EXPECT_TRUE(levels[0]["exclude"].is_null());
    EXPECT_EQ(levels[20]["tutorial"], "Bomb");
    EXPECT_EQ(levels[184]["pack"], "packNameBeyondTwo");

    const std::vector<std::string> keys = {"global", "pack", "type", "spawn", "rows", "cols", "dot_layout", "tile_layout",
                                           "goals", "moves", "bonus", "exclude", "tutorial", "stars", "star4"};
    // Key order is read from the value registryJson builds, not from the parsed text, because
    // parsing into nlohmann::json stores an object's keys sorted rather than as written.
    const auto ordered = registryJson(builtInRegistry());
    std::vector<std::string> written;
    for (const auto& item : ordered[0].items()) written.push_back(item.key());
    EXPECT_EQ(written, keys);
}

}  // namespace
}  // namespace zel::test

/*
 * Checks objectForKeyNotNull on plat::Value maps. A null entry and a missing key both give
 * nullopt, while present but falsy values ("", 0, false) come back unchanged. A value that is not
 * a map gives nullopt for every key.
 */
#include <gtest/gtest.h>

#include "ui/ObjectForKeyNotNull.h"

namespace zel {
namespace {

TEST(ObjectForKeyNotNull, NullAndMissingAreBothNone) {
    const plat::Value reply(plat::Value::Map{{"gone", nullptr}, {"empty", ""}, {"zero", 0}, {"flag", false}});
    EXPECT_EQ(objectForKeyNotNull(reply, "gone"), std::nullopt);
    EXPECT_EQ(objectForKeyNotNull(reply, "absent"), std::nullopt);
    EXPECT_EQ(objectForKeyNotNull(reply, "empty"), plat::Value(""));
    EXPECT_EQ(objectForKeyNotNull(reply, "zero"), plat::Value(0));
    EXPECT_EQ(objectForKeyNotNull(reply, "flag"), plat::Value(false));
}

TEST(ObjectForKeyNotNull, NotAMapHasNoValues) {
    EXPECT_EQ(objectForKeyNotNull(plat::Value("text"), "key"), std::nullopt);
    // A default-built Value counts as not a map.
    EXPECT_EQ(objectForKeyNotNull(plat::Value(), "key"), std::nullopt);
}

}  // namespace
}  // namespace zel

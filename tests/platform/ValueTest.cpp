/*
 * Checks plat::Value, a tagged value that keeps null, bool, integer, double, string, date, array
 * and map apart. Each asX accessor converts across kinds and can take a fallback, and maps and
 * arrays nest, copy and compare deeply.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/Value.h"

namespace {

using plat::Value;

TEST(Value, KeepsTypesApartIncludingDatesAndNumbers) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(true).isBool());
    EXPECT_TRUE(Value(7).isInteger());
    EXPECT_TRUE(Value(7.0).isDouble());
    EXPECT_TRUE(Value("7").isString());
    EXPECT_TRUE(Value::date(7.0).isDate());
    // Equality compares the kind as well as the content, so 7, 7.0, "7" and a date at 7.0 are four
    // different values.
    EXPECT_NE(Value(7), Value(7.0));
    EXPECT_NE(Value(7), Value("7"));
    EXPECT_NE(Value::date(7.0), Value(7.0));
    EXPECT_EQ(Value::date(7.0).asDate(), 7.0);
    EXPECT_EQ(Value(7.0).asDate(-1.0), -1.0);  // a number is not a date
    EXPECT_EQ(Value(std::size_t{3}), Value(3));  // sizes are integers
    // An unsigned value above the int64 range reads as the int64 maximum when taken as an integer.
    EXPECT_EQ(Value(~0ULL).asInteger(), std::numeric_limits<std::int64_t>::max());
}

// One row of the table: a value, and what asBool, asInteger and asDouble must give for it.
struct Reading {
    Value value;
    bool asBool;
    long long asInteger;
    double asDouble;
};

TEST(Value, ReadsAcrossTypesLikeSettingsTextsDo) {
    // Strings read like settings texts. Leading spaces are skipped, leading digits parse and the
    // rest is ignored, so "  12abc" gives 12. Doubles truncate toward zero as integers, so -2.9
    // gives -2, and 1e30 reads as the int64 maximum.
    const Reading table[] = {
        {Value("YES"), true, 0, 0.0},
        {Value("NO"), false, 0, 0.0},
        {Value("yes"), true, 0, 0.0},
        {Value("true"), true, 0, 0.0},
        {Value("  12abc"), true, 12, 12.0},
        {Value("-0"), false, 0, -0.0},
        {Value("007"), true, 7, 7.0},
        {Value("2.5"), true, 2, 2.5},
        {Value(""), false, 0, 0.0},
        {Value(true), true, 1, 1.0},
        {Value(0), false, 0, 0.0},
        {Value(-3), true, -3, -3.0},
        {Value(2.9), true, 2, 2.9},
        {Value(-2.9), true, -2, -2.9},
        {Value(1e30), true, std::numeric_limits<std::int64_t>::max(), 1e30},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.value.debugDescription());
        EXPECT_EQ(row.value.asBool(), row.asBool);
        EXPECT_EQ(row.value.asInteger(), row.asInteger);
        EXPECT_DOUBLE_EQ(row.value.asDouble(), row.asDouble);
    }
    // A given fallback is returned when the value has no reading of that kind, such as null read
    // as an integer or an array read as a bool.
    EXPECT_EQ(Value().asInteger(42), 42);
    EXPECT_EQ(Value(Value::Array{}).asBool(true), true);
    EXPECT_EQ(Value(15).asString(), "15");
    EXPECT_EQ(Value().asString("none"), "none");
}

TEST(Value, MapsAndListsNestAndCompareDeeply) {
    Value v;
    v["scores"]["puzzle12"] = 500;
    v["layout"] = Value::Array{Value::Array{1, "7"}, Value::Array{Value()}};
    ASSERT_TRUE(v.isMap());
    EXPECT_EQ(v.find("scores")->find("puzzle12")->asInteger(), 500);
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(Value(3).find("x"), nullptr);
    EXPECT_EQ(v.find("layout")->asArray()[0].asArray()[1], Value("7"));

    Value copy = v;
    EXPECT_EQ(copy, v);
    // The copy is deep: changing its nested score leaves v as it was, so the two now differ.
    copy["scores"]["puzzle12"] = 501;
    EXPECT_NE(copy, v);
    // Asking a non-map for a mutable map gives null, and a non-array reads as an empty array.
    EXPECT_EQ(Value(5).mutableMap(), nullptr);
    EXPECT_TRUE(Value(3).asArray().empty());
}

} // namespace

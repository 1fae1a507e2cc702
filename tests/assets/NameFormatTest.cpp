/*
 * Tests formatNumbered, which fills the single printf-style integer conversion in a file name
 * pattern, and withDeviceSuffix, which inserts a device suffix into a file name.
 */
#include <gtest/gtest.h>

#include "assetgen/DeviceVariants.h"
#include "assetgen/NameFormat.h"

namespace {

using assetgen::formatNumbered;
using assetgen::NameFormatError;

// The cases cover zero-padded widths, the l length modifier, the %i conversion and a literal %%
// next to the number.
TEST(NameFormat, FillsTheNumberTheWayTheGameFormatsIt) {
    struct Case {
        const char* format;
        long number;
        const char* expected;
    };
    const Case cases[] = {
        {"FireDot_%02d.png", 7, "FireDot_07.png"},
        {"FireDot_%02d.png", 59, "FireDot_59.png"},
        {"Dynamite_%04d.png", 25, "Dynamite_0025.png"},
        {"sw_red_seaweed_a%ld.png", 3, "sw_red_seaweed_a3.png"},
        {"uws_%li.caf", 20, "uws_20.caf"},
        {"warningMessage%d.caf", 1, "warningMessage1.caf"},
        {"x%02d.png", 123, "x123.png"},  // width is a minimum, as in printf
        {"100%%_%d.png", 4, "100%_4.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumbered(c.format, c.number), c.expected) << c.format;
}

TEST(NameFormat, RejectsFormatsThatAreNotOneInteger) {
    // Refused are non-integer conversions (%@, %s, %x), patterns with no conversion or with two, a
    // width without the zero flag ("%2d", while "%02d" is accepted), and a % with no conversion
    // letter after it.
    for (const char* format : {"%@.caf", "%s.png", "plain.png", "a%d_%d.png", "a%2d.png", "a%x.png", "a%.png", "a%"}) {
        EXPECT_THROW(formatNumbered(format, 1), NameFormatError) << format;
    }
}

// The suffix goes before the first dot, so a double extension such as ".pvr.ccz" stays whole. An
// empty suffix gives back the name unchanged, and a name without a dot gets the suffix at its end.
TEST(DeviceSuffix, GoesBeforeTheFirstDotOfTheName) {
    EXPECT_EQ(assetgen::withDeviceSuffix("dot.png", "-hd"), "dot-hd.png");
    EXPECT_EQ(assetgen::withDeviceSuffix("map.pvr.ccz", "-ipadhd"), "map-ipadhd.pvr.ccz");
    EXPECT_EQ(assetgen::withDeviceSuffix("HomeSceneBg.jpg", ""), "HomeSceneBg.jpg");
    EXPECT_EQ(assetgen::withDeviceSuffix("noextension", "-hd"), "noextension-hd");
}

}  // namespace

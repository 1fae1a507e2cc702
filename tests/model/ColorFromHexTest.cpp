/*
 * Checks that colorFromHex takes red, green and blue from the low three bytes of a 0xRRGGBB value,
 * scales each channel to 0-1 and always sets alpha to 1.
 */
#include <gtest/gtest.h>

#include "model/ColorFromHex.h"

namespace zel {
namespace {

struct HexCase {
    std::uint32_t hex;
    float r, g, b;  // 0-255
};

class ColorFromHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorFromHexTest, SplitsChannelsAndIsOpaque) {
    const HexCase c = GetParam();
    const fw::Color4F colour = colorFromHex(c.hex);
    // The byte 0xFE is 254, so red must equal 254/255 within float tolerance.
    EXPECT_FLOAT_EQ(colour.r, c.r / 255.0f);
    EXPECT_FLOAT_EQ(colour.g, c.g / 255.0f);
    EXPECT_FLOAT_EQ(colour.b, c.b / 255.0f);
    EXPECT_EQ(colour.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Samples, ColorFromHexTest,
                         ::testing::Values(HexCase{0xFECD6C, 254, 205, 108}, HexCase{0x000000, 0, 0, 0},
                                           HexCase{0xFFFFFF, 255, 255, 255},
                                           // The top byte is not alpha: it is ignored.
                                           HexCase{0xFF000000, 0, 0, 0}, HexCase{0x80FECD6C, 254, 205, 108}));

}  // namespace
}  // namespace zel

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/Geometry.h"

namespace {

using fw::Color3B;
using fw::Color4F;

void expectColor(Color4F actual, Color4F expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// Buttons mix their highlighted background 25 % toward a second colour, the board halfway toward
// the background, empty ice a quarter toward grey: A * (1 - t) + B * t, alpha included.
TEST(ColorMix, MovesEachChannelTheFractionOfTheWayTowardTheOther) {
    const Color4F red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color4F clearBlue{0.0f, 0.0f, 1.0f, 0.0f};
    struct Case {
        const char* name;
        float t;
        Color4F expected;
    };
    const std::vector<Case> cases = {
        {"nothing", 0.0f, red},
        {"a quarter", 0.25f, {0.75f, 0.0f, 0.25f, 0.75f}},
        {"halfway", 0.5f, {0.5f, 0.0f, 0.5f, 0.5f}},
        {"all the way", 1.0f, clearBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectColor(red.interpolateTo(clearBlue, c.t), c.expected);
    }
    const Color4F grey{0.8f, 0.8f, 0.8f, 1.0f};
    expectColor(grey.interpolateTo(grey, 0.3f), grey);
}

TEST(ColorMix, ConvertsBetweenByteAndFractionChannels) {
    expectColor(Color4F::fromColor3B({255, 0, 51}), {1.0f, 0.0f, 0.2f, 1.0f});
    EXPECT_EQ((Color4F{1.0f, 0.0f, 0.2f, 0.5f}.toColor3B()), (Color3B{255, 0, 51}));
    // Rounded to the nearest byte, and clamped: a mix past its ends stays a colour.
    EXPECT_EQ((Color4F{0.5f, 0.499f / 255.0f, 1.2f, 1.0f}.toColor3B()), (Color3B{128, 0, 255}));
    EXPECT_EQ((Color4F{-0.5f, 0.0f, 0.0f, 1.0f}.toColor3B()), (Color3B{0, 0, 0}));
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        ASSERT_EQ(Color4F::fromColor3B({byte, byte, byte}).toColor3B(), (Color3B{byte, byte, byte}));
    }
}

}  // namespace

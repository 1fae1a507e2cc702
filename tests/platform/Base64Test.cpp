/*
 * Checks plat::base64Encode and plat::base64Decode against fixed vectors, round trips of every
 * byte value, and malformed text. Decoding returns an optional that is empty when the text is
 * refused. Encoded text is always padded to a multiple of four characters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Base64.h"

namespace {

// Turns the characters of a string into bytes, so that the expected input can be compared with
// what decoding gives back.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The test vectors of RFC 4648, section 10.
TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(plat::base64Encode(bytesOf(plain)), encoded);
        const auto decoded = plat::base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytesOf(plain));
    }
}

// Cipher text is arbitrary bytes: every value, and the characters "+" and "/" of the alphabet.
TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
    std::vector<std::uint8_t> all;
    for (int v = 0; v < 256; ++v) all.push_back(static_cast<std::uint8_t>(v));
    // The lengths 256, 255 and 254 leave remainders 1, 0 and 2 when divided by 3. That covers two
    // "=", none and one "=" of padding.
    for (std::size_t length : {all.size(), all.size() - 1, all.size() - 2}) {
        const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = plat::base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(plat::base64Decode(text), bytes);
    }
    // The bytes FB FF split into the six-bit groups 62, 63 and 60 (the last padded with zeros).
    // Those give "+", "/", "8" and then one "=".
    EXPECT_EQ(plat::base64Encode({0xFB, 0xFF}), "+/8=");
}

TEST(Base64, RefusesTextThatIsNotPaddedBase64) {
    // The cases are missing padding, whitespace, too much padding, a character after padding, data
    // after padding, and the characters "-" and "_", which lie outside this alphabet.
    for (const std::string bad : {"Zg", "Zg=", "Zm9v\n", "Zm9v Yg==", "Z===", "Zg=a", "Zg==Zm9v", "Zm-v", "Zm_v"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(plat::base64Decode(bad).has_value());
    }
}

}  // namespace

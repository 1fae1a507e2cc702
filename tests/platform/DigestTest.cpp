/*
 * Checks the platform digests and cipher against known answers. It covers SHA-1 and SHA-256
 * printed as lower-case hex, and xxh64 over a byte span with and without a seed. For AES-256-CBC
 * it checks the ciphertext length for several inputs, the first block for a zero key and IV, and
 * the refusal of a key of the wrong size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/Base64.h"
#include "platform/Digest.h"

namespace plat::test {
namespace {

TEST(Digest, ShaDigestsMatchTheStandardVectors) {
    EXPECT_EQ(toLowerHex(sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(toLowerHex(sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(toLowerHex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The reference implementation's values, over a short input, the four-lane stripes, and a tail
// after them, with and without a seed.
TEST(Digest, Xxh64MatchesTheReferenceValues) {
    // Fills 100 bytes with the values 0 to 99. For xxh64 that is three 32-byte stripes of four
    // 8-byte lanes plus a 4-byte tail. The 37-byte prefix gives one stripe and a 5-byte tail.
    std::string counting(100, '\0');
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<char>(i);
    struct Case {
        std::string bytes;
        std::uint64_t seed, expected;
    };
    const Case cases[] = {
        {"", 0, 0xEF46DB3751D8E999ULL},
        {"a", 0, 0xD24EC4F1A98C6E5BULL},
        {"abc", 0, 0x44BC2CF5AD770999ULL},
        {counting, 0, 0x6AC1E58032166597ULL},
        {counting, 0x9E3779B97F4A7C15ULL, 0x3B97D91EBA03E785ULL},
        {counting.substr(0, 37), 7, 0x69E0C889396AFAF7ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes, seed " << c.seed);
        // Views the characters of the string as unsigned bytes, so they can be passed as the span
        // that xxh64 takes.
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(xxh64(std::span<const std::uint8_t>(data, c.bytes.size()), c.seed), c.expected);
    }
}

TEST(Digest, AesCbcPadsToWholeBlocks) {
    const Bytes key(32, 0);
    const Bytes iv(16, 0);
    // Known answer: AES-256 with a zero key of one zero block is dc95c078a2408989ad48a21492842087.
    const Bytes zeros = aes256CbcEncrypt(key, iv, std::string(16, '\0'));
    // The ciphertext is the input length rounded up to the next multiple of 16 strictly above it:
    // 0 and 15 give 16, and 16 gives 32.
    ASSERT_EQ(zeros.size(), 32u) << "a full block of padding follows a whole block";
    // With a zero IV, the first CBC block is the zero block encrypted alone, so it must equal the
    // single-block answer above.
    EXPECT_EQ(toLowerHex(Bytes(zeros.begin(), zeros.begin() + 16)), "dc95c078a2408989ad48a21492842087");
    EXPECT_EQ(aes256CbcEncrypt(key, iv, "").size(), 16u);
    EXPECT_EQ(aes256CbcEncrypt(key, iv, "fifteen chars!!").size(), 16u);
    // AES-256 needs a 32-byte key, so a 16-byte key is refused with std::invalid_argument.
    EXPECT_THROW(aes256CbcEncrypt(Bytes(16, 0), iv, "x"), std::invalid_argument);
}

}  // namespace
}  // namespace plat::test

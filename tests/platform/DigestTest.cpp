#include <gtest/gtest.h>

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

TEST(Digest, AesCbcPadsToWholeBlocks) {
    const Bytes key(32, 0);
    const Bytes iv(16, 0);
    // Known answer: AES-256 with a zero key of one zero block is dc95c078a2408989ad48a21492842087.
    const Bytes zeros = aes256CbcEncrypt(key, iv, std::string(16, '\0'));
    ASSERT_EQ(zeros.size(), 32u) << "a full block of padding follows a whole block";
    EXPECT_EQ(toLowerHex(Bytes(zeros.begin(), zeros.begin() + 16)), "dc95c078a2408989ad48a21492842087");
    EXPECT_EQ(aes256CbcEncrypt(key, iv, "").size(), 16u);
    EXPECT_EQ(aes256CbcEncrypt(key, iv, "fifteen chars!!").size(), 16u);
    EXPECT_THROW(aes256CbcEncrypt(Bytes(16, 0), iv, "x"), std::invalid_argument);
}

}  // namespace
}  // namespace plat::test

#pragma once
// The digests and the cipher the game's server clients need, over bytes (texts are their UTF-8
// bytes): SHA-1, SHA-256, and AES-256 in CBC mode with PKCS#7 padding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using Bytes = std::vector<std::uint8_t>;

Bytes sha1(std::string_view bytes);
Bytes sha256(std::string_view bytes);
// Lower-case hexadecimal, two digits per byte.
std::string toLowerHex(const Bytes& bytes);
// `key` must be 32 bytes and `iv` 16; the ciphertext is always a whole number of 16-byte blocks
// (an empty input gives one block of padding).
Bytes aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plaintext);

}  // namespace plat

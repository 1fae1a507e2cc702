#pragma once
// The digests and the cipher the game's server clients need, over bytes (texts are their UTF-8
// bytes): SHA-1, SHA-256, and AES-256 in CBC mode with PKCS#7 padding; and XXH64, a checksum
// several times faster than SHA-256 for files that must be checked whenever they are read.
#include <cstdint>
#include <span>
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

// XXH64 of `bytes` from `seed`. It finds damage (any changed bytes, with odds of 2^-64 of missing
// it), not forgery: whoever can write the bytes can write their checksum. Pieces can be chained,
// each one's checksum the next one's seed. Words are read in this machine's order (the standard
// values on a little-endian machine), so a checksum is kept only where it was made.
std::uint64_t xxh64(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0);

}  // namespace plat

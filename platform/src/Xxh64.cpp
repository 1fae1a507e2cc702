/*
 * Computes a seeded 64-bit hash of a byte span. Inputs of 32 bytes or more first pass through four
 * accumulating lanes, one stripe at a time. The remainder, or all of a shorter input, is folded in
 * by descending word sizes before the final bit mixing.
 */
#include <cstring>

#include "platform/Digest.h"

// XXH64 as its authors define it: four lanes of multiply-rotate rounds over 32-byte stripes, then
// the tail in 8-, 4- and 1-byte steps, then an avalanche of the bits.
namespace plat {
namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;
constexpr std::size_t kStripeBytes = 32;

// bits must be from 1 to 63, since a shift by 64 is undefined; the callers here use 1 to 31.
std::uint64_t rotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// memcpy reads unaligned bytes without aliasing trouble, in host byte order.
std::uint64_t word64(const std::uint8_t* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint32_t word32(const std::uint8_t* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint64_t stirIn(std::uint64_t lane, std::uint64_t input) {
    return rotateLeft(lane + input * kPrime2, 31) * kPrime1;
}

std::uint64_t mergeLane(std::uint64_t hash, std::uint64_t lane) {
    return (hash ^ stirIn(0, lane)) * kPrime1 + kPrime4;
}

// The four lanes over every whole stripe, merged; `at` is left after the last stripe.
std::uint64_t stripes(const std::uint8_t*& at, const std::uint8_t* end, std::uint64_t seed) {
    std::uint64_t lanes[4] = {seed + kPrime1 + kPrime2, seed + kPrime2, seed, seed - kPrime1};
    for (; static_cast<std::size_t>(end - at) >= kStripeBytes; at += kStripeBytes) {
        for (int lane = 0; lane < 4; ++lane) lanes[lane] = stirIn(lanes[lane], word64(at + 8 * lane));
    }
    std::uint64_t hash = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12) +
                         rotateLeft(lanes[3], 18);
    for (const std::uint64_t lane : lanes) hash = mergeLane(hash, lane);
    return hash;
}

std::uint64_t avalanche(std::uint64_t hash) {
    // Alternating shifts and multiplies spread each input bit across the output.
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    return hash ^ (hash >> 32);
}

}  // namespace

std::uint64_t xxh64(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* const end = at + bytes.size();
    // Shorter inputs skip the lanes and start from the seed alone.
    std::uint64_t hash = bytes.size() >= kStripeBytes ? stripes(at, end, seed) : seed + kPrime5;
    hash += bytes.size();
    // For 45 bytes: one 32-byte stripe, then one 8-byte word (to 40), one 4-byte word (to 44) and
    // one single byte.
    for (; end - at >= 8; at += 8) hash = rotateLeft(hash ^ stirIn(0, word64(at)), 27) * kPrime1 + kPrime4;
    if (end - at >= 4) {
        hash = rotateLeft(hash ^ (std::uint64_t{word32(at)} * kPrime1), 23) * kPrime2 + kPrime3;
        at += 4;
    }
    // The byte is promoted before the multiply by the 64-bit constant, so each byte enters as a
    // value from 0 to 255.
    for (; at < end; ++at) hash = rotateLeft(hash ^ (*at * kPrime5), 11) * kPrime1;
    return avalanche(hash);
}

}  // namespace plat

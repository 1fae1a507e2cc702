#include "assetgen/NameHash.h"

namespace assetgen {

std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

double hashUnit(std::uint64_t hash, unsigned salt) {
    // Mix the salt in (splitmix64 finaliser) so nearby salts give unrelated values.
    std::uint64_t z = hash + 0x9E3779B97F4A7C15ull * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;  // 2^53
}

}  // namespace assetgen

/*
 * Maps a global level index to the prefix followed by its decimal number, and back. The reverse
 * accepts only the exact prefix followed by one to nine digits whose value is at least 1, so
 * "puzzle" and "puzzle0" give none.
 */
#include "model/LevelKey.h"

#include <cctype>
#include <string_view>

namespace zel {

namespace {
constexpr std::string_view kPrefix = "puzzle";
constexpr std::size_t kMaxDigits = 9;  // stays inside 32 bits
}  // namespace

std::string levelKey(int globalIndex) { return std::string(kPrefix) + std::to_string(globalIndex); }

std::optional<int> globalIndexFromLevelKey(const std::string& key) {
    if (key.size() <= kPrefix.size() || key.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    const std::string_view digits = std::string_view(key).substr(kPrefix.size());
    // With nine digits at most, value stays below 10^9 and the int accumulation cannot overflow.
    if (digits.size() > kMaxDigits) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Leading zeros pass: "puzzle007" gives 7, although levelKey(7) writes "puzzle7".
    if (value < 1) return std::nullopt;
    return value;
}

}  // namespace zel

/*
 * Turns a reply value into a whole number. It accepts integers, doubles with no fraction within
 * plus or minus 2^53, and short decimal text.
 */
#include "ReplyNumber.h"

#include <cctype>
#include <cmath>
#include <string>

namespace zel {

namespace {
constexpr std::size_t kMaxDigits = 10;
constexpr double kLargestExact = 9007199254740992.0;  // 2^53
}  // namespace

std::optional<std::int64_t> wholeNumberFromReply(const plat::Value& value) {
    if (value.isInteger()) return value.asInteger();
    if (value.isDouble()) {
        const double d = value.asDouble();
        // Beyond 2^53 whole doubles are no longer exact, so the range stops there. NaN, 2.5 and
        // 1e300 give none, while 3.0 gives 3.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > kLargestExact) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.asString();
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const std::size_t digits = text.size() - start;
    // At most ten digits keeps stoll in range and the loop rejects anything else. "", "-", "+5"
    // and " 5" give none, while "0042" gives 42.
    if (digits == 0 || digits > kMaxDigits) return std::nullopt;
    for (std::size_t k = start; k < text.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
    }
    return std::stoll(text);
}

}  // namespace zel

/*
 * Reads a layout cell that holds either an int or a text. intValue parses the leading integer of a
 * text, and textValue gives the text or an empty one. isWellFormed accepts only plain decimal text
 * that fits an int, and the ordering puts every number before every text. makeLayout wraps rows in
 * a shared const Layout.
 */
#include "model/LayoutCell.h"

#include <cctype>
#include <climits>
#include <cstdint>

namespace zel {

// Parses the way atoi does: it skips leading spaces, takes one optional sign, then reads digits up
// to the first non-digit. No digits gives 0. The magnitude saturates, so "  -99999999999x" gives
// INT_MIN.
int leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t magnitude = 0;
    // The negative limit is 2147483648, one more than INT_MAX, because INT_MIN has no positive
    // counterpart. It is computed in 64 bits so that negating INT_MIN cannot overflow.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT_MIN) : INT_MAX;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Stopping at the limit keeps magnitude * 10 from overflowing on long runs of digits; the
        // remaining digits are ignored.
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int LayoutCell::intValue() const {
    if (const int* number = std::get_if<int>(&value_)) return *number;
    return leadingInteger(std::get<std::string>(value_));
}

const std::string& LayoutCell::textValue() const {
    // A number cell still has to return a reference that stays valid, so it returns this
    // function-local empty string.
    static const std::string kNone;
    const std::string* text = std::get_if<std::string>(&value_);
    return text ? *text : kNone;
}

bool LayoutCell::isWellFormed() const {
    if (isNumber()) return true;
    const std::string& text = std::get<std::string>(value_);
    std::size_t digitsFrom = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Allows an optional leading minus and one to ten digits; "-", "+5", " 5" and eleven digits
    // all fail here. So stoll never sees more than ten digits, and the range check below rejects
    // values such as 9999999999.
    if (digitsFrom == text.size() || text.size() - digitsFrom > 10) return false;
    for (std::size_t i = digitsFrom; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    const std::int64_t value = std::stoll(text);
    return value >= INT_MIN && value <= INT_MAX;
}

std::strong_ordering LayoutCell::operator<=>(const LayoutCell& other) const {
    // Numbers sort before texts. Texts compare byte by byte, so "10" sorts before "9".
    if (isNumber() != other.isNumber()) return isNumber() ? std::strong_ordering::less : std::strong_ordering::greater;
    if (isNumber()) return std::get<int>(value_) <=> std::get<int>(other.value_);
    return std::get<std::string>(value_).compare(std::get<std::string>(other.value_)) <=> 0;
}

LayoutRef makeLayout(Layout rows) { return std::make_shared<const Layout>(std::move(rows)); }

LayoutRef makeLayout(std::initializer_list<LayoutRow> rows) { return makeLayout(Layout(rows)); }

}  // namespace zel

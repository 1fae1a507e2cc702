/*
 * Reads a Value held in a variant as another type. Bool, integer, double and string convert into
 * one another, text is read from its leading number, and any other held type yields the caller's
 * fallback. Containers are returned by reference, with a shared empty one standing in when the
 * value holds something else. The mutable accessors and operator[] turn a null value into an empty
 * container on first write, so nested data can be built without constructing each level.
 * debugDescription renders the whole tree recursively.
 */
#include "platform/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace plat {

namespace {

// These empties last for the whole program, so asArray, asMap and asData can return a reference
// even when the value holds another type.
const Value::Array kEmptyArray;
const Value::Map kEmptyMap;
const Value::Data kEmptyData;

// Skips leading blanks, as text-to-number readings do.
std::string_view trimmedStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

// True when, after blanks, one sign and any leading zeros, the first character is Y, y, T, t or a
// digit 1 to 9. So "  -007" is true, while "000", "0.5" and "no" are false.
bool textAsBool(std::string_view text) {
    text = trimmedStart(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::int64_t textAsInteger(std::string_view text) {
    text = trimmedStart(text);
    // std::from_chars rejects a leading plus sign, so it is dropped here. It then reads the
    // longest numeric prefix, so "12abc" gives 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t out = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // Overflow saturates by sign: "99999999999999999999" gives the int64 maximum, and the same
    // digits with a minus give the minimum. Any other unreadable text gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        return (!text.empty() && text.front() == '-') ? std::numeric_limits<std::int64_t>::min()
                                                      : std::numeric_limits<std::int64_t>::max();
    }
    return result.ec == std::errc() ? out : 0;
}

double textAsDouble(std::string_view text) {
    text = trimmedStart(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double out = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // Any failure, out-of-range text included, gives 0.0.
    return result.ec == std::errc() ? out : 0.0;
}

std::int64_t doubleAsInteger(double d) {
    // NaN gives 0. Values at or beyond the int64 bounds saturate, because casting them would be
    // undefined. The rest truncate toward zero, so -2.7 gives -2.
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::string doubleText(double d) {
    std::ostringstream out;
    // Seventeen significant digits make the text read back as the same double, at the cost of
    // noise such as 0.10000000000000001 for 0.1.
    out.precision(17);
    out << d;
    return out.str();
}

} // namespace

bool Value::asBool(bool fallback) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<std::int64_t>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0.0;
    case Type::String: return textAsBool(std::get<std::string>(v_));
    default: return fallback;
    }
}

std::int64_t Value::asInteger(std::int64_t fallback) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Double: return doubleAsInteger(std::get<double>(v_));
    case Type::String: return textAsInteger(std::get<std::string>(v_));
    default: return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::String: return textAsDouble(std::get<std::string>(v_));
    default: return fallback;
    }
}

std::string Value::asString(const std::string& fallback) const {
    switch (type()) {
    // Booleans become "1" and "0", which textAsBool and textAsInteger read back to the same value.
    case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Double: return doubleText(std::get<double>(v_));
    case Type::String: return std::get<std::string>(v_);
    default: return fallback;
    }
}

// Only a Date yields its seconds; numbers are not converted.
double Value::asDate(double fallback) const { return isDate() ? std::get<Date>(v_).seconds : fallback; }

const Value::Array& Value::asArray() const { return isArray() ? std::get<Array>(v_) : kEmptyArray; }
const Value::Map& Value::asMap() const { return isMap() ? std::get<Map>(v_) : kEmptyMap; }
const Value::Data& Value::asData() const { return isData() ? std::get<Data>(v_) : kEmptyData; }

Value::Array* Value::mutableArray() {
    // A null value becomes an empty container here. Any other non-array type is left untouched and
    // yields nullptr.
    if (isNull()) v_ = Array{};
    return isArray() ? &std::get<Array>(v_) : nullptr;
}

Value::Map* Value::mutableMap() {
    if (isNull()) v_ = Map{};
    return isMap() ? &std::get<Map>(v_) : nullptr;
}

const Value* Value::find(const std::string& key) const {
    if (!isMap()) return nullptr;
    const auto& map = std::get<Map>(v_);
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

Value& Value::operator[](const std::string& key) {
    Map* map = mutableMap();
    if (!map) {
        // Indexing a non-map by key is a programming error; keep going with a fresh map rather
        // than corrupting memory.
        v_ = Map{};
        map = &std::get<Map>(v_);
    }
    // A missing key is inserted with a default-constructed Value, so even reading through this
    // operator adds the key.
    return (*map)[key];
}

std::string Value::debugDescription() const {
    switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Double: return doubleText(std::get<double>(v_));
    // String contents are not escaped. A map holding "a" mapped to an array of 1 and true prints
    // as {"a": [1, true]}.
    case Type::String: return "\"" + std::get<std::string>(v_) + "\"";
    case Type::Date: return "date(" + doubleText(std::get<Date>(v_).seconds) + ")";
    case Type::Data: return "data(" + std::to_string(std::get<Data>(v_).size()) + " bytes)";
    case Type::Array: {
        std::string out = "[";
        bool first = true;
        for (const auto& v : std::get<Array>(v_)) {
            if (!first) out += ", ";
            out += v.debugDescription();
            first = false;
        }
        return out + "]";
    }
    case Type::Map: {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : std::get<Map>(v_)) {
            if (!first) out += ", ";
            out += "\"" + k + "\": " + v.debugDescription();
            first = false;
        }
        return out + "}";
    }
    }
    return "?";
}

} // namespace plat

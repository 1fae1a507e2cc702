#pragma once
// A dynamic value: null, bool, integer, double, text, date, list, map or bytes.
// Used by user defaults, notification user info, archives and JSON.
// Dates are a distinct type (seconds since the Unix epoch) so they never pass for numbers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Date, Array, Map, Data };

    using Array = std::vector<Value>;
    using Map = std::map<std::string, Value>;
    using Data = std::vector<std::uint8_t>;
    struct Date {
        double seconds = 0.0;
        bool operator==(const Date&) const = default;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    // Sizes and counts; values above the int64 range are clamped to its maximum.
    Value(unsigned long i) : v_(clampUnsigned(i)) {}
    Value(unsigned long long i) : v_(clampUnsigned(i)) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Map m) : v_(std::move(m)) {}
    Value(Data d) : v_(std::move(d)) {}

    static Value date(double secondsSinceEpoch) { return Value(Date{secondsSinceEpoch}); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isMap() const { return type() == Type::Map; }
    bool isData() const { return type() == Type::Data; }

    // Typed reads with the usual number/text conversions; `fallback` when the value has no
    // such reading. Text reads as a number by its leading decimal number ("12abc" -> 12),
    // as a bool the way "YES"/"NO" settings texts read: true when it starts (after blanks,
    // a sign and zeros) with Y, y, T, t or a digit 1-9.
    bool asBool(bool fallback = false) const;
    std::int64_t asInteger(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    // Text; numbers give their decimal text, bools "1"/"0".
    std::string asString(const std::string& fallback = {}) const;
    // Date seconds; only a date reads as a date.
    double asDate(double fallback = 0.0) const;
    // The list / map / bytes, or an empty one.
    const Array& asArray() const;
    const Map& asMap() const;
    const Data& asData() const;

    // Mutable access; turns a null value into an empty list / map first.
    // Returns nullptr when the value is of another type.
    Array* mutableArray();
    Map* mutableMap();

    // Map lookup; nullptr when this is not a map or the key is absent.
    const Value* find(const std::string& key) const;
    // Map element, inserting null; a null value becomes a map first. Not for other types.
    Value& operator[](const std::string& key);

    bool operator==(const Value& other) const { return v_ == other.v_; }
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Short human-readable text for logs and test failures.
    std::string debugDescription() const;

private:
    static std::int64_t clampUnsigned(unsigned long long i) {
        return i > 9223372036854775807ULL ? std::int64_t{9223372036854775807LL} : static_cast<std::int64_t>(i);
    }

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, Array, Map, Data> v_;
};

} // namespace plat

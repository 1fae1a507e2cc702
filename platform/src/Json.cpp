/*
 * Converts between JSON text and Value trees. Json::parse lets detail::parseJson read the text,
 * then fromPlain walks the parsed node into a Value; any failure along the way gives nullopt.
 * Json::serialize runs the other way: toPlain builds an ordered JSON node from the Value, and
 * detail::dumpJson writes it out.
 */
#include "platform/Json.h"

#include <cmath>

#include "platform/Base64.h"
#include "TaggedJson.h"

namespace plat {

namespace {

using detail::OrderedJson;
using detail::ParsedJson;

// The root is at depth 0 and each array or object level adds one. Nesting past detail::kMaxNesting
// fails, as does any node type with no case. A single failing child fails the whole parse.
std::optional<Value> fromPlain(const ParsedJson& node, int depth) {
    if (depth > detail::kMaxNesting) return std::nullopt;
    switch (node.type()) {
    case ParsedJson::value_t::null: return Value();
    case ParsedJson::value_t::boolean: return Value(node.get<bool>());
    case ParsedJson::value_t::number_integer: return Value(static_cast<long long>(node.get<std::int64_t>()));
    case ParsedJson::value_t::number_unsigned: {
        // An unsigned number becomes an integer when detail::integerPayload yields one, otherwise
        // a double.
        if (auto i = detail::integerPayload(node)) return Value(static_cast<long long>(*i));
        return Value(node.get<double>());
    }
    case ParsedJson::value_t::number_float: return Value(node.get<double>());
    case ParsedJson::value_t::string: return Value(node.get<std::string>());
    case ParsedJson::value_t::array: {
        Value::Array items;
        for (const auto& item : node) {
            auto v = fromPlain(item, depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return Value(std::move(items));
    }
    case ParsedJson::value_t::object: {
        Value::Map items;
        for (auto it = node.begin(); it != node.end(); ++it) {
            auto v = fromPlain(it.value(), depth + 1);
            if (!v) return std::nullopt;
            items[it.key()] = std::move(*v);
        }
        return Value(std::move(items));
    }
    default: return std::nullopt;
    }
}

OrderedJson toPlain(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null: return nullptr;
    case Value::Type::Bool: return value.asBool();
    case Value::Type::Integer: return value.asInteger();
    case Value::Type::Double: {
        const double d = value.asDouble();
        // JSON has no NaN or infinity, so such values are written as null.
        return std::isfinite(d) ? OrderedJson(d) : OrderedJson(nullptr);
    }
    case Value::Type::String: return value.asString();
    // Dates and bytes go out as plain values, bytes in base64. fromPlain has no case that rebuilds
    // either, so parsing reads them back as ordinary values.
    case Value::Type::Date: return value.asDate();
    case Value::Type::Data: return base64Encode(value.asData());
    case Value::Type::Array: {
        OrderedJson items = OrderedJson::array();
        for (const auto& item : value.asArray()) items.push_back(toPlain(item));
        return items;
    }
    case Value::Type::Map: {
        OrderedJson items = OrderedJson::object();
        for (const auto& [key, item] : value.asMap()) detail::appendNewMember(items, key, toPlain(item));
        return items;
    }
    }
    // Reached only for a type outside the cases above.
    return nullptr;
}

} // namespace

std::optional<Value> Json::parse(const std::string& text) {
    auto node = detail::parseJson(text);
    if (!node) return std::nullopt;
    return fromPlain(*node, 0);
}

std::string Json::serialize(const Value& value, bool pretty) { return detail::dumpJson(toPlain(value), pretty); }

} // namespace plat

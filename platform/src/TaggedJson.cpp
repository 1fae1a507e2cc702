/*
 * Converts Value trees to and from the tagged JSON form, where each node is an object with a type
 * tag "t" and a payload "v", and supplies the JSON helpers the store files share. toTagged
 * recurses through lists and maps building key-ordered output; fromTagged walks parsed input back,
 * checking each tag's payload and stopping at the first problem with its reason in error. The
 * other helpers look up members, test a file's format and version, parse without exceptions and
 * serialise with invalid UTF-8 replaced.
 */
#include "TaggedJson.h"

#include <cmath>
#include <limits>

#include "platform/Base64.h"

namespace plat::detail {

OrderedJson doubleToJson(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

std::optional<double> doublePayload(const ParsedJson& payload) {
    // Integer payloads count as numbers too, so {"t":"double","v":3} reads as 3.0.
    if (payload.is_number()) return payload.get<double>();
    if (payload.is_string()) {
        const auto& text = payload.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<double>::infinity();
        if (text == "-inf") return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

std::optional<std::int64_t> integerPayload(const ParsedJson& payload) {
    // The library reports unsigned numbers as integers as well, so they are handled apart:
    // 9223372036854775807 fits, while 9223372036854775808 is refused and the node counts as
    // malformed.
    if (payload.is_number_integer() && !payload.is_number_unsigned()) return payload.get<std::int64_t>();
    if (payload.is_number_unsigned()) {
        const auto u = payload.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
    }
    return std::nullopt;
}

std::optional<std::string> tagOf(const ParsedJson& node) {
    if (!node.is_object()) return std::nullopt;
    auto it = node.find("t");
    if (it == node.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

OrderedJson toTagged(const Value& value) {
    OrderedJson node = OrderedJson::object();
    switch (value.type()) {
    case Value::Type::Null: node["t"] = "null"; break;
    case Value::Type::Bool: node["t"] = "bool"; node["v"] = value.asBool(); break;
    case Value::Type::Integer: node["t"] = "int"; node["v"] = value.asInteger(); break;
    case Value::Type::Double: node["t"] = "double"; node["v"] = doubleToJson(value.asDouble()); break;
    case Value::Type::String: node["t"] = "string"; node["v"] = value.asString(); break;
    case Value::Type::Date: node["t"] = "date"; node["v"] = doubleToJson(value.asDate()); break;
    case Value::Type::Data: node["t"] = "data"; node["v"] = base64Encode(value.asData()); break;
    case Value::Type::Array: {
        node["t"] = "list";
        OrderedJson items = OrderedJson::array();
        for (const auto& item : value.asArray()) items.push_back(toTagged(item));
        node["v"] = std::move(items);
        break;
    }
    case Value::Type::Map: {
        node["t"] = "map";
        OrderedJson items = OrderedJson::object();
        // Map keys are unique, so each is appended without the scan an ordinary insert would make.
        for (const auto& [key, item] : value.asMap()) appendNewMember(items, key, toTagged(item));
        node["v"] = std::move(items);
        break;
    }
    }
    return node;
}

bool fromTagged(const ParsedJson& node, Value& out, std::string& error, int depth) {
    // depth rises by one per list or map level, so input nested past kMaxNesting levels fails
    // before the recursion can exhaust the stack.
    if (depth > kMaxNesting) {
        error = "values nested too deeply";
        return false;
    }
    const auto tag = tagOf(node);
    if (!tag) {
        error = "a value without a type tag";
        return false;
    }
    // Only null needs no "v"; every other tag must carry a payload.
    if (*tag == "null") {
        out = Value();
        return true;
    }
    auto payload = node.find("v");
    if (payload == node.end()) {
        error = "a " + *tag + " without its value";
        return false;
    }
    const ParsedJson& v = *payload;
    auto wrong = [&] {
        error = "a " + *tag + " with a malformed value";
        return false;
    };
    if (*tag == "bool") {
        if (!v.is_boolean()) return wrong();
        out = Value(v.get<bool>());
    } else if (*tag == "int") {
        auto i = integerPayload(v);
        if (!i) return wrong();
        out = Value(static_cast<long long>(*i));
    } else if (*tag == "double") {
        auto d = doublePayload(v);
        if (!d) return wrong();
        out = Value(*d);
    } else if (*tag == "string") {
        if (!v.is_string()) return wrong();
        out = Value(v.get<std::string>());
    } else if (*tag == "date") {
        auto d = doublePayload(v);
        if (!d) return wrong();
        out = Value::date(*d);
    } else if (*tag == "data") {
        if (!v.is_string()) return wrong();
        auto bytes = base64Decode(v.get<std::string>());
        if (!bytes) return wrong();
        out = Value(std::move(*bytes));
    } else if (*tag == "list") {
        if (!v.is_array()) return wrong();
        Value::Array items;
        items.reserve(v.size());
        for (const auto& item : v) {
            Value element;
            // The first failing element ends the whole parse; error already holds its reason.
            if (!fromTagged(item, element, error, depth + 1)) return false;
            items.push_back(std::move(element));
        }
        out = Value(std::move(items));
    } else if (*tag == "map") {
        if (!v.is_object()) return wrong();
        Value::Map items;
        for (auto it = v.begin(); it != v.end(); ++it) {
            Value element;
            if (!fromTagged(it.value(), element, error, depth + 1)) return false;
            // Parsed objects have unique keys, so emplace never meets an existing one.
            items.emplace(it.key(), std::move(element));
        }
        out = Value(std::move(items));
    } else if (*tag == "object") {
        error = "an archived object where a plain value belongs";
        return false;
    } else {
        error = "an unknown value type \"" + *tag + "\"";
        return false;
    }
    return true;
}

const ParsedJson* member(const ParsedJson& node, const char* key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    // The pointer refers into node and is only valid while node lives.
    return it == node.end() ? nullptr : &*it;
}

bool hasFormat(const ParsedJson& node, const char* format, int version) {
    const ParsedJson* f = member(node, "format");
    const ParsedJson* v = member(node, "version");
    // A version written as text or as 1.0 is not an integer and fails the test.
    return f && f->is_string() && f->get_ref<const std::string&>() == format && v && v->is_number_integer() &&
           v->get<std::int64_t>() == version;
}

bool hasNewerFormat(const ParsedJson& node, const char* format, int version) {
    const ParsedJson* f = member(node, "format");
    const ParsedJson* v = member(node, "version");
    return f && f->is_string() && f->get_ref<const std::string&>() == format && v && v->is_number_integer() &&
           v->get<std::int64_t>() > version;
}

std::string dumpJson(const OrderedJson& node, bool pretty) {
    // Indent 1 when pretty, -1 for a single line; non-ASCII text is written as UTF-8 rather than
    // escaped.
    return node.dump(pretty ? 1 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

void appendNewMember(OrderedJson& object, const std::string& key, OrderedJson value) {
    auto& members = object.get_ref<OrderedJson::object_t&>();
    // The ordered object's storage is a vector of pairs; pushing onto it skips the duplicate
    // check, so a repeated key would appear twice in the output.
    static_cast<OrderedJson::object_t::Container&>(members).emplace_back(key, std::move(value));
}

std::optional<ParsedJson> parseJson(const std::string& text) {
    // On invalid text the library returns a discarded value instead of throwing, which becomes
    // nullopt here.
    ParsedJson parsed = ParsedJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

} // namespace plat::detail

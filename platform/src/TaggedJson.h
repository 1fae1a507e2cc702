#pragma once
// The typed JSON form of our files: every value is {"t": <type>, "v": <payload>} so that
// integers, doubles, bools, texts, dates, bytes, none, lists and maps keep their types.
// Archives add {"t": "object", "class": <name>, "v": {<key>: <tagged>...}}.
// Non-finite doubles are stored as the texts "nan", "inf" and "-inf" (JSON has no such numbers).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "platform/Value.h"

namespace plat::detail {

using OrderedJson = nlohmann::ordered_json;

inline constexpr int kMaxNesting = 200;

OrderedJson toTagged(const Value& value);
// false (with a reason) when the node is not a well-formed tagged value; objects are refused.
bool fromTagged(const OrderedJson& node, Value& out, std::string& error, int depth = 0);

// The tag of a tagged node, or nullopt when the node has no text "t".
std::optional<std::string> tagOf(const OrderedJson& node);

// Integer payload within 64 bits.
std::optional<std::int64_t> integerPayload(const OrderedJson& payload);
// Double payload: any number, or one of the non-finite texts.
std::optional<double> doublePayload(const OrderedJson& payload);
OrderedJson doubleToJson(double value);

// A member of a JSON object; nullptr when `node` is not an object or lacks the key.
const OrderedJson* member(const OrderedJson& node, const char* key);
// True when `node` is an object with "format": <format> and "version": <version>.
bool hasFormat(const OrderedJson& node, const char* format, int version);

// Serialises without throwing: invalid UTF-8 in texts is replaced.
std::string dumpJson(const OrderedJson& node, bool pretty);
// Parses without throwing; nullopt on invalid JSON.
std::optional<OrderedJson> parseJson(const std::string& text);

} // namespace plat::detail

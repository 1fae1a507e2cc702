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

// Trees we build and write keep their keys in the order they were added. Trees read from text
// are sorted maps instead: an ordered object looks a key up by scanning, so reading an object of
// n keys would take n^2 steps, and no reader here depends on the file's key order.
using OrderedJson = nlohmann::ordered_json;
using ParsedJson = nlohmann::json;

inline constexpr int kMaxNesting = 200;

OrderedJson toTagged(const Value& value);
// false (with a reason) when the node is not a well-formed tagged value; objects are refused.
bool fromTagged(const ParsedJson& node, Value& out, std::string& error, int depth = 0);

// The tag of a tagged node, or nullopt when the node has no text "t".
std::optional<std::string> tagOf(const ParsedJson& node);

// Integer payload within 64 bits.
std::optional<std::int64_t> integerPayload(const ParsedJson& payload);
// Double payload: any number, or one of the non-finite texts.
std::optional<double> doublePayload(const ParsedJson& payload);
OrderedJson doubleToJson(double value);

// A member of a JSON object; nullptr when `node` is not an object or lacks the key.
const ParsedJson* member(const ParsedJson& node, const char* key);
// True when `node` is an object with "format": <format> and "version": <version>.
bool hasFormat(const ParsedJson& node, const char* format, int version);
// True when `node` is an object of our <format> with a version newer than <version>: written by a
// later build, so this one cannot read it and must never overwrite it.
bool hasNewerFormat(const ParsedJson& node, const char* format, int version);

// Adds a member without first looking for one of the same name, which an ordered object does by
// scanning all of them; only for keys known to be new (a map's keys, each added once).
void appendNewMember(OrderedJson& object, const std::string& key, OrderedJson value);

// Serialises without throwing: invalid UTF-8 in texts is replaced.
std::string dumpJson(const OrderedJson& node, bool pretty);
// Parses without throwing; nullopt on invalid JSON.
std::optional<ParsedJson> parseJson(const std::string& text);

} // namespace plat::detail

/*
 * Reads back the fields of one archived object in the form Coder writes. A Node maps each key to
 * its tagged value and carries the nesting depth. Typed reads return nullopt when a key is absent
 * or stores null. They call fail for a malformed entry or a wrong tag, and the Decoder then stays
 * failed with the first reason, prefixed by its class name. Nested objects are rebuilt through
 * decodeArchivable one level deeper. A thread-local counter lets ArchiveLookScope mark every
 * decode on its thread as a look.
 */
#include "platform/Decoder.h"

#include <limits>

#include "ArchiveFormat.h"

namespace plat {

namespace {

using detail::ParsedJson;

// Node::fields is a reference into the parsed JSON, which must outlive every Decoder that reads
// it.
const ParsedJson* lookup(const Decoder::Node& node, const std::string& key) {
    auto it = node.fields.find(key);
    return it == node.fields.end() ? nullptr : &*it;
}

const ParsedJson* payloadOf(const ParsedJson& entry) {
    auto it = entry.find("v");
    return it == entry.end() ? nullptr : &*it;
}

// A counter rather than a flag so scopes can nest: isOpen stays true until the outermost scope on
// this thread ends.
thread_local int lookDepth = 0;

} // namespace

ArchiveLookScope::ArchiveLookScope() { ++lookDepth; }

ArchiveLookScope::~ArchiveLookScope() { --lookDepth; }

bool ArchiveLookScope::isOpen() { return lookDepth > 0; }

bool Decoder::isForALook() const { return ArchiveLookScope::isOpen(); }

Decoder::Decoder(const Node& node, std::string className) : node_(node), className_(std::move(className)) {}

Decoder::~Decoder() = default;

// The reason is prefixed with the class name, e.g. "Hero: key "hp" holds a string where an integer
// belongs".
void Decoder::fail(const std::string& reason) {
    if (failed_) return;  // the first reason is the useful one
    failed_ = true;
    failureReason_ = className_ + ": " + reason;
}

bool Decoder::containsValueForKey(const std::string& key) const { return lookup(node_, key) != nullptr; }

// Each typed read: absent -> nullopt; stored none -> nullopt; the expected tag with a
// well-formed payload -> the value; anything else fails the decode.
#define ZEL_DECODER_ENTRY(key, expected, expectedTag)                                          \
    const ParsedJson* entry = lookup(node_, key);                                   \
    if (!entry) return std::nullopt;                                                 \
    const auto tag = detail::tagOf(*entry);                                          \
    if (!tag) {                                                                      \
        fail("key \"" + key + "\" holds a malformed entry");                        \
        return std::nullopt;                                                         \
    }                                                                                \
    if (*tag == "null") return std::nullopt;                                         \
    const ParsedJson* payload = payloadOf(*entry);                                  \
    auto mismatch = [&] {                                                            \
        fail("key \"" + key + "\" holds a " + (*tag == expectedTag ? "malformed " : "") + *tag + " where " + \
             expected + " belongs");                                                  \
    };

std::optional<std::int64_t> Decoder::decodeInteger(const std::string& key) {
    // The macro declares entry, tag, payload and mismatch in this function's scope and returns
    // early for absent or null entries, so it must open the function and appear only once in it.
    ZEL_DECODER_ENTRY(key, "an integer", "int")
    if (*tag == "int" && payload) {
        if (auto i = detail::integerPayload(*payload)) return i;
    }
    // Reached for any other tag, a missing payload or an unreadable integer; the message says
    // "malformed int" when only the payload was wrong.
    mismatch();
    return std::nullopt;
}

std::optional<std::int32_t> Decoder::decodeInt32(const std::string& key) {
    auto wide = decodeInteger(key);
    if (!wide) return std::nullopt;
    // A wider value fails rather than wrapping: 3000000000 is a valid stored int but fails here.
    if (*wide < std::numeric_limits<std::int32_t>::min() || *wide > std::numeric_limits<std::int32_t>::max()) {
        fail("key \"" + key + "\" holds " + std::to_string(*wide) + ", too large for 32 bits");
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*wide);
}

std::optional<bool> Decoder::decodeBool(const std::string& key) {
    ZEL_DECODER_ENTRY(key, "a bool", "bool")
    if (*tag == "bool" && payload && payload->is_boolean()) return payload->get<bool>();
    // An int is accepted as a bool: 0 reads false and any other value reads true.
    if (*tag == "int" && payload) {
        if (auto i = detail::integerPayload(*payload)) return *i != 0;
    }
    mismatch();
    return std::nullopt;
}

std::optional<double> Decoder::decodeDouble(const std::string& key) {
    ZEL_DECODER_ENTRY(key, "a number", "double")
    if (*tag == "double" && payload) {
        if (auto d = detail::doublePayload(*payload)) return d;
    }
    // Ints widen to double, so a number written with encodeInteger reads here too.
    if (*tag == "int" && payload) {
        if (auto i = detail::integerPayload(*payload)) return static_cast<double>(*i);
    }
    mismatch();
    return std::nullopt;
}

std::optional<std::string> Decoder::decodeString(const std::string& key) {
    ZEL_DECODER_ENTRY(key, "a text", "string")
    if (*tag == "string" && payload && payload->is_string()) return payload->get<std::string>();
    mismatch();
    return std::nullopt;
}

std::optional<double> Decoder::decodeDate(const std::string& key) {
    ZEL_DECODER_ENTRY(key, "a date", "date")
    if (*tag == "date" && payload) {
        if (auto d = detail::doublePayload(*payload)) return d;
    }
    mismatch();
    return std::nullopt;
}

#undef ZEL_DECODER_ENTRY

std::optional<Value> Decoder::decodeValue(const std::string& key) {
    const ParsedJson* entry = lookup(node_, key);
    if (!entry) return std::nullopt;
    Value value;
    std::string error;
    // There is no null shortcut here: a stored null goes to fromTagged like any other entry, one
    // level deeper than this node.
    if (!detail::fromTagged(*entry, value, error, node_.depth + 1)) {
        fail("key \"" + key + "\" holds " + error);
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<Archivable> Decoder::decodeObject(const std::string& key) {
    const ParsedJson* entry = lookup(node_, key);
    if (!entry) return nullptr;
    const auto tag = detail::tagOf(*entry);
    // Absent and stored null both give nullptr without failing, so the result alone cannot tell
    // them apart; containsValueForKey can.
    if (tag && *tag == "null") return nullptr;
    if (!tag || *tag != "object") {
        fail("key \"" + key + "\" holds " + (tag ? "a " + *tag : std::string("a malformed entry")) +
             " where an object belongs");
        return nullptr;
    }
    std::string error;
    auto object = decodeArchivable(*entry, node_.depth + 1, error);
    if (!object) fail("key \"" + key + "\": " + error);
    return object;
}

std::shared_ptr<Archivable> Decoder::decodeSeparableObject(const std::string& key, std::string& damage) {
    damage.clear();
    // A decoder of its own takes the failure, so this one stays good.
    Decoder probe(node_, className_);
    // The probe reads the same node under the same class name, so its reason has the usual form;
    // the caller gets it in damage and decides what to do.
    auto object = probe.decodeObject(key);
    if (probe.failed()) damage = probe.failureReason();
    return object;
}

std::optional<std::vector<std::shared_ptr<Archivable>>> Decoder::decodeObjects(const std::string& key) {
    const ParsedJson* entry = lookup(node_, key);
    if (!entry) return std::nullopt;
    const auto tag = detail::tagOf(*entry);
    if (tag && *tag == "null") return std::nullopt;
    const ParsedJson* payload = payloadOf(*entry);
    if (!tag || *tag != "list" || !payload || !payload->is_array()) {
        fail("key \"" + key + "\" holds " + (tag ? "a " + *tag : std::string("a malformed entry")) +
             " where a list of objects belongs");
        return std::nullopt;
    }
    std::vector<std::shared_ptr<Archivable>> objects;
    objects.reserve(payload->size());
    for (const auto& item : *payload) {
        const auto itemTag = detail::tagOf(item);
        // Null elements stay as nullptr so that positions match the archived list.
        if (itemTag && *itemTag == "null") {
            objects.push_back(nullptr);
            continue;
        }
        if (!itemTag || *itemTag != "object") {
            // One bad element fails the whole key: nullopt is returned, never a partly decoded
            // list.
            fail("key \"" + key + "\" holds a list with a non-object element");
            return std::nullopt;
        }
        std::string error;
        auto object = decodeArchivable(item, node_.depth + 1, error);
        if (!object) {
            fail("key \"" + key + "\": " + error);
            return std::nullopt;
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

} // namespace plat

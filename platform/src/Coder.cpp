/*
 * Writes an archivable object as ordered JSON, storing each key's value as a tagged node {"t":
 * tag, "v": payload}; a null node has no "v". Nested objects go through encodeArchivable, which
 * runs the object's encodeWithCoder on a child Coder one level deeper. It then wraps the child's
 * fields in an "object" node that names the class. A failure in a child marks the parent's Impl
 * failed and copies the reason up, so it reaches the outermost Coder. Encoding a key a second time
 * replaces its earlier value.
 */
#include "platform/Coder.h"

#include "ArchiveFormat.h"

namespace plat {

namespace {
detail::OrderedJson tagged(const char* tag, detail::OrderedJson payload) {
    detail::OrderedJson node = detail::OrderedJson::object();
    node["t"] = tag;
    node["v"] = std::move(payload);
    return node;
}
detail::OrderedJson taggedNull() {
    detail::OrderedJson node = detail::OrderedJson::object();
    node["t"] = "null";
    return node;
}
} // namespace

detail::OrderedJson encodeArchivable(const Archivable& object, int depth, Coder::Impl& parent) {
    // The node written is null, so the class name survives only in the failure reason.
    if (depth > detail::kMaxNesting) {
        // A cycle or a runaway tree: refuse to write rather than overflow the stack.
        parent.failed = true;
        parent.failureReason = "objects nested too deeply (a cycle?) at class " + object.archiveClassName();
        return taggedNull();
    }
    Coder child;
    child.impl().depth = depth;
    object.encodeWithCoder(child);
    // The child's node is still written below even when it failed; only the parent's failed flag
    // marks the archive as bad.
    if (child.impl().failed) {
        parent.failed = true;
        parent.failureReason = child.impl().failureReason;
    }
    detail::OrderedJson node = detail::OrderedJson::object();
    node["t"] = "object";
    node["class"] = object.archiveClassName();
    node["v"] = std::move(child.impl().fields);
    return node;
}

Coder::Coder() : impl_(std::make_unique<Impl>()) {}
Coder::~Coder() = default;

void Coder::encodeInteger(const std::string& key, std::int64_t value) { impl_->fields[key] = tagged("int", value); }
void Coder::encodeBool(const std::string& key, bool value) { impl_->fields[key] = tagged("bool", value); }
void Coder::encodeDouble(const std::string& key, double value) {
    impl_->fields[key] = tagged("double", detail::doubleToJson(value));
}
void Coder::encodeString(const std::string& key, const std::string& value) { impl_->fields[key] = tagged("string", value); }
void Coder::encodeString(const std::string& key, const std::optional<std::string>& value) {
    // An empty optional is stored as a null node, the same as encodeNull.
    if (value) encodeString(key, *value);
    else encodeNull(key);
}
void Coder::encodeDate(const std::string& key, double date) {
    impl_->fields[key] = tagged("date", detail::doubleToJson(date));
}
void Coder::encodeDate(const std::string& key, const std::optional<double>& date) {
    if (date) encodeDate(key, *date);
    else encodeNull(key);
}
void Coder::encodeNull(const std::string& key) { impl_->fields[key] = taggedNull(); }
void Coder::encodeValue(const std::string& key, const Value& value) { impl_->fields[key] = detail::toTagged(value); }

void Coder::encodeObject(const std::string& key, const Archivable* object) {
    impl_->fields[key] = object ? encodeArchivable(*object, impl_->depth + 1, *impl_) : taggedNull();
}

void Coder::encodeObjects(const std::string& key, const std::vector<const Archivable*>& objects) {
    detail::OrderedJson items = detail::OrderedJson::array();
    for (const Archivable* object : objects) {
        // Null pointers stay in the list as null nodes, so element positions are kept.
        items.push_back(object ? encodeArchivable(*object, impl_->depth + 1, *impl_) : taggedNull());
    }
    impl_->fields[key] = tagged("list", std::move(items));
}

} // namespace plat

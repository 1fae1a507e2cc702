#pragma once
// Internals shared by Coder, Decoder and KeyedArchiver.
#include <string>

#include "TaggedJson.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"

namespace plat {

inline constexpr char kArchiveFormat[] = "zelvane-keyed-archive";
inline constexpr int kArchiveVersion = 1;

struct Coder::Impl {
    detail::OrderedJson fields = detail::OrderedJson::object();
    int depth = 0;
    bool failed = false;
    std::string failureReason;
};

struct Decoder::Node {
    const detail::ParsedJson& fields;  // key -> tagged value of one archived object
    int depth;
};

// While one lives, archives decoded on its thread are read for a look (Decoder::isForALook).
class ArchiveLookScope {
public:
    ArchiveLookScope();
    ~ArchiveLookScope();
    ArchiveLookScope(const ArchiveLookScope&) = delete;
    ArchiveLookScope& operator=(const ArchiveLookScope&) = delete;
    static bool isOpen();
};

// The tagged node of an archived object: {"t": "object", "class": ..., "v": {...}}.
detail::OrderedJson encodeArchivable(const Archivable& object, int depth, Coder::Impl& parent);

// Builds the object of a tagged object node through the class registry; nullptr with a reason
// when the node is malformed, the class unknown or its keys rejected.
std::shared_ptr<Archivable> decodeArchivable(const detail::ParsedJson& node, int depth, std::string& error);

} // namespace plat

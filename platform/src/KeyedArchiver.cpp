/*
 * Saves a tree of Archivable objects as one JSON document holding "format", "version" and "root",
 * and rebuilds it through factories registered by class name. Encoding runs encodeArchivable into
 * a Coder::Impl and wraps the result. Decoding parses the text, checks the format and version,
 * scans the whole tree for unregistered classes, then builds the root with decodeArchivable, which
 * hands each class's "v" member to its factory through a Decoder. Archive files are DataFiles in
 * the documents folder. One that will not decode is moved aside as damaged, unless a newer version
 * or an unknown class points to a later build; then it is kept and never written over in this run.
 */
#include "platform/KeyedArchive.h"

#include <exception>
#include <map>
#include <optional>

#include "ArchiveFormat.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace plat {

namespace {

using detail::OrderedJson;
using detail::ParsedJson;

// Allocated once and never freed, so registration and lookup work whatever the order of static
// construction and destruction.
std::map<std::string, KeyedArchiver::Factory>& registry() {
    static auto* factories = new std::map<std::string, KeyedArchiver::Factory>();
    return *factories;
}

// The archive's file in the documents folder; nullopt (said) for a name that is not a plain one.
std::optional<DataFile> archiveFile(const std::string& fileName) {
    // isPlainFileName rejects an empty name, ".", "..", and any name with '/' or NUL, so "../x"
    // never leaves the documents folder.
    if (!isPlainFileName(fileName)) {
        logError("Refusing the archive file name \"{}\": it must be a plain file name", fileName);
        return std::nullopt;
    }
    return DataFile(joinPath(kDocumentsFolderName, fileName), "Archive");
}

void moveDamagedAside(const DataFile& file, const std::string& reason) {
    // When the move fails the file is kept instead, so archiveRootObject refuses to write over the
    // record that could not be read.
    auto aside = file.moveAside();
    if (!aside) file.keep();
    logError("Archive {} cannot be decoded ({}); no record is used; the file was moved to {}", file.path(), reason,
             aside.value_or("(could not move it; left in place and not written over)"));
}

// Not damaged: a later build wrote it. The record in it is worth more than the one this run would
// write.
void keepForALaterBuild(const DataFile& file, const std::string& reason) {
    // A kept file makes archiveRootObject return false for it, so this run's record cannot replace
    // the later build's.
    file.keep();
    logError("Archive {} cannot be read by this version of the program ({}); no record is used; the file stays as "
             "it is and is not written over",
             file.path(), reason);
}

// The first class name in the tree that has no factory here; nullopt when every class is known.
std::optional<std::string> firstUnknownClass(const ParsedJson& node, int depth) {
    // Past the nesting limit the scan stops without a verdict, so an unknown class nested deeper
    // is not reported here.
    if (depth > detail::kMaxNesting) return std::nullopt;
    if (node.is_object()) {
        const ParsedJson* className = detail::member(node, "class");
        // Only a node tagged "object" with a string "class" counts as a class reference; other
        // objects that happen to hold a "class" key are passed over.
        if (className && className->is_string() && detail::tagOf(node) == "object" &&
            !KeyedArchiver::isClassRegistered(className->get<std::string>())) {
            return className->get<std::string>();
        }
    }
    if (!node.is_structured()) return std::nullopt;
    // Walks array elements and object values alike, depth first, so the first unknown class in
    // document order is the one named.
    for (const auto& child : node) {
        if (auto unknown = firstUnknownClass(child, depth + 1)) return unknown;
    }
    return std::nullopt;
}

// root is null on failure, with reason saying why; fromALaterBuild decides between keeping the
// file and moving it aside.
struct DecodedText {
    std::shared_ptr<Archivable> root;
    std::string reason;
    bool fromALaterBuild = false;
};

} // namespace

// Expects {"class": name, "v": {...}} and calls the factory registered for name with a Decoder
// over "v". For example, {"class":"Foo","v":{}} with no Foo registered gives the error "unknown
// class \"Foo\"" and a null result. A thrown exception becomes a decoder failure.
std::shared_ptr<Archivable> decodeArchivable(const ParsedJson& node, int depth, std::string& error) {
    if (depth > detail::kMaxNesting) {
        error = "objects nested too deeply";
        return nullptr;
    }
    auto className = node.find("class");
    auto fields = node.find("v");
    if (className == node.end() || !className->is_string() || fields == node.end() || !fields->is_object()) {
        error = "a malformed object";
        return nullptr;
    }
    const std::string name = className->get<std::string>();
    auto factory = registry().find(name);
    if (factory == registry().end()) {
        error = "unknown class \"" + name + "\"";
        return nullptr;
    }
    Decoder::Node fieldsNode{*fields, depth};
    Decoder decoder(fieldsNode, name);
    std::shared_ptr<Archivable> object;
    try {
        object = factory->second(decoder);
    } catch (const std::exception& e) {
        decoder.fail(std::string("the factory threw: ") + e.what());
    }
    // Checked before the object: a factory may return an object after a failure was recorded on
    // its decoder, and that object is dropped.
    if (decoder.failed()) {
        error = decoder.failureReason();
        return nullptr;
    }
    // A null result with no recorded failure means the factory refused its keys.
    if (!object) {
        error = name + ": rejected its keys";
        return nullptr;
    }
    return object;
}

void KeyedArchiver::registerClass(const std::string& className, Factory factory) {
    // Registering a name again replaces the earlier factory.
    registry()[className] = std::move(factory);
}

bool KeyedArchiver::isClassRegistered(const std::string& className) { return registry().count(className) > 0; }

namespace {
// Logs the failure and returns nullopt if any object in the tree failed to encode, so no partial
// document is produced.
std::optional<std::string> encodeRoot(const Archivable& root) {
    Coder::Impl top;
    OrderedJson rootNode = encodeArchivable(root, 0, top);
    if (top.failed) {
        logError("Cannot archive {}: {}", root.archiveClassName(), top.failureReason);
        return std::nullopt;
    }
    OrderedJson document = OrderedJson::object();
    document["format"] = kArchiveFormat;
    document["version"] = kArchiveVersion;
    document["root"] = std::move(rootNode);
    return detail::dumpJson(document, true) + "\n";
}
} // namespace

// An encoding failure yields an empty string, which unarchiveText rejects with "the file is
// empty".
std::string KeyedArchiver::archivedText(const Archivable& root) { return encodeRoot(root).value_or(std::string()); }

namespace {
// The order matters. The newer-version test comes before the general format test, so a newer
// archive counts as a later build's and not as damage. The unknown-class scan comes before
// decoding for the same reason. A file with our format string but a version that hasFormat rejects
// and that is not newer gets "unknown archive version" and counts as damaged.
DecodedText decodeText(const std::string& text) {
    DecodedText out;
    auto document = detail::parseJson(text);
    if (!document) {
        out.reason = text.empty() ? "the file is empty" : "it is not JSON";
    } else if (detail::hasNewerFormat(*document, kArchiveFormat, kArchiveVersion)) {
        out.reason = "it has a newer archive version";
        out.fromALaterBuild = true;
    } else if (!document->is_object() || !detail::member(*document, "format") ||
               !detail::hasFormat(*document, kArchiveFormat, kArchiveVersion)) {
        const ParsedJson* format = detail::member(*document, "format");
        const bool ours = format && format->is_string() && format->get_ref<const std::string&>() == kArchiveFormat;
        out.reason = ours ? "it has an unknown archive version" : "it is not a keyed archive";
    } else if (auto unknown = firstUnknownClass(*document, 0)) {
        out.reason = "it holds the class \"" + *unknown + "\", unknown to this version";
        out.fromALaterBuild = true;
    } else {
        const ParsedJson* rootNode = detail::member(*document, "root");
        const auto tag = rootNode ? detail::tagOf(*rootNode) : std::nullopt;
        if (!tag || *tag != "object") {
            out.reason = "its root is not an object";
        } else {
            out.root = decodeArchivable(*rootNode, 0, out.reason);
        }
    }
    return out;
}
} // namespace

// error is optional and is written only when no root comes back.
std::shared_ptr<Archivable> KeyedArchiver::unarchiveText(const std::string& text, std::string* error) {
    DecodedText decoded = decodeText(text);
    if (!decoded.root && error) *error = decoded.reason;
    return decoded.root;
}

// Returns false without touching the file for a refused name, a kept file or a failed encoding;
// otherwise the write's result.
bool KeyedArchiver::archiveRootObject(const Archivable& root, const std::string& fileName) {
    const auto file = archiveFile(fileName);
    // A kept file is said once, when it was read; every save of the run would repeat it.
    if (!file || file->isKept()) return false;
    auto text = encodeRoot(root);
    return text && file->write(*text);
}

std::shared_ptr<Archivable> KeyedArchiver::unarchiveObjectWithFile(const std::string& fileName) {
    const auto file = archiveFile(fileName);
    if (!file) return nullptr;
    // Nothing when there is no record yet (not an error), and nothing when the file is kept: one
    // this run could not read (unreachable, no permission: it may be there and come back once the
    // place is mended) stays so however well it reads later, as the record in hand is not its own.
    const auto text = file->read();
    if (!text) return nullptr;
    DecodedText decoded = decodeText(*text);
    // A failed decode decides the file's fate here: kept for a later build, or moved aside as
    // damaged.
    if (decoded.root) return decoded.root;
    if (decoded.fromALaterBuild) {
        keepForALaterBuild(*file, decoded.reason);
    } else {
        moveDamagedAside(*file, decoded.reason);
    }
    return nullptr;
}

// A look only: the file is neither kept nor moved aside on failure. Logging is silenced on this
// thread while decoding, so a bad file just gives null.
std::shared_ptr<Archivable> KeyedArchiver::lookAtObjectWithFile(const std::string& fileName) {
    const auto file = archiveFile(fileName);
    if (!file) return nullptr;
    const auto text = file->look();
    if (!text) return nullptr;
    const QuietLogScope quiet;
    const ArchiveLookScope look;
    return decodeText(*text).root;
}

bool KeyedArchiver::isKept(const std::string& fileName) {
    // Checked first so that a refused name answers false without the error line archiveFile would
    // log.
    if (!isPlainFileName(fileName)) return false;
    const auto file = archiveFile(fileName);
    return file && file->isKept();
}

// For a file that decoded but whose root is of the wrong class: it is moved aside like a damaged
// one, or kept if it cannot be moved. A refused name does nothing.
void KeyedArchiver::reportWrongRootClass(const std::string& fileName, const std::string& className) {
    if (const auto file = archiveFile(fileName)) {
        moveDamagedAside(*file, "its root object is a " + className + ", not the expected class");
    }
}

} // namespace plat

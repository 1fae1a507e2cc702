#pragma once
// Keyed archives: an archivable object tree written to a file in the documents folder and read
// back into the same classes. The file is JSON whose every value carries its type, so integers,
// bools, doubles, texts, dates, none, lists, maps and nested objects keep their types and key
// names across the round trip.
//
// Writing is atomic (temporary file, flush, fsync, rename) and owner-only (0600): a failed write
// leaves the previous file as it was. A file that cannot be decoded is moved aside (renamed with
// a ".damaged-<timestamp>" suffix) with a log line and the caller gets "no record" (nullptr);
// it is never overwritten or deleted. A file this build cannot read because a later one wrote it (a
// newer archive version, a class unknown here) is not damaged: the caller gets "no record", the file
// stays where it is, and this process refuses to write over it. So does a file that this run could
// not read at all (unreachable, no permission, an I/O error, larger than a file may be) or that
// cannot be moved aside: the record in it is worth more than the one this run would write. Such a
// file is kept as plat::DataFile keeps it: for the rest of the run it is not read again (a later
// read gets "no record", quietly) nor written over, also once its place is mended and it reads
// well again.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Archivable.h"
#include "platform/Coder.h"
#include "platform/Decoder.h"

namespace plat {

class KeyedArchiver {
public:
    // Builds an object of one class from its archived keys; nullptr (or decoder.fail) when the
    // keys cannot make a valid object.
    using Factory = std::function<std::shared_ptr<Archivable>(Decoder&)>;

    // Registers (or replaces) the factory of a class name. Register explicitly at start-up:
    // a static registrar inside a static library may never be linked in.
    static void registerClass(const std::string& className, Factory factory);
    static bool isClassRegistered(const std::string& className);

    // The archive's text (for files elsewhere, tests and tools).
    static std::string archivedText(const Archivable& root);
    // Decodes archive text; nullptr when it is not a valid archive (reason in *error).
    static std::shared_ptr<Archivable> unarchiveText(const std::string& text, std::string* error = nullptr);

    // Writes the archive to `fileName` in the documents folder. `fileName` is a plain name
    // (no folders). false when nothing was written (the old file stays), also when the file is
    // one kept (see above); that is said once, when the file was read, not at every write.
    static bool archiveRootObject(const Archivable& root, const std::string& fileName);
    // Whether this process keeps `fileName` and writes nothing over it.
    static bool isKept(const std::string& fileName);
    // Reads `fileName` from the documents folder. nullptr when the file is missing (no log line),
    // damaged (moved aside, logged) or from a later version (left in place, logged).
    static std::shared_ptr<Archivable> unarchiveObjectWithFile(const std::string& fileName);
    // As above, and a root of another class than T also counts as damaged.
    template <class T>
    static std::shared_ptr<T> unarchiveObjectOfClassWithFile(const std::string& fileName) {
        auto root = unarchiveObjectWithFile(fileName);
        if (!root) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(root);
        if (!typed) reportWrongRootClass(fileName, root->archiveClassName());
        return typed;
    }

    // Reads `fileName` for a look, by a reader that is not the file's owner in this run: the
    // object as the file holds it now, built by its classes for a look (Decoder::isForALook), and
    // nothing else changes: a damaged file is not moved, a file that cannot be read is not kept,
    // and the look says no line (the owner's own read said what there was to say). nullptr for
    // anything but a readable archive whose root is a T: missing, kept, unreadable, damaged.
    template <class T>
    static std::shared_ptr<T> lookAtObjectOfClassWithFile(const std::string& fileName) {
        return std::dynamic_pointer_cast<T>(lookAtObjectWithFile(fileName));
    }
    static std::shared_ptr<Archivable> lookAtObjectWithFile(const std::string& fileName);

private:
    static void reportWrongRootClass(const std::string& fileName, const std::string& className);
};

} // namespace plat

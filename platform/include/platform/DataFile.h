#pragma once
// A file of the data folder, read whole and written whole (atomically, owner-only), under the one
// rule every reader and writer of the data folder follows: a file that is there but that this run
// could not read (any failure but "no such file": a file or a folder without permission on its
// way, a file where one of its folders belongs, the data folder itself a file, no read permission,
// a folder or a pipe in its place, larger than a file may be) is kept. A kept file is left exactly
// as it is for the rest of the run (the process): it is neither read again, nor written over, nor
// moved, also once the player mends its place and it reads well again, because what the run holds
// in memory is not what the file holds. The owner goes on in memory. One log line says so, once per
// run however often the file is read or written; a fault of a folder on its way is said once for
// that place, with what is not saved there, and the other files it keeps at debug level.
//
// A file that is written before this run has read it is read first: one found unreachable then is
// kept as well. Content that reads but does not make sense is the owner's to judge: it moves such a
// file aside (moveAside), or keeps it (keep) when it cannot be moved or comes from a later version.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/Paths.h"

namespace plat {

class DataFile {
public:
    // `relativePath`: where the file lies in the data folder ("vendor-identifier",
    // "Documents/current_player.file"). `owner` names who keeps it in the log line. A larger
    // file than `maxBytes` is refused unread (kept).
    DataFile(std::string relativePath, std::string owner, std::size_t maxBytes = kMaxReadBytes);

    // The path in the data folder in force now.
    std::string path() const;
    // The whole file; nullopt when there is none (no log line) or it is kept. With `oversize`, a
    // file larger than the limit is not kept but left to the owner to judge: nullopt, and why in
    // *oversize (the owner says it, and moves the file aside).
    std::optional<std::string> read(std::string* oversize = nullptr) const;
    // The whole file for a look, by a reader that is not the file's owner in this run (the
    // prompts reading the stored progress): nothing this run knows of the file changes. A file
    // it cannot read is not kept for it, and one not read yet is still judged by its first read.
    // nullopt, quietly, when it is missing, kept, unreadable or larger than the limit.
    std::optional<std::string> look() const;
    // Writes the file unless it is kept. False when nothing was written: kept (quietly), or the
    // write failed (logged by the write; the old file stays).
    bool write(const std::string& contents) const;
    // Whether this run keeps the file and does nothing to it.
    bool isKept() const;
    // Keeps a file that was read but must not be written over (the owner says why). True the
    // first time.
    bool keep() const;
    // Moves a file whose content makes no sense aside (see moveFileAside) so that a new one can be
    // made; nullopt when it is kept or could not be moved.
    std::optional<std::string> moveAside() const;

private:
    std::string relativePath_;
    std::string owner_;
    std::size_t maxBytes_;
};

} // namespace plat

#pragma once
// A file of the data folder that a service reads whole and writes whole after each change
// (atomically, owner-only), under the rule the player's archive follows: a file that is there but
// cannot be read (no read permission, a folder or a pipe in its place, larger than a file may be)
// is kept as it is and neither read again nor written over for the rest of the run (the services
// go on with what they hold in memory, which a later read would not match). One log line says
// so, once per run however often the file is read or written. Content that reads but does not
// make sense is the service's to judge (it moves such a file aside with moveFileAside and never
// writes over it unread).
#include <optional>
#include <string>

namespace plat {

class DataFile {
public:
    // `fileName`: a plain name in the data folder. `owner` names who keeps it in the log line.
    DataFile(std::string fileName, std::string owner);

    // The path in the data folder in force now.
    std::string path() const;
    // The whole file; nullopt when there is none (no log line) or it is kept.
    std::optional<std::string> read() const;
    // Writes the file unless it is kept. False when nothing was written: kept (quietly), or the
    // write failed (logged by the write; the old file stays).
    bool write(const std::string& contents) const;
    // Whether this process keeps the file (found unreadable) and writes nothing over it.
    bool isKept() const;

private:
    std::string fileName_;
    std::string owner_;
};

} // namespace plat

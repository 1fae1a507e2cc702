#include "platform/DataFile.h"

#include <mutex>
#include <set>

#include "FileFaultLog.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace plat {
namespace {

// The paths found unreadable in this process. Services may read from other threads.
struct KeptPaths {
    std::mutex mutex;
    std::set<std::string> paths;
};

KeptPaths& keptPaths() {
    static auto* kept = new KeptPaths();
    return *kept;
}

// True the first time the path is kept in this process.
bool keep(const std::string& path) {
    std::lock_guard lock(keptPaths().mutex);
    return keptPaths().paths.insert(path).second;
}

bool isKeptPath(const std::string& path) {
    std::lock_guard lock(keptPaths().mutex);
    return keptPaths().paths.contains(path);
}

} // namespace

DataFile::DataFile(std::string fileName, std::string owner) : fileName_(std::move(fileName)), owner_(std::move(owner)) {}

std::string DataFile::path() const { return joinPath(dataDirectory(), fileName_); }

std::optional<std::string> DataFile::read() const {
    const std::string where = path();
    // Kept for this run: not read again, so the log line is said once.
    if (isKeptPath(where)) return std::nullopt;
    FileRead read = tryReadFile(where);
    if (read.contents || read.missing) return std::move(read.contents);
    if (keep(where)) {
        log(FileFaultLog::levelOfReadFault(where),
            format("{}: {} cannot be read ({}); it stays as it is and is not written over in this run, which goes "
                   "on in memory",
                   owner_, where, read.problem));
    }
    return std::nullopt;
}

bool DataFile::write(const std::string& contents) const {
    const std::string where = path();
    if (isKeptPath(where)) return false;
    return writeFileAtomically(where, contents, 0600);
}

bool DataFile::isKept() const { return isKeptPath(path()); }

} // namespace plat

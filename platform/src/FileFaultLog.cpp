#include "FileFaultLog.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <utility>

#include "platform/Paths.h"

namespace plat {
namespace {

// Files are written from worker threads too (decoded pictures).
struct SaidFaults {
    std::mutex mutex;
    std::set<std::pair<std::string, int>> said;  // (where, errno)
    std::optional<std::string> unusableDataFolder;
};

SaidFaults& saidFaults() {
    static auto* faults = new SaidFaults();
    return *faults;
}

// Where an environment fault met at `path` lies: the program's own folder it lies in or above
// (a file where the data folder's parent belongs spoils every save of it), else its folder.
std::string whereTheEnvironmentFaultLies(const std::string& path) {
    for (const std::string& folder : {dataDirectory(), cacheDirectory()}) {
        if (isPathInside(path, folder) || isPathInside(folder, path)) return folder;
    }
    return parentDirectory(path);
}

} // namespace

bool FileFaultLog::isEnvironmentFault(int error) {
    switch (error) {
        case EROFS:   // a read-only file system
        case ENOSPC:  // a full one
        case EDQUOT:  // the user's quota spent
        case EIO:     // the device failing
        case EACCES:  // a folder without permission
        case EPERM:
        case ENOTDIR:  // a file where a folder belongs
        case EMFILE:   // no file descriptor left
        case ENFILE:
            return true;
        default:
            return false;
    }
}

LogLevel FileFaultLog::levelOfWriteFault(const std::string& path, int error) {
    std::string where = isEnvironmentFault(error) ? whereTheEnvironmentFaultLies(path) : path;
    SaidFaults& faults = saidFaults();
    const std::lock_guard lock(faults.mutex);
    // A folder above the unusable data folder (a file in its place) is why it was said unusable.
    const auto& unusable = faults.unusableDataFolder;
    if (unusable && (isPathInside(path, *unusable) || isPathInside(*unusable, path))) return LogLevel::Debug;
    return faults.said.emplace(std::move(where), error).second ? LogLevel::Error : LogLevel::Debug;
}

LogLevel FileFaultLog::levelOfReadFault(const std::string& path) {
    return isInUnusableDataFolder(path) ? LogLevel::Debug : LogLevel::Error;
}

void FileFaultLog::setUnusableDataFolder(std::optional<std::string> folder) {
    SaidFaults& faults = saidFaults();
    const std::lock_guard lock(faults.mutex);
    faults.unusableDataFolder = std::move(folder);
}

bool FileFaultLog::isInUnusableDataFolder(const std::string& path) {
    SaidFaults& faults = saidFaults();
    const std::lock_guard lock(faults.mutex);
    return faults.unusableDataFolder && isPathInside(path, *faults.unusableDataFolder);
}

void FileFaultLog::forget() {
    SaidFaults& faults = saidFaults();
    const std::lock_guard lock(faults.mutex);
    faults.said.clear();
    faults.unusableDataFolder.reset();
}

} // namespace plat

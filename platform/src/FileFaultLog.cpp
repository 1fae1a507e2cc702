#include "FileFaultLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "platform/Paths.h"

namespace plat {
namespace {

enum class PlaceKind {
    File,            // a fault of one file alone
    Folder,          // the cache folder, or a folder outside the program's own
    DataFolder,      // the data folder whole: itself, or a folder above it
    DataFolderFiles, // the files kept in the data folder itself
    DataFolderPart,  // one folder of the data folder and all below it
};

// Where a fault lies: it is said once per place.
struct Place {
    PlaceKind kind = PlaceKind::File;
    std::string where;
    std::string unsaved;  // a place of the data folder: what is not saved there (FileFaultLog::Saying)
};

// Files are written from worker threads too (decoded pictures).
struct SaidFaults {
    std::mutex mutex;
    std::set<std::tuple<PlaceKind, std::string, int>> said;  // (kind, where, errno)
    std::optional<std::string> unusableDataFolder;
};

SaidFaults& saidFaults() {
    static auto* faults = new SaidFaults();
    return *faults;
}

// What the player keeps in a folder of the data folder, as the player knows it; empty: not told.
std::string keptIn(const std::string& folderName) {
    if (folderName == "Documents") return "the player's progress";
    if (folderName == "Preferences") return "the settings";
    if (folderName == "Keychain") return "the services' secure items";
    return {};
}

Place wholeDataFolder(const std::string& data) {
    return {PlaceKind::DataFolder, data,
            "nothing in the data folder is saved while this lasts, neither settings nor progress"};
}

// The place of an environment fault met at `subject`: the file a write failed for, or
// (`isFolder`) the folder that could not be made or used.
Place placeOfEnvironmentFault(const std::string& subject, bool isFolder) {
    const std::string data = dataDirectory();
    // The data folder itself, or a folder above it (a file in its place): every save meets it.
    if (isPathInside(data, subject)) return wholeDataFolder(data);
    if (isPathInside(subject, data)) {
        const std::string inside = subject.substr(std::min(subject.size(), joinPath(data, "").size()));
        if (inside.empty()) return wholeDataFolder(data);
        const auto slash = inside.find('/');
        if (slash == std::string::npos && !isFolder) {
            return {PlaceKind::DataFolderFiles, data,
                    "none of the files kept in the data folder itself (outside its folders) is saved while this lasts"};
        }
        const std::string name = inside.substr(0, slash);
        const std::string kept = keptIn(name);
        return {PlaceKind::DataFolderPart, joinPath(data, name),
                format("nothing in {}/ of the data folder is saved while this lasts{}", name,
                       kept.empty() ? std::string() : ", not " + kept)};
    }
    const std::string cache = cacheDirectory();
    if (isPathInside(subject, cache) || isPathInside(cache, subject)) return {PlaceKind::Folder, cache, {}};
    return {PlaceKind::Folder, parentDirectory(subject), {}};
}

FileFaultLog::Saying sayAt(Place place, const std::string& subject, int error) {
    SaidFaults& faults = saidFaults();
    const std::lock_guard lock(faults.mutex);
    // A folder above the unusable data folder (a file in its place) is why it was said unusable.
    const auto& unusable = faults.unusableDataFolder;
    if (unusable && (isPathInside(subject, *unusable) || isPathInside(*unusable, subject))) {
        return {LogLevel::Debug, {}};
    }
    if (!faults.said.emplace(place.kind, std::move(place.where), error).second) return {LogLevel::Debug, {}};
    return {LogLevel::Error, std::move(place.unsaved)};
}

FileFaultLog::Saying say(const std::string& subject, bool isFolder, int error) {
    return sayAt(FileFaultLog::isEnvironmentFault(error) ? placeOfEnvironmentFault(subject, isFolder)
                                                         : Place{PlaceKind::File, subject, {}},
                 subject, error);
}

// Whether a folder can be passed through: it is one, and may be searched.
bool isPassableFolder(const std::string& folder) {
    struct stat info{};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder.c_str(), X_OK) == 0;
}

// The first folder on the way from the data folder down to `path` (a file in it) that cannot be
// passed: the data folder itself (or what stands above it), or one of its folders. nullopt when
// the way is open, or `path` lies outside the data folder.
std::optional<std::string> folderInTheWay(const std::string& path) {
    const std::string data = dataDirectory();
    if (path == data || !isPathInside(path, data)) return std::nullopt;
    std::string folder = data;
    std::string rest = path.substr(joinPath(data, "").size());
    for (;;) {
        if (!isPassableFolder(folder)) return folder;
        const auto slash = rest.find('/');
        if (slash == std::string::npos) return std::nullopt;
        folder = joinPath(folder, rest.substr(0, slash));
        rest = rest.substr(slash + 1);
    }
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

FileFaultLog::Saying FileFaultLog::sayWriteFault(const std::string& file, int error) { return say(file, false, error); }

FileFaultLog::Saying FileFaultLog::sayFolderFault(const std::string& folder, int error) {
    return say(folder, true, error);
}

FileFaultLog::Saying FileFaultLog::sayReadFault(const std::string& file, int error) {
    if (isEnvironmentFault(error)) {
        if (const auto folder = folderInTheWay(file)) return sayAt(placeOfEnvironmentFault(*folder, true), file, error);
    }
    return sayAt(Place{PlaceKind::File, file, {}}, file, error);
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

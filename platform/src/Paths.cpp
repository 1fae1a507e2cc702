#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "FileFaultLog.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace plat {

namespace {

std::optional<std::string>& dataDirectoryOverride() {
    static auto* value = new std::optional<std::string>();
    return *value;
}

// The data folder whose lock this process holds: the descriptor carries the flock, so the lock
// goes with the process however it ends.
struct FolderLock {
    std::string folder;
    int fd = -1;
};

FolderLock& heldFolderLock() {
    static auto* lock = new FolderLock();
    return *lock;
}

// The data folder another copy of the program holds: this process writes nothing into it.
std::optional<std::string>& lockedOutFolder() {
    static auto* value = new std::optional<std::string>();
    return *value;
}

bool isLockedOut(const std::string& path) { return lockedOutFolder() && isPathInside(path, *lockedOutFolder()); }

void releaseFolderLock() {
    FolderLock& held = heldFolderLock();
    if (held.fd >= 0) ::close(held.fd);  // closing the last descriptor drops the flock
    held = FolderLock{};
}

enum class LockResult { Held, HeldByAnotherCopy, Unavailable };

LockResult lockFolder(const std::string& directory) {
    FolderLock& held = heldFolderLock();
    if (held.fd >= 0 && held.folder == directory) return LockResult::Held;
    releaseFolderLock();
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LockResult::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? LockResult::HeldByAnotherCopy : LockResult::Unavailable;
    }
    held = FolderLock{directory, fd};
    return LockResult::Held;
}

WriteFaultInjector& faultInjector() {
    static auto* injector = new WriteFaultInjector();
    return *injector;
}

bool injectedFailure(WriteStep step, const std::string& path) {
    const auto& injector = faultInjector();
    return injector && injector(step, path);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string errnoText(int error) { return std::strerror(error); }

// Temporary files of a write are ".<name>.tmp-<pid>-XXXXXX": hidden, unique per writer, and the
// pid tells a later writer whether the one that made it is still alive.
std::string temporaryPrefix(const std::string& path) { return "." + fileNameOf(path) + ".tmp-"; }

constexpr char kTemporaryMarker[] = ".tmp-";
constexpr std::size_t kTemporaryUniqueLength = 6;  // the XXXXXX of mkostemp

bool processIsGone(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// The wall-clock second the process started, from /proc; nullopt when it cannot be told.
std::optional<long long> processStartSecond(long pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const auto commandEnd = stat.rfind(')');  // the command name may hold spaces and parentheses
    if (commandEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(commandEnd + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int number = 3; fields >> field; ++number) {  // the fields after the name start at the third
        if (number == 22) {
            startTicks = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    std::ifstream kernelStat("/proc/stat");
    long long bootSecond = -1;
    for (std::string line; std::getline(kernelStat, line);) {
        if (line.rfind("btime ", 0) == 0) bootSecond = std::atoll(line.c_str() + 6);
    }
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (startTicks == 0 || bootSecond < 0 || ticksPerSecond <= 0) return std::nullopt;
    return bootSecond + static_cast<long long>(startTicks / static_cast<unsigned long long>(ticksPerSecond));
}

// A live process that started after the temporary file was last written is not its writer: the
// writer's process id was reused.
bool startedAfterWriting(long pid, const std::string& temporary) {
    struct stat info{};
    if (::lstat(temporary.c_str(), &info) != 0) return false;
    const auto started = processStartSecond(pid);
    return started && *started > static_cast<long long>(info.st_mtime) + 1;
}

// The writer's process id of a temporary file named by temporaryPrefix() of some file, or nullopt
// for any other name.
std::optional<long> writerOfTemporary(const std::string& name) {
    const auto marker = name.rfind(kTemporaryMarker);
    if (name.size() < 2 || name.front() != '.' || marker == std::string::npos || marker < 2) return std::nullopt;
    const char* digits = name.c_str() + marker + std::strlen(kTemporaryMarker);
    if (!std::isdigit(static_cast<unsigned char>(*digits))) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == nullptr || *end != '-' || std::strlen(end + 1) != kTemporaryUniqueLength) return std::nullopt;
    return pid;
}

// Whether the writer of a temporary file can no longer rename it. At start this process has
// written nothing yet, so a temporary bearing its own process id is another run's (ids are reused).
bool writerCannotRenameIt(long pid, const std::string& temporary, bool atStart) {
    if (processIsGone(pid)) return true;
    if (pid == static_cast<long>(::getpid())) return atStart;
    return startedAfterWriting(pid, temporary);
}

// Removes the temporary files of earlier writes of `path` whose writer died before its rename.
void removeLeftoverTemporaries(const std::string& directory, const std::string& path) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return;
    const std::string prefix = temporaryPrefix(path);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0) continue;
        const auto pid = writerOfTemporary(name);
        const std::string temporary = joinPath(directory, name);
        if (pid && writerCannotRenameIt(*pid, temporary, false)) ::unlink(temporary.c_str());
    }
    ::closedir(folder);
}

// Removes, in `directory` and (while `depth` allows) its folders, every regular file named as our
// temporaries are whose writer can no longer rename it.
void removeLeftoverTemporariesBelow(const std::string& directory, int depth) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string child = joinPath(directory, name);
        struct stat info{};
        if (::lstat(child.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            if (depth > 0) folders.push_back(child);
            continue;
        }
        const auto pid = S_ISREG(info.st_mode) ? writerOfTemporary(name) : std::nullopt;
        if (pid && writerCannotRenameIt(*pid, child, true) && ::unlink(child.c_str()) == 0) {
            logInfo("Removed {}, a temporary file of a save that did not finish", child);
        }
    }
    ::closedir(folder);
    for (const auto& child : folders) removeLeftoverTemporariesBelow(child, depth - 1);
}

// A folder that could not be made: a file stands in its place (error ENOTDIR), or mkdir's error.
struct FolderProblem {
    std::string folder;
    int error = 0;
    bool fileInItsPlace = false;
};

std::string describe(const FolderProblem& problem) {
    return problem.fileInItsPlace ? format("Cannot use {} as a folder: it is not a folder", problem.folder)
                                  : format("Cannot create folder {}: {}", problem.folder, errnoText(problem.error));
}

// The end of the first line of a fault of the environment: in the data folder, what is not saved
// in the place it spoils.
std::string unsavedText(const FileFaultLog::Saying& saying) {
    if (saying.unsaved.empty()) return {};
    return "; " + saying.unsaved + " (said once: later saves there that meet it are logged at debug level)";
}

bool reported(const std::optional<FolderProblem>& problem) {
    if (!problem) return true;
    const FileFaultLog::Saying saying = FileFaultLog::sayFolderFault(problem->folder, problem->error);
    log(saying.level, describe(*problem) + unsavedText(saying));
    return false;
}

// Makes the folder (and, `withParents`, the missing folders above it) without a log line.
std::optional<FolderProblem> makeDirectory(const std::string& path, unsigned mode, bool withParents) {
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return std::nullopt;
        return FolderProblem{path, ENOTDIR, true};
    }
    const std::string parent = parentDirectory(path);
    if (withParents && parent != path) {
        if (auto problem = makeDirectory(parent, mode, true)) return problem;
    }
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) {
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::nullopt;
        return FolderProblem{path, ENOTDIR, true};
    }
    return FolderProblem{path, errno, false};
}

bool ensureParentOnly(const std::string& directory) { return reported(makeDirectory(directory, 0755, false)); }

bool writeAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename is done either way
    ::close(fd);
}

std::string timestampText(double date) {
    const auto seconds = static_cast<std::time_t>(date);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields);
    return text;
}

} // namespace

std::string dataDirectory() {
    if (dataDirectoryOverride()) return *dataDirectoryOverride();
    std::string dir = environment("ZELVANE_DATA_DIR");
    if (!dir.empty()) return dir;
    dir = environment("XDG_DATA_HOME");
    if (!dir.empty() && dir.front() == '/') return joinPath(dir, "zelvane");
    return joinPath(homeDirectory(), ".local/share/zelvane");
}

std::string documentsDirectory() { return joinPath(dataDirectory(), kDocumentsFolderName); }

std::string cacheDirectory() {
    const std::string own = environment("ZELVANE_CACHE_DIR");
    if (!own.empty()) return own;
    // A relative XDG_CACHE_HOME is invalid and ignored, as for XDG_DATA_HOME.
    const std::string xdg = environment("XDG_CACHE_HOME");
    if (!xdg.empty() && xdg.front() == '/') return joinPath(xdg, "zelvane");
    return joinPath(homeDirectory(), ".cache/zelvane");
}

void setDataDirectoryOverride(std::optional<std::string> directory) {
    dataDirectoryOverride() = std::move(directory);
    FileFaultLog::forget();
    lockedOutFolder().reset();
    releaseFolderLock();
}

bool hasDataDirectoryOverride() { return dataDirectoryOverride().has_value(); }

namespace {

// Takes the folder's lock; false when another copy holds it (nothing is written into the folder
// by this process then).
bool lockDataDirectory(const std::string& directory) {
    switch (lockFolder(directory)) {
        case LockResult::Held:
            lockedOutFolder().reset();
            return true;
        case LockResult::HeldByAnotherCopy:
            lockedOutFolder() = directory;
            return false;
        case LockResult::Unavailable:
            break;
    }
    // A file system without locks: saving as before beats saving nothing.
    return true;
}

} // namespace

DataFolderState claimDataDirectory() {
    const std::string directory = dataDirectory();
    std::string problem;
    struct stat info{};
    if (::stat(directory.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        problem = "is a file, not a folder";
    } else if (const auto failed = makeDirectory(directory, 0700, true)) {
        problem = failed->fileInItsPlace ? "cannot be created (" + failed->folder + " is a file, not a folder)"
                                         : "cannot be created (" + failed->folder + ": " + errnoText(failed->error) + ")";
    } else if (!lockDataDirectory(directory)) {
        // Before the write test: the copy that holds the folder finds nothing of this one in it.
        FileFaultLog::setUnusableDataFolder(std::nullopt);
        return DataFolderState::InUseByAnotherCopy;
    } else {
        // Writing is the only true test (permissions, read-only mounts, a full disk).
        std::string probe = joinPath(directory, ".write-check-XXXXXX");
        const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
        if (fd < 0) {
            problem = "cannot be written (" + errnoText(errno) + ")";
        } else {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    if (problem.empty()) {
        FileFaultLog::setUnusableDataFolder(std::nullopt);
        return DataFolderState::Usable;
    }
    if (!FileFaultLog::isInUnusableDataFolder(directory)) {
        logError("The data folder {} {}: settings and progress will not be saved (choose another folder with "
                 "ZELVANE_DATA_DIR)",
                 directory, problem);
        FileFaultLog::setUnusableDataFolder(directory);
    }
    return DataFolderState::Unusable;
}

bool checkDataDirectory() {
    const bool saidBefore = lockedOutFolder() == dataDirectory();
    const DataFolderState state = claimDataDirectory();
    if (state == DataFolderState::InUseByAnotherCopy && !saidBefore) {
        logError("Another copy of the game is using the data folder {}: this copy runs without saving settings or "
                 "progress",
                 dataDirectory());
    }
    return state == DataFolderState::Usable;
}

void removeLeftoverTemporaryFiles() {
    // The data folder and the folders the program writes in it (settings, secure items, documents).
    removeLeftoverTemporariesBelow(dataDirectory(), 1);
}

void removeLeftoverTemporaryFilesIn(const std::string& folder) { removeLeftoverTemporariesBelow(folder, 0); }

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::string parentDirectory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isPathInside(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(joinPath(folder, ""), 0) == 0;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ensureDirectory(const std::string& path, unsigned mode) { return reported(makeDirectory(path, mode, true)); }

bool fileExists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

FileRead tryReadFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Non-blocking open: opening a pipe with no writer would otherwise wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        if (!result.missing) {
            result.error = errno;
            result.problem = "cannot open it: " + errnoText(errno);
        }
        return result;
    }
    auto refuse = [&](const std::string& why) {
        result.problem = why;
        ::close(fd);
        return result;
    };
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
        return refuse(errnoText(result.error));
    }
    if (!S_ISREG(info.st_mode)) return refuse("it is not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.tooLarge = true;
        return refuse(format("it holds {} bytes, more than the {} a file may have", info.st_size, maxBytes));
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            return refuse(errnoText(result.error));
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            result.tooLarge = true;
            return refuse(format("it grew beyond the {} bytes a file may have", maxBytes));
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    result.contents = std::move(contents);
    return result;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    FileRead read = tryReadFile(path, maxBytes);
    if (!read.contents && !read.missing) {
        log(FileFaultLog::levelOfReadFault(path), format("Cannot read {}: {}", path, read.problem));
    }
    return std::move(read.contents);
}

namespace {

// Parts of a file lying within this many bytes of each other are read in one call.
constexpr std::uint64_t kOneReadSpanBytes = std::uint64_t{1} << 20;

// Reads `out.size()` bytes at `offset` of the open file; why not, or empty when all came.
std::string readAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errnoText(errno);
        if (got == 0) return "it ended early";
        done += static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace

bool readFileParts(const std::string& path, std::uint64_t fileBytes, std::span<const FilePart> parts) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) logError("Cannot open {}: {}", path, errnoText(errno));
        return false;
    }
    auto refuse = [&](const std::string& why) {
        logError("Cannot read {}: {}", path, why);
        ::close(fd);
        return false;
    };
    struct stat info{};
    if (::fstat(fd, &info) != 0) return refuse(errnoText(errno));
    if (!S_ISREG(info.st_mode)) return refuse("it is not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) != fileBytes) {
        return refuse(format("it holds {} bytes, not the {} expected", info.st_size, fileBytes));
    }
    std::uint64_t first = fileBytes, end = 0;
    for (const FilePart& part : parts) {
        if (part.offset > fileBytes || part.out.size() > fileBytes - part.offset) {
            return refuse(format("{} bytes at {} lie beyond its end", part.out.size(), part.offset));
        }
        first = std::min(first, part.offset);
        end = std::max<std::uint64_t>(end, part.offset + part.out.size());
    }
    // Parts close together (the rows of a cell of a sheet) are read in one call over the bytes
    // they lie in: a call for each costs more than the bytes between them.
    if (parts.size() > 1 && end > first && end - first <= kOneReadSpanBytes) {
        std::vector<std::uint8_t> span(static_cast<std::size_t>(end - first));
        if (const std::string why = readAt(fd, first, span); !why.empty()) return refuse(why);
        for (const FilePart& part : parts) {
            std::copy_n(span.begin() + static_cast<std::ptrdiff_t>(part.offset - first), part.out.size(), part.out.begin());
        }
    } else {
        for (const FilePart& part : parts) {
            if (const std::string why = readAt(fd, part.offset, part.out); !why.empty()) return refuse(why);
        }
    }
    ::close(fd);
    return true;
}

bool readFileExactly(const std::string& path, std::span<std::uint8_t> out) {
    const FilePart whole{0, out};
    return readFileParts(path, out.size(), std::span<const FilePart>(&whole, 1));
}

bool writeFileAtomically(const std::string& path, const std::string& contents, unsigned mode,
                         FolderCreation folders) {
    if (isLockedOut(path)) return false;  // said once, when the lock was found taken
    const std::string directory = parentDirectory(path);
    const bool haveFolder =
        folders == FolderCreation::WithParents ? ensureDirectory(directory) : ensureParentOnly(directory);
    if (!haveFolder) return false;
    std::string temporary = joinPath(directory, temporaryPrefix(path) + std::to_string(::getpid()) + "-XXXXXX");

    auto failWith = [&](const char* what, int error, int fd, bool created) {
        if (fd >= 0) ::close(fd);
        if (created) ::unlink(temporary.c_str());
        const FileFaultLog::Saying saying = FileFaultLog::sayWriteFault(path, error);
        std::string said = unsavedText(saying);
        if (said.empty() && saying.level == LogLevel::Error && FileFaultLog::isEnvironmentFault(error)) {
            said = " (said once: later saves that meet it are logged at debug level)";
        }
        log(saying.level,
            format("Cannot write {} ({}): {}; the previous file is kept{}", path, what, errnoText(error), said));
        return false;
    };

    // mkostemp makes a new file with O_EXCL: it never opens, follows or truncates an existing one.
    if (injectedFailure(WriteStep::Open, path)) return failWith("open", EACCES, -1, false);
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return failWith("open", errno, -1, false);
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return failWith("chmod", errno, fd, true);
    if (injectedFailure(WriteStep::Write, path)) return failWith("write", ENOSPC, fd, true);
    if (!writeAll(fd, contents)) return failWith("write", errno, fd, true);
    if (injectedFailure(WriteStep::Sync, path)) return failWith("fsync", EIO, fd, true);
    if (::fsync(fd) != 0) return failWith("fsync", errno, fd, true);
    if (::close(fd) != 0) return failWith("close", errno, -1, true);
    if (injectedFailure(WriteStep::Rename, path)) return failWith("rename", EACCES, -1, true);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return failWith("rename", errno, -1, true);
    syncDirectory(directory);
    removeLeftoverTemporaries(directory, path);
    return true;
}

std::optional<std::string> moveFileAside(const std::string& path) {
    if (isLockedOut(path)) return std::nullopt;  // the copy that holds the folder owns its files
    const std::string base = path + ".damaged-" + timestampText(processClock().now());
    std::string target = base;
    for (int counter = 1; fileExists(target); ++counter) target = base + "-" + std::to_string(counter);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        logError("Cannot move the damaged file {} aside: {}", path, errnoText(errno));
        return std::nullopt;
    }
    return target;
}

void setWriteFaultInjector(WriteFaultInjector injector) { faultInjector() = std::move(injector); }

} // namespace plat

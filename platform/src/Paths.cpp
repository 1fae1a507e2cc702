#include "platform/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace plat {

namespace {

std::optional<std::string>& dataDirectoryOverride() {
    static auto* value = new std::optional<std::string>();
    return *value;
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

std::string parentDirectory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string errnoText(int error) { return std::strerror(error); }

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

std::string documentsDirectory() { return joinPath(dataDirectory(), "Documents"); }

void setDataDirectoryOverride(std::optional<std::string> directory) { dataDirectoryOverride() = std::move(directory); }

std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ensureDirectory(const std::string& path, unsigned mode) {
    struct stat info{};
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const std::string parent = parentDirectory(path);
    if (parent != path && !ensureDirectory(parent, mode)) return false;
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST) {
        return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    logError("Cannot create folder {}: {}", path, errnoText(errno));
    return false;
}

bool fileExists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) logError("Cannot open {}: {}", path, errnoText(errno));
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            logError("Cannot read {}: {}", path, errnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return contents;
}

bool writeFileAtomically(const std::string& path, const std::string& contents, unsigned mode) {
    const std::string directory = parentDirectory(path);
    if (!ensureDirectory(directory)) return false;
    const std::string temporary = path + ".tmp";

    auto failWith = [&](const char* what, int error, int fd) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        logError("Cannot write {} ({}): {}; the previous file is kept", path, what, errnoText(error));
        return false;
    };

    // A stale temporary file of an interrupted write is simply replaced; O_NOFOLLOW keeps a
    // planted link from redirecting the write.
    if (injectedFailure(WriteStep::Open, path)) return failWith("open", EACCES, -1);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        const int error = errno;
        // Do not unlink here: the temporary path may be something that is not ours (a folder).
        logError("Cannot write {} (open): {}; the previous file is kept", path, errnoText(error));
        return false;
    }
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return failWith("chmod", errno, fd);
    if (injectedFailure(WriteStep::Write, path)) return failWith("write", ENOSPC, fd);
    if (!writeAll(fd, contents)) return failWith("write", errno, fd);
    if (injectedFailure(WriteStep::Sync, path)) return failWith("fsync", EIO, fd);
    if (::fsync(fd) != 0) return failWith("fsync", errno, fd);
    if (::close(fd) != 0) return failWith("close", errno, -1);
    if (injectedFailure(WriteStep::Rename, path)) return failWith("rename", EACCES, -1);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return failWith("rename", errno, -1);
    syncDirectory(directory);
    return true;
}

std::optional<std::string> moveFileAside(const std::string& path) {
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

/*
 * Decides whether a D-Bus session bus can be reached by trying, in turn, a given bus address, a
 * socket named bus in the runtime folder, and an executable dbus-launch on a colon-separated
 * search path. It returns a reason only when all three fail.
 */
#include "dbus/SessionBusLookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

namespace dbus {

namespace {

// Null and empty strings both count as not given.
bool given(const char* text) { return text != nullptr && *text != '\0'; }

bool isSocket(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool onSearchPath(const char* searchPath, const std::string& program) {
    if (!given(searchPath)) return false;
    std::istringstream folders(searchPath);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry, as in "/usr/bin::/bin", stands for the current folder, so it is checked
        // as "./dbus-launch".
        if (isExecutableFile((folder.empty() ? std::string(".") : folder) + "/" + program)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> sessionBusMissing(const char* busAddress, const char* runtimeFolder, const char* searchPath) {
    if (given(busAddress)) return std::nullopt;
    if (given(runtimeFolder) && isSocket(std::string(runtimeFolder) + "/bus")) return std::nullopt;
    if (onSearchPath(searchPath, "dbus-launch")) return std::nullopt;
    return "no DBUS_SESSION_BUS_ADDRESS, no bus socket in the runtime folder and no dbus-launch to start one";
}

}  // namespace dbus

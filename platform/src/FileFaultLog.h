#pragma once
// What the program's file operations have said of their faults this run. A fault of the
// environment (a read-only or full file system, a folder without permission, a file where a folder
// belongs) comes back at every save of every file while it lasts: it is said once per run at error
// level, then at debug level. Such a fault is its error number and where it lies: the data folder
// for anything in or above it, the cache folder the same, otherwise the file's own folder. Any
// other fault belongs to its file alone (a folder in the file's place) and is said once for that
// file. The data folder that the start found unusable has been said whole: every fault in it, or
// in a folder above it, is said at debug level.
#include <optional>
#include <string>

#include "platform/Log.h"

namespace plat {

class FileFaultLog {
public:
    // The level to say a write's fault at, and the fault counted as said. `error`: the errno of
    // the step that failed (ENOTDIR for a file found where a folder belongs).
    static LogLevel levelOfWriteFault(const std::string& path, int error);
    // Whether a write's fault is one of the environment's, which later writes elsewhere meet too.
    static bool isEnvironmentFault(int error);
    // The level to say a read's fault at: each file's is its own, but inside the unusable data
    // folder it is said already.
    static LogLevel levelOfReadFault(const std::string& path);

    // The data folder the start found unusable and said so; nullopt: none.
    static void setUnusableDataFolder(std::optional<std::string> folder);
    static bool isInUnusableDataFolder(const std::string& path);
    // Another data folder in force: nothing of its faults said yet.
    static void forget();
};

} // namespace plat

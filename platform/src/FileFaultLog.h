#pragma once
// What the program's file operations have said of their faults this run. A fault of the
// environment (a read-only or full file system, a folder without permission, a file where a folder
// belongs) comes back at every save while it lasts: it is said once per run for each place it
// spoils, at error level, and at debug level whenever a save in that place meets it again.
//
// A place is what the player mends apart from the others: in the data folder, each of its folders
// (Documents/, Preferences/, Keychain/...: whatever lies in or below one is that folder's), the
// files kept in the data folder itself (vendor-identifier...), and the data folder whole (a fault
// of the folder itself or of a folder above it spoils every save). The first line of each names the
// place and what is not saved there, so a second spoiled place is never hidden behind the first.
// The cache folder is one place whole; outside both, the place is the file's own folder. Any other
// fault belongs to its file alone (a folder in the file's place) and is said once for that file.
// The data folder that the start found unusable has been said whole: every fault in it, or in a
// folder above it, is said at debug level.
#include <optional>
#include <string>

#include "platform/Log.h"

namespace plat {

class FileFaultLog {
public:
    // How to say a fault met while saving.
    struct Saying {
        LogLevel level = LogLevel::Error;
        // For the first line of a fault of the environment in the data folder: what that place
        // holds and where, which is not saved while the fault lasts ("the settings (Preferences/
        // of the data folder)"); empty otherwise.
        std::string unsaved;
    };
    // A write of the file `file` failed. `error`: the errno of the step that failed.
    static Saying sayWriteFault(const std::string& file, int error);
    // The folder `folder` could not be made or used (ENOTDIR for a file found in its place).
    static Saying sayFolderFault(const std::string& folder, int error);
    // A file of the data folder could not be read (`error`: the errno, 0 for a file refused as it
    // is: not a regular file, too large). A fault of a folder on its way (the data folder or one
    // of its folders a file, or without permission) is that place's, said once with what is not
    // saved there; any other is the file's own.
    static Saying sayReadFault(const std::string& file, int error);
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

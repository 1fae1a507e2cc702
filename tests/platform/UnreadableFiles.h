#pragma once
// Files that are there but cannot be read, in the forms the player record's rule names: a file
// without read permission (mode 000; root reads it all the same, so that form is left out when
// the tests run as root), a folder and a FIFO in the file's place.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"

namespace zeltest {

// A file found unreadable stays kept for the rest of the run (the process): a test that makes the
// same file unreadable in several forms gives each form a data folder of its own. While it lives
// the data folder is a scratch folder; then the sandbox's again.
class DataFolderOfItsOwn {
public:
    explicit DataFolderOfItsOwn(const plat::TestSandbox& sandbox) : sandbox_(sandbox) {
        plat::setDataDirectoryOverride(folder_.path());
    }
    ~DataFolderOfItsOwn() { plat::setDataDirectoryOverride(sandbox_.dataDirectory()); }
    DataFolderOfItsOwn(const DataFolderOfItsOwn&) = delete;
    DataFolderOfItsOwn& operator=(const DataFolderOfItsOwn&) = delete;

private:
    const plat::TestSandbox& sandbox_;
    plat::ScratchFolder folder_{"run"};
};

struct UnreadableForm {
    const char* name;
    // Puts the form at `path`, in place of whatever was there.
    std::function<void(const std::string& path)> make;
};

inline std::vector<UnreadableForm> unreadableForms() {
    // The file's folder is made when missing; what stood at the path goes.
    const auto clear = [](const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::remove_all(path);
    };
    std::vector<UnreadableForm> forms = {
        {"a folder",
         [clear](const std::string& path) {
             clear(path);
             std::filesystem::create_directory(path);
         }},
        {"a FIFO",
         [clear](const std::string& path) {
             clear(path);
             ::mkfifo(path.c_str(), 0600);
         }},
    };
    if (::geteuid() != 0) {
        forms.push_back({"mode 000", [clear](const std::string& path) {
                             clear(path);
                             std::ofstream(path) << "{\"kept\": true}";
                             ::chmod(path.c_str(), 0);
                         }});
    }
    return forms;
}

// How many captured log lines name `path`.
inline long linesNaming(const plat::LogCapture& log, const std::string& path) {
    long count = 0;
    for (const auto& line : log.lines()) count += line.text.find(path) != std::string::npos ? 1 : 0;
    return count;
}

// What stands at `path`: its kind, permissions and size, to tell that nothing wrote over it.
inline std::string describePath(const std::string& path) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) != 0) return "nothing";
    return std::to_string(info.st_mode) + " of " + std::to_string(info.st_size) + " bytes, inode " +
           std::to_string(info.st_ino);
}

}  // namespace zeltest

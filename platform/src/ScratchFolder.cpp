#include "platform/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/Paths.h"

namespace plat {
namespace {

// Makes the parent when missing. Says nothing itself: the caller's exception carries the reason,
// so an unusable folder ends in one message.
void requireFolder(const std::string& parent) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (std::filesystem::is_directory(parent)) return;
    const std::string reason = error ? error.message() : "it is not a folder";
    throw std::runtime_error("cannot make a scratch folder in " + parent + ": " + reason);
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix) {
    const char* base = std::getenv("ZELVANE_DATA_DIR");
    const std::string parent = base && *base ? std::string(base) : std::filesystem::temp_directory_path().string();
    requireFolder(parent);
    std::string pattern = joinPath(parent, prefix + "-XXXXXX");
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a scratch folder in " + parent + ": " + std::strerror(errno));
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace plat

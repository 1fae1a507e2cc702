#include "platform/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/Paths.h"

namespace plat {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    const char* base = std::getenv("ZELVANE_DATA_DIR");
    const std::string parent = base && *base ? std::string(base) : std::filesystem::temp_directory_path().string();
    ensureDirectory(parent);
    std::string pattern = joinPath(parent, prefix + "-XXXXXX");
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder in " + parent);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace plat

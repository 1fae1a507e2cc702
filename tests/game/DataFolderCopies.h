#pragma once
// Every state a kill can leave the data folder in. Files are written atomically (a temporary file,
// then a rename), so the folder changes only at a write's rename: a game killed at any instant
// leaves it as it stood when one of its writes began, or as its last write left it. While held,
// this keeps a copy of the folder at the start of every write into it (the write fault injector
// sees each step, and fails none); `restore` puts a copy back, for a start read afresh from it.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Paths.h"

namespace zeltest {

class DataFolderCopies {
public:
    using Copy = std::map<std::filesystem::path, std::string>;  // relative path -> contents

    explicit DataFolderCopies(std::filesystem::path folder) : folder_(std::move(folder)) {
        plat::setWriteFaultInjector([this](plat::WriteStep step, const std::string& path) {
            if (step == plat::WriteStep::Open && isInside(path)) {
                const std::lock_guard lock(mutex_);
                copies_.push_back(take());
            }
            return false;
        });
    }
    ~DataFolderCopies() { stop(); }
    DataFolderCopies(const DataFolderCopies&) = delete;
    DataFolderCopies& operator=(const DataFolderCopies&) = delete;

    // The folder as it is now joins the copies (the state the last write left); no more are kept.
    const std::vector<Copy>& stop() {
        if (stopped_) return copies_;
        plat::setWriteFaultInjector(nullptr);
        stopped_ = true;
        copies_.push_back(take());
        return copies_;
    }
    // How many copies were kept so far: the index the next write's copy gets.
    std::size_t count() {
        const std::lock_guard lock(mutex_);
        return copies_.size();
    }

    // The folder as the copy holds it: its files written back, any other file removed.
    static void restore(const std::filesystem::path& folder, const Copy& copy) {
        namespace fs = std::filesystem;
        std::vector<fs::path> extra;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && !copy.contains(fs::relative(entry.path(), folder))) {
                extra.push_back(entry.path());
            }
        }
        for (const auto& path : extra) fs::remove(path);
        for (const auto& [relative, contents] : copy) {
            fs::create_directories((folder / relative).parent_path());
            std::ofstream(folder / relative, std::ios::binary | std::ios::trunc) << contents;
        }
    }

private:
    bool isInside(const std::string& path) const {
        const auto relative = std::filesystem::path(path).lexically_relative(folder_);
        return !relative.empty() && *relative.begin() != "..";
    }
    Copy take() const {
        Copy copy;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream contents;
            contents << in.rdbuf();
            copy[std::filesystem::relative(entry.path(), folder_)] = contents.str();
        }
        return copy;
    }

    std::filesystem::path folder_;
    std::mutex mutex_;
    std::vector<Copy> copies_;
    bool stopped_ = false;
};

}  // namespace zeltest

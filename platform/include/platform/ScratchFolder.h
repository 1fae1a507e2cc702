#pragma once
// A fresh, empty folder for one test (or one headless run), removed with everything in it when
// the ScratchFolder goes. Its name comes from mkdtemp, so test processes running in parallel
// never share one. It is made inside $ZELVANE_DATA_DIR when that is set (CTest points it into the
// build tree), else in the system's temporary folder.
#include <string>

namespace plat {

class ScratchFolder {
public:
    // `prefix` starts the folder's name ("assets" gives "assets-Ab12Cd"); throws
    // std::runtime_error when no folder can be made.
    explicit ScratchFolder(const std::string& prefix = "scratch");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace plat

#include "zelvane/ImageCacheFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace zelvane {
namespace {

namespace fs = std::filesystem;

constexpr char kDecodedImages[] = "DecodedImages";
// The data folder's cache of earlier versions.
constexpr char kOldCaches[] = "Caches";

// Why `folder` cannot hold the cache (made if missing, then written to); empty when it can.
std::string problemWith(const std::string& folder) {
    std::error_code error;
    // Owner-only, as the data folder: what the player saw is in it.
    if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
    if (!fs::is_directory(folder, error)) return "cannot be created";
    std::string probe = plat::joinPath(folder, ".write-check-XXXXXX");
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return std::string("cannot be written (") + std::strerror(errno) + ")";
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Takes the old cache's decoded images to `target` when it has none yet and a rename can (the
// same disk), then removes what is left of the old cache.
void moveOldCache(const std::optional<std::string>& target) {
    const fs::path old = fs::path(plat::dataDirectory()) / kOldCaches;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(old, error))) return;
    bool moved = false;
    if (target && !fs::exists(*target, error)) {
        fs::rename(old / kDecodedImages, *target, error);
        moved = !error;
    }
    fs::remove_all(old, error);
    if (error) {
        plat::logWarning("cache: the old image cache {} cannot be removed ({}); it may be deleted", old.string(),
                         error.message());
    } else if (moved) {
        plat::logInfo("cache: decoded images moved out of the data folder to {}", *target);
    } else {
        plat::logInfo("cache: the old image cache {} removed from the data folder", old.string());
    }
}

}  // namespace

std::optional<std::string> prepareImageCacheFolder() {
    const std::string cache = plat::cacheDirectory();
    std::optional<std::string> folder;
    if (const std::string problem = problemWith(cache); problem.empty()) {
        folder = plat::joinPath(cache, kDecodedImages);
        // A copy's write cut short by the end of its process would weigh against the folder's limit.
        plat::removeLeftoverTemporaryFilesIn(*folder);
    } else {
        plat::logWarning("cache: the cache folder {} {}: large images are decoded at every start (choose another "
                         "folder with XDG_CACHE_HOME)",
                         cache, problem);
    }
    moveOldCache(folder);
    return folder;
}

}  // namespace zelvane

/*
 * Opens the file ZEL_FRAME_TRACE names and appends a line per frame to it: a running count, the
 * monotonic time of writing, wall and processor milliseconds, and two 0|1 flags.
 */
#include "FrameTrace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Log.h"
#include "sdl/SdlHost.h"

namespace sdl {

std::unique_ptr<FrameTrace> FrameTrace::fromEnvironment() {
    const char* path = std::getenv("ZEL_FRAME_TRACE");
    if (path == nullptr || *path == '\0') return nullptr;
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        plat::logError("sdl: ZEL_FRAME_TRACE: cannot write {} ({}); frames are not traced", path, std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<FrameTrace>(new FrameTrace(file));
}

void FrameTrace::write(const FrameWork& work, bool moved) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(file_.get(), "%llu %.6f %.3f %.3f %d %d\n", static_cast<unsigned long long>(++frames_),
                 static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9, work.wallSeconds * 1e3,
                 work.cpuSeconds * 1e3, work.presented ? 1 : 0, moved ? 1 : 0);
    // Each line reaches the file at once, so another process reading it sees every frame as it
    // ends.
    std::fflush(file_.get());
}

}  // namespace sdl

#pragma once
// The game's side of the replay file (ReplayLog.h): render::CopyRecorder's log written down for
// bench_bare_replay, each picture turned from the game's premultiplied pixels into the straight
// ARGB words a bare SDL program loads, one picture at a time.
#include <fstream>
#include <ostream>
#include <string>

#include "ReplayLog.h"
#include "StraightPixels.h"
#include "render/CopyRecorder.h"

namespace zelbench {

inline void writeCopyLog(std::ostream& out, const render::CopyLog& log) {
    const auto imageAt = [&log](std::size_t i) {
        const fw::PixelBuffer& pixels = log.images[i].premultiplied;
        return ReplayImage{pixels.width, pixels.height, straightFromPremultiplied(pixels)};
    };
    writeReplayLog(out, log.pixelsWide, log.pixelsHigh, log.images.size(), imageAt, log.frames);
}

// Writes `log` to the file `path`; false where it could not be written whole.
inline bool writeCopyLogFile(const std::string& path, const render::CopyLog& log) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    writeCopyLog(out, log);
    out.close();
    return static_cast<bool>(out);
}

}  // namespace zelbench

// A bare SDL program that replays the game's frames, started by bench_replayed_scenes in a process
// of its own as a bare program runs: it reads the frames and their pictures from the file the
// benchmark wrote (ReplayLog.h), opens its own window of the game's size on the renderer named,
// uploads the pictures, replays every frame copy by copy as recorded and presents it, one frame
// every 1/60 s (CopyReplayer.h), and prints what it measured per frame on its standard output
// (ReplayResult.h). It links SDL2 and the C++ library only: of the game it knows the plain
// structs of a recorded frame (render/RecordedFrame.h).
//   bench_bare_replay <replay file> <software|opengl> [--only-what-changed]
// --only-what-changed: each frame after the first draws again only the box around the copies that
// differ from the frame before's, over what the window shows, and hands only that box to the
// window system; a frame where none differs draws and presents nothing (a scene at rest).
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

#include "CopyReplayer.h"
#include "ReplayLog.h"
#include "ReplayResult.h"

int main(int argc, char** argv) {
    const bool onlyWhatChanged = argc == 4 && std::strcmp(argv[3], "--only-what-changed") == 0;
    if (argc != 3 && !onlyWhatChanged) {
        std::fprintf(stderr, "usage: %s <replay file> <software|opengl> [--only-what-changed]\n", argv[0]);
        return 2;
    }
    std::optional<zelbench::ReplayLog> log;
    {
        std::ifstream in(argv[1], std::ios::binary);
        log = zelbench::readReplayLog(in);
    }
    if (!log) {
        std::fprintf(stderr, "bare replay: %s is not a whole replay file\n", argv[1]);
        return 2;
    }
    const zelbench::ReplayResult result = zelbench::replayInWindow(std::move(*log), argv[2], onlyWhatChanged);
    printReplayResult(stdout, result);
    return result.renderer.empty() ? 1 : 0;
}

#pragma once
// The bare side of a window at rest: bench_bare_window --rest, a bare SDL program in a process of
// its own (spawned, so it shares nothing of the benchmark's process), its window of the game's
// size on SDL's software renderer shown as an X image as the game's is; once its first frame is
// shown it waits on its events with nothing to draw, as a scene whose frames change nothing
// draws and presents nothing.
#include <algorithm>
#include <sstream>
#include <string>

#include "ChildCost.h"

namespace zelbench {

struct BareRest {
    double cpu = 0.0, wall = 0.0;  // seconds over the span
    double xServer = -1.0;         // the X server's processor seconds meanwhile; -1 unknown
    int wakes = 0;                 // its waits on the window's events that returned
    std::string renderer;          // empty when the program did not report
    double corePercent() const { return wall > 0.0 ? cpu * 100.0 / wall : 0.0; }
};

// Runs the bare window at rest for `seconds`, `settle` seconds after its first frame.
inline BareRest bareWindowAtRest(double settle, double seconds, int pixelsWide, int pixelsHigh) {
    const std::string reply = outputOfProgram(
        besideThisProgram("bench_bare_window"),
        {"--rest", std::to_string(settle), std::to_string(seconds), std::to_string(pixelsWide), std::to_string(pixelsHigh)},
        {{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}});
    BareRest rest;
    std::istringstream words(reply.substr(std::min(reply.size(), reply.rfind("rest "))));
    std::string tag;
    if (!(words >> tag >> rest.cpu >> rest.wall >> rest.wakes >> rest.xServer >> rest.renderer) || tag != "rest") return {};
    return rest;
}

}  // namespace zelbench

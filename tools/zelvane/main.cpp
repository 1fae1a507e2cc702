// The game. Options: see `zelvane --help` (--device, --frames, --headless, --screenshot, --taps);
// `--level N` opens a registered level in the gameplay scene (`zelvane --level 1 --help`).
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "zelvane/LevelEntry.h"
#include "zelvane/ZelvaneProgram.h"

int main(int argc, char** argv) {
    // The launch time comes first: the analytics layer reports the load time from it.
    const double launchTime = plat::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (zelvane::wantsLevelEntry(args)) return zelvane::runLevelEntry("zelvane", args);
    return zelvane::runZelvane("zelvane", args, launchTime);
}

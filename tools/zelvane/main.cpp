// The game. Options: see `zelvane --help` (--device, --frames, --headless, --screenshot, --taps).
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "zelvane/ZelvaneProgram.h"

int main(int argc, char** argv) {
    // The launch time comes first: the analytics layer reports the load time from it.
    const double launchTime = plat::now();
    return zelvane::runZelvane("zelvane", std::vector<std::string>(argv + 1, argv + argc), launchTime);
}

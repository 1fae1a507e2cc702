// Program entry. Until the app shell takes over, the game window shows the framework sandbox.
// Options: see `zelvane --help` (--device, --headless, --frames, --screenshot, --page).
#include <string>
#include <vector>

#include "sandbox/SandboxProgram.h"

int main(int argc, char** argv) {
    return sandbox::runSandbox("zelvane", std::vector<std::string>(argv + 1, argv + argc));
}

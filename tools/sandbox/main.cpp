// The sandbox: a developer tool that shows the framework's pieces, in a window or headless.
#include <string>
#include <vector>

#include "sandbox/SandboxProgram.h"

int main(int argc, char** argv) {
    return sandbox::runSandbox("zelvane-sandbox", std::vector<std::string>(argv + 1, argv + argc));
}

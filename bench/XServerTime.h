#pragma once
// The processor time of the X server the benchmark's windows are shown on: a software renderer's
// frames are copied into the server by it (an X image a present), work the game's own processor
// time does not hold. tests/tools/run-under-xvfb.sh (which scripts/bench.sh runs every program
// under) names its server's process in ZEL_XSERVER_PID; elsewhere nothing is known (-1).
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zelbench {

// The X server's user and system time so far, seconds; -1 when it is not known.
inline double xServerCpuSeconds() {
    const char* pid = std::getenv("ZEL_XSERVER_PID");
    if (pid == nullptr || *pid == '\0') return -1.0;
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1.0;
    // The command's name, in parentheses, may hold spaces: the fields counted after its end.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // After the name: state (3rd field) ... utime is the 14th, stime the 15th.
    for (int i = 3; i < 14 && fields >> field; ++i) {
    }
    unsigned long long user = 0, system = 0;
    if (!(fields >> user >> system)) return -1.0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace zelbench

#include "platform/HugePageHeap.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/Sanitizer.h"

namespace plat {
namespace {

constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
constexpr std::string_view kHugePageTunable = "glibc.malloc.hugetlb";
constexpr const char* kHugePageSetting = "glibc.malloc.hugetlb=1";
constexpr const char* kKernelModesFile = "/sys/kernel/mm/transparent_hugepage/enabled";
// Set only between the two starts: that the process was started again, and the variable's value
// before (absent when it was unset).
constexpr const char* kRestartedVariable = "ZELVANE_RESTARTED_FOR_HUGE_PAGES";
constexpr const char* kTunablesBeforeVariable = "ZELVANE_GLIBC_TUNABLES_BEFORE";

std::string kernelModes() {
    std::ifstream file(kKernelModesFile);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The process as it was started, once more: the environment put back as the restart found it.
void putEnvironmentBack() {
    if (const char* before = std::getenv(kTunablesBeforeVariable)) {
        setenv(kTunablesVariable, before, 1);
    } else {
        unsetenv(kTunablesVariable);
    }
    unsetenv(kTunablesBeforeVariable);
    unsetenv(kRestartedVariable);
}

}  // namespace

std::optional<std::string> hugePageTunables(const char* current, std::string_view kernelModes) {
    // Only "madvise" gives huge pages on request alone; the kernel marks its mode in brackets.
    if (kernelModes.find("[madvise]") == std::string_view::npos) return std::nullopt;
    if (current == nullptr || *current == '\0') return std::string(kHugePageSetting);
    // The player's own choice stands, whatever its value.
    if (std::string_view(current).find(kHugePageTunable) != std::string_view::npos) return std::nullopt;
    return std::string(current) + ":" + kHugePageSetting;
}

void restartWithHugePageHeap(char** argv) {
    if (std::getenv(kRestartedVariable) != nullptr) {
        putEnvironmentBack();
        return;
    }
    if (kSanitizedBuild || std::getenv("LD_PRELOAD") != nullptr) return;
    const char* current = std::getenv(kTunablesVariable);
    const std::optional<std::string> tunables = hugePageTunables(current, kernelModes());
    if (!tunables) return;
    if (current != nullptr) setenv(kTunablesBeforeVariable, current, 1);
    setenv(kRestartedVariable, "1", 1);
    setenv(kTunablesVariable, tunables->c_str(), 1);
    execv("/proc/self/exe", argv);
    // Still here: the program goes on with the heap it has.
    const int error = errno;
    putEnvironmentBack();
    logWarning("memory: cannot start again with a heap in huge pages ({}); going on without", std::strerror(error));
}

}  // namespace plat

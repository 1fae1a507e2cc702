#include "platform/TestSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"

namespace plat {

namespace {
void freshState() {
    RunLoop::main().reset();
    UserDefaults::resetAll();
    SecureStore::shared().reset();
    srandom(1);
    seedArc4random(1);
}
} // namespace

TestSandbox::TestSandbox(double startDate) : clock_(std::make_shared<VirtualClock>(startDate)) {
    // Under CTest every test case is its own process, running in parallel with the others, so
    // each sandbox gets a folder of its own.
    const char* base = std::getenv("ZELVANE_DATA_DIR");
    std::string parent = base && *base ? std::string(base) : std::filesystem::temp_directory_path().string();
    ensureDirectory(parent);
    std::string pattern = joinPath(parent, "sandbox-XXXXXX");
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a sandbox folder in " + parent);
    directory_ = pattern;
    setDataDirectoryOverride(directory_);
    setProcessClock(clock_);
    freshState();
}

TestSandbox::~TestSandbox() {
    freshState();
    setDataDirectoryOverride(std::nullopt);
    setProcessClock(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void TestSandbox::advance(double seconds, double step) {
    if (step <= 0.0) {
        clock_->advance(seconds);
        RunLoop::main().runDue();
        return;
    }
    double left = seconds;
    while (left > 0.0) {
        const double d = left < step ? left : step;
        clock_->advance(d);
        left -= d;
        RunLoop::main().runDue();
    }
}

} // namespace plat

#include "platform/TestSandbox.h"

#include <cstdlib>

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

TestSandbox::TestSandbox(double startDate) : clock_(std::make_shared<VirtualClock>(startDate)), folder_("sandbox") {
    // Under CTest every test case is its own process, running in parallel with the others, so
    // each sandbox gets a folder of its own.
    setDataDirectoryOverride(folder_.path());
    setProcessClock(clock_);
    freshState();
}

TestSandbox::~TestSandbox() {
    freshState();
    setDataDirectoryOverride(std::nullopt);
    setProcessClock(nullptr);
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

#include "platform/TestSandbox.h"

#include <cstdlib>

#include "platform/GameClock.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "platform/SecureStore.h"
#include "platform/UserDefaults.h"

namespace plat {

namespace {
void freshState() {
    RunLoop::main().reset();
    gameClock().reset();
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
    // Play time and dates move together here, as they do in a running game without stalls.
    auto move = [this](double d) {
        clock_->advance(d);
        gameClock().advance(d);
        RunLoop::main().runDue();
    };
    if (step <= 0.0) {
        move(seconds);
        return;
    }
    double left = seconds;
    while (left > 0.0) {
        const double d = left < step ? left : step;
        left -= d;
        move(d);
    }
}

} // namespace plat

#include "platform/Clock.h"

#include <chrono>

namespace plat {

namespace {
std::shared_ptr<Clock>& installedClock() {
    // Never destroyed: code running during static destruction may still ask for the time.
    static auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *clock;
}
} // namespace

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock& processClock() { return *installedClock(); }

void setProcessClock(std::shared_ptr<Clock> clock) {
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

double now() { return processClock().now(); }

} // namespace plat

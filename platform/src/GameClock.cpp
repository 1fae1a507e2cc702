#include "platform/GameClock.h"

#include <cmath>

namespace plat {

void GameClock::advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) now_ += seconds;
}

GameClock& gameClock() {
    // Never destroyed: work scheduled during static destruction may still ask for the time.
    static auto* clock = new GameClock();
    return *clock;
}

} // namespace plat

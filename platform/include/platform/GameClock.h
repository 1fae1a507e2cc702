#pragma once
// The game clock: seconds of play, moved on only by the frame loop, one frame step at a time.
// It never jumps and never runs backwards: a stall, or a wall clock set back or forward, changes
// nothing here. Delayed calls, timers and actions all run on it, so they stay in step with each
// other; the wall clock (processClock()) serves only dates (lives, quests, the calendar).

namespace plat {

class GameClock {
public:
    // Seconds since the clock started (or was last reset).
    double now() const { return now_; }
    // Moves on by `seconds`; a negative or non-finite step counts as 0.
    void advance(double seconds);
    // Back to 0. Work pending on a run loop keeps its old due times, so drop it first (tests).
    void reset() { now_ = 0.0; }

private:
    double now_ = 0.0;
};

// The clock the main run loop and the frame loop share.
GameClock& gameClock();

} // namespace plat

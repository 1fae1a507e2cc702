#pragma once
// When the window runs its next frame and by how much that frame moves the game, from readings of
// a monotonic clock in seconds (the host reads SDL's performance counter; tests pass the times).
//
// Frames are due one interval apart. A frame that starts late moves the game by the time that
// really passed, at most kLongestStep (a stall, a dragged window, a machine that slept), and the
// frames after it are paced afresh from it: a late frame is never followed by frames run back to
// back to catch up. While nothing is due the pacer sleeps until it is (idle); the frame that ends
// the sleep moves the game by the time slept, as nothing moved meanwhile.
//
//   FramePacer pacer(fw::Director::kFrameInterval);
//   pacer.restart(now());
//   while (running) {
//       if (const double wait = pacer.secondsUntilFrame(now()); wait > 0) { sleep(wait); continue; }
//       director.mainLoop(pacer.beginFrame(now()));
//       pacer.endFrame(director.secondsUntilDue());
//   }
#include <cstdint>

namespace sdl {

class FramePacer {
public:
    // The most a frame after a stall moves the game.
    static constexpr double kLongestStep = 0.25;

    explicit FramePacer(double interval);

    // Paces afresh from `now` (the start, or the way back from the background, whose time is no
    // play time): the next frame is due at once and moves the game by one interval.
    void restart(double now);
    // Something must be shown at once (input, a window whose picture was lost): an idle sleep ends
    // and the next frame is due at once. Nothing changes while frames are already coming.
    void wake();

    // Seconds until the next frame is due at `now`; 0 when it is due.
    double secondsUntilFrame(double now) const;
    // The frame starts at `now`: the seconds the game moves on by.
    double beginFrame(double now);
    // How many frame intervals the frame begun last stands for (an idle sleep covers several).
    std::uint64_t intervalsCovered() const { return intervalsCovered_; }
    // The frame begun last ran; `quiet` is how long from its start nothing is due (the director's
    // secondsUntilDue, capped by the caller). More than one interval of quiet starts an idle sleep
    // until it ends, unless `mayIdle` is false (the window's picture is not yet known to be right).
    void endFrame(double quiet, bool mayIdle = true);

    bool isIdle() const { return idle_; }
    // Idle sleeps started.
    std::uint64_t idleSleeps() const { return idleSleeps_; }

private:
    double interval_;
    double nextFrame_ = 0.0;
    double previousFrame_ = 0.0;  // when the frame begun last started
    bool idle_ = false;
    bool endsIdleSleep_ = false;  // the next frame ends an idle sleep (woken or not)
    double idleFor_ = 0.0;  // seconds the current idle sleep was planned for
    std::uint64_t intervalsCovered_ = 0;
    std::uint64_t idleSleeps_ = 0;
};

}  // namespace sdl

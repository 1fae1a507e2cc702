#pragma once
// For tests of any layer: while a TestSandbox lives the process uses a fresh, empty data folder,
// a VirtualClock, a game clock at 0, an empty main run loop, seeded random sources and freshly loaded stores.
// Everything is restored (and the folder removed) when it goes away.
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/ScratchFolder.h"

namespace plat {

class TestSandbox {
public:
    // The virtual clock starts at `startDate` (default: 2014-05-13 16:53:20 UTC).
    explicit TestSandbox(double startDate = 1400000000.0);
    ~TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

    VirtualClock& clock() { return *clock_; }
    // Moves the date clock and the game clock by `seconds` and runs whatever the main run loop has due. With a positive
    // `step` the clock moves in steps of at most `step` seconds with a run after each, as frames
    // would; otherwise in one jump (repeating timers then catch up in order).
    void advance(double seconds, double step = 0.0);
    const std::string& dataDirectory() const { return folder_.path(); }

private:
    std::shared_ptr<VirtualClock> clock_;
    ScratchFolder folder_;
};

} // namespace plat

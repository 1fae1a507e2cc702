#pragma once
// Runs the framework headless for tests: a fresh shared director with the chosen view, a virtual
// process clock stepped in 1/60 s frames, touches sent at world points, and frames rendered through
// the installed render backend for screenshots.
//
// One frame (step()): the virtual date clock moves on by 1/60 s, then Director::mainLoop(1/60) runs
// (scene change, game clock and run loop, scheduler), the same order the windowed host uses. Moving
// the date clock by hand (a stall, a clock set back) changes only dates, as in the game.
//
// If the process clock is already a VirtualClock (a plat::TestSandbox is alive) the harness drives
// that one; otherwise it installs its own and puts the system clock back when it goes away.
// Likewise, unless a data folder is already chosen for the process (a sandbox), the harness gives
// it a fresh scratch folder of its own while it lives, so a harness never writes the real profile
// nor a folder that parallel test processes share.
// Construction and destruction both reset the director and the application object and empty the
// main run loop; construction also starts the game clock again at 0. While the director's animation
// is stopped (the application is in the background) a step moves the clock but runs no frame.
#include <memory>
#include <string>

#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"
#include "platform/AppInfo.h"

namespace plat {
class ScratchFolder;
class VirtualClock;
}

namespace fw {

class Director;
class Node;
class Scene;

class TestHarness {
public:
    explicit TestHarness(Size winSize = {320.0f, 480.0f}, float contentScale = 1.0f);
    // The view of a device class (also made the process's device configuration while the harness lives).
    explicit TestHarness(plat::DeviceClass deviceClass);
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    Director& director() const;
    plat::VirtualClock& clock() { return *clock_; }
    double frameInterval() const;

    // Runs the scene and lets it enter now, without advancing time.
    void runScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> runningScene() const;

    // Runs `frames` frames.
    void step(int frames = 1);
    // One frame that moves the clock and the game by `seconds`: the frame that ends a window's
    // sleep while nothing was due covers the time slept.
    void stepBy(double seconds);
    // Runs as many whole frames as it takes for `seconds` to pass (rounded up).
    void advance(double seconds);

    // Touches at world points (y up). The mouse is finger 0.
    void touchBegan(Vec2 point, int id = 0);
    void touchMoved(Vec2 point, int id = 0);
    void touchEnded(Vec2 point, int id = 0);
    void touchCancelled(Vec2 point, int id = 0);
    // Began and ended at the same point, between two frames.
    void tap(Vec2 point, int id = 0);
    // Began at `from`, `moves` moves spread evenly up to `to` with one frame after each, ended at `to`.
    void drag(Vec2 from, Vec2 to, int moves = 4, int id = 0);

    // The first node with that name in the running scene (depth first, drawing order), or nullptr.
    std::shared_ptr<Node> findNode(const std::string& name) const;

    // The current frame drawn with the installed render backend (empty, with a log line, when no
    // backend is installed), and the same frame written as a PNG file (creating at most its own folder).
    PixelBuffer renderFrame();
    bool saveScreenshot(const std::string& path);

private:
    void boot(Size winSize, float contentScale);

    std::shared_ptr<plat::VirtualClock> ownedClock_;
    std::unique_ptr<plat::ScratchFolder> ownedDataFolder_;
    plat::VirtualClock* clock_ = nullptr;
    // Frame times are base + n/60 (no rounding piles up over long runs); moving the clock by hand
    // starts a new base.
    double frameBase_ = 0.0;
    long long framesSinceBase_ = 0;
    double lastFrameTime_ = 0.0;
    bool restoreDeviceConfig_ = false;
    plat::DeviceConfig previousDeviceConfig_;
};

}  // namespace fw

// A new player's map at rest on the iPad, run as the window runs it (a frame when something is due,
// sleeping between): every frame it runs changes pixels on screen. The characters' mouths run a
// frame for each picture and none between two; the timers of the map and its bars run none while
// they have nothing to change.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPMapScene.h"
#include "headless/HeadlessHost.h"
#include "ui/KPModalWindowContainerNode.h"

namespace {

class MapRestFramesTest : public zeltest::AppFixture {
protected:
    MapRestFramesTest() : AppFixture(plat::DeviceClass::RetinaPad) {}

    void SetUp() override {
        AppFixture::SetUp();
        harness.reset();  // the host below drives the director with a harness of its own
        host = std::make_unique<headless::HeadlessHost>(plat::DeviceClass::RetinaPad,
                                                        headless::HeadlessHost::Drawing::OnDemand);
    }
    void TearDown() override {
        host.reset();
        AppFixture::TearDown();
    }

    std::unique_ptr<headless::HeadlessHost> host;
};

TEST_F(MapRestFramesTest, TheIPadMapAtRestRunsOnlyFramesThatChangePixels) {
    auto map = zel::KPMapScene::create();
    host->runScene(map);
    host->advance(10.0);
    map->modalWindowContainer()->dequeueAll();
    host->advance(1.0);

    constexpr double kRest = 30.0;
    const auto& first = host->frame().pixels;
    std::vector<std::uint32_t> shown(first.begin(), first.end());
    int framesRun = 0;
    std::vector<double> unchanged;  // virtual seconds into the rest of frames that changed no pixel
    for (double rested = 0.0;;) {
        const double next = host->secondsUntilWindowFrame();
        if (rested + next > kRest) break;
        host->stepFrameBy(next);
        rested += next;
        ++framesRun;
        const auto& pixels = host->frame().pixels;
        if (std::equal(pixels.begin(), pixels.end(), shown.begin())) {
            unchanged.push_back(rested);
        } else {
            shown.assign(pixels.begin(), pixels.end());
        }
    }
    std::ostringstream times;
    for (const double t : unchanged) times << t << " ";
    EXPECT_TRUE(unchanged.empty()) << unchanged.size() << " of " << framesRun << " frames changed nothing, at " << times.str();
    EXPECT_GT(framesRun, 0) << "the characters' mouths move";
}

}  // namespace

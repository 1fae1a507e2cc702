// The headless harness: director at a device class, virtual clock stepped in frames, touches,
// frames and screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Actions.h"
#include "fw/Canvas.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/Node.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/TouchDispatcher.h"
#include "fw/TouchHandler.h"
#include "headless/HeadlessHost.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"

using namespace testing_support;

namespace {

// A node that paints its content rectangle in one colour.
class Swatch : public fw::Node {
public:
    explicit Swatch(fw::Color4F colour) : colour_(colour) {}
    // The world transform goes unused: the fill covers the content size from the node's own
    // origin.
    void draw(fw::Canvas& canvas, const fw::AffineTransform&) override {
        canvas.fillRect(fw::Rect(fw::Vec2(), contentSize()), colour_);
    }

private:
    fw::Color4F colour_;
};

// Logs each touch callback in the order it arrives. Accepting every touch in touchBegan lets the
// moved, ended and cancelled calls that the touch test expects reach the log.
class RecordingHandler : public fw::TouchHandler {
public:
    bool touchBegan(const fw::Touch& touch) override {
        log.push_back("began " + where(touch));
        return true;
    }
    void touchMoved(const fw::Touch& touch) override { log.push_back("moved " + where(touch)); }
    void touchEnded(const fw::Touch& touch) override { log.push_back("ended " + where(touch)); }
    void touchCancelled(const fw::Touch& touch) override { log.push_back("cancelled " + where(touch)); }
    // One entry per callback, as "kind x,y".
    std::vector<std::string> log;

private:
    // static_cast<int> truncates toward zero, so a location of 12.7,498.2 logs as "12,498".
    static std::string where(const fw::Touch& touch) {
        return std::to_string(static_cast<int>(touch.location().x)) + "," + std::to_string(static_cast<int>(touch.location().y));
    }
};

// The frame's pixel size must be the point size times the scale; for example, RetinaPhone's 320 x
// 568 at scale 2 gives 640 x 1136.
TEST(HeadlessHostTest, BootsTheDirectorAtEachDeviceClass) {
    struct Case {
        plat::DeviceClass deviceClass;
        fw::Size points;
        float scale;
    };
    const Case cases[] = {
        {plat::DeviceClass::Phone, {320, 480}, 1},
        {plat::DeviceClass::RetinaPhone, {320, 568}, 2},
        {plat::DeviceClass::Pad, {768, 1024}, 1},
        {plat::DeviceClass::RetinaPad, {768, 1024}, 2},
    };
    for (const auto& c : cases) {
        headless::HeadlessHost host(c.deviceClass, headless::HeadlessHost::Drawing::OnDemand);
        EXPECT_EQ(host.director().winSize(), c.points);
        EXPECT_EQ(host.director().contentScaleFactor(), c.scale);
        EXPECT_EQ(plat::deviceConfig().deviceClass, c.deviceClass);
        const fw::PixelBuffer& frame = host.frame();
        EXPECT_EQ(frame.width, static_cast<int>(c.points.width * c.scale));
        EXPECT_EQ(frame.height, static_cast<int>(c.points.height * c.scale));
    }
}

TEST(HeadlessHostTest, EachFrameRunsActionsAndRunLoopThenDrawsTheResult) {
    headless::HeadlessHost host(plat::DeviceClass::Phone);
    const double start = plat::now();
    auto scene = fw::Scene::create();
    auto swatch = std::make_shared<Swatch>(kGreen);
    swatch->setContentSize({4, 4});
    scene->addChild(swatch);
    host.runScene(scene);
    EXPECT_EQ(plat::now(), start) << "running a scene lets no time pass";

    swatch->runAction(fw::MoveTo::create(1.0, {60, 0}));
    int delayedAtFrame = -1;
    int frame = 0;
    // The lambda reads `frame` by reference, so it records the loop's counter at the step during
    // which the delay fires. Thirty steps make 0.5 s, so each frame is 1/60 s and the call fires
    // on step 30.
    plat::RunLoop::main().performAfterDelay(0.5, [&] { delayedAtFrame = frame; });
    for (frame = 1; frame <= 30; ++frame) host.stepFrame();
    EXPECT_EQ(plat::now(), start + 0.5);
    EXPECT_EQ(delayedAtFrame, 30);
    // The remaining half second finishes the one-second MoveTo, so the swatch ends exactly at
    // 60,0.
    host.advance(0.5);
    EXPECT_EQ(plat::now(), start + 1.0);
    EXPECT_EQ(swatch->position(), fw::Vec2(60, 0));
    const fw::PixelBuffer& drawn = host.frame();
    // Rows count down from the top, so height - 2 lies inside the 4-point swatch at the bottom.
    // Column 61 is inside the moved swatch, and column 1 is where it started, now background
    // black.
    EXPECT_EQ(unpack(drawn.at(61, drawn.height - 2)), kOpaqueGreen);
    EXPECT_EQ(unpack(drawn.at(1, drawn.height - 2)), (Argb{255, 0, 0, 0}));
}

TEST(HeadlessHostTest, TouchesReachHandlersInWorldPoints) {
    // The scale is 2, but the handler must see the same point values that were passed in, not
    // doubled pixel values.
    headless::HeadlessHost host(plat::DeviceClass::RetinaPhone, headless::HeadlessHost::Drawing::OnDemand);
    host.runScene(fw::Scene::create());
    auto handler = std::make_shared<RecordingHandler>();
    host.director().touchDispatcher().addTargetedHandler(handler, 0, true);
    host.touchBegan({10, 500});
    host.touchMoved({12, 498});
    host.touchEnded({12, 498});
    // A tap yields a began followed by an ended at the same point.
    host.tap({160, 284}, 2);
    host.touchBegan({1, 1}, 3);
    host.touchCancelled({1, 1}, 3);
    const std::vector<std::string> want{"began 10,500", "moved 12,498", "ended 12,498", "began 160,284",
                                        "ended 160,284", "began 1,1",    "cancelled 1,1"};
    EXPECT_EQ(handler->log, want);
}

TEST(HeadlessHostTest, FrameAndScreenshotShowTheSceneUpright) {
    headless::HeadlessHost host(plat::DeviceClass::RetinaPhone);
    auto scene = fw::Scene::create();
    auto swatch = std::make_shared<Swatch>(kRed);
    swatch->setContentSize({10, 20});
    swatch->setPosition(5, 7);
    scene->addChild(swatch);
    host.runScene(scene);
    host.stepFrame();

    // Points (5..15, 7..27) at scale 2: pixels x 10..29, rows 14..53 up from the bottom.
    const fw::PixelBuffer& frame = host.frame();
    // Row r counted up from the bottom is index bottom - r, because the buffer's rows run
    // top-down.
    const int bottom = frame.height - 1;
    EXPECT_EQ(unpack(frame.at(10, bottom - 14)), kOpaqueRed);
    EXPECT_EQ(unpack(frame.at(29, bottom - 53)), kOpaqueRed);
    // Column 30 and row 54 lie one pixel past each edge of the fill.
    EXPECT_EQ(unpack(frame.at(30, bottom - 14)), (Argb{255, 0, 0, 0}));
    EXPECT_EQ(unpack(frame.at(10, bottom - 54)), (Argb{255, 0, 0, 0}));

    const std::string path = plat::joinPath(plat::dataDirectory(), "headless-screenshot.png");
    // The data directory may not exist yet, and the write needs it.
    std::filesystem::create_directories(plat::dataDirectory());
    ASSERT_TRUE(host.writeScreenshot(path));
    const auto bytes = plat::readFile(path);
    ASSERT_TRUE(bytes.has_value());
    const auto decoded = fw::renderBackend().decodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(decoded.has_value());
    // The decoded screenshot must match the frame bit for bit.
    EXPECT_EQ(decoded->pixels, host.frame().pixels);
}

TEST(HeadlessHostTest, AFrameAtRestIsNotDrawnAgain) {
    headless::HeadlessHost host(plat::DeviceClass::Phone);
    auto scene = fw::Scene::create();
    auto swatch = std::make_shared<Swatch>(kRed);
    swatch->setContentSize({10, 10});
    scene->addChild(swatch);
    host.runScene(scene);
    // Nothing changes after the first frame, so five steps draw once.
    host.stepFrames(5);
    EXPECT_EQ(host.framesDrawn(), 1u);
    // At 1/60 s per frame, 0.05 s spans three frames. The count therefore rises to 4, and the
    // swatch ends at x 20..30, so x 25 is red and x 5 is black.
    swatch->runAction(fw::MoveBy::create(0.05, {20, 0}));
    host.stepFrames(10);
    EXPECT_EQ(host.framesDrawn(), 4u);  // three frames of the move, then at rest again
    EXPECT_EQ(unpack(host.frame().at(25, host.frame().height - 5)), kOpaqueRed);
    EXPECT_EQ(unpack(host.frame().at(5, host.frame().height - 5)), (Argb{255, 0, 0, 0}));
}

TEST(HeadlessHostTest, AClipOffTheCanvasSkipsItsWholeSubtree) {
    // Counts draw calls, so the test can see whether the clip's child was visited.
    class CountingSwatch : public Swatch {
    public:
        using Swatch::Swatch;
        void draw(fw::Canvas& canvas, const fw::AffineTransform& world) override {
            ++draws;
            Swatch::draw(canvas, world);
        }
        int draws = 0;
    };
    headless::HeadlessHost host(plat::DeviceClass::Phone);
    auto scene = fw::Scene::create();
    auto clip = fw::ClippingRectangleNode::create(fw::Rect(0, 0, 50, 50));
    auto inside = std::make_shared<CountingSwatch>(kRed);
    inside->setContentSize({10, 10});
    clip->addChild(inside);
    scene->addChild(clip);
    host.runScene(scene);
    host.stepFrame();
    EXPECT_EQ(inside->draws, 1);
    // The clip's 50-point rect now covers x 400..450.
    clip->setPosition({400, 0});  // wholly right of the 320-point view
    host.stepFrame();
    EXPECT_EQ(inside->draws, 1);
    // x 290..340 overlaps the view's last 30 points, so the child draws again.
    clip->setPosition({290, 0});  // partly in view again
    host.stepFrame();
    EXPECT_EQ(inside->draws, 2);
}

TEST(HeadlessHostTest, LeavesTheSystemClockAndAnEmptyDirectorBehind) {
    {
        headless::HeadlessHost host;
        host.runScene(fw::Scene::create());
        // One frame does not reach ten seconds, so this call is still pending when the host goes.
        plat::RunLoop::main().performAfterDelay(10, [] {});
        host.stepFrame();
    }
    EXPECT_EQ(fw::Director::shared().runningScene(), nullptr);
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
    // 1.4e9 + 1e8 is 1.5e9; the test takes a reading above it as the system clock in use again.
    EXPECT_GT(plat::now(), 1.4e9 + 1e8) << "system clock again";
}

}  // namespace

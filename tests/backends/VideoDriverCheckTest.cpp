// Without a display the desktop host refuses to run an invisible window and says to use --headless.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "fw/Director.h"
#include "platform/Log.h"
#include "sdl/SdlHost.h"
#include "sdl/VideoDriverCheck.h"

namespace {

TEST(VideoDriverCheck, OnlyAnUnrequestedFallbackIsInvisible) {
    struct Case {
        const char* driver;
        const char* requested;
        bool invisible;
    };
    const Case cases[] = {
        {"x11", nullptr, false},          {"wayland", nullptr, false},        {"KMSDRM", nullptr, false},
        {"offscreen", nullptr, true},     {"dummy", nullptr, true},           {"offscreen", "x11", true},
        {"offscreen", "offscreen", false}, {"dummy", "dummy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " asked " + (c.requested ? c.requested : "(none)"));
        EXPECT_EQ(sdl::invisibleWindowReason(c.driver, c.requested).has_value(), c.invisible);
    }
}

// Restores one environment variable when it goes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) value_ = value;
        unsetenv(name);
    }
    ~SavedVariable() {
        if (value_) setenv(name_, value_->c_str(), 1);
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> value_;
};

TEST(VideoDriverCheck, WithoutADisplayTheWindowDoesNotOpenAndTheMessageNamesHeadless) {
    const SavedVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    plat::LogCapture log;
    sdl::SdlHost host({});
    if (host.open()) GTEST_SKIP() << "a display is reachable here even without DISPLAY";
    EXPECT_EQ(host.window(), nullptr);
    EXPECT_TRUE(log.contains("--headless")) << (log.lines().empty() ? "" : log.lines().back().text);
    fw::Director::resetShared();
}

}  // namespace

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ScratchFolder.h"
#include "sdl/RendererChoice.h"

namespace {

TEST(RendererChoice, AProcessorRasteriserGivesWayToTheSoftwareRendererUnlessOneIsAskedFor) {
    struct Case {
        const char* glRenderer;
        const char* requested;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, true},
        {"Gallium 0.4 on softpipe", nullptr, true},
        {"LLVMPIPE", "", true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "opengl", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", nullptr, false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, false},
        {"", nullptr, false},  // not OpenGL, or nothing known of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.glRenderer) + " asked " + (c.requested ? c.requested : "(none)"));
        EXPECT_EQ(sdl::prefersSoftwareRenderer(c.glRenderer, c.requested), c.software);
    }
}

TEST(RendererChoice, OnlyAGraphicsDeviceOrAnAskedRendererIsWorthAnOpenGlStart) {
    struct Case {
        std::vector<const char*> files;  // device files, relative to the devices folder
        bool graphicsDevice;
    };
    const Case cases[] = {
        {{}, false},                                     // a container without devices
        {{"null", "tty0", "nvidiactl"}, false},           // the NVIDIA control node is no GPU
        {{"dri/by-path"}, false},                        // a DRM folder without nodes
        {{"dri/renderD128"}, true},
        {{"dri/card0"}, true},
        {{"nvidia0", "nvidiactl"}, true},
    };
    for (const Case& c : cases) {
        plat::ScratchFolder devices("dev");
        std::string listed;
        for (const char* file : c.files) {
            const auto path = std::filesystem::path(devices.path()) / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path).put('\n');
            listed += std::string(file) + " ";
        }
        SCOPED_TRACE(listed);
        EXPECT_EQ(sdl::hasGraphicsDevice(devices.path()), c.graphicsDevice);
        EXPECT_EQ(sdl::triesAcceleratedRenderer(sdl::hasGraphicsDevice(devices.path()), nullptr), c.graphicsDevice);
        // A renderer named in SDL_RENDER_DRIVER is always tried; an empty setting names none.
        EXPECT_TRUE(sdl::triesAcceleratedRenderer(sdl::hasGraphicsDevice(devices.path()), "opengl"));
        EXPECT_EQ(sdl::triesAcceleratedRenderer(sdl::hasGraphicsDevice(devices.path()), ""), c.graphicsDevice);
    }
    EXPECT_FALSE(sdl::hasGraphicsDevice("/no/such/folder"));
}

// The child process that tells which rasteriser an accelerated renderer would use costs a whole
// OpenGL start; it runs only where its answer picks the renderer.
TEST(RendererChoice, OnlyAnUnaskedRendererOnAGraphicsDeviceIsProbedInAChild) {
    struct Case {
        bool graphicsDevice;
        const char* requested;
        bool probes;
    };
    const Case cases[] = {
        {true, nullptr, true},
        {true, "", true},  // an empty setting names no renderer
        {true, "opengl", false},
        {true, "software", false},
        {false, nullptr, false},
        {false, "opengl", false},
        {false, "software", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.graphicsDevice ? "device" : "no device") + ", asked " +
                     (c.requested ? c.requested : "(none)"));
        EXPECT_EQ(sdl::probesAcceleratedRenderer(c.graphicsDevice, c.requested), c.probes);
    }
}

}  // namespace

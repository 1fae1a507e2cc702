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

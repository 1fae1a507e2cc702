// The real map in a desktop window on SDL's software renderer, flicked upward the way a player
// flicks through it (800 points in 0.2 s, every 0.25 s) while the window is resized to a scaled
// size and back: at every look the window shows exactly the frame the scene draws afresh (moved
// rows, partial draws and the stretched frame included), and the flicks keep moving the map. Runs
// only when ZELVANE_WINDOW_TESTS is set (CTest runs it on a virtual X server).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MapFlicks.h"
#include "WindowPixels.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "fw/Application.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/TextureCache.h"
#include "fw/TouchDispatcher.h"
#include "headless/RecordingAudioEngine.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "sdl/SdlHost.h"
#include "services/PlayerServicesInstall.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace {

// The map's scroll view in `node`'s tree; nullptr when there is none.
std::shared_ptr<zel::KPMapScrollView> scrollViewIn(const std::shared_ptr<fw::Node>& node) {
    if (auto view = std::dynamic_pointer_cast<zel::KPMapScrollView>(node)) return view;
    for (const auto& child : node->children()) {
        if (auto view = scrollViewIn(child)) return view;
    }
    return nullptr;
}

class KPMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("ZELVANE_WINDOW_TESTS") == nullptr) GTEST_SKIP() << "window tests run on a virtual X server (run-under-xvfb.sh)";
        fw::Application::resetShared();
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        fw::installAudioEngine(std::make_unique<headless::RecordingAudioEngine>());
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        zel::installPlayerServices();
        auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        me.setProgress(1);  // a new player: the map opens on the home band
        me.setLastPlayed(1);
    }
    void TearDown() override {
        fw::Director::resetShared();
        fw::installAudioEngine(nullptr);
        fw::TextureCache::shared().removeAllTextures();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    plat::TestSandbox sandbox;
};

TEST_F(KPMapWindowTest, AFlickedMapShowsItsFramesThroughAResizeAndBack) {
    const auto view = *render::DeviceView::forName("phone");
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    sdl::SdlHost host({view, "Zelvane map window test", 0});
    if (!host.open()) GTEST_SKIP() << "no display for an SDL window";
    SDL_Window* window = host.window();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != view.pixelsWide() || h != view.pixelsHigh()) GTEST_SKIP() << "the desktop cannot hold the view unscaled";
    zel::KPThemeManager::sharedManager().switchToTheme(0);
    auto map = zel::KPMapScene::create();
    zelbench::flickUpward(map, "test flicks", 7);
    fw::Director::shared().runWithScene(map);

    // Frame numbers at which the window is resized or looked at: half a second or more after each
    // resize, so the window system has given the window its new size.
    struct Look {
        std::uint64_t frame;
        const char* when;
        bool stretched;
    };
    const std::vector<Look> plan = {{90, "flicked", false},         {120, "flicked on", false},
                                    {190, "1.8 times", true},       {220, "1.8 times, flicked on", true},
                                    {290, "back at its size", false}, {320, "back, flicked on", false}};
    constexpr std::uint64_t kGrow = 130, kShrink = 230, kEnd = 330;
    std::vector<std::pair<std::string, int>> looks;
    float scrolledWhileScaled = 0.0f, scrolledAtGrow = 0.0f;
    const auto scrollY = [&map] {
        const auto scroller = scrollViewIn(map);
        return scroller ? scroller->scrollPosition().y : 0.0f;
    };
    std::uint64_t frame = 0;
    host.setFrameDone([&](const sdl::FrameWork&) {
        ++frame;
        if (frame == kGrow) {
            scrolledAtGrow = scrollY();
            SDL_SetWindowSize(window, w * 9 / 5, h * 9 / 5);
        }
        if (frame == kShrink) {
            scrolledWhileScaled = scrollY() - scrolledAtGrow;
            SDL_SetWindowSize(window, w, h);
        }
        for (const Look& look : plan) {
            if (look.frame != frame) continue;
            looks.emplace_back(look.when, look.stretched ? zeltest::pixelsApartFromTheSceneStretched(window, view)
                                                         : zeltest::pixelsApartFromTheScene(window, view));
        }
        if (frame == kEnd) host.quit();
    });
    host.run();

    std::vector<std::pair<std::string, int>> expected;
    for (const Look& look : plan) expected.emplace_back(look.when, 0);
    EXPECT_EQ(looks, expected);
    EXPECT_GT(scrolledWhileScaled, 100.0f) << "the flicks moved the map while the window was scaled";
}

}  // namespace

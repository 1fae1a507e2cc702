#pragma once
// Shared fixture of the piece tests: a sandboxed process (virtual clock, fresh defaults), a
// headless director on a phone view with a running scene to put pieces in, and the theme of the
// first world.
#include <gtest/gtest.h>

#include <memory>

#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"
#include "ui/KPThemeManager.h"

namespace zeltest {

class PieceTest : public ::testing::Test {
protected:
    PieceTest() {
        zel::KPThemeManager::sharedManager().switchToTheme(0);
        harness_.runScene(scene_);
    }

    static void setColorBlind(bool on) {
        plat::UserDefaults::standard().setString(on ? "YES" : "NO", "colorBlindEnabled");
        zel::KPThemeManager::sharedManager().switchColorBlindMode();
    }
    static const zel::KPTheme& theme() { return *zel::KPThemeManager::sharedManager().currentTheme(); }
    static fw::Color3B color3B(const zel::ThemeColor& c) {
        auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
        return {ch(c->r), ch(c->g), ch(c->b)};
    }

    plat::TestSandbox sandbox_;
    fw::TestHarness harness_;
    std::shared_ptr<fw::Scene> scene_ = fw::Scene::create();
};

}  // namespace zeltest

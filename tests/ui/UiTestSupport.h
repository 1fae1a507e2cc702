#pragma once
// A running scene for toolkit tests: a sandbox (virtual clock, empty run loop, fresh defaults), the
// Cairo renderer, a recording audio engine and a headless director at a device class, with an
// empty scene on stage. Time moves only through `harness->advance` / `step`.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "fw/TextureCache.h"
#include "headless/RecordingAudioEngine.h"
#include "platform/AppInfo.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "ui/KPThemeManager.h"

namespace zeltest {

// Every label text under the node, depth first in drawing order.
inline void collectLabelTexts(const fw::Node& node, std::vector<std::string>& texts) {
    if (const auto* label = dynamic_cast<const fw::Label*>(&node)) texts.push_back(label->string());
    for (const auto& child : node.children()) collectLabelTexts(*child, texts);
}

// Whether a label under the node reads exactly `text`.
inline bool showsText(const fw::Node& node, const std::string& text) {
    std::vector<std::string> texts;
    collectLabelTexts(node, texts);
    for (const auto& shown : texts) {
        if (shown == text) return true;
    }
    return false;
}

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : device_(device) {}

    void SetUp() override {
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        auto engine = std::make_unique<headless::RecordingAudioEngine>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        harness = std::make_unique<fw::TestHarness>(device_);
        zel::KPThemeManager::sharedManager().switchToTheme(0);
        scene = fw::Scene::create();
        harness->runScene(scene);
    }

    void TearDown() override {
        scene.reset();
        harness.reset();
        fw::installAudioEngine(nullptr);
        fw::TextureCache::shared().removeAllTextures();
    }

    int effectsPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& name : audio->effectNamesPlayed()) count += name == file ? 1 : 0;
        return count;
    }

    plat::TestSandbox sandbox;
    headless::RecordingAudioEngine* audio = nullptr;
    std::unique_ptr<fw::TestHarness> harness;
    std::shared_ptr<fw::Scene> scene;

private:
    plat::DeviceClass device_;
};

class IPadUiFixture : public UiFixture {
protected:
    IPadUiFixture() : UiFixture(plat::DeviceClass::Pad) {}
};

}  // namespace zeltest

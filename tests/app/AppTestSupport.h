#pragma once
// A fresh process for the app shell's tests: a sandbox (virtual clock, empty run loop, fresh
// defaults and data folder), the Cairo renderer, a recording audio engine, a headless director at
// a device class, the built-in packs and the player services, and every stand-in service back at
// its start. Time moves only through `harness->advance` / `step`.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KPLoadingScene.h"
#include "fw/Application.h"
#include "fw/AudioEngine.h"
#include "fw/RenderBackend.h"
#include "fw/TestHarness.h"
#include "fw/TextureCache.h"
#include "headless/RecordingAudioEngine.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "platform/Log.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"
#include "services/InAppPurchaseManager.h"
#include "services/KPAdvertisingInfo.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/KPNetworkReachability.h"
#include "services/PlayerServicesInstall.h"
#include "services/ServerConfigManager.h"
#include "ui/KPThemeManager.h"

namespace zeltest {

inline void resetStandInServices() {
    zel::ServerConfigManager::sharedClient().reset();
    zel::KPDatabaseConnectionManager::sharedClient().setTransport(nullptr);
    zel::KPLocalNotificationsManager::sharedManager().reset();
    zel::InAppPurchaseManager::sharedManager().reset();
    zel::KPNetworkReachability::setInternetReachable(false);
    zel::KPAdvertisingInfo::setCurrent({});
    zel::KPLoadingScene::setTargetBuilder(nullptr);
    zel::KivoPuzzlePlayerManager::resetSharedManager();
}

class AppFixture : public ::testing::Test {
protected:
    explicit AppFixture(plat::DeviceClass device = plat::DeviceClass::RetinaPhone) : device_(device) {}

    void SetUp() override {
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        auto engine = std::make_unique<headless::RecordingAudioEngine>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        zel::installPlayerServices();
        resetStandInServices();
        harness = std::make_unique<fw::TestHarness>(device_);
        zel::KPThemeManager::sharedManager().switchToTheme(0);
    }

    void TearDown() override {
        harness.reset();
        fw::Application::shared().setDelegate(nullptr);
        resetStandInServices();
        zel::setPlayerServices(nullptr);
        fw::installAudioEngine(nullptr);
        fw::TextureCache::shared().removeAllTextures();
    }

    // Before SetUp (a fixture's constructor).
    void setDevice(plat::DeviceClass device) { device_ = device; }

    zel::KivoPuzzlePlayerMe& player() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }

    // The index of the first captured line containing `text` at or after `from`; -1 when none.
    static int lineIndex(const std::vector<plat::LogCapture::Line>& lines, const std::string& text, int from = 0) {
        for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            if (lines[static_cast<std::size_t>(i)].text.find(text) != std::string::npos) return i;
        }
        return -1;
    }

    plat::TestSandbox sandbox;
    headless::RecordingAudioEngine* audio = nullptr;
    std::unique_ptr<fw::TestHarness> harness;

private:
    plat::DeviceClass device_;
};

}  // namespace zeltest

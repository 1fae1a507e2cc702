#pragma once
// A fresh process for the app shell's tests: a sandbox (virtual clock, empty run loop, fresh
// defaults and data folder), the Cairo renderer, a recording audio engine, a headless director at
// a device class, the built-in packs and the player services, and every stand-in service back at
// its start. Time moves only through `harness->advance` / `step`.
//
// MapFixture adds, for the map's pieces, an empty running scene and online services whose
// social-network connection a test switches on; friends arrive as the score server's reply would
// bring them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/KPLoadingScene.h"
#include "fw/Application.h"
#include "fw/AudioEngine.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TestHarness.h"
#include "fw/TextureCache.h"
#include "headless/RecordingAudioEngine.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/TestSandbox.h"
#include "platform/Value.h"
#include "render/CairoRenderBackend.h"
#include "services/InAppPurchaseManager.h"
#include "services/KPAdvertisingInfo.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/KPNetworkReachability.h"
#include "services/KPNetworkServices.h"
#include "services/PlayerServicesInstall.h"
#include "services/ServerConfigManager.h"
#include "ui/KPThemeManager.h"
#include "ui/SimpleAudioWrapper.h"

namespace zeltest {

inline void resetStandInServices() {
    // A test that went online (and stopped short of going offline again) leaves no client behind.
    zel::KPNetworkServices::uninstall();
    zel::ServerConfigManager::sharedClient().reset();
    zel::KPDatabaseConnectionManager::sharedClient().setTransport(nullptr);
    zel::KPLocalNotificationsManager::sharedManager().reset();
    zel::InAppPurchaseManager::sharedManager().reset();
    zel::KPNetworkReachability::setInternetReachable(false);
    zel::KPAdvertisingInfo::setCurrent({});
    zel::KPLoadingScene::setTargetBuilder(nullptr);
    zel::KivoPuzzlePlayerManager::resetSharedManager();
    // A music change left under way by an earlier test's director would hold back every later one.
    zel::SimpleAudioWrapper::resetSharedInstance();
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

class SwitchableServices : public zel::PlayerServices {
public:
    bool connected = false;
    bool isConnected() override { return connected; }
};

class MapFixture : public AppFixture {
protected:
    explicit MapFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : AppFixture(device) {}

    void SetUp() override {
        AppFixture::SetUp();
        services = std::make_shared<SwitchableServices>();
        zel::setPlayerServices(services);
        scene = fw::Scene::create();
        harness->runScene(scene);
    }

    void TearDown() override {
        scene.reset();
        AppFixture::TearDown();
    }

    zel::KivoPuzzlePlayerMe& me() { return player(); }

    static constexpr int kNoProgress = -1;

    // A connected player whose friends stand at these levels (ids 1001, 1002, ...); kNoProgress
    // leaves the friend's progress out of the reply.
    void connectWithFriendsAt(const std::vector<int>& progresses) {
        services->connected = true;
        me().setFacebookId("4242");
        plat::Value::Array friends;
        for (std::size_t i = 0; i < progresses.size(); ++i) {
            const std::string id = std::to_string(1001 + i);
            plat::Value entry;
            entry["fb_id"] = id;
            if (progresses[i] != kNoProgress) entry["progress"] = progresses[i];
            friends.push_back(entry);
        }
        zel::KivoPuzzlePlayerManager::sharedManager().parseFriendsAndMe(plat::Value::Map{{"friends", friends}});
    }

    // Whether a sprite under the node shows the map atlas frame of that name.
    static bool showsFrame(const fw::Node& node, const std::string& frameName) {
        const auto frame = fw::SpriteFrameCache::shared().spriteFrameByName(frameName);
        for (const auto& child : node.children()) {
            const auto* sprite = dynamic_cast<const fw::Sprite*>(child.get());
            if ((sprite && frame && sprite->isFrameDisplayed(*frame)) || showsFrame(*child, frameName)) return true;
        }
        return false;
    }

    std::shared_ptr<SwitchableServices> services;
    std::shared_ptr<fw::Scene> scene;
};

class IPadMapFixture : public MapFixture {
protected:
    IPadMapFixture() : MapFixture(plat::DeviceClass::Pad) {}
};

}  // namespace zeltest

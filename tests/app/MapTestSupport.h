#pragma once
// A running headless director at a device class for the map's tests: the built-in packs, a fresh
// local player (sandboxed data folder, virtual clock), a recording audio engine and online
// services whose social-network connection a test switches on. Friends arrive as the score
// server's reply would bring them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/AudioEngine.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "fw/TextureCache.h"
#include "headless/RecordingAudioEngine.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "model/PlayerServices.h"
#include "platform/AppInfo.h"
#include "platform/TestSandbox.h"
#include "platform/Value.h"
#include "render/CairoRenderBackend.h"

namespace zeltest {

class SwitchableServices : public zel::PlayerServices {
public:
    bool connected = false;
    bool isConnected() override { return connected; }
};

class MapFixture : public ::testing::Test {
protected:
    explicit MapFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : device_(device) {}

    void SetUp() override {
        zel::installBuiltInPacks();
        zel::registerModelArchiveClasses();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        services = std::make_shared<SwitchableServices>();
        zel::setPlayerServices(services);
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        auto engine = std::make_unique<headless::RecordingAudioEngine>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        harness = std::make_unique<fw::TestHarness>(device_);
        scene = fw::Scene::create();
        harness->runScene(scene);
    }

    void TearDown() override {
        scene.reset();
        harness.reset();
        fw::installAudioEngine(nullptr);
        fw::TextureCache::shared().removeAllTextures();
        zel::setPlayerServices(nullptr);
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }

    zel::KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }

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

    plat::TestSandbox sandbox;
    std::shared_ptr<SwitchableServices> services;
    headless::RecordingAudioEngine* audio = nullptr;
    std::unique_ptr<fw::TestHarness> harness;
    std::shared_ptr<fw::Scene> scene;

private:
    plat::DeviceClass device_;
};

class IPadMapFixture : public MapFixture {
protected:
    IPadMapFixture() : MapFixture(plat::DeviceClass::Pad) {}
};

}  // namespace zeltest

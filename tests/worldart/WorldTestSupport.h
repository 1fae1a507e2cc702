#pragma once
// A running headless director at a device class with the built-in packs and a fresh local player
// (sandboxed data folder, virtual clock), for tests of the map's world nodes.
#include <gtest/gtest.h>

#include <memory>

#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "fw/TextureCache.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/ModelArchive.h"
#include "platform/AppInfo.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"

namespace zeltest {

class WorldFixture : public ::testing::Test {
protected:
    explicit WorldFixture(plat::DeviceClass device = plat::DeviceClass::Phone) : device_(device) {}

    void SetUp() override {
        zel::installBuiltInPacks();
        zel::registerModelArchiveClasses();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        harness = std::make_unique<fw::TestHarness>(device_);
        scene = fw::Scene::create();
        harness->runScene(scene);
    }

    void TearDown() override {
        scene.reset();
        harness.reset();
        fw::TextureCache::shared().removeAllTextures();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }

    zel::KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }

    plat::TestSandbox sandbox;
    std::unique_ptr<fw::TestHarness> harness;
    std::shared_ptr<fw::Scene> scene;

private:
    plat::DeviceClass device_;
};

class IPadWorldFixture : public WorldFixture {
protected:
    IPadWorldFixture() : WorldFixture(plat::DeviceClass::Pad) {}
};

}  // namespace zeltest

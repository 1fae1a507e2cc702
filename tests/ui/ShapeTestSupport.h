#pragma once
// Shape textures drawn for real: the Cairo renderer installed, a device class chosen, the
// texture cache emptied before and after. Pixels are premultiplied 0xAARRGGBB, rows top down.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "fw/Director.h"
#include "fw/RenderBackend.h"
#include "fw/TextureCache.h"
#include "platform/AppInfo.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"

namespace zeltest {

inline int alphaOf(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }
inline int redOf(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFFu); }
inline int blueOf(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFFu); }

class ShapeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        previousDevice_ = plat::deviceConfig();
        useDevice(plat::DeviceClass::Phone);
        fw::TextureCache::shared().removeAllTextures();
    }
    void TearDown() override {
        fw::Director::resetShared();
        fw::TextureCache::shared().removeAllTextures();
        plat::setDeviceConfig(previousDevice_);
    }
    static void useDevice(plat::DeviceClass deviceClass) {
        plat::setDeviceConfig(plat::DeviceConfig::forClass(deviceClass));
    }

private:
    plat::TestSandbox sandbox_;
    plat::DeviceConfig previousDevice_;
};

}  // namespace zeltest

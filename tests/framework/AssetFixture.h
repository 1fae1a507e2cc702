/*
 * Gives pixel tests named colours, per-channel readers and a tolerant comparison, and gives asset
 * tests the AssetFixture base. SetUp and TearDown bracket each test, and writeFile and writePng
 * place files in the scratch folder the locator reads.
 */
#pragma once
// A scratch assets folder for tests of the caches and visual nodes: the Cairo renderer installed,
// the resource locator pointed at a fresh folder of this process alone, the device class chosen, and every
// shared cache emptied before and after. Pixels are premultiplied 0xAARRGGBB words.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fw/Director.h"
#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"
#include "fw/ResourceLocator.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "platform/AppInfo.h"
#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"

namespace fwtest {

inline constexpr std::uint32_t kRed = 0xFFFF0000u;
inline constexpr std::uint32_t kGreen = 0xFF00FF00u;
inline constexpr std::uint32_t kBlue = 0xFF0000FFu;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kClear = 0x00000000u;

// The shift picks the byte: 24 for alpha, 16 for red, 8 for green and 0 for blue. kRed at shift 16
// gives 255.
inline int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFFu); }
inline int alphaOf(std::uint32_t p) { return channel(p, 24); }
inline int redOf(std::uint32_t p) { return channel(p, 16); }
inline int greenOf(std::uint32_t p) { return channel(p, 8); }
inline int blueOf(std::uint32_t p) { return channel(p, 0); }

// True when every channel is within `tolerance` of the expected one.
inline bool nearPixel(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    // All four bytes are checked, and the first one off by more than the tolerance fails the
    // match. 0xFFFD0000 against kRed is off by 2 in red, which is still a match.
    for (int shift : {0, 8, 16, 24}) {
        const int d = channel(actual, shift) - channel(expected, shift);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

inline fw::PixelBuffer solidPixels(int w, int h, std::uint32_t colour) {
    fw::PixelBuffer buffer(w, h);
    for (auto& p : buffer.pixels) p = colour;
    return buffer;
}

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
        fw::ResourceLocator::shared().setAssetsDirectory(folder_.string());
        // The config is saved before useDevice changes it, so TearDown can put it back.
        previousDevice_ = plat::deviceConfig();
        useDevice(plat::DeviceClass::Phone);
        clearCaches();
    }

    void TearDown() override {
        // TearDown resets the director, empties the caches, restores the device config and unsets
        // the assets folder.
        fw::Director::resetShared();
        clearCaches();
        plat::setDeviceConfig(previousDevice_);
        fw::ResourceLocator::shared().setAssetsDirectory(std::nullopt);
    }

    static void clearCaches() {
        fw::SpriteFrameCache::shared().removeSpriteFrames();
        fw::TextureCache::shared().removeAllTextures();
    }

    void useDevice(plat::DeviceClass deviceClass) {
        plat::setDeviceConfig(plat::DeviceConfig::forClass(deviceClass));
        // The director's content scale is set to the locator's pixels-per-point for the same
        // class, so the two agree.
        fw::Director::shared().setContentScaleFactor(fw::ResourceLocator::pixelsPerPoint(deviceClass));
    }

    void writeFile(const std::string& name, const std::string& contents) {
        const auto path = folder_ / name;
        // Parent folders are made first, so a name with subfolders such as "a/b.png" can be
        // written.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
    }

    void writePng(const std::string& name, const fw::PixelBuffer& pixels) {
        // This uses the installed backend, so it works only after SetUp has installed the Cairo
        // one.
        const auto bytes = fw::renderBackend().encodePng(pixels);
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }

    void writePng(const std::string& name, int w, int h, std::uint32_t colour) { writePng(name, solidPixels(w, h, colour)); }

    plat::ScratchFolder scratch_{"fw-assets"};
    // Declared after scratch_, so it is built from the scratch folder's path.
    std::filesystem::path folder_{scratch_.path()};
    plat::DeviceConfig previousDevice_;
};

}  // namespace fwtest

/*
 * Tests how ResourceLocator turns a logical asset name into the file for a device class. A
 * per-device suffix goes before the first dot of the file name, and directories are skipped.
 * resolve() then picks among files that AssetFixture writes into folder_, falling back to the
 * plain name, and reports the content scale of the file it chose. load() and fullPathForFilename()
 * make the same choice for the device set with useDevice. A name that steps out of the folder is
 * refused, and the refusal is logged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssetFixture.h"
#include "fw/ResourceLocator.h"
#include "platform/Log.h"

namespace {

using plat::DeviceClass;

// Inherits folder_, writeFile and useDevice from AssetFixture; each test sees only the files it
// writes itself.
class ResourceLocatorTest : public fwtest::AssetFixture {};

TEST(ResourceLocatorNames, SuffixGoesBeforeTheFirstDotOfTheFileName) {
    struct Case {
        const char* name;
        const char* suffix;
        const char* expected;
    };
    // "map.pvr.ccz" shows that the first dot is used, not the last. "worlds.v2/sky.png" shows that
    // dots in a directory name don't count. The empty suffix leaves the name unchanged.
    const std::vector<Case> cases = {
        {"hero.png", "-hd", "hero-hd.png"},
        {"map.pvr.ccz", "-hd", "map-hd.pvr.ccz"},
        {"worlds.v2/sky.png", "-ipadhd", "worlds.v2/sky-ipadhd.png"},
        {"noextension", "-hd", "noextension-hd"},
        {"hero.png", "", "hero.png"},
    };
    for (const auto& c : cases) {
        // Streaming the name labels which case failed.
        EXPECT_EQ(fw::ResourceLocator::nameWithSuffix(c.name, c.suffix), c.expected) << c.name;
    }
}

TEST(ResourceLocatorNames, SuffixAndScalePerDeviceClass) {
    // Phone has no suffix, while RetinaPhone and Pad share "-hd"; only RetinaPad has "-ipadhd".
    EXPECT_EQ(fw::ResourceLocator::suffixForDeviceClass(DeviceClass::Phone), "");
    EXPECT_EQ(fw::ResourceLocator::suffixForDeviceClass(DeviceClass::RetinaPhone), "-hd");
    EXPECT_EQ(fw::ResourceLocator::suffixForDeviceClass(DeviceClass::Pad), "-hd");
    EXPECT_EQ(fw::ResourceLocator::suffixForDeviceClass(DeviceClass::RetinaPad), "-ipadhd");
}

// Which file each device class picks, and at what content scale, for each set of files present.
TEST_F(ResourceLocatorTest, ResolutionTablePerDeviceClassWithFallback) {
    writeFile("both.png", "x");
    writeFile("both-hd.png", "x");
    writeFile("all.png", "x");
    writeFile("all-hd.png", "x");
    writeFile("all-ipadhd.png", "x");
    writeFile("plain.png", "x");
    writeFile("onlyhd-hd.png", "x");

    struct Case {
        const char* name;
        DeviceClass device;
        const char* expected;  // nullptr: not found
        float scale;
    };
    // Pad and RetinaPhone both take the -hd file, but only RetinaPhone gets scale 2. RetinaPad
    // without an -ipadhd file falls back to the plain name at scale 1, not to -hd. For "onlyhd" a
    // Phone finds nothing, because there is no fallback from the plain name up to -hd. Files that
    // aren't there at all give no result on any device.
    const std::vector<Case> cases = {
        {"both.png", DeviceClass::Phone, "both.png", 1.0f},
        {"both.png", DeviceClass::RetinaPhone, "both-hd.png", 2.0f},
        {"both.png", DeviceClass::Pad, "both-hd.png", 1.0f},
        {"both.png", DeviceClass::RetinaPad, "both.png", 1.0f},
        {"all.png", DeviceClass::Phone, "all.png", 1.0f},
        {"all.png", DeviceClass::RetinaPhone, "all-hd.png", 2.0f},
        {"all.png", DeviceClass::Pad, "all-hd.png", 1.0f},
        {"all.png", DeviceClass::RetinaPad, "all-ipadhd.png", 2.0f},
        {"plain.png", DeviceClass::Phone, "plain.png", 1.0f},
        {"plain.png", DeviceClass::RetinaPhone, "plain.png", 1.0f},
        {"plain.png", DeviceClass::Pad, "plain.png", 1.0f},
        {"plain.png", DeviceClass::RetinaPad, "plain.png", 1.0f},
        {"onlyhd.png", DeviceClass::Phone, nullptr, 0.0f},
        {"onlyhd.png", DeviceClass::RetinaPhone, "onlyhd-hd.png", 2.0f},
        {"missing.png", DeviceClass::RetinaPad, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        // The device is passed explicitly here, so useDevice doesn't matter for this table.
        const auto found = fw::ResourceLocator::shared().resolve(c.name, c.device);
        SCOPED_TRACE(std::string(c.name) + " on device " + std::to_string(static_cast<int>(c.device)));
        if (c.expected == nullptr) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        // ASSERT ends the case before an empty optional would be dereferenced below.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name, c.expected);
        // The path is folder_ joined with the chosen name, not the name that was asked for.
        EXPECT_EQ(found->path, (folder_ / c.expected).string());
        EXPECT_FLOAT_EQ(found->contentScale, c.scale);
    }
}

TEST_F(ResourceLocatorTest, LoadsBytesOfTheDeviceFileAndRefusesNamesLeavingTheFolder) {
    writeFile("data/tips.json", "plain");
    writeFile("data/tips-hd.json", "retina");
    // From here on, load and fullPathForFilename choose files as a RetinaPhone would.
    useDevice(DeviceClass::RetinaPhone);
    auto loaded = fw::ResourceLocator::shared().load("data/tips.json");
    ASSERT_TRUE(loaded.has_value());
    // "retina" shows that the bytes came from the -hd variant.
    EXPECT_EQ(loaded->bytes, "retina");
    EXPECT_EQ(fw::ResourceLocator::shared().fullPathForFilename("data/tips.json"), (folder_ / "data/tips-hd.json").string());

    // Holds the messages logged while it lives, so the refusal below can be checked for its text.
    plat::LogCapture log;
    EXPECT_FALSE(fw::ResourceLocator::shared().load("../outside.json").has_value());
    EXPECT_TRUE(log.contains("leaves the assets folder"));
}

}  // namespace

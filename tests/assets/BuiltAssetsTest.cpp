// Checks the assets folder that the build made from assets/manifest/, as the game will read it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AssetFiles.h"
#include "assetgen/Manifest.h"

namespace {

namespace fs = std::filesystem;

fs::path builtAssets() {
    const char* dir = std::getenv("ZELVANE_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

class BuiltAssets : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = builtAssets();
        ASSERT_FALSE(dir_.empty()) << "ZELVANE_ASSETS is not set";
        manifest_ = assetgen::loadManifests({ZEL_ASSET_MANIFEST_DIR});
    }
    fs::path dir_;
    assetgen::Manifest manifest_;
};

TEST_F(BuiltAssets, EveryManifestFileIsBuilt) {
    std::vector<std::string> missing;
    for (const auto& name : manifest_.outputFiles()) {
        if (!fs::is_regular_file(dir_ / name) || fs::file_size(dir_ / name) == 0) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing.front());
}

TEST_F(BuiltAssets, EveryFrameListNamesATextureThatHoldsItsFrames) {
    for (const auto& sheet : manifest_.sheets) {
        for (const char* suffix : {"", "-hd", "-ipadhd"}) {
            std::string listName = sheet.name.substr(0, sheet.name.find('.')) + suffix + sheet.name.substr(sheet.name.find('.'));
            nlohmann::json list = assettest::readJson(dir_ / listName);
            ASSERT_TRUE(list.is_object()) << listName;
            auto texture = assettest::pngSize(dir_ / list["texture"].get<std::string>());
            ASSERT_TRUE(texture) << listName << ": texture " << list["texture"];
            auto [width, height] = *texture;
            ASSERT_EQ(list["frames"].size(), sheet.frames.size()) << listName;
            for (const auto& frame : sheet.frames) {
                const auto& rect = list["frames"][frame.name];
                ASSERT_TRUE(rect.is_object()) << listName << " lacks " << frame.name;
                EXPECT_LE(rect["x"].get<int>() + rect["w"].get<int>(), width) << frame.name;
                EXPECT_LE(rect["y"].get<int>() + rect["h"].get<int>(), height) << frame.name;
            }
        }
    }
}

TEST_F(BuiltAssets, TheSheetsLoadedAtStartUpExist) {
    for (const char* sheet : {"backTilesSprites.plist", "zezuSprites.plist", "DotTepelort.plist", "fireDot.plist", "DynamiteDot.plist",
                              "TeleporterParticles.plist", "bombPulse.plist", "LaserShot.plist", "limiterFlasher.plist",
                              "PowerUpSpinner.plist", "SquidGrabBack.plist", "SquidGrabFront.plist", "SquareMaker.plist",
                              "questPop.plist"}) {
        nlohmann::json list = assettest::readJson(dir_ / sheet);
        EXPECT_TRUE(list.is_object() && !list["frames"].empty()) << sheet;
    }
}

}  // namespace

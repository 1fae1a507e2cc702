// Checks the assets folder that the build made from assets/manifest/, as the game will read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "AssetFiles.h"
#include "assetgen/Generator.h"
#include "assetgen/Manifest.h"

namespace {

namespace fs = std::filesystem;

fs::path builtAssets() {
    const char* dir = std::getenv("ZELVANE_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

std::string withSuffix(const std::string& name, const std::string& suffix) {
    std::size_t dot = name.find('.');
    return name.substr(0, dot) + suffix + name.substr(dot);
}

int alphaOf(std::uint32_t argb) { return static_cast<int>(argb >> 24); }

bool isGrey(std::uint32_t argb) {
    int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) <= 2;
}

// The pixels of one frame of a sheet, row by row.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Every frame of the sheet's variant with `suffix`, by name.
std::map<std::string, FramePixels> sheetFrames(const fs::path& dir, const std::string& sheet, const std::string& suffix) {
    std::map<std::string, FramePixels> frames;
    nlohmann::json list = assettest::readJson(dir / withSuffix(sheet, suffix));
    auto texture = assettest::decodePng(dir / list["texture"].get<std::string>());
    if (!texture) return frames;
    for (const auto& [name, rect] : list["frames"].items()) {
        FramePixels frame{rect["w"].get<int>(), rect["h"].get<int>(), {}};
        for (int y = rect["y"].get<int>(); y < rect["y"].get<int>() + frame.height; ++y) {
            const auto* row = &texture->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->width)];
            frame.argb.insert(frame.argb.end(), row + rect["x"].get<int>(), row + rect["x"].get<int>() + frame.width);
        }
        frames[name] = std::move(frame);
    }
    return frames;
}

FramePixels picture(const fs::path& file) {
    auto png = assettest::decodePng(file);
    return png ? FramePixels{png->width, png->height, png->argb} : FramePixels{};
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

namespace {

TEST_F(BuiltAssets, EveryPictureIsDrawnAsWhatItIs) {
    std::vector<std::string> bare = assetgen::picturesWithoutArt(manifest_);
    EXPECT_TRUE(bare.empty()) << bare.size() << " pictures would show their initials, first: " << (bare.empty() ? "" : bare.front());
}

TEST_F(BuiltAssets, TintablePicturesAreWhiteAndGreys) {
    for (const auto& image : manifest_.images) {
        if (!image.tintable) continue;
        FramePixels png = picture(dir_ / withSuffix(image.name, "-hd"));
        ASSERT_FALSE(png.argb.empty()) << image.name;
        EXPECT_TRUE(std::all_of(png.argb.begin(), png.argb.end(), isGrey)) << image.name << " has colour: tinting would change it";
    }
    for (const auto& sheet : manifest_.sheets) {
        auto frames = sheetFrames(dir_, sheet.name, "-hd");
        for (const auto& frame : sheet.frames) {
            if (!frame.tintable) continue;
            const auto& pixels = frames[frame.name].argb;
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), isGrey)) << sheet.name << " " << frame.name;
        }
    }
}

// Frame runs play as animations (0.033 s a frame): no picture is held for more than three frames
// in a row, so every run visibly moves.
TEST_F(BuiltAssets, FrameRunsMoveFromFrameToFrame) {
    for (const auto& sheet : manifest_.sheets) {
        auto frames = sheetFrames(dir_, sheet.name, "-hd");
        int held = 1;
        for (std::size_t i = 1; i < sheet.frames.size(); ++i) {
            const auto& frame = sheet.frames[i];
            if (frame.sequenceIndex == 0 || frame.sequenceLength < 2) {
                held = 1;
                continue;
            }
            held = frames[sheet.frames[i - 1].name].argb == frames[frame.name].argb ? held + 1 : 1;
            EXPECT_LE(held, 3) << sheet.name << ": the run stands still at " << frame.name;
        }
    }
}

// A bomb sits in its 36-point piece like any zezu: its pulse never spills into the next cell.
TEST_F(BuiltAssets, TheBombPulseStaysInsideItsPiece) {
    for (const auto& [name, frame] : sheetFrames(dir_, "bombPulse.plist", "-hd")) {
        const double centre = frame.width / 2.0, limit = 18.0 * 2;  // points at two pixels per point
        int outside = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) > limit && alphaOf(frame.at(x, y)) > 0) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << name;
    }
}

// At phone size (one pixel per point) every colour-blind symbol shows a clear light shape with a
// dark outline, and no two of them look alike.
TEST_F(BuiltAssets, ColourBlindSymbolsReadAtPhoneSize) {
    const char* symbols[] = {"purple_plus.png", "blue_lines.png", "red_minus.png", "green_triangle.png", "yellow_square.png"};
    std::vector<std::vector<bool>> shapes;
    for (const char* symbol : symbols) {
        FramePixels png = picture(dir_ / symbol);
        ASSERT_EQ(png.width, 20) << symbol;
        int light = 0, dark = 0;
        std::vector<bool> shape;
        for (std::uint32_t p : png.argb) {
            bool opaque = alphaOf(p) > 200;
            bool bright = opaque && (p & 0xFF) > 200;
            light += bright;
            dark += alphaOf(p) > 150 && (p & 0xFF) < 90;
            shape.push_back(bright);
        }
        EXPECT_GE(light, 20) << symbol << " is too small to read";
        EXPECT_GE(dark, 12) << symbol << " lacks the outline that keeps it readable on light zezu";
        shapes.push_back(shape);
    }
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            int differ = 0;
            for (std::size_t i = 0; i < shapes[a].size(); ++i) differ += shapes[a][i] != shapes[b][i];
            EXPECT_GE(differ, 15) << symbols[a] << " looks like " << symbols[b];
        }
    }
}

// Each device class gets its own drawing: the retina iPad dot has an edge a pixel or two wide,
// where a picture scaled up from the phone's would blur it over four.
TEST_F(BuiltAssets, PiecesAreDrawnCrispAtEveryScale) {
    for (const char* suffix : {"", "-hd", "-ipadhd"}) {
        FramePixels dot = picture(dir_ / withSuffix("dot.png", suffix));
        ASSERT_GT(dot.width, 0) << suffix;
        int soft = 0;
        for (int x = 0; x < dot.width; ++x) {
            int alpha = alphaOf(dot.at(x, dot.height / 2));
            soft += alpha > 12 && alpha < 243;
        }
        EXPECT_LE(soft, 4) << "dot" << suffix << " has a blurred edge";
    }
}

}  // namespace

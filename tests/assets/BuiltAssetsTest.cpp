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
#include "platform/AppInfo.h"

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

// The home scene lays its backdrop at the screen's lower-left corner and puts the logo and the Play
// button over the middle of the screen, the button's lower edge 226 points above the bottom of a
// 480-point phone, 270 on a 568-point one and 489 on the iPad: no part of the house's red roof
// may lie higher than that on any device class.
TEST_F(BuiltAssets, TheHomeBackdropsHouseStandsBelowTheLogoAndThePlayButton) {
    const struct {
        const char* file;
        double pixelsPerPoint;
        double clearDownTo;  // points from the top of the picture
    } cases[] = {{"HomeSceneBg.jpg", 1, 480 - 226},
                 {"HomeSceneBg-hd.jpg", 2, 568 - 226},
                 {"HomeSceneBg-ipad.jpg", 1, 1024 - 489},
                 {"HomeSceneBg-ipadhd.jpg", 2, 1024 - 489}};
    for (const auto& c : cases) {
        const FramePixels backdrop = picture(dir_ / c.file);
        ASSERT_GT(backdrop.width, 0) << c.file;
        const auto isRoofRed = [](std::uint32_t argb) {
            const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            return r > 170 && g < 120 && b < 110;
        };
        int roof = 0, roofAbove = 0;
        const int clearRows = static_cast<int>(c.clearDownTo * c.pixelsPerPoint);
        for (int y = 0; y < backdrop.height; ++y) {
            for (int x = 0; x < backdrop.width; ++x) {
                if (!isRoofRed(backdrop.at(x, y))) continue;
                ++roof;
                roofAbove += y < clearRows;
            }
        }
        EXPECT_GT(roof, 0) << c.file << ": the house is there";
        EXPECT_EQ(roofAbove, 0) << c.file << ": the roof reaches behind the Play button or the logo";
    }
}

// The glow that lays the home scene's characters into the ground has no visible edge: it is clear
// along every border of its picture.
TEST_F(BuiltAssets, TheCharactersGlowFadesOutAtEveryEdge) {
    const FramePixels glow = picture(dir_ / "characterOverGradient-hd.png");
    ASSERT_GT(glow.width, 0);
    int strongest = 0, edge = 0;
    for (int y = 0; y < glow.height; ++y) {
        for (int x = 0; x < glow.width; ++x) {
            const int alpha = alphaOf(glow.at(x, y));
            strongest = std::max(strongest, alpha);
            if (x == 0 || y == 0 || x == glow.width - 1 || y == glow.height - 1) edge = std::max(edge, alpha);
        }
    }
    EXPECT_GT(strongest, 150) << "the glow is there";
    EXPECT_LE(edge, 8) << "an edge of the glow shows";
}

// The card buttons' icons are white glyphs on nothing, so that the small grey button and the
// coloured bands tint and carry them cleanly.
TEST_F(BuiltAssets, TheCardButtonIconsAreWhiteGlyphs) {
    for (const char* icon : {"backLarge-hd.png", "nextLarge-hd.png", "replayLarge-hd.png"}) {
        const FramePixels glyph = picture(dir_ / icon);
        ASSERT_GT(glyph.width, 0) << icon;
        int drawn = 0, coloured = 0;
        for (std::uint32_t argb : glyph.argb) {
            if (alphaOf(argb) < 40) continue;
            ++drawn;
            // White premultiplied by its alpha: no channel below the alpha (give or take rounding).
            const int lowest = static_cast<int>(std::min({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF}));
            coloured += lowest < alphaOf(argb) - 8;
        }
        EXPECT_GT(drawn, 0) << icon;
        EXPECT_EQ(coloured, 0) << icon << " has coloured pixels";
        EXPECT_LT(drawn, static_cast<int>(glyph.argb.size()) / 3) << icon << " is a glyph, not a coin";
    }
}

// The game centres a laser frame on the bomb and turns its top towards the zezu hit: a ray drawn in
// the lower half would shoot backwards, and all of a bomb's rays together would cross into a star.
TEST_F(BuiltAssets, TheBombsRaysShootFromTheMiddleTowardsTheTop) {
    int drawn = 0;
    for (const auto& [name, frame] : sheetFrames(dir_, "LaserShot.plist", "-hd")) {
        int below = 0;
        for (int y = frame.height / 2; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) below += alphaOf(frame.at(x, y)) > 0;
        }
        for (int y = 0; y < frame.height / 2; ++y) {
            for (int x = 0; x < frame.width; ++x) drawn += alphaOf(frame.at(x, y)) > 0;
        }
        EXPECT_EQ(below, 0) << name;
    }
    EXPECT_GT(drawn, 0) << "the rays are drawn";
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

// A backdrop is declared at the retina phone's screen (the manifest's sizes are its points). Each
// device class draws the file it loads over its whole screen, so that file is made at the size of
// that screen in pixels: the plain file on the phone, "-hd" on the retina phone, "-ipadhd" on the
// retina iPad, and the standard iPad's own picture, named with "-ipad" and made without device
// variants. No band of plain colour shows beside it and nothing of it is cut away.
TEST_F(BuiltAssets, EveryBackdropIsMadeAtTheScreenOfEveryDeviceClass) {
    const auto screenPixels = [](plat::DeviceClass device) {
        const plat::DeviceConfig config = plat::DeviceConfig::forClass(device);
        return std::pair<int, int>{static_cast<int>(config.screenWidth * config.screenScale),
                                   static_cast<int>(config.screenHeight * config.screenScale)};
    };
    const plat::DeviceConfig retinaPhone = plat::DeviceConfig::forClass(plat::DeviceClass::RetinaPhone);
    const assetgen::PointSize phoneScreen{retinaPhone.screenWidth, retinaPhone.screenHeight};
    std::map<std::string, const assetgen::ImageSpec*> byName;
    for (const auto& image : manifest_.images) byName[image.name] = &image;

    int backdrops = 0;
    for (const auto& image : manifest_.images) {
        if (!image.deviceVariants || !(image.size == phoneScreen)) continue;
        ++backdrops;
        const std::string ipadOwn = withSuffix(image.name, "-ipad");
        const auto own = byName.find(ipadOwn);
        ASSERT_NE(own, byName.end()) << image.name << " has no standard iPad picture " << ipadOwn;
        EXPECT_FALSE(own->second->deviceVariants) << ipadOwn;
        const struct {
            plat::DeviceClass device;
            std::string file;
        } loads[] = {{plat::DeviceClass::Phone, image.name},
                     {plat::DeviceClass::RetinaPhone, withSuffix(image.name, "-hd")},
                     {plat::DeviceClass::Pad, ipadOwn},
                     {plat::DeviceClass::RetinaPad, withSuffix(image.name, "-ipadhd")}};
        for (const auto& load : loads) {
            SCOPED_TRACE(load.file);
            const auto size = assettest::pngSize(dir_ / load.file);
            ASSERT_TRUE(size);
            EXPECT_EQ(*size, screenPixels(load.device));
        }
    }
    EXPECT_GE(backdrops, 2) << "the home scene's and the undersea levels' backdrops";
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

namespace {

// The beyond-two band's black holes read as holes: a dark, solid core inside a round body whose
// edge fades out (its picture's corners clear), alike in every direction.
TEST_F(BuiltAssets, BlackHolesAreRoundWithSoftEdges) {
    for (const char* suffix : {"", "-hd", "-ipadhd"}) {
        SCOPED_TRACE(suffix);
        const auto frames = sheetFrames(dir_, "world_beyond_two.plist", suffix);
        const auto found = frames.find("bw2_blackHoleBackground.png");
        ASSERT_NE(found, frames.end());
        const FramePixels& hole = found->second;
        const double c = (hole.width - 1) / 2.0, r = hole.width / 2.0;
        const auto alphaAt = [&](double radius, double turn) {
            return alphaOf(hole.at(static_cast<int>(std::lround(c + radius * std::cos(turn))),
                                   static_cast<int>(std::lround(c + radius * std::sin(turn)))));
        };
        const std::uint32_t core = hole.at(static_cast<int>(c), static_cast<int>(c));
        EXPECT_EQ(alphaOf(core), 255);
        EXPECT_LT(((core >> 16) & 0xFF) + ((core >> 8) & 0xFF) + (core & 0xFF), 60) << "a dark core";
        for (const auto& [x, y] : {std::pair{0, 0}, {hole.width - 1, 0}, {0, hole.height - 1}, {hole.width - 1, hole.height - 1}}) {
            EXPECT_EQ(alphaOf(hole.at(x, y)), 0) << "a corner shows";
        }
        for (int k = 0; k < 8; ++k) {
            const double turn = k * 3.14159265358979 / 4 + 0.2;  // off the arcs' ends
            SCOPED_TRACE(k);
            EXPECT_LE(alphaAt(r * 0.97, turn), 24) << "a hard edge";
            EXPECT_GT(alphaAt(r * 0.75, turn), alphaAt(r * 0.9, turn)) << "the edge fades outward";
            EXPECT_NEAR(alphaAt(r * 0.8, turn), alphaAt(r * 0.8, 0.2), 40) << "not round";
        }
    }
}

}  // namespace

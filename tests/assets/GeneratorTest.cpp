/*
 * Runs the asset generator on a small fixture manifest and on inline manifests written into the
 * tests, then reads back what it wrote: pictures, sprite-sheet frame lists, sounds and particle
 * definitions. The fixture is generated once per suite into a temporary directory, and every test
 * in that suite only reads from it. The standalone tests build their own directories to check what
 * the generator does across runs: it removes files it made earlier, gives identical bytes for the
 * same manifest, and rewrites only what changed. A global test environment releases the drawing
 * caches once, after every test has finished.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "assetgen/Generator.h"
#include "assetgen/Manifest.h"
#include "assetgen/ParticleDefinition.h"
#include "assetgen/Synth.h"

namespace {

namespace fs = std::filesystem;
using assettest::decodePng;
using assettest::decodeWav;
using assettest::readBytes;
using assettest::readJson;

// Its TearDown runs once after the whole test program, so the drawing caches are released only
// after the last test has used them.
class ReleaseDrawingCaches : public ::testing::Environment {
public:
    void TearDown() override { assetgen::releaseDrawingCaches(); }
};
// Registering at static initialisation hooks the environment in without a custom main, and
// googletest takes ownership of the object. The pointer is kept only so that the call runs.
[[maybe_unused]] ::testing::Environment* const releaseAtExit = ::testing::AddGlobalTestEnvironment(new ReleaseDrawingCaches);

// One generation of the small fixture, shared by the tests of this file.
class GeneratedFixture : public ::testing::Test {
protected:
    // Runs once before the suite's first test. Every test reads this single output, so no test may
    // change or delete files in dir_. The report is kept so that a test can compare its counts
    // with the files on disk.
    static void SetUpTestSuite() {
        dir_ = new assettest::TempDir;
        manifest_ = new assetgen::Manifest(assetgen::loadManifests({fs::path(ZEL_ASSET_FIXTURE_DIR) / "small.json"}));
        report_ = assetgen::generate(*manifest_, {dir_->path(), 2});
    }
    // The manifest is freed before the temporary directory. Both are raw pointers because they are
    // created and destroyed by these static hooks rather than by each test.
    static void TearDownTestSuite() {
        delete manifest_;
        delete dir_;
    }
    // Resolves a generated file's name inside the shared output directory.
    static fs::path file(const std::string& name) { return dir_->path() / name; }

    static assettest::TempDir* dir_;
    static assetgen::Manifest* manifest_;
    static assetgen::GenerateReport report_;
};
assettest::TempDir* GeneratedFixture::dir_ = nullptr;
assetgen::Manifest* GeneratedFixture::manifest_ = nullptr;
assetgen::GenerateReport GeneratedFixture::report_;

// Counts the distinct ARGB values of a picture. More than three is taken to mean the picture is
// not a flat or empty fill.
std::size_t distinctColours(const assettest::DecodedPng& png) {
    std::set<std::uint32_t> colours(png.argb.begin(), png.argb.end());
    return colours.size();
}

// A pixel is opaque only when its top byte, the alpha, is 0xFF.
bool fullyOpaque(const assettest::DecodedPng& png) {
    return std::all_of(png.argb.begin(), png.argb.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

// The directory must hold exactly the manifest's output files plus the index file. filesWritten
// equals the count of listed files alone, so the index is not counted in it.
TEST_F(GeneratedFixture, WritesEveryListedFileAndNothingElse) {
    std::set<std::string> present;
    for (const auto& item : fs::directory_iterator(dir_->path())) present.insert(item.path().filename().string());
    std::vector<std::string> listed = manifest_->outputFiles();
    std::set<std::string> expected(listed.begin(), listed.end());
    expected.insert(assetgen::kIndexFileName);
    EXPECT_EQ(present, expected);
    EXPECT_EQ(report_.filesWritten, listed.size());
}

// Each picture has a base size, doubled for "-hd" and quadrupled for "-ipadhd". For example,
// bigHeart is 40x36, then 80x72, then 160x144. decodePng is also used on ".jpg" names, so those
// files must be PNG data whatever their extension says.
TEST_F(GeneratedFixture, PicturesArePngAtThreeScalesAndNeverBlank) {
    struct Case {
        const char* file;
        int width;
        int height;
    };
    const Case cases[] = {
        {"bigHeart.png", 40, 36},        {"bigHeart-hd.png", 80, 72},        {"bigHeart-ipadhd.png", 160, 144},
        {"dot.png", 13, 13},             {"dot-ipadhd.png", 52, 52},         {"HomeSceneBg.jpg", 80, 120},
        {"HomeSceneBg-hd.jpg", 160, 240}, {"leaf1.png", 20, 16},             {"leaf2-hd.png", 40, 32},
        {"spark-ipadhd.png", 64, 64},
    };
    for (const auto& c : cases) {
        auto png = decodePng(file(c.file));
        ASSERT_TRUE(png) << c.file << " is not a PNG";
        EXPECT_EQ(png->width, c.width) << c.file;
        EXPECT_EQ(png->height, c.height) << c.file;
        EXPECT_GT(distinctColours(*png), 3u) << c.file << " looks blank";
    }
    EXPECT_TRUE(fullyOpaque(*decodePng(file("HomeSceneBg.jpg")))) << "a backdrop covers the whole screen";
}

TEST_F(GeneratedFixture, PicturesDifferByName) {
    EXPECT_NE(readBytes(file("bigHeart.png")), readBytes(file("leaf1.png")));
    EXPECT_NE(readBytes(file("leaf1.png")), readBytes(file("leaf2.png")));
}

// A pixel counts as grey when no two of its colour channels differ by more than 2.
TEST_F(GeneratedFixture, TintablePicturesAreGreyScale) {
    auto png = decodePng(file("dot-hd.png"));
    ASSERT_TRUE(png);
    for (std::uint32_t p : png->argb) {
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ASSERT_LE(std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}), 2) << "tinting needs grey art";
    }
}

// Each scale's list names its own texture and scale: 1, 2 and 4. The ".pvr.ccz" name is also
// decoded as PNG. Every frame rectangle must lie inside the texture and be drawn, not transparent,
// at its centre.
TEST_F(GeneratedFixture, SheetFrameListsDescribeTheirOwnTexture) {
    struct Case {
        const char* list;
        const char* texture;
        int scale;
    };
    const Case cases[] = {{"pulse.plist", "pulse.png", 1},
                          {"pulse-hd.plist", "pulse-hd.png", 2},
                          {"pulse-ipadhd.plist", "pulse-ipadhd.png", 4},
                          {"map-hd.plist", "map-hd.pvr.ccz", 2}};
    for (const auto& c : cases) {
        nlohmann::json list = readJson(file(c.list));
        ASSERT_TRUE(list.is_object()) << c.list;
        EXPECT_EQ(list["format"], "zelvane-sprite-sheet");
        EXPECT_EQ(list["texture"], c.texture);
        EXPECT_EQ(list["scale"], c.scale);
        auto texture = decodePng(file(c.texture));
        ASSERT_TRUE(texture) << c.texture;
        EXPECT_EQ(list["size"]["w"], texture->width);
        EXPECT_EQ(list["size"]["h"], texture->height);
        for (const auto& [name, rect] : list["frames"].items()) {
            int x = rect["x"], y = rect["y"], w = rect["w"], h = rect["h"];
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= texture->width && y + h <= texture->height) << c.list << " " << name;
            // The frame's rectangle holds its picture: not transparent at its centre.
            std::uint32_t centre = texture->argb[static_cast<std::size_t>(y + h / 2) * static_cast<std::size_t>(texture->width) +
                                                 static_cast<std::size_t>(x + w / 2)];
            EXPECT_GT(centre >> 24, 0u) << c.list << " " << name;
        }
    }
    // The numbered run plus the ring give five frames. At "-hd" every point is two pixels, so a
    // 24-point frame is 48 wide and the ring is 60 by 20.
    nlohmann::json pulse = readJson(file("pulse-hd.plist"));
    EXPECT_EQ(pulse["frames"].size(), 5u);
    EXPECT_EQ(pulse["frames"]["pulse_03.png"]["w"], 48) << "frameSize 24 points at two pixels per point";
    EXPECT_EQ(pulse["frames"]["ring.png"]["w"], 60);
    EXPECT_EQ(pulse["frames"]["ring.png"]["h"], 20);
}

TEST_F(GeneratedFixture, FramesOfANumberedRunDiffer) {
    nlohmann::json list = readJson(file("pulse.plist"));
    auto texture = decodePng(file("pulse.png"));
    ASSERT_TRUE(texture);
    // Copies one frame's rectangle out of the texture, row by row, so two frames can be compared
    // pixel for pixel.
    auto pixels = [&](const char* frame) {
        const auto& r = list["frames"][frame];
        std::vector<std::uint32_t> out;
        for (int y = r["y"]; y < r["y"].get<int>() + r["h"].get<int>(); ++y) {
            for (int x = r["x"]; x < r["x"].get<int>() + r["w"].get<int>(); ++x) {
                out.push_back(texture->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->width) + static_cast<std::size_t>(x)]);
            }
        }
        return out;
    };
    EXPECT_NE(pixels("pulse_00.png"), pixels("pulse_01.png")) << "an animation of identical frames would not move";
}

// A blink's eyes stay shut for three frames: the sheet holds that picture once and the three
// frames name its one place, at every scale; every place holds a picture of its own.
TEST_F(GeneratedFixture, FramesOfTheSamePictureNameOnePlaceOfTheSheet) {
    for (const char* name : {"blink.plist", "blink-hd.plist", "blink-ipadhd.plist"}) {
        SCOPED_TRACE(name);
        const nlohmann::json list = readJson(file(name));
        const nlohmann::json& frames = list["frames"];
        ASSERT_EQ(frames.size(), 10u);
        EXPECT_EQ(frames["Nerys_Blink_04.png"], frames["Nerys_Blink_05.png"]);
        EXPECT_EQ(frames["Nerys_Blink_05.png"], frames["Nerys_Blink_06.png"]);
        EXPECT_NE(frames["Nerys_Blink_03.png"], frames["Nerys_Blink_04.png"]);

        auto texture = decodePng(file(list["texture"].get<std::string>()));
        ASSERT_TRUE(texture);
        // Keying by the rectangle {x, y, w, h} merges frames that share a place. Fewer than ten
        // keys for ten frames shows that pictures are reused, and the pairwise check shows that
        // each place still holds a different picture.
        std::map<std::vector<int>, std::vector<std::uint32_t>> places;
        for (const auto& [frame, r] : frames.items()) {
            const int x0 = r["x"], y0 = r["y"], w = r["w"], h = r["h"];
            std::vector<std::uint32_t> pixels;
            for (int y = y0; y < y0 + h; ++y) {
                for (int x = x0; x < x0 + w; ++x) {
                    pixels.push_back(texture->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(texture->width) +
                                                   static_cast<std::size_t>(x)]);
                }
            }
            places[{x0, y0, w, h}] = std::move(pixels);
        }
        EXPECT_LT(places.size(), 10u);
        for (auto a = places.begin(); a != places.end(); ++a) {
            for (auto b = std::next(a); b != places.end(); ++b) EXPECT_NE(a->second, b->second) << "two places hold one picture";
        }
    }
}

// Names ending in ".caf" and ".mp3" must still decode as mono WAV at kSampleRate, and last longer
// than a twentieth of a second. A peak above 8000 means the sound is audible. A peak below 32767,
// the largest 16-bit value, means no sample was clipped.
TEST_F(GeneratedFixture, SoundsAreWavUnderTheGamesNames) {
    for (const char* name : {"buttonClick.caf", "uw_01.caf", "uw_02.caf", "crunch.caf", "congrats.caf", "uws_4.caf", "Music_Basic.mp3"}) {
        auto wav = decodeWav(readBytes(file(name)));
        ASSERT_TRUE(wav) << name << " is not a valid WAV file";
        EXPECT_EQ(wav->channels, 1) << name;
        EXPECT_EQ(wav->sampleRate, assetgen::kSampleRate) << name;
        EXPECT_GT(wav->samples.size(), static_cast<std::size_t>(assetgen::kSampleRate / 20)) << name;
        int peak = 0;
        for (auto s : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        EXPECT_LT(peak, 32767) << name << " clips";
    }
    EXPECT_NE(readBytes(file("uw_01.caf")), readBytes(file("uw_02.caf")));
    auto music = decodeWav(readBytes(file("Music_Basic.mp3")));
    // 2 seconds at kSampleRate samples per second gives 2 * kSampleRate samples.
    EXPECT_EQ(music->samples.size(), static_cast<std::size_t>(2 * assetgen::kSampleRate)) << "the manifest asks for 2 s";
}

// Both the phone and iPad files carry every default key. On the iPad, values measured in lengths
// double, for example speed goes from 50 to 100. Rates and lifetimes stay the same.
TEST_F(GeneratedFixture, ParticleDefinitionsCarryEveryFieldAndScaleForTheIpad) {
    nlohmann::json phone = readJson(file("Sparkle.plist"));
    nlohmann::json ipad = readJson(file("Sparkle-ipad.plist"));
    for (const auto& [key, value] : assetgen::particleDefaults().items()) {
        EXPECT_TRUE(phone.contains(key)) << key;
        EXPECT_TRUE(ipad.contains(key)) << key;
    }
    EXPECT_EQ(phone["texture"], "spark.png");
    EXPECT_EQ(phone["blendAdditive"], true);
    EXPECT_DOUBLE_EQ(phone["speed"].get<double>(), 50.0);
    EXPECT_DOUBLE_EQ(ipad["speed"].get<double>(), 100.0);
    EXPECT_DOUBLE_EQ(ipad["startSize"].get<double>(), 2 * phone["startSize"].get<double>());
    EXPECT_DOUBLE_EQ(ipad["emissionRate"].get<double>(), 12.0) << "rates are not lengths";
    EXPECT_DOUBLE_EQ(ipad["life"].get<double>(), phone["life"].get<double>());
}

// The second run, with the shorter manifest, deletes only b.caf, the one file the first run made
// that is no longer listed. It leaves notes.txt alone because the generator never wrote it.
TEST(Generator, RemovesWhatItMadeBeforeAndLeavesOtherFilesAlone) {
    assettest::TempDir dir;
    auto two = assetgen::parseManifest(nlohmann::json::parse(R"({"sounds": [{"name": "a.caf"}, {"name": "b.caf"}]})"), "two");
    auto one = assetgen::parseManifest(nlohmann::json::parse(R"({"sounds": [{"name": "a.caf"}]})"), "one");
    std::ofstream(dir.path() / "notes.txt") << "mine";
    assetgen::generate(two, {dir.path(), 1});
    ASSERT_TRUE(fs::exists(dir.path() / "b.caf"));
    assetgen::GenerateReport report = assetgen::generate(one, {dir.path(), 1});
    EXPECT_EQ(report.filesRemoved, 1u);
    EXPECT_FALSE(fs::exists(dir.path() / "b.caf"));
    EXPECT_TRUE(fs::exists(dir.path() / "a.caf"));
    EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
}

// Maps each file name in the directory to its full contents, so two output folders can be compared
// file by file.
std::map<std::string, std::vector<std::uint8_t>> folderBytes(const fs::path& dir) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& item : fs::directory_iterator(dir)) files[item.path().filename().string()] = readBytes(item.path());
    return files;
}

// The same manifest is generated with a second option of 3 and then 1. Both folders must hold the
// same files with the same bytes.
TEST(Generator, TheSameManifestGivesTheSameBytes) {
    // Pictures of every family (drawn shapes, gradients, text of the logo), a frame run and sounds.
    auto manifest = assetgen::parseManifest(nlohmann::json::parse(R"({
        "images": [{"name": "dot.png", "size": 26, "tint": true}, {"name": "horizLogoClean.png", "size": [260, 90]},
                   {"name": "HomeSceneBg.jpg", "size": [64, 112], "shape": "fill"}, {"name": "sw_life_buoy.png", "size": 48}],
        "sheets": [{"name": "fireDot.plist", "frameSize": 36, "frames": [{"format": "FireDot_%02d.png", "first": 0, "last": 5}]}],
        "sounds": [{"name": "buttonClick.caf"}]})"), "same");
    assettest::TempDir first, second;
    assetgen::generate(manifest, {first.path(), 3});
    assetgen::generate(manifest, {second.path(), 1});
    auto a = folderBytes(first.path()), b = folderBytes(second.path());
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) EXPECT_TRUE(bytes == b[name]) << name << " differs between two runs";
}

TEST(Generator, MakesAgainOnlyWhatChanged) {
    assettest::TempDir dir;
    auto before = assetgen::parseManifest(nlohmann::json::parse(R"({
        "images": [{"name": "a.png", "size": 10}, {"name": "b.png", "size": 10}], "sounds": [{"name": "c.caf"}]})"), "before");
    auto after = assetgen::parseManifest(nlohmann::json::parse(R"({
        "images": [{"name": "a.png", "size": 10}, {"name": "b.png", "size": 12}], "sounds": [{"name": "c.caf"}]})"), "after");
    // Two images at three scales each, plus one sound, gives 6 + 1 = 7 files. Running again on the
    // unchanged manifest writes none.
    EXPECT_EQ(assetgen::generate(before, {dir.path(), 2}).filesWritten, 7u) << "three pictures of two images and a sound";
    const auto aTime = fs::last_write_time(dir.path() / "a-hd.png");
    EXPECT_EQ(assetgen::generate(before, {dir.path(), 2}).filesWritten, 0u) << "nothing changed";

    // Only b's size changed, so only its three scales are rewritten. a-hd keeps its modification
    // time, and b-hd is 24 wide, which is 12 points times 2.
    EXPECT_EQ(assetgen::generate(after, {dir.path(), 2}).filesWritten, 3u) << "only the three pictures of b";
    EXPECT_EQ(fs::last_write_time(dir.path() / "a-hd.png"), aTime);
    EXPECT_EQ(assettest::pngSize(dir.path() / "b-hd.png")->first, 24);

    // A file deleted from the directory is noticed on the next run and written again, even though
    // the manifest did not change.
    fs::remove(dir.path() / "c.caf");
    EXPECT_EQ(assetgen::generate(after, {dir.path(), 2}).filesWritten, 1u) << "a file removed by hand is made again";
    EXPECT_TRUE(fs::exists(dir.path() / "c.caf"));
}

// A 4-second track must have 4 * kSampleRate samples. The jump from the last sample back to the
// first, heard when the track loops, must be no larger than the biggest step between neighbouring
// samples inside the track.
TEST(Synth, MusicLoopsWithoutAJump) {
    assetgen::MusicSpec spec{"Music_Theme.mp3", 4.0};
    std::vector<float> track = assetgen::synthesizeMusic(spec);
    ASSERT_EQ(track.size(), static_cast<std::size_t>(4 * assetgen::kSampleRate));
    // The step from the last sample back to the first is no bigger than steps inside the track.
    float largestStep = 0;
    for (std::size_t i = 1; i < track.size(); ++i) largestStep = std::max(largestStep, std::fabs(track[i] - track[i - 1]));
    EXPECT_LE(std::fabs(track.front() - track.back()), largestStep);
}

// Two calls with the same spec must return identical sample vectors, so the effect's output
// depends on nothing but its spec.
TEST(Synth, EffectsAreTheSameOnEveryRun) {
    assetgen::SoundSpec spec{"zezuClick.caf", assetgen::SoundKind::Blip, 0, 0.0, "zezuClick"};
    EXPECT_EQ(assetgen::synthesizeEffect(spec), assetgen::synthesizeEffect(spec));
}

}  // namespace

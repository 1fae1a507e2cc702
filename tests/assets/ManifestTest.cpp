/*
 * Tests for reading asset manifests from JSON: checking them, listing the files they produce, and
 * merging several manifest files into one. errorOf runs a step and returns the text of any
 * ManifestError it throws, so each test can search that text for the phrase it expects and for the
 * name of the file or definition at fault. The loading tests write their manifest files into a
 * temporary directory and load the whole directory, so the files that are read are the ones
 * written just before each call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "AssetFiles.h"
#include "assetgen/Generator.h"
#include "assetgen/Manifest.h"

namespace {

using assetgen::ManifestError;
using nlohmann::json;

// Gives the what() text of a ManifestError thrown by the action, or an empty string when nothing
// is thrown. An empty result makes the find() checks below fail, so a document that wrongly passes
// is reported as a failure. Exceptions of other types are not caught and leave the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ManifestError& error) {
        return error.what();
    }
    return "";
}

// Both parsing and validation run inside errorOf, so each mistake may be caught by either stage
// and the test still passes.
TEST(Manifest, MistakesStopWithAMessageThatPointsAtTheEntry) {
    struct Case {
        const char* document;
        const char* mentions;
    };
    // Some cases clash only through derived names: "a.png" produces "a-hd.png" as a device
    // variant, so a second entry with that name is refused. Two "a.png" entries whose sizes differ
    // are refused as different content, while identical entries are allowed when files merge. A
    // sheet "s.plist" with no "texture" field clashes with the image "s.png". A particle with no
    // texture fails because "particle.png" is not among the listed files.
    const Case cases[] = {
        {R"({"images": [{"name": "a.png", "sise": 3}]})", "unknown field \"sise\""},
        {R"({"images": [{"name": "../a.png"}]})", "not a plain file name"},
        {R"({"images": [{"name": ".hidden"}]})", "not a plain file name"},
        {R"({"images": [{"name": "a.png", "size": -4}]})", "\"size\""},
        {R"({"images": [{"name": "a.png", "shape": "star"}]})", "\"shape\""},
        {R"({"images": [{"name": "a.png", "color": "red"}]})", "\"color\""},
        {R"({"images": [{"format": "a%s.png", "first": 0, "last": 2}]})", "one %d-style number"},
        {R"({"images": [{"format": "a%d.png", "first": 3, "last": 2}]})", "first"},
        {R"({"images": [{"name": "a.png", "format": "a%d.png", "first": 0, "last": 1}]})", "either"},
        {R"({"images": [{"name": "a.png"}, {"name": "a-hd.png"}]})", "a-hd.png"},
        {R"({"images": [{"name": "a.png", "size": 10}, {"name": "a.png", "size": 12}]})", "different content"},
        {R"({"images": [{"name": "s.png"}], "sheets": [{"name": "s.plist", "frames": []}]})", "s.png"},
        {R"({"sheets": [{"name": "s.plist", "frames": [{"name": "f.png"}, {"name": "f.png"}]}]})", "appears twice"},
        {R"({"sheets": [{"name": "s.plist", "frames": [{"name": "f.png", "variants": false}]}]})", "\"variants\""},
        {R"({"images": [{"name": "a-ipad.jpg", "variants": false, "ipadSize": [768, 1024]}]})", "\"ipadSize\""},
        {R"({"images": [{"name": "a.jpg", "ipadSize": [768]}]})", "\"size\""},
        {R"({"images": [{"name": "a-ipad.jpg", "variants": false, "phoneSize": [320, 480]}]})", "\"phoneSize\""},
        {R"({"images": [{"name": "a.jpg", "phoneSize": [320, -480]}]})", "\"size\""},
        {R"({"sheets": [{"name": "s.plist", "frames": [{"name": "f.png", "phoneSize": [8, 8]}]}]})", "\"phoneSize\""},
        {R"({"sounds": [{"name": "a.caf", "kind": "boom"}]})", "\"kind\""},
        {R"({"music": [{"name": "m.mp3", "seconds": 0}]})", "\"seconds\""},
        {R"({"particles": [{"name": "p.plist", "fields": {"speeed": 3}}]})", "unknown particle field \"speeed\""},
        {R"({"particles": [{"name": "p.plist", "preset": "none"}]})", "unknown particle preset"},
        {R"({"particles": [{"name": "p.plist", "fields": {"speed": "fast"}}]})", "wrong kind"},
        {R"({"particles": [{"name": "p.plist"}]})", "particle texture \"particle.png\""},
        {R"({"colours": []})", "unknown field \"colours\""},
    };
    for (const auto& c : cases) {
        std::string message = errorOf([&] {
            // "fixture.json" is the name the parser puts into its messages, which the located
            // check below searches for.
            assetgen::Manifest manifest = assetgen::parseManifest(json::parse(c.document), "fixture.json");
            assetgen::validateManifest(manifest);
        });
        // On failure the document and the actual message are printed, so it is clear which case
        // broke.
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.document << "\n  gave: " << message;
        // Parse errors name the file; particle errors, found once all files are merged, the definition.
        bool located = message.find("fixture.json") != std::string::npos || message.find("p.plist") != std::string::npos;
        EXPECT_TRUE(located) << c.document << "\n  gave: " << message;
    }
}

// Device variants apply to images and to sheets (both the plist and its texture), not to sounds or
// music. "variants": false keeps an image as its single file.
TEST(Manifest, ListsEveryFileWithItsDeviceVariants) {
    auto manifest = assetgen::parseManifest(json::parse(R"({
        "images": [{"name": "a.png"}, {"name": "b-ipad.jpg", "variants": false}],
        "sheets": [{"name": "m.plist", "texture": "m.pvr.ccz", "frames": [{"name": "f.png"}]}],
        "sounds": [{"format": "s%d.caf", "first": 1, "last": 2}],
        "music": [{"name": "t.mp3"}]})"),
                                            "fixture.json");
    // The list is sorted by byte value, and '-' sorts before '.', so "a-hd.png" and "a-ipadhd.png"
    // come before "a.png". The numbered sound s%d.caf with first 1 and last 2 gives s1.caf and
    // s2.caf, with both ends included.
    std::vector<std::string> expected = {"a-hd.png",       "a-ipadhd.png",       "a.png",    "b-ipad.jpg",   "m-hd.plist",
                                         "m-hd.pvr.ccz",   "m-ipadhd.plist",     "m-ipadhd.pvr.ccz", "m.plist", "m.pvr.ccz",
                                         "s1.caf",         "s2.caf",             "t.mp3"};
    EXPECT_EQ(manifest.outputFiles(), expected);
}

TEST(Manifest, FilesMergeAndTheSameEntryMayAppearInSeveral) {
    assettest::TempDir dir;
    // The temporary ofstream is flushed and closed at the end of the statement, so the file is
    // complete before loadManifests reads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir.path() / name) << text; };
    write("1-board.json", R"({"images": [{"name": "dot.png", "size": 26}], "sounds": [{"name": "pop.caf"}]})");
    write("2-ui.json", R"({"images": [{"name": "dot.png", "size": 26}, {"name": "heart.png"}]})");
    // A file that does not end in .json is skipped: loading succeeds and adds nothing from it.
    write("notes.txt", "not a manifest");
    assetgen::Manifest manifest = assetgen::loadManifests({dir.path()});
    // The identical "dot.png" entries in the two files merge into one, and the images keep the
    // order in which they first appear.
    ASSERT_EQ(manifest.images.size(), 2u);
    EXPECT_EQ(manifest.images[0].name, "dot.png");
    EXPECT_EQ(manifest.images[1].name, "heart.png");
    EXPECT_EQ(manifest.sounds.size(), 1u);

    // The same name with a different size is a clash between files, and the message must name the
    // file that brings the conflicting entry.
    write("3-clash.json", R"({"images": [{"name": "dot.png", "size": 30}]})");
    std::string message = errorOf([&] { assetgen::loadManifests({dir.path()}); });
    EXPECT_NE(message.find("3-clash.json"), std::string::npos) << message;
}

TEST(Manifest, DamagedJsonNamesTheFile) {
    assettest::TempDir dir;
    // The JSON is cut off after the opening bracket, so parsing the file fails before any manifest
    // checks run.
    std::ofstream(dir.path() / "broken.json") << R"({"images": [)";
    std::string message = errorOf([&] { assetgen::loadManifests({dir.path()}); });
    EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("not valid JSON"), std::string::npos) << message;
}

}  // namespace

/*
 * Checks the JSON parser and serializer over plat::Value, app and device information, and the
 * localization lookup. The vendor-identifier test uses TestSandbox objects so that each identifier
 * is stored in its own data folder. Tests that change process-wide settings put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "platform/AppInfo.h"
#include "platform/Json.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/TestSandbox.h"

namespace {

using plat::Value;

TEST(Json, ParsesServerRepliesIntoTypedValues) {
    auto v = plat::Json::parse(R"({"progress": 12, "score": 2.5, "name": "Ann", "ok": true, "none": null,
                                   "big": 18446744073709551615, "friends": [{"id": "7"}]})");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->find("progress"), Value(12));
    EXPECT_EQ(*v->find("score"), Value(2.5));
    EXPECT_EQ(*v->find("name"), Value("Ann"));
    EXPECT_EQ(*v->find("ok"), Value(true));
    EXPECT_TRUE(v->find("none")->isNull());
    EXPECT_TRUE(v->find("big")->isDouble());  // beyond 64-bit integers
    EXPECT_EQ(v->find("friends")->asArray()[0].find("id")->asString(), "7");

    // Each bad input must give nullopt: empty text, an unclosed object, a trailing comma, a
    // cut-off literal, and an extra brace after a complete object.
    for (const char* bad : {"", "{", "[1,]", "nul", "{\"a\":1}}"}) EXPECT_EQ(plat::Json::parse(bad), std::nullopt) << bad;
}

// "list" is written after "when" yet comes first in the output, so the expected text fixes the key
// order. The round trip uses a copy without the date, since a date is written as bare seconds and
// would read back as a plain double.
TEST(Json, SerializesWithDatesAsSecondsAndRoundTripsPlainValues) {
    Value v;
    v["when"] = Value::date(12.5);
    v["list"] = Value::Array{1, "two", false, Value()};
    EXPECT_EQ(plat::Json::serialize(v), R"({"list":[1,"two",false,null],"when":12.5})");
    Value plain;
    plain["list"] = v["list"];
    EXPECT_EQ(plat::Json::parse(plat::Json::serialize(plain)), plain);
}

// Big enough that handling keys one scan per key (hours at this size) cannot pass the test
// timeout, while map lookups take a second or two even under the sanitizers.
constexpr int kManyKeys = 200000;

std::string keyNumber(int i) { return "key" + std::to_string(i); }

// The text holds kManyKeys distinct keys plus a second "key7", so the map must still have exactly
// kManyKeys entries. No key or value contains a colon, so the output's colon count equals the
// number of entries written. The ",\"key7\":\"again\"," search shows that the duplicate's value
// sits between other entries rather than last.
TEST(Json, ObjectsWithManyKeysLoadAndSaveWhole) {
    std::string text = "{";
    for (int i = 0; i < kManyKeys; ++i) text += "\"" + keyNumber(i) + "\":" + std::to_string(i) + ",";
    text += "\"key7\":\"again\"}";
    const auto v = plat::Json::parse(text);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->asMap().size(), static_cast<std::size_t>(kManyKeys));
    EXPECT_EQ(*v->find("key0"), Value(0));
    EXPECT_EQ(*v->find(keyNumber(kManyKeys - 1)), Value(kManyKeys - 1));
    EXPECT_EQ(*v->find("key7"), Value("again")) << "the last of duplicate keys wins";

    const std::string saved = plat::Json::serialize(*v);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), ':'), kManyKeys);
    EXPECT_EQ(saved.rfind("{\"key0\":0,\"key1\":1,", 0), 0u);
    EXPECT_NE(saved.find(",\"key7\":\"again\","), std::string::npos);
}

TEST(AppInfo, ShortVersionComesFromTheProjectVersion) {
    EXPECT_EQ(plat::appShortVersion(), "0.1.0");
}

TEST(AppInfo, VendorIdentifierIsStablePerDataFolder) {
    std::string first;
    {
        plat::TestSandbox sandbox;
        first = plat::vendorIdentifier();
        EXPECT_TRUE(std::regex_match(first, std::regex("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))) << first;
        EXPECT_EQ(plat::vendorIdentifier(), first);
    }
    plat::TestSandbox other;
    plat::seedArc4random(99);
    EXPECT_NE(plat::vendorIdentifier(), first);
}

// "retina" and "retina-phone" both give RetinaPhone, and matching is exact, so "Phone" and "retina
// phone" fail. The saved config is put back last because setDeviceConfig changes what later
// callers of deviceConfig see.
TEST(AppInfo, DeviceClassesAndTheirParsing) {
    const auto saved = plat::deviceConfig();
    plat::DeviceClass parsed{};
    const std::vector<std::pair<std::string, plat::DeviceClass>> names{
        {"phone", plat::DeviceClass::Phone},         {"retina", plat::DeviceClass::RetinaPhone},
        {"retina-phone", plat::DeviceClass::RetinaPhone}, {"ipad", plat::DeviceClass::Pad},
        {"ipadretina", plat::DeviceClass::RetinaPad}, {"retina-ipad", plat::DeviceClass::RetinaPad},
    };
    for (const auto& [name, deviceClass] : names) {
        ASSERT_TRUE(plat::parseDeviceClass(name, parsed)) << name;
        EXPECT_EQ(parsed, deviceClass) << name;
        EXPECT_NE(std::string(plat::deviceClassNames()).find(name), std::string::npos) << name;
    }
    for (const char* bad : {"iphone", "", "Phone", "retina phone"}) EXPECT_FALSE(plat::parseDeviceClass(bad, parsed)) << bad;

    plat::setDeviceConfig(plat::DeviceConfig::forClass(plat::DeviceClass::Pad));
    EXPECT_EQ(plat::deviceConfig().idiom, plat::DeviceIdiom::Pad);
    EXPECT_EQ(plat::deviceConfig().screenScale, 1.0);
    EXPECT_GE(plat::deviceConfig().screenHeight, 852.0);
    plat::setDeviceConfig(plat::DeviceConfig::forClass(plat::DeviceClass::RetinaPhone));
    EXPECT_EQ(plat::deviceConfig().screenScale, 2.0);
    EXPECT_LT(plat::deviceConfig().screenHeight, 852.0);
    plat::setDeviceConfig(saved);
}

// A key missing from the table comes back unchanged, and an empty table makes every lookup return
// its key.
TEST(Localization, EnglishIsTheKeyAndTheFallback) {
    EXPECT_EQ(plat::localized("Full of Life. Play again!"), "Full of Life. Play again!");
    plat::setLocalizationTable({{"Play", "Spielen"}});
    EXPECT_EQ(plat::localized("Play"), "Spielen");
    EXPECT_EQ(plat::localized("Back"), "Back");
    plat::setLocalizationTable({});
    EXPECT_EQ(plat::localized("Play"), "Play");
}

} // namespace

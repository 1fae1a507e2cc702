/*
 * Checks KPDeviceHelper against device settings that the tests install through
 * plat::setDeviceConfig. The answers covered are the screen class from idiom, scale and display
 * link; model names and the low-end verdict from the machine string; dotted version comparison;
 * and the iPad layout check on the director's view height. DeviceScope saves the current
 * configuration and puts it back when it goes, so each case starts from its own settings. The
 * sandboxed tests restart the stores by hand to check where the per-install identifier is kept and
 * which copy wins.
 */
#include <gtest/gtest.h>

#include <set>

#include "fw/Director.h"
#include "model/KPDeviceHelper.h"
#include "platform/AppInfo.h"
#include "platform/SecureStore.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"

namespace zel {
namespace {

// Installs a device configuration for one test and puts the previous one back afterwards.
class DeviceScope {
public:
    // Copies the current configuration before replacing it; the destructor sets that copy back.
    explicit DeviceScope(const plat::DeviceConfig& config) : previous_(plat::deviceConfig()) {
        plat::setDeviceConfig(config);
    }
    ~DeviceScope() { plat::setDeviceConfig(previous_); }

private:
    plat::DeviceConfig previous_;
};

// Only idiom, scale, machine and system version are set; the other fields keep DeviceConfig's
// defaults.
plat::DeviceConfig device(plat::DeviceIdiom idiom, double scale, std::string machine = "iPhone6,1",
                          std::string version = "8.1") {
    plat::DeviceConfig config;
    config.idiom = idiom;
    config.screenScale = scale;
    config.machine = std::move(machine);
    config.systemVersion = std::move(version);
    return config;
}

// 852 points is an inclusive bound: 851.9 is already a phone height.
TEST(KPDeviceHelper, IPadLayoutStartsAtAViewHeightOf852Points) {
    EXPECT_TRUE(KPDeviceHelper::isiPadViewHeight(852.0f));
    EXPECT_FALSE(KPDeviceHelper::isiPadViewHeight(851.9f));
    EXPECT_TRUE(KPDeviceHelper::isiPadViewHeight(1024.0f));
    EXPECT_FALSE(KPDeviceHelper::isiPadViewHeight(568.0f));
}

TEST(KPDeviceHelper, IPadFollowsTheDirectorsViewHeight) {
    fw::Director& director = fw::Director::shared();
    director.setWinSize({768.0f, 852.0f});
    EXPECT_TRUE(KPDeviceHelper::isiPad());
    director.setWinSize({768.0f, 851.9f});
    EXPECT_FALSE(KPDeviceHelper::isiPad());
    // After a reset the director's height is below the bound again.
    fw::Director::resetShared();
    EXPECT_FALSE(KPDeviceHelper::isiPad());
}

struct ScreenCase {
    const char* name;
    plat::DeviceIdiom idiom;
    double scale;  // 0: the screen does not answer the scale query
    bool displayLink;
    // Read across the table: retina means scale 2 or more; HD phone means scale exactly 2 with a
    // display link on a non-Pad idiom; SD iPad means a Pad at scale 1; scale 0 answers false to
    // all three.
    bool retina, hdPhone, iPadSD;
};
// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }

class DeviceScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DeviceScreenTest, AnswersTheScreenQuestions) {
    const ScreenCase c = GetParam();
    plat::DeviceConfig config = device(c.idiom, c.scale);
    config.hasDisplayLink = c.displayLink;
    DeviceScope scope(config);
    // The helper is made after the device is installed.
    KPDeviceHelper helper;
    EXPECT_EQ(KPDeviceHelper::isRetina(), c.retina);
    EXPECT_EQ(KPDeviceHelper::isHDPhone(), c.hdPhone);
    EXPECT_EQ(helper.isIPadSD(), c.iPadSD);
}

// The name generator turns each case name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceScreenTest,
    ::testing::Values(ScreenCase{"retina_phone", plat::DeviceIdiom::Phone, 2.0, true, true, true, false},
                      ScreenCase{"scale3_phone_is_retina_not_hd", plat::DeviceIdiom::Phone, 3.0, true, true, false, false},
                      ScreenCase{"sd_phone", plat::DeviceIdiom::Phone, 1.0, true, false, false, false},
                      ScreenCase{"phone_without_display_link", plat::DeviceIdiom::Phone, 2.0, false, true, false, false},
                      ScreenCase{"unknown_idiom_counts_as_phone", plat::DeviceIdiom::Unknown, 2.0, true, true, true, false},
                      ScreenCase{"unknown_idiom_never_sd_ipad", plat::DeviceIdiom::Unknown, 1.0, true, false, false, false},
                      ScreenCase{"sd_ipad", plat::DeviceIdiom::Pad, 1.0, true, false, false, true},
                      ScreenCase{"retina_ipad", plat::DeviceIdiom::Pad, 2.0, true, true, false, false},
                      ScreenCase{"silent_screen", plat::DeviceIdiom::Pad, 0.0, true, false, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct ModelCase {
    const char* machine;
    // Among these cases, low-end is true only for iPhone3,1, iPad1,1 and iPod2,1. Unknown or empty
    // machine strings give no name and are not low-end.
    std::optional<std::string> model;
    bool lowEnd;
};

class DeviceModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(DeviceModelTest, NamesTheModelAndKnowsTheSlowOnes) {
    const ModelCase c = GetParam();
    DeviceScope scope(device(plat::DeviceIdiom::Phone, 2.0, c.machine));
    KPDeviceHelper helper;
    EXPECT_EQ(helper.deviceModelName(), c.model);
    EXPECT_EQ(helper.isDeviceThatSucks(), c.lowEnd);
}

INSTANTIATE_TEST_SUITE_P(Models, DeviceModelTest,
                         ::testing::Values(ModelCase{"iPhone3,1", "iPhone 4", true},
                                           ModelCase{"iPhone4,1", "iPhone 4S", false},
                                           ModelCase{"iPhone6,2", "iPhone 5s(GSM+CDMA)", false},
                                           ModelCase{"iPad1,1", "iPad", true},
                                           ModelCase{"iPad2,1", "iPad 2(WiFi)", false},
                                           ModelCase{"iPod2,1", "iPod 2nd Gen", true},
                                           ModelCase{"iPod5,1", "iPod 5th Gen", false},
                                           ModelCase{"x86_64", "iPad Simulator", false},
                                           ModelCase{"iPhone9,9", std::nullopt, false},
                                           ModelCase{"", std::nullopt, false}));

TEST(KPDeviceHelper, LowEndAnswerIsWorkedOutOnceAndCanBeForced) {
    std::optional<DeviceScope> scope;
    scope.emplace(device(plat::DeviceIdiom::Phone, 2.0, "iPhone6,1"));
    KPDeviceHelper helper;
    EXPECT_FALSE(helper.isDeviceThatSucks());
    // The answer is cached: the configured machine is no longer consulted.
    scope.reset();
    // reset runs the first scope's destructor first, so the second scope saves the original
    // configuration and restores it at the end.
    scope.emplace(device(plat::DeviceIdiom::Phone, 2.0, "iPhone1,1"));
    EXPECT_FALSE(helper.isDeviceThatSucks());
    // The model name is kept as well: it is still the one for iPhone6,1.
    EXPECT_EQ(helper.deviceModelName(), "iPhone 5s(GSM)");
    helper.forceSetIsDeviceThatSucks();
    EXPECT_TRUE(helper.isDeviceThatSucks());
}

TEST(KPDeviceHelper, TheLowEndSettingMakesAnyModelLowEndWhileItIsOn) {
    DeviceScope scope(device(plat::DeviceIdiom::Phone, 2.0, "iPhone6,1"));
    KPDeviceHelper helper;
    EXPECT_FALSE(helper.isDeviceThatSucks());
    // The forced setting is checked on each call and not cached: turning it off gives false again.
    plat::setLowEndForced(true);
    EXPECT_TRUE(helper.isDeviceThatSucks());
    plat::setLowEndForced(false);
    EXPECT_FALSE(helper.isDeviceThatSucks());
}

struct VersionCase {
    const char* a;
    const char* b;
    int sign;  // of compareVersions(a, b)
};

class VersionCompareTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionCompareTest, ComparesDottedComponentsAsNumbers) {
    const VersionCase c = GetParam();
    const int result = KPDeviceHelper::compareVersions(c.a, c.b);
    // (x > 0) - (x < 0) reduces the result to -1, 0 or 1, so only its sign is compared.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    // Swapping the arguments must give the opposite sign.
    EXPECT_EQ(-((result > 0) - (result < 0)), [&] {
        const int back = KPDeviceHelper::compareVersions(c.b, c.a);
        return (back > 0) - (back < 0);
    }());
}

// Components compare as integers, so 8.10 is above 8.9. Missing components count as zero, so "8"
// equals "8.0.0" and "" equals "0".
INSTANTIATE_TEST_SUITE_P(Versions, VersionCompareTest,
                         ::testing::Values(VersionCase{"8.10", "8.9", 1}, VersionCase{"8.0", "8.0", 0},
                                           VersionCase{"8", "8.0.0", 0}, VersionCase{"7.1.2", "8.0", -1},
                                           VersionCase{"8.1.2", "8.1", 1}, VersionCase{"10.0", "9.3", 1},
                                           VersionCase{"8.2", "8.10", -1}, VersionCase{"", "0", 0}));

// 8.10 against 8.9 checks that the second component compares as a number.
TEST(KPDeviceHelper, SystemVersionCheckUsesTheConfiguredVersion) {
    DeviceScope scope(device(plat::DeviceIdiom::Phone, 2.0, "iPhone6,1", "8.10"));
    EXPECT_TRUE(KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.9"));
    EXPECT_TRUE(KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.10"));
    EXPECT_FALSE(KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.11"));
}

class SandboxedDeviceTest : public ::testing::Test {
protected:
    // What a restart does to the stores: forget memory, read the files again.
    static void restart() {
        plat::UserDefaults::resetAll();
        plat::SecureStore::shared().reset();
    }
    // Reads the secure store item under the service "quietpelican" and the given account.
    static std::optional<std::string> keptItem(const char* account) {
        return plat::SecureStore::shared().get("quietpelican", account);
    }
    // The user defaults copy is kept under the same account name, as a string.
    static std::optional<std::string> mirror(const char* account) {
        return plat::UserDefaults::standard().stringForKey(account);
    }

    plat::TestSandbox sandbox_;
};

using PerInstallIdentifierTest = SandboxedDeviceTest;

TEST_F(PerInstallIdentifierTest, IsCreatedOnceAndStoredInBoth) {
    // The identifier is written to both stores on first use and read back unchanged after a
    // restart.
    const std::string id = KPDeviceHelper::getUDIDHash(false);
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(keptItem("guid_staging"), id);
    EXPECT_EQ(mirror("guid_staging"), id);
    restart();
    EXPECT_EQ(KPDeviceHelper::getUDIDHash(false), id);
}

TEST_F(PerInstallIdentifierTest, SurvivesALostMirrorWithoutRewritingIt) {
    const std::string id = KPDeviceHelper::getUDIDHash(false);
    // Removing the mirror and saving before the restart leaves only the secure item. The
    // identifier still comes back, and the mirror is not written again.
    plat::UserDefaults::standard().removeObjectForKey("guid_staging");
    plat::UserDefaults::standard().synchronize();
    restart();
    EXPECT_EQ(KPDeviceHelper::getUDIDHash(false), id);
    EXPECT_EQ(mirror("guid_staging"), std::nullopt);
}

TEST_F(PerInstallIdentifierTest, SecureItemWinsOverTheMirror) {
    // With both copies present and different, the secure item is returned and the mirror is left
    // as it was.
    plat::SecureStore::shared().set("quietpelican", "guid_staging", "FROM-SECURE-STORE");
    plat::UserDefaults::standard().setString("FROM-MIRROR", "guid_staging");
    EXPECT_EQ(KPDeviceHelper::getUDIDHash(false), "FROM-SECURE-STORE");
    EXPECT_EQ(mirror("guid_staging"), "FROM-MIRROR");
}

TEST_F(PerInstallIdentifierTest, MirrorAloneIsReturnedAndNotCopiedBack) {
    // With only the mirror present, its value is returned but not copied into the secure store.
    plat::UserDefaults::standard().setString("FROM-MIRROR", "guid_staging");
    EXPECT_EQ(KPDeviceHelper::getUDIDHash(false), "FROM-MIRROR");
    EXPECT_EQ(keptItem("guid_staging"), std::nullopt);
}

TEST_F(PerInstallIdentifierTest, ProductionAndStagingAreIndependent) {
    // Staging uses the account "guid_staging" and production uses "guid"; making one does not
    // change the other.
    const std::string staging = KPDeviceHelper::getUDIDHash(false);
    const std::string production = KPDeviceHelper::getUDIDHash(true);
    EXPECT_NE(staging, production);
    EXPECT_EQ(keptItem("guid"), production);
    EXPECT_EQ(mirror("guid"), production);
    EXPECT_EQ(KPDeviceHelper::getUDIDHash(false), staging);
}

TEST_F(PerInstallIdentifierTest, IdentifiersDifferBetweenInstalls) {
    std::set<std::string> seen;
    for (int install = 0; install < 3; ++install) {
        // Deleting both copies before each call forces a new identifier, so three rounds must give
        // three different ones.
        plat::SecureStore::shared().remove("quietpelican", "guid_staging");
        plat::UserDefaults::standard().removeObjectForKey("guid_staging");
        seen.insert(KPDeviceHelper::getUDIDHash(false));
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SandboxedDeviceTest, VibrationFollowsTheStoredToggle) {
    // With no stored value, vibration counts as on. The toggle is a "YES" or "NO" string under
    // "vibrateEnabled".
    EXPECT_TRUE(KPDeviceHelper::isVibrationEnabled());
    plat::UserDefaults::standard().setString("NO", "vibrateEnabled");
    EXPECT_FALSE(KPDeviceHelper::isVibrationEnabled());
    plat::UserDefaults::standard().setString("YES", "vibrateEnabled");
    EXPECT_TRUE(KPDeviceHelper::isVibrationEnabled());
}

}  // namespace
}  // namespace zel

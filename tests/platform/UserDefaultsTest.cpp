/*
 * Checks the UserDefaults stores, the standard one and named suites. Typed values survive
 * synchronize() and a relaunch, and missing keys read as neutral defaults. Suites are separate
 * stores, and unsynchronized changes are lost. A suite name that would leave the data folder
 * cannot write. A damaged file is moved aside while its readable keys are kept, and newer-version
 * or unreadable files are never written over, although the session still works in memory. The
 * fixture's relaunch() drops every store, so the next standard() or suite() reads from its file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"

namespace {

using plat::UserDefaults;
using plat::Value;

class UserDefaultsTest : public ::testing::Test {
protected:
    // A member sandbox is built before each test body and torn down after it, so every test starts
    // from an empty data folder.
    plat::TestSandbox sandbox;
    // What a new launch sees: the stores read back from their files.
    void relaunch() { UserDefaults::resetAll(); }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveARelaunchAndAbsentStaysAbsent) {
    auto& d = UserDefaults::standard();
    // "YES" is stored as a string, and after the reload it reads both as that string and as bool
    // true.
    d.setString("YES", "musicEnabled");
    d.setFloat(1.98f, "amount_spent");
    d.setInteger(2, "number_of_purchaces_made");
    d.setBool(true, "Tutorial - Basics");
    d.setDouble(1400000123.5, "nextCheck");
    // A date must compare equal after the reload, down to its .25 fraction.
    d.setObject(Value::date(1400000000.25), "when");
    Value friends;
    // The array mixes an int, a string, a double and a null Value. The reloaded object must equal
    // it element for element, null included.
    friends["scores"] = Value::Array{Value(1), Value("2"), Value(3.5), Value()};
    d.setObject(friends, "friendsAndMeHighScores");
    ASSERT_TRUE(d.synchronize());

    relaunch();
    auto& again = UserDefaults::standard();
    EXPECT_TRUE(again.boolForKey("musicEnabled"));  // "YES" reads as true
    EXPECT_EQ(again.stringForKey("musicEnabled"), "YES");
    EXPECT_FLOAT_EQ(again.floatForKey("amount_spent"), 1.98f);
    EXPECT_EQ(again.integerForKey("number_of_purchaces_made"), 2);
    EXPECT_TRUE(again.boolForKey("Tutorial - Basics"));
    EXPECT_DOUBLE_EQ(again.doubleForKey("nextCheck"), 1400000123.5);
    EXPECT_EQ(again.objectForKey("when"), Value::date(1400000000.25));
    EXPECT_EQ(again.objectForKey("friendsAndMeHighScores"), friends);

    // Missing keys read as nullopt for objects and strings, 0 for integers and false for bools.
    EXPECT_EQ(again.objectForKey("variantVersionName"), std::nullopt);
    EXPECT_EQ(again.stringForKey("variantVersionName"), std::nullopt);
    EXPECT_EQ(again.integerForKey("variantVersionNumber"), 0);
    EXPECT_FALSE(again.boolForKey("kUserGotFirstQuest"));
    // A stored bool has no string reading, so stringForKey returns nullopt rather than some text.
    EXPECT_EQ(again.stringForKey("Tutorial - Basics"), std::nullopt);  // a bool has no text reading
}

TEST_F(UserDefaultsTest, RemovalAndNullRemoveTheKeyForGood) {
    auto& d = UserDefaults::standard();
    d.setInteger(5, "a");
    d.setInteger(6, "b");
    d.synchronize();
    d.removeObjectForKey("a");
    // Setting a null Value removes the key just as removeObjectForKey does. After the reload, both
    // keys are gone.
    d.setObject(Value(), "b");
    d.synchronize();
    relaunch();
    EXPECT_EQ(UserDefaults::standard().objectForKey("a"), std::nullopt);
    EXPECT_EQ(UserDefaults::standard().objectForKey("b"), std::nullopt);
}

TEST_F(UserDefaultsTest, WidgetSuiteIsASeparateStore) {
    auto& suite = UserDefaults::suite(plat::kWidgetSuiteName);
    // suite() hands back the same instance for the same name, and a different one from standard().
    EXPECT_EQ(&suite, &UserDefaults::suite(plat::kWidgetSuiteName));
    EXPECT_NE(&suite, &UserDefaults::standard());
    suite.setInteger(4, "lives");
    UserDefaults::standard().setInteger(1, "lives");
    // synchronizeAll writes both stores. After the relaunch, each store keeps its own "lives" in
    // its own file.
    UserDefaults::synchronizeAll();
    relaunch();
    EXPECT_EQ(UserDefaults::suite(plat::kWidgetSuiteName).integerForKey("lives"), 4);
    EXPECT_EQ(UserDefaults::standard().integerForKey("lives"), 1);
    EXPECT_NE(UserDefaults::suite(plat::kWidgetSuiteName).filePath(), UserDefaults::standard().filePath());
}

TEST_F(UserDefaultsTest, UnsynchronizedChangesAreNotOnDiskYet) {
    UserDefaults::standard().setInteger(9, "kVersionNumber");
    relaunch();  // drops memory without writing, as a crash would
    EXPECT_EQ(UserDefaults::standard().objectForKey("kVersionNumber"), std::nullopt);
}

TEST_F(UserDefaultsTest, SuiteNamesCannotEscapeTheDataFolder) {
    plat::LogCapture log;
    // The name climbs out of the data folder, so the store is made but refuses to write anywhere.
    auto& bad = UserDefaults::suite("../../etc/evil");
    bad.setInteger(1, "x");
    EXPECT_FALSE(bad.synchronize());
    EXPECT_EQ(bad.integerForKey("x"), 1);  // still usable in memory
    EXPECT_TRUE(log.contains("Refusing"));
    // Nothing was created at the path that the name would resolve to.
    EXPECT_FALSE(std::filesystem::exists(sandbox.dataDirectory() + "/../../etc/evil"));
}

TEST_F(UserDefaultsTest, DamagedFileIsMovedAsideKeepingReadableKeys) {
    auto& d = UserDefaults::standard();
    d.setInteger(3, "good");
    d.synchronize();
    const std::string path = d.filePath();
    auto text = plat::readFile(path);
    ASSERT_TRUE(text);
    // Break one entry: an integer whose value is text.
    std::string broken = *text;
    // The entry goes in just before the "good" key, trailing comma included, so the file still
    // parses as JSON. Only this entry fails, because its int is given a string value.
    broken.insert(broken.find("\"good\""), "\"bad\": {\"t\": \"int\", \"v\": \"x\"}, ");
    ASSERT_TRUE(plat::writeFileAtomically(path, broken));

    relaunch();
    plat::LogCapture log;
    // The first read after the relaunch loads the file: "good" is kept, "bad" is dropped and a
    // "damaged" line is logged.
    EXPECT_EQ(UserDefaults::standard().integerForKey("good"), 3);
    EXPECT_EQ(UserDefaults::standard().objectForKey("bad"), std::nullopt);
    EXPECT_TRUE(log.contains("damaged"));
    EXPECT_EQ(plat::readFile(path).value_or("").find("\"bad\""), std::string::npos);  // saved back without it
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        if (entry.path().string().find(".damaged-") != std::string::npos) ++asideCount;
    }
    // Exactly one copy whose name holds ".damaged-" is kept aside, in the file's own folder.
    EXPECT_EQ(asideCount, 1);
}

TEST_F(UserDefaultsTest, ReadableKeysOfADamagedFileSurviveTheNextLaunchesToo) {
    auto& d = UserDefaults::standard();
    d.setInteger(3, "good");
    d.synchronize();
    const std::string path = d.filePath();
    auto text = plat::readFile(path);
    ASSERT_TRUE(text);
    std::string broken = *text;
    broken.insert(broken.find("\"good\""), "\"bad\": {\"t\": \"int\", \"v\": \"x\"}, ");
    ASSERT_TRUE(plat::writeFileAtomically(path, broken));

    // Two relaunches: the file that the first launch saved back must itself load cleanly, still
    // holding "good".
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        relaunch();
        EXPECT_EQ(UserDefaults::standard().integerForKey("good"), 3);
        EXPECT_TRUE(plat::fileExists(path));
    }
}

TEST_F(UserDefaultsTest, FileFromANewerVersionStaysInPlaceAndIsNeverWrittenOver) {
    const std::string path = UserDefaults::standard().filePath();
    // No synchronize has run yet, so the preferences folder may not exist before the newer file is
    // written.
    ASSERT_TRUE(plat::ensureDirectory(std::filesystem::path(path).parent_path().string()));
    const std::string newer =
        R"({"format": "zelvane-user-defaults", "version": 2, "values": {"level": {"t": "int", "v": 40}}})";
    ASSERT_TRUE(plat::writeFileAtomically(path, newer));

    relaunch();
    plat::LogCapture log;
    auto& d = UserDefaults::standard();
    // The newer file's "level" of 40 is not loaded.
    EXPECT_EQ(d.objectForKey("level"), std::nullopt);
    EXPECT_TRUE(log.contains("newer version"));
    d.setInteger(1, "level");
    EXPECT_EQ(d.integerForKey("level"), 1);  // this session still works in memory
    // Both synchronize and synchronizeAll leave the newer file byte-identical. No ".damaged-" copy
    // appears, because a newer file is not treated as damaged.
    EXPECT_FALSE(d.synchronize());
    UserDefaults::synchronizeAll();
    EXPECT_EQ(plat::readFile(path), newer);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
    }
}

TEST_F(UserDefaultsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    auto& d = UserDefaults::standard();
    d.setString("key-of-a-service", "serviceKey");
    ASSERT_TRUE(d.synchronize());
    const std::string path = d.filePath();
    // Larger than a file may be (sparse: no disk is used).
    const auto unreadableSize = static_cast<std::uintmax_t>(plat::kMaxReadBytes) + 1;
    // The file grows sparsely to one byte past kMaxReadBytes, so the next load cannot read it.
    std::filesystem::resize_file(path, unreadableSize);

    relaunch();
    plat::LogCapture log;
    EXPECT_EQ(d.objectForKey("serviceKey"), std::nullopt);
    // The oversized file yields no keys and logs "cannot be read", rather than being treated as
    // damaged or absent.
    EXPECT_TRUE(log.contains("cannot be read"));
    d.setInteger(3, "level");
    EXPECT_EQ(d.integerForKey("level"), 3);  // this session still works in memory
    EXPECT_FALSE(d.synchronize());
    UserDefaults::synchronizeAll();
    // The refused writes leave the file at its oversized length.
    EXPECT_EQ(std::filesystem::file_size(path), unreadableSize);
}

} // namespace

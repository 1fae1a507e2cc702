// The options of the level entry: the finger steps in their order, and bad values refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/AppInfo.h"
#include "zelvane/LevelEntry.h"

namespace {

using zelvane::FingerStep;

// The parser turns --wait, --tap and --drag into steps in the order they are given, while
// --frames, --device and --screenshot only set fields. Here "0.5" becomes 0.5 seconds, "160,240.5"
// is split at the comma into x 160 and y 240.5, and "ipad" picks the Pad device class.
TEST(LevelEntryTest, FingerStepsKeepTheirOrder) {
    std::string error;
    const auto options = zelvane::parseLevelEntryOptions(
        {"--level", "12", "--headless", "--wait", "0.5", "--tap", "160,240.5", "--drag", "0:0,1:0,1:1", "--frames",
         "5", "--device", "ipad", "--screenshot", "x.png"},
        error);
    // On a refused list the optional is empty and error says why, so the checks below must not
    // run.
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->level, 12);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 5u);
    EXPECT_EQ(options->screenshot, "x.png");
    EXPECT_EQ(options->view.deviceClass, plat::DeviceClass::Pad);
    // Seven options are given but only three are steps.
    ASSERT_EQ(options->steps.size(), 3u);
    EXPECT_EQ(options->steps[0].kind, FingerStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(options->steps[0].seconds, 0.5);
    EXPECT_EQ(options->steps[1].kind, FingerStep::Kind::Tap);
    EXPECT_FLOAT_EQ(options->steps[1].point.x, 160.0f);
    EXPECT_FLOAT_EQ(options->steps[1].point.y, 240.5f);
    EXPECT_EQ(options->steps[2].kind, FingerStep::Kind::Drag);
    // Each comma-separated "a:b" of "0:0,1:0,1:1" becomes one pair, in the same order.
    const std::vector<std::pair<int, int>> cells{{0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(options->steps[2].cells, cells);
}

// Every list here must be refused, and the error must contain the listed words. Tapping,
// screenshots and board dumps need --headless. A level of 0 is refused, and a seed of 4294967296
// is one past the largest 32-bit unsigned value.
TEST(LevelEntryTest, BadOptionsAreRefusedWithWhatIsWrong) {
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // The expected text only has to appear somewhere in the error, so the messages can say more
    // than this.
    const std::vector<Bad> bad{
        {{"--headless"}, "--level wants"},
        {{"--level", "0"}, "--level wants"},
        {{"--level", "x"}, "--level wants"},
        {{"--level"}, "wants a value"},
        {{"--level", "3", "--tap", "160"}, "--tap wants"},
        {{"--level", "3", "--drag", "0:0,8:0"}, "--drag wants"},
        {{"--level", "3", "--drag", "a:b"}, "--drag wants"},
        {{"--level", "3", "--wait", "-1"}, "--wait wants"},
        {{"--level", "3", "--frames", "0"}, "--frames wants"},
        {{"--level", "3", "--device", "toaster"}, "unknown device"},
        {{"--level", "3", "--tap", "1,2"}, "work with --headless"},
        {{"--level", "3", "--screenshot", "x.png"}, "work with --headless"},
        {{"--level", "3", "--page", "2"}, "unknown option"},
        {{"--tutorial"}, "wants a value"},
        {{"--tutorial", ""}, "--tutorial wants"},
        {{"--tutorial", "Basics", "--level", "0"}, "--level wants"},
        {{"--level", "3", "--seed", "-1"}, "--seed wants"},
        {{"--level", "3", "--seed", "4294967296"}, "--seed wants"},
        {{"--level", "3", "--seed", "x"}, "--seed wants"},
        {{"--level", "3", "--seed"}, "wants a value"},
        {{"--level", "3", "--dump-board"}, "work with --headless"},
    };
    for (const Bad& b : bad) {
        std::string joined;
        for (const auto& a : b.args) joined += a + " ";
        // The trace names the arguments of any failing case, since the cases share one loop.
        SCOPED_TRACE(joined);
        std::string error;
        EXPECT_FALSE(zelvane::parseLevelEntryOptions(b.args, error).has_value());
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

// --dump-board takes no value, so the --drag after it is still read with its own cells, and the
// flag does not count as a step.
TEST(LevelEntryTest, TheBoardDumpIsAFlagAmongTheFingerSteps) {
    std::string error;
    const auto options = zelvane::parseLevelEntryOptions(
        {"--level", "4", "--headless", "--wait", "1", "--dump-board", "--drag", "0:0,0:1"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->dumpBoard);
    EXPECT_EQ(options->steps.size(), 2u) << "the steps around it are read as before";
    // error is reused here: it is only checked when a parse is refused.
    const auto without = zelvane::parseLevelEntryOptions({"--level", "4", "--headless"}, error);
    ASSERT_TRUE(without.has_value()) << error;
    EXPECT_FALSE(without->dumpBoard);
}

// A seed stays empty when none is given. An explicit 0 is kept, so it differs from no seed. The
// largest 32-bit value is accepted even when --seed comes before --level.
TEST(LevelEntryTest, ASeedIsTakenInAWindowAndHeadless) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::uint32_t> seed;
    };
    for (const Case& c : {Case{{"--level", "7"}, std::nullopt}, Case{{"--level", "7", "--seed", "0"}, 0u},
                          Case{{"--seed", "4294967295", "--level", "7", "--headless"}, 4294967295u}}) {
        std::string error;
        const auto options = zelvane::parseLevelEntryOptions(c.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->seed, c.seed);
    }
    const std::string help = zelvane::levelEntryUsage("zelvane");
    EXPECT_NE(help.find("--seed N"), std::string::npos) << help;
}

// The entry used to refuse --developer and never install the developer tools, so level N was the
// built-in one even where the editor had saved it (what its run does: LevelEntryDeveloperToolsTest).
TEST(LevelEntryTest, DeveloperSwitchesDeveloperModeOnAsInTheGame) {
    // Parsing --developer switches the process-wide developer mode on. The mode is cleared before
    // the test, so the first parse is shown not to set it, and cleared again after, so later tests
    // in this process start with it off.
    plat::setDeveloperMode(false);
    std::string error;
    const auto plain = zelvane::parseLevelEntryOptions({"--level", "3"}, error);
    ASSERT_TRUE(plain.has_value()) << error;
    EXPECT_FALSE(plain->developer);
    EXPECT_FALSE(plat::isDeveloperMode());
    const auto developer = zelvane::parseLevelEntryOptions({"--level", "3", "--developer", "--headless"}, error);
    ASSERT_TRUE(developer.has_value()) << error;
    EXPECT_TRUE(developer->developer);
    EXPECT_TRUE(developer->headless) << "the other options still count";
    // The parser itself turned the mode on. A parse that only filled options->developer would fail
    // here.
    EXPECT_TRUE(plat::isDeveloperMode());
    plat::setDeveloperMode(false);
    EXPECT_NE(zelvane::levelEntryUsage("zelvane").find("  --developer"), std::string::npos);
}

// Only --level or --tutorial asks for the entry. Other options, even --headless, do not.
TEST(LevelEntryTest, OnlyArgumentsWithALevelOrATutorialAskForTheEntry) {
    EXPECT_TRUE(zelvane::wantsLevelEntry({"--headless", "--level", "4"}));
    EXPECT_TRUE(zelvane::wantsLevelEntry({"--tutorial", "Quests"}));
    EXPECT_FALSE(zelvane::wantsLevelEntry({"--headless", "--page", "4"}));
}

// With a tutorial alone the level stays 0, a value --level itself refuses, so 0 means no level
// follows. "Quests" with --level 15 keeps both.
TEST(LevelEntryTest, ATutorialPlaysAloneOrBeforeALevel) {
    struct Case {
        std::vector<std::string> args;
        int level;
    };
    for (const Case& c : {Case{{"--tutorial", "Long Connections", "--headless"}, 0},
                          Case{{"--tutorial", "Quests", "--level", "15"}, 15}}) {
        SCOPED_TRACE(c.args[1]);
        std::string error;
        const auto options = zelvane::parseLevelEntryOptions(c.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->tutorial, c.args[1]);
        EXPECT_EQ(options->level, c.level);
    }
}

// Each pack is found by its key and by its menu title, and both lookups return the very pack the
// factory holds. The title "Bombs" leads to the key "Bomb". Matching is case-sensitive, so "bomb"
// finds nothing, nor does a name no pack has.
TEST(LevelEntryTest, ATutorialIsNamedByItsKeyOrByItsTitleInTheMenu) {
    for (const auto& pack : zel::KivoTutorialPackFactory::sharedFactory().getPacks()) {
        SCOPED_TRACE(pack->packName());
        EXPECT_EQ(zelvane::tutorialPackNamed(pack->packName()), pack);
        EXPECT_EQ(zelvane::tutorialPackNamed(pack->buttonName()), pack) << "the title the map's menu shows";
    }
    const auto bombs = zelvane::tutorialPackNamed("Bombs");
    ASSERT_TRUE(bombs);
    EXPECT_EQ(bombs->packName(), "Bomb");
    EXPECT_EQ(zelvane::tutorialPackNamed("bomb"), nullptr);
    EXPECT_EQ(zelvane::tutorialPackNamed("Snake"), nullptr);
}

}  // namespace

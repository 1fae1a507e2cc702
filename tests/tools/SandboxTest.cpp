// The sandbox runs headless on every device class and its screenshots show its pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/RenderBackend.h"
#include "headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "sandbox/SandboxPage.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxProgram.h"
#include "ui/KPThemeManager.h"

namespace {

// Parses one well-formed set of options, then checks that each bad set is refused with an error
// naming the problem. "ipadretina" must map to RetinaPad, and "--page 2" stays 2 in the options.
TEST(SandboxTest, OptionsAreParsedAndBadOnesRefused) {
    std::string error;
    const auto options = sandbox::parseSandboxOptions(
        {"--headless", "--frames", "12", "--device", "ipadretina", "--page", "2", "--screenshot", "x.png"}, error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 12u);
    EXPECT_EQ(options->view.deviceClass, plat::DeviceClass::RetinaPad);
    EXPECT_EQ(options->page, 2);
    EXPECT_EQ(options->screenshot, "x.png");

    // Each refused case pairs its arguments with a fragment of the expected error. Only the
    // fragment is matched with find, so "--effect wants" holds whatever the message says after it.
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    // The cases cover a missing value, zero, negative and suffixed numbers, an unknown device and
    // pages out of range (0 and 99). They also cover a screenshot without --headless, options the
    // sandbox does not take even when a value follows, and effects it refuses: "2" and "19" fail
    // here, while the next test takes "3" and "18".
    const std::vector<Bad> bad{
        {{"--frames"}, "option \"--frames\" wants a value"},
        {{"--headless", "--screenshot"}, "option \"--screenshot\" wants a value"},
        {{"--frames", "0"}, "--frames wants a whole number"},
        {{"--frames", "12x"}, "--frames wants a whole number"},
        {{"--frames", "-3"}, "--frames wants a whole number"},
        {{"--device", "watch"}, "unknown device \"watch\""},
        {{"--page", "0"}, "--page wants a page"},
        {{"--page", "99"}, "--page wants a page"},
        {{"--screenshot", "x.png"}, "--screenshot works with --headless"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--headless", "--fullscreen"}, "unknown option \"--fullscreen\""},
        {{"--fullscreen", "yes"}, "unknown option \"--fullscreen\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"stray"}, "unknown option \"stray\""},
        {{"--effect", "2"}, "--effect wants"},
        {{"--effect", "19"}, "--effect wants"},
        {{"--effect", "spin"}, "--effect wants"},
        {{"--effect"}, "option \"--effect\" wants a value"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--seed", "1e3"}, "--seed wants a whole number"},
        {{"--seed"}, "option \"--seed\" wants a value"},
    };
    // SCOPED_TRACE shows the last argument of a failing case. The error is cleared first because
    // it is only searched with find, and text left from an earlier case could match.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.args.back());
        error.clear();
        EXPECT_FALSE(sandbox::parseSandboxOptions(c.args, error).has_value());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Any accepted effect, numbered or named, moves the run to the board page even though "--page 1"
// asks for the first.
TEST(SandboxTest, AnEffectOpensTheBoardPage) {
    std::string error;
    for (const char* effect : {"3", "18", "shuffle", "bonus"}) {
        const auto options = sandbox::parseSandboxOptions({"--page", "1", "--effect", effect}, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->effect, effect);
        // options->page counts from one and the page index from zero, so the board page's index
        // plus one is expected.
        EXPECT_EQ(options->page, sandbox::SandboxPage::boardPageIndex() + 1);
    }
}

// Writes into the real data directory, made first so the screenshot has somewhere to go. Each
// effect run must leave three stage pictures beside its main screenshot.
TEST(SandboxTest, HeadlessEffectsWriteTheirStages) {
    std::filesystem::create_directories(plat::dataDirectory());
    for (const char* effect : {"12", "bonus"}) {
        const std::string shot = plat::joinPath(plat::dataDirectory(), std::string("effect") + effect + ".png");
        ASSERT_EQ(sandbox::runSandbox("zelvane-sandbox",
                                      {"--headless", "--frames", "1", "--device", "phone", "--effect", effect,
                                       "--screenshot", shot}),
                  0);
        for (const char* stage : {"start", "middle", "end"}) {
            // Stage names come from the screenshot path less its four-character ".png":
            // ".../effect12.png" gives ".../effect12-effect-start.png", then "-middle" and "-end".
            const std::string stem = shot.substr(0, shot.size() - 4);
            EXPECT_TRUE(std::filesystem::exists(stem + "-effect-" + stage + ".png")) << effect << " " << stage;
        }
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

// Reads a whole file as raw bytes. A file that cannot be opened gives an empty string, which the
// caller checks for.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs effect 18 three times in a scratch folder, twice with seed 5 and once with seed 6, and
// keeps the bytes of each run's three stage pictures.
TEST(SandboxTest, TheSameSeedPlaysTheSameEffect) {
    const plat::ScratchFolder scratch("seeded");
    // The force flood draws its corners and the refill its zezu from the random sources.
    const auto run = [&](const std::string& name, const char* seed) {
        const std::string shot = plat::joinPath(scratch.path(), name + ".png");
        EXPECT_EQ(sandbox::runSandbox("zelvane-sandbox", {"--headless", "--frames", "1", "--device", "phone", "--effect",
                                                          "18", "--seed", seed, "--screenshot", shot}),
                  0);
        std::vector<std::string> stages;
        for (const char* stage : {"start", "middle", "end"}) {
            stages.push_back(fileBytes(plat::joinPath(scratch.path(), name + "-effect-" + stage + ".png")));
            // An empty stage means the picture was not written, which would make the equality
            // checks below meaningless.
            EXPECT_FALSE(stages.back().empty()) << name << " " << stage;
        }
        return stages;
    };
    const auto first = run("first", "5");
    const auto again = run("again", "5");
    const auto other = run("other", "6");
    // Compared whole, without printing the pictures.
    EXPECT_TRUE(first == again);
    // The vectors compare stage by stage, so a different seed must change at least one of the
    // three pictures.
    EXPECT_FALSE(first == other);
}

// Each name must parse both as the option and as the device setting, and give the same class both
// ways, including both spellings of each retina class.
TEST(SandboxTest, TheDeviceOptionTakesEveryNameTheDeviceSettingTakes) {
    for (const char* name : {"phone", "retina", "retina-phone", "ipad", "ipadretina", "retina-ipad"}) {
        std::string error;
        const auto options = sandbox::parseSandboxOptions({"--device", name}, error);
        ASSERT_TRUE(options.has_value()) << name << ": " << error;
        plat::DeviceClass fromSetting{};
        ASSERT_TRUE(plat::parseDeviceClass(name, fromSetting)) << name;
        EXPECT_EQ(options->view.deviceClass, fromSetting) << name;
    }
}

// Captures standard output while --help runs. The help must exit 0 and mention quitting, every
// option, the ZELVANE_DEVICE setting and the device spellings.
TEST(SandboxTest, HelpSaysHowToQuitAndNamesEveryOption) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sandbox::runSandbox("zelvane", {"--help"}), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    for (const char* text : {"quit", "close the window", "--headless", "--screenshot", "--device", "--frames", "--page",
                             "--effect", "--seed", "ZELVANE_DEVICE", "ipadretina", "retina-ipad"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text << " in\n" << help;
    }
}

// Two runs. The first writes into a scratch folder and must report the file. The second names two
// missing parent folders and must exit 1, say on standard error that nothing was written, log the
// missing folder, and create none of it.
TEST(SandboxTest, AScreenshotIsReportedAndCreatesNoFolderAboveItsOwn) {
    const plat::ScratchFolder scratch("shots");
    const std::string shot = plat::joinPath(scratch.path(), "shots/page.png");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(sandbox::runSandbox("zelvane", {"--headless", "--frames", "2", "--device", "phone", "--screenshot", shot}), 0);
    const std::string said = ::testing::internal::GetCapturedStdout();
    // The phone device class gives a 320x480 screenshot, and the report must state that size.
    EXPECT_NE(said.find("wrote " + shot + " (320x480 pixels"), std::string::npos) << said;
    EXPECT_TRUE(plat::fileExists(shot));

    const std::string deep = plat::joinPath(scratch.path(), "missing/deeper/page.png");
    plat::LogCapture log;
    ::testing::internal::CaptureStderr();
    // No --device here, so the device setting decides; only the failure and its messages are
    // checked.
    EXPECT_EQ(sandbox::runSandbox("zelvane", {"--headless", "--frames", "2", "--screenshot", deep}), 1);
    const std::string complained = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(complained.find("no screenshot written to " + deep), std::string::npos) << complained;
    EXPECT_TRUE(log.contains(plat::joinPath(scratch.path(), "missing/deeper")));
    EXPECT_FALSE(plat::fileExists(plat::joinPath(scratch.path(), "missing")));
}

// Points the data directory at a plain file, removes the display variables and runs without
// --headless. The variables and the override are put back before the skip or any check, so nothing
// leaks into later tests.
TEST(SandboxTest, WithoutADisplayTheWindowedRunNamesHeadlessAndABadDataFolderIsSaidOnce) {
    const plat::ScratchFolder scratch("profile");
    const std::string notAFolder = plat::joinPath(scratch.path(), "data");
    ASSERT_TRUE(plat::writeFileAtomically(notAFolder, "a file where the data folder belongs"));
    plat::setDataDirectoryOverride(notAFolder);
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        // Only variables that were set are saved, so unset ones stay unset when restored.
        if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        unsetenv(name);
    }
    plat::LogCapture log;
    const int code = sandbox::runSandbox("zelvane", {"--frames", "2"});
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    plat::setDataDirectoryOverride(std::nullopt);
    // Where a display is still reachable, the windowed run succeeds and the test is skipped rather
    // than failed.
    if (code == 0) GTEST_SKIP() << "a display is reachable here even without DISPLAY";
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.contains("--headless"));
    int dataFolderLines = 0;
    // Each comparison adds 0 or 1, counting the log lines about the unusable data folder; exactly
    // one must appear.
    for (const auto& line : log.lines()) dataFolderLines += line.text.find("will not be saved") != std::string::npos;
    EXPECT_EQ(dataFolderLines, 1);
}

// Sets each device class in turn as the setting. Options without --device must take it, and
// "--device phone" must override it. The earlier configuration is restored at the end.
TEST(SandboxTest, WithoutADeviceOptionTheDeviceSettingChooses) {
    const plat::DeviceConfig previous = plat::deviceConfig();
    for (const auto chosen : {plat::DeviceClass::Phone, plat::DeviceClass::Pad, plat::DeviceClass::RetinaPad}) {
        plat::setDeviceConfig(plat::DeviceConfig::forClass(chosen));
        std::string error;
        const auto options = sandbox::parseSandboxOptions({"--headless"}, error);
        ASSERT_TRUE(options.has_value()) << error;
        EXPECT_EQ(options->view.deviceClass, chosen);
        const auto overridden = sandbox::parseSandboxOptions({"--device", "phone"}, error);
        ASSERT_TRUE(overridden.has_value()) << error;
        EXPECT_EQ(overridden->view.deviceClass, plat::DeviceClass::Phone);
    }
    plat::setDeviceConfig(previous);
}

// One page on one device class: a screenshot of the device's pixel size that is not blank. Each
// device and page is a test of its own (the board page replays a few hundred frames, and the
// retina iPad's frames are the largest), so no one of them runs long.
struct PageCase {
    // The name given to --device.
    const char* device;
    // The screenshot's expected size in pixels on that device.
    int width, height;
    // One-based, as --page takes it.
    int page;
};

// Lets gtest print a case as "phone page 3" in failure messages instead of raw bytes.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.device << " page " << c.page; }

// Builds every device with every page: with N pages, that makes 4 times N cases.
std::vector<PageCase> everyPageOnEveryDevice() {
    struct Device {
        const char* name;
        int width, height;
    };
    const Device devices[] = {{"phone", 320, 480}, {"retina", 640, 1136}, {"ipad", 768, 1024}, {"ipadretina", 1536, 2048}};
    std::vector<PageCase> cases;
    for (const auto& d : devices) {
        // Pages run from 1 through pageCount() inclusive, matching --page's one-based numbering.
        for (int page = 1; page <= sandbox::SandboxPage::pageCount(); ++page) cases.push_back({d.name, d.width, d.height, page});
    }
    return cases;
}

class SandboxPageTest : public ::testing::TestWithParam<PageCase> {};

// Runs ten headless frames of the page, decodes the PNG through the render backend, then checks
// the image size and that it holds more than 50 distinct colours. Standard output is captured only
// to keep the run quiet.
TEST_P(SandboxPageTest, HeadlessScreenshotShowsThePage) {
    const PageCase& c = GetParam();
    const plat::ScratchFolder scratch("sandbox");
    const std::string shot = plat::joinPath(scratch.path(), "sandbox.png");
    ::testing::internal::CaptureStdout();
    const int code = sandbox::runSandbox("zelvane-sandbox", {"--headless", "--frames", "10", "--device", c.device,
                                                            "--page", std::to_string(c.page), "--screenshot", shot});
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    const auto bytes = plat::readFile(shot);
    ASSERT_TRUE(bytes.has_value());
    const auto image = fw::renderBackend().decodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    // Counts distinct 32-bit pixel values through a set; a blank or nearly uniform picture has
    // very few.
    std::set<std::uint32_t> colours(image->pixels.begin(), image->pixels.end());
    EXPECT_GT(colours.size(), 50u) << "looks blank";
}

// Names each case by device and page, for example "ipad_page3".
INSTANTIATE_TEST_SUITE_P(EveryDevice, SandboxPageTest, ::testing::ValuesIn(everyPageOnEveryDevice()),
                         [](const ::testing::TestParamInfo<PageCase>& param) {
                             return std::string(param.param.device) + "_page" + std::to_string(param.param.page);
                         });

// The pieces page's world button lays the pieces again in the next world's theme, round and round.
TEST(SandboxTest, ThePiecesPageStepsThroughTheWorlds) {
    // On-demand drawing on the phone, with the pieces page built directly by index.
    headless::HeadlessHost host(plat::DeviceClass::Phone, headless::HeadlessHost::Drawing::OnDemand);
    host.runScene(sandbox::SandboxPage::create(4));
    auto& themes = zel::KPThemeManager::sharedManager();
    const int first = themes.currentThemeType();
    const fw::Vec2 worldButton{81, 480 - 46};
    // kThemeCount taps walk every theme once and end on the first. With three themes starting at
    // 1, the taps give 2, 0, then 1. Two frames after each tap come before the theme is read.
    for (int step = 1; step <= zel::KPThemeManager::kThemeCount; ++step) {
        host.tap(worldButton);
        host.stepFrames(2);
        EXPECT_EQ(themes.currentThemeType(), (first + step) % zel::KPThemeManager::kThemeCount) << "after " << step << " taps";
    }
}

// The editor menu page steps through the menu's five panels, a screenshot of each at rest.
TEST(SandboxTest, TheEditorMenuPageShowsEveryPanel) {
    // Opens the editor menu page by its index plus one. The run must write one screenshot per
    // panel, named from "menu.png" with a dash and the panel name.
    const plat::ScratchFolder scratch("sandbox-editor");
    const int page = sandbox::SandboxPage::editorMenuPageIndex();
    ::testing::internal::CaptureStdout();
    const int code = sandbox::runSandbox("zelvane-sandbox", {"--headless", "--frames", "2", "--device", "phone", "--page",
                                                            std::to_string(page + 1), "--screenshot",
                                                            plat::joinPath(scratch.path(), "menu.png")});
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    for (const char* panel : {"main", "grid", "spawn", "goals", "stars"}) {
        EXPECT_TRUE(plat::fileExists(plat::joinPath(scratch.path(), std::string("menu-") + panel + ".png"))) << panel;
    }
}

// The world art page shows each of the map's worlds it knows, each shot animated, scrolled and in
// the other device class. Its shapes showcase keeps finding its pictures after the beyond band,
// whose sheet they come from, has gone off stage.
TEST(SandboxTest, TheWorldArtPageShowsEachWorld) {
    // The log capture starts before the run, so a missing-frame message from any world's shots is
    // caught.
    const plat::ScratchFolder scratch("sandbox-worlds");
    const int page = sandbox::SandboxPage::worldArtPageIndex();
    const plat::LogCapture log;
    ::testing::internal::CaptureStdout();
    const int code = sandbox::runSandbox("zelvane-sandbox", {"--headless", "--frames", "2", "--device", "phone", "--page",
                                                            std::to_string(page + 1), "--screenshot",
                                                            plat::joinPath(scratch.path(), "art.png")});
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    // Each prefix and stage makes a file name such as "art-ice-animated.png".
    for (const char* world : {"ice-", "fire-", "home-", "desert-", "top-", "undersea-", "space-", "beyond-",
                              "beyond-two-"}) {
        for (const char* stage : {"animated", "scrolled"}) {
            const std::string name = std::string("art-") + world + stage + ".png";
            EXPECT_TRUE(plat::fileExists(plat::joinPath(scratch.path(), name))) << name;
        }
    }
    EXPECT_FALSE(log.contains("no frame named"));
}

// The shapes showcase plays frames of the beyond band's sheet, which the band drops once it goes
// off stage: the showcase holds the sheet itself, and every group it plays finds its shapes.
TEST(SandboxTest, TheShapesShowcaseKeepsItsPicturesWhenTheBeyondBandLeaves) {
    // The world art choice outlives the test, so it is set to "beyond" before the page is built
    // and back to "ice" at the end.
    sandbox::chooseWorldArt("beyond");
    headless::HeadlessHost host(plat::DeviceClass::Phone, headless::HeadlessHost::Drawing::OnDemand);
    host.runScene(sandbox::SandboxPage::create(sandbox::SandboxPage::worldArtPageIndex()));
    // One second passes before the chooser is looked up by its name "worldArtChooser".
    host.advance(1.0);
    const auto page = host.director().runningScene();
    const auto chooser = std::dynamic_pointer_cast<fw::Button>(page->getChildByName("worldArtChooser"));
    ASSERT_NE(chooser, nullptr);
    const plat::LogCapture log;
    // Taps the chooser's centre, converted from its own content coordinates to world space.
    host.tap(chooser->convertToWorldSpace({chooser->contentSize().width / 2, chooser->contentSize().height / 2}));
    host.advance(20.0);  // every group through a whole round, splashes included
    EXPECT_FALSE(log.contains("no frame named"));
    sandbox::chooseWorldArt("ice");
}

// Starting on page 0, each tap on the tab point advances one page. After pageCount taps the index
// wraps to 0: with five pages, turns 1 to 5 expect 1, 2, 3, 4, 0.
TEST(SandboxTest, TheTabButtonTurnsThePagesRoundAndRound) {
    headless::HeadlessHost host(plat::DeviceClass::Phone, headless::HeadlessHost::Drawing::OnDemand);
    host.runScene(sandbox::SandboxPage::create(0));
    const fw::Vec2 tab{320 - 36, 480 - 18};
    const int pages = sandbox::SandboxPage::pageCount();
    for (int turn = 1; turn <= pages; ++turn) {
        const int expected = turn % pages;
        host.tap(tab);
        host.stepFrame();
        // The running scene changes on each turn, so it is fetched again after every frame.
        auto page = std::dynamic_pointer_cast<sandbox::SandboxPage>(host.director().runningScene());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->index(), expected);
    }
    // A tap away from the tab must leave the index at 0.
    host.tap({160, 240});  // elsewhere: no page change
    host.stepFrame();
    EXPECT_EQ(std::dynamic_pointer_cast<sandbox::SandboxPage>(host.director().runningScene())->index(), 0);
}

// Page 2 on a retina phone must start the page's music. Two taps on "tap-me", each followed by a
// frame, must play its effect twice and set the counter label.
TEST(SandboxTest, MusicPlaysAndTheButtonSoundsAndCounts) {
    headless::HeadlessHost host(plat::DeviceClass::RetinaPhone, headless::HeadlessHost::Drawing::OnDemand);
    host.runScene(sandbox::SandboxPage::create(2));
    EXPECT_TRUE(host.audio().isBackgroundMusicPlaying());
    EXPECT_EQ(host.audio().currentBackgroundMusic(), sandbox::SandboxPage::kMusic);

    auto button = host.harness().findNode("tap-me");
    ASSERT_NE(button, nullptr);
    // The taps land on the button's anchor point, taken as (0, 0) in anchor-relative coordinates
    // and converted to world space.
    const fw::Vec2 centre = button->convertToWorldSpaceAR({0, 0});
    for (int i = 0; i < 2; ++i) {
        host.tap(centre);
        host.stepFrame();
    }
    EXPECT_EQ(host.audio().timesPlayed(sandbox::SandboxPage::kEffect), 2u);
    auto counter = std::dynamic_pointer_cast<fw::Label>(host.harness().findNode("tap-count"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->string(), "Tapped 2 times");
}

// An unknown device returns the usage error 2, while --help alone returns 0.
TEST(SandboxTest, BadArgumentsExitWithUsageError) {
    EXPECT_EQ(sandbox::runSandbox("zelvane-sandbox", {"--device", "toaster"}), 2);
    EXPECT_EQ(sandbox::runSandbox("zelvane-sandbox", {"--help"}), 0);
}

}  // namespace

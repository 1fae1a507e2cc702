// The game program's options and tap scripts, and the desktop window's life-cycle events as the
// application delegate answers them (events made by hand, as SDL delivers them; no display).
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "fw/Application.h"
#include "game/KivoGameDirector.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/RenderBackend.h"
#include "platform/UserDefaults.h"
#include "platform/RunLoop.h"
#include "model/KPServerSettings.h"
#include "fw/Scene.h"
#include "fw/Director.h"
#include "headless/HeadlessHost.h"
#include "levels/BuiltInPacks.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPushSettings.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TestSandbox.h"
#include "sdl/ApplicationEvents.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/LocalyticsEventsManager.h"
#include "zelvane/LevelEntry.h"
#include "zelvane/TapScript.h"
#include "zelvane/ZelvaneProgram.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_CHECKS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_CHECKS_LEAKS 1
#endif
#endif
#if defined(ZEL_CHECKS_LEAKS)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

TEST(ZelvaneOptions, LowEndForcesTheLowEndDeviceClassForTheRun) {
    plat::setLowEndForced(false);
    std::string error;
    const auto plain = zelvane::parseZelvaneOptions({"--headless"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->lowEnd);
    EXPECT_FALSE(plat::isLowEndForced());
    const auto lowEnd = zelvane::parseZelvaneOptions({"--low-end", "--headless"}, error);
    ASSERT_TRUE(lowEnd) << error;
    EXPECT_TRUE(lowEnd->lowEnd);
    EXPECT_TRUE(plat::isLowEndForced());
    plat::setLowEndForced(false);
}

TEST(ZelvaneOptions, DeveloperSwitchesTheDeveloperToolsOnAndOnlyThen) {
    plat::setDeveloperMode(false);
    std::string error;
    const auto plain = zelvane::parseZelvaneOptions({"--headless"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->developer);
    EXPECT_FALSE(plat::isDeveloperMode());
    const auto developer = zelvane::parseZelvaneOptions({"--developer", "--headless", "--frames", "10"}, error);
    ASSERT_TRUE(developer) << error;
    EXPECT_TRUE(developer->developer);
    EXPECT_TRUE(developer->headless) << "the other options still count";
    EXPECT_EQ(developer->frames, 10u);
    EXPECT_TRUE(plat::isDeveloperMode());
    plat::setDeveloperMode(false);
}

TEST(ZelvaneOptions, FullscreenOpensTheWindowFullscreen) {
    std::string error;
    const auto plain = zelvane::parseZelvaneOptions({}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->fullscreen);
    const auto fullscreen = zelvane::parseZelvaneOptions({"--device", "ipad", "--fullscreen"}, error);
    ASSERT_TRUE(fullscreen) << error;
    EXPECT_TRUE(fullscreen->fullscreen);
    EXPECT_EQ(fullscreen->view.deviceClass, plat::DeviceClass::Pad) << "the other options still count";
}

// A child process standing for the copy of the game already running on a data folder: it holds
// the folder's lock, and is in the middle of saving (its temporary file is there), until killed.
class RunningCopy {
public:
    explicit RunningCopy(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            const std::string saving = folder + "/.current_player.file.tmp-" + std::to_string(::getpid()) + "-abcdef";
            const int file = ::open(saving.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (file < 0 || ::write(file, "half", 4) != 4) held = 'n';
            (void)!::write(ready[1], &held, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 'n';
        if (pid_ > 0 && ::read(ready[0], &held, 1) == 1) ready_ = held == 'y';
        ::close(ready[0]);
    }
    ~RunningCopy() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The folder and every entry below it, each with its size and modification time (a folder's
// changes when a file is made or removed in it).
std::vector<std::string> folderListing(const std::string& folder) {
    std::vector<std::string> entries;
    const auto add = [&entries](const std::string& path) {
        struct stat info{};
        ::lstat(path.c_str(), &info);
        entries.push_back(path + " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                          std::to_string(info.st_mtim.tv_nsec));
    };
    add(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) add(entry.path().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A second copy opened by accident used to play on without saving anything: the player lost what
// was played there. The game and its developer entry (a level in a window) now say the game is
// already running and end, and leave the running copy's folder exactly as it was, a save under way
// included.
TEST(ZelvaneSecondCopy, SaysTheGameIsAlreadyRunningAndEndsTouchingNothing) {
    const struct {
        const char* name;
        std::function<int()> run;
    } entries[] = {
        {"the game",
         [] {
             std::string error;
             const auto options = zelvane::parseZelvaneOptions({"--frames", "5"}, error);
             return options ? zelvane::runWindowed(*options, 0.0) : -1;
         }},
        {"the developer entry", [] { return zelvane::runLevelEntry("zelvane", {"--level", "1", "--frames", "5"}); }},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        plat::TestSandbox sandbox;
        const std::string folder = sandbox.dataDirectory();
        ASSERT_TRUE(plat::writeFileAtomically(plat::joinPath(folder, "current_player.file"), "the running copy's player"));
        RunningCopy running(folder);
        ASSERT_TRUE(running.ready());
        const std::vector<std::string> before = folderListing(folder);
        // No box on a screen in a test: the log line is what such a run shows.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        plat::LogCapture log;
        EXPECT_EQ(entry.run(), 3);
        ::unsetenv("SDL_VIDEODRIVER");
        EXPECT_TRUE(log.contains("Zelvane is already running on the data folder " + folder));
        EXPECT_EQ(log.lines().size(), 1u) << "one line, and no window opened";
        EXPECT_EQ(folderListing(folder), before);
    }
}

// The window's run held its first scene until the window closed: the home scene, with every
// picture it drew (some 50 MB at the iPad's size), stayed in memory under the map. The director
// alone holds it now, so it goes as soon as another scene replaces it.
// Followed frame by frame, never by spans of the wall clock (a first frame takes seconds on a busy
// machine): the first scene asks for its replacement in its first frame, and the replacement, from
// the frame in which the director put it on stage, looks whether the first scene is gone.
TEST(ZelvaneWindow, TheFirstSceneGoesOnceAnotherSceneReplacesIt) {
    plat::TestSandbox sandbox;
    // Nothing is sent from a test.
    plat::UserDefaults::standard().setObject(plat::Value(plat::Value::Map{{"offline", plat::Value(true)}}),
                                             zel::KPServerSettings::kSettingsKey);
    plat::UserDefaults::standard().synchronize();
    std::string error;
    // Frames enough for the replacement and many looks after it, however long each one takes.
    const auto options = zelvane::parseZelvaneOptions({"--frames", "40"}, error);
    ASSERT_TRUE(options) << error;
    std::weak_ptr<fw::Node> first;
    // The director's frames: the one that put the replacement on stage, the first that found the
    // first scene gone.
    std::optional<std::uint64_t> replacedIn, goneIn;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The decoded pictures' cache in the test's own folder, not the player's.
    ::setenv("ZELVANE_CACHE_DIR", plat::joinPath(sandbox.dataDirectory(), "cache").c_str(), 1);
#if defined(ZEL_CHECKS_LEAKS)
    // SDL's window without a display loads the system's EGL and unloads it at the end with
    // allocations still held, which the leak checker cannot tell from ours; leaks of the game's
    // own code are checked by the headless tests, which run the same scenes and renderer.
    const __lsan::ScopedDisabler leaksOfTheLoadedLibraries;
#endif
    const int code = zelvane::runWindowed(*options, 0.0, [&](fw::Scene& scene) {
        first = scene.weak_from_this();
        auto replacement = fw::Scene::create();
        // A scene's timers run only while it is on stage: from the frame the director put it there.
        replacement->schedule("looks for the first scene", [&](double) {
            const std::uint64_t frame = fw::Director::shared().totalFrames();
            if (!replacedIn) replacedIn = frame;
            if (!goneIn && first.expired()) goneIn = frame;
        });
        scene.scheduleOnce([replacement] { fw::Director::shared().replaceScene(replacement); }, 0.0);
    });
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("ZELVANE_CACHE_DIR");
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(replacedIn.has_value()) << "the window closed before the replacement was on stage";
    ASSERT_TRUE(goneIn.has_value()) << "the first scene outlived its replacement until the window closed";
    EXPECT_EQ(*goneIn, *replacedIn) << "the first scene went in the frame that replaced it";
}

TEST(TapScript, ReadsFramesSecondsAndPoints) {
    const struct {
        const char* text;
        std::vector<zelvane::ScriptedTap> taps;
    } cases[] = {
        {"3s@160,284", {{180, 160.0f, 284.0f}}},
        {"0.5s@1,2", {{30, 1.0f, 2.0f}}},
        {"0s@1,2", {{1, 1.0f, 2.0f}}},
        {"150@10.5,20", {{150, 10.5f, 20.0f}}},
        {"200@1,1; 100@2,2", {{100, 2.0f, 2.0f}, {200, 1.0f, 1.0f}}},
        {"  1@0,0   2@3,4 ", {{1, 0.0f, 0.0f}, {2, 3.0f, 4.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto taps = zelvane::parseTapScript(c.text, error);
        ASSERT_TRUE(taps) << error;
        ASSERT_EQ(taps->size(), c.taps.size());
        for (std::size_t i = 0; i < taps->size(); ++i) {
            EXPECT_EQ((*taps)[i].frame, c.taps[i].frame);
            EXPECT_FLOAT_EQ((*taps)[i].x, c.taps[i].x);
            EXPECT_FLOAT_EQ((*taps)[i].y, c.taps[i].y);
        }
    }
}

TEST(TapScript, RefusesWhatIsNotATap) {
    for (const char* text : {"", "  ", "3s", "@1,2", "3s@1", "0@1,2", "-1s@1,2", "x@1,2", "3s@1,2,3", "1@a,b", "1@nan,2"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(zelvane::parseTapScript(text, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ZelvaneOptions, TapsAndScreenshotsNeedHeadlessAndTapsFitTheFrames) {
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--headless", "--frames", "400", "--taps", "3s@160,284", "--screenshot", "x.png"}, true},
        {{"--taps", "3s@160,284"}, false},
        {{"--screenshot", "x.png"}, false},
        {{"--headless", "--taps", "3s@160,284"}, false},  // 90 frames by default
        {{"--headless", "--frames", "0"}, false},
        {{"--device", "toaster"}, false},
        {{"--taps"}, false},
        {{"--level"}, false},
        {{"--fullscreen"}, true},
        {{"--fullscreen", "--device", "ipad"}, true},
        {{"--fullscreen", "--headless"}, false},  // no window to fill the screen with
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& arg : c.args) joined += arg + " ";
        SCOPED_TRACE(joined);
        std::string error;
        EXPECT_EQ(zelvane::parseZelvaneOptions(c.args, error).has_value(), c.ok) << error;
    }
}

TEST(ZelvaneOptions, TheHelpListsEveryOptionOfTheGameAndOfTheDeveloperEntry) {
    const std::string help = zelvane::zelvaneUsage("zelvane");
    for (const char* option : {"--device", "--developer", "--fullscreen", "--frames", "--headless", "--screenshot", "--taps", "--help", "--level",
                               "--tutorial", "--wait", "--tap ", "--drag"}) {
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option << " is not explained";
    }
    EXPECT_NE(help.find("ZELVANE_DEVELOPER"), std::string::npos) << "the developer setting is named";
    EXPECT_NE(help.find(zelvane::levelEntryUsage("zelvane")), std::string::npos)
        << "the developer entry's help is part of the game's";
}

SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

class WindowLifeCycleTest : public ::testing::Test {
protected:
    WindowLifeCycleTest() {
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        zel::KPLocalNotificationsManager::sharedManager().reset();
        host = std::make_unique<headless::HeadlessHost>(plat::DeviceClass::RetinaPhone);
        zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
    }
    ~WindowLifeCycleTest() override {
        fw::Application::shared().setDelegate(nullptr);
        host.reset();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        zel::KPLocalNotificationsManager::sharedManager().reset();
    }
    static zel::KivoPuzzlePlayerMe& player() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    static zel::KivoPuzzlePlayerMe& nextProcessPlayer() {
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        return player();
    }
    static void send(const SDL_Event& event) {
        EXPECT_TRUE(sdl::forwardApplicationEvent(event, fw::Application::shared()));
    }

    plat::TestSandbox sandbox;
    std::unique_ptr<headless::HeadlessHost> host;
};

TEST_F(WindowLifeCycleTest, FocusMinimiseAndCloseSaveWhatTheyShould) {
    auto delegate = std::make_shared<zel::AppDelegate>();
    int levelSaves = 0;
    delegate->setRunningLevelSaver([&levelSaves](fw::Scene&) {
        ++levelSaves;
        player().setCurrentPuzzle(zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(8));
    });
    auto& application = fw::Application::shared();
    application.deactivate();
    application.setDelegate(delegate);
    delegate->applicationDidFinishLaunching();
    host->runScene(delegate->startScene());
    application.activate();
    const auto& analytics = zel::LocalyticsEventsManager::sharedManager();

    player().setProgress(21);
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(analytics.events().back().name, "App Backgrounded");
    EXPECT_EQ(nextProcessPlayer().getProgress(), 21) << "resign saves the player";
    EXPECT_FALSE(analytics.isSessionOpen());
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(analytics.isSessionOpen());

    zel::KPDefaultHelper::enableSettingForKey(*zel::KPPushSettings::setting());
    for (int i = 0; i < 5; ++i) player().decreaseLife();
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(levelSaves, 1);
    EXPECT_TRUE(zel::KPLocalNotificationsManager::sharedManager().scheduledFullLifeDate());
    EXPECT_TRUE(nextProcessPlayer().currentPuzzle()) << "the level is in the archive";
    send(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(player().currentPuzzle()) << "back in front, the running level needs no restore";

    player().setProgress(22);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_EQ(application.state(), fw::Application::State::Terminated);
    EXPECT_EQ(levelSaves, 2) << "closing from the front passes through the background";
    EXPECT_EQ(nextProcessPlayer().getProgress(), 22);
}

// A full disk used to be reported at every save of every file, a score of lines in a few seconds
// of play. Through a start and the window's focus, minimise and close, it is said once; every
// other file that meets it (the player, the settings, the lives notification) says so at debug
// level.
TEST_F(WindowLifeCycleTest, AFullDiskIsSaidOnceHoweverManyFilesMeetIt) {
    plat::setWriteFaultInjector([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write; });
    plat::LogCapture log;
    auto& application = fw::Application::shared();
    application.deactivate();
    zelvane::installProcessServices();
    const auto delegate = zelvane::launch(plat::now());
    host->runScene(delegate->startScene());
    application.activate();
    zel::KPDefaultHelper::enableSettingForKey(*zel::KPPushSettings::setting());
    for (int i = 0; i < 5; ++i) player().decreaseLife();
    for (const auto id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                          SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED}) {
        send(windowEvent(id));
        host->advance(1.0);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    plat::setWriteFaultInjector(nullptr);

    std::vector<std::string> errors;
    std::string debugLines;
    for (const auto& line : log.lines()) {
        if (line.level == plat::LogLevel::Error) errors.push_back(line.text);
        if (line.level == plat::LogLevel::Debug) debugLines += line.text + "\n";
    }
    ASSERT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
    for (const char* file : {"current_player.file", "standard-defaults.json", "local_notifications.json"}) {
        EXPECT_NE(debugLines.find(file), std::string::npos) << file << " met it too";
    }
}

// The colour of every cell of the scene's board, row by row from the bottom (-1 for none).
std::vector<int> boardColours(const zel::KivoGameDirector& scene) {
    std::vector<int> colours;
    for (int row = 0; row < zel::KivoGameBoardGrid::kMaxRows; ++row) {
        for (int col = 0; col < zel::KivoGameBoardGrid::kMaxColumns; ++col) {
            const auto dot = scene.gameBoard()->getDotViaRow(row, col);
            colours.push_back(dot ? dot->colorIndex() : -1);
        }
    }
    return colours;
}

// The program's own launch: a level in play when the window is minimised is saved with the player,
// and the next process starts in that level, on the same board, instead of the home screen.
TEST_F(WindowLifeCycleTest, ALevelLeftInTheBackgroundIsPlayedAgainAtTheNextStart) {
    auto& application = fw::Application::shared();
    application.deactivate();
    zelvane::installProcessServices();
    auto delegate = zelvane::launch(plat::now());
    host->runScene(delegate->startScene());
    application.activate();

    auto puzzle = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(2);
    const int moves = puzzle->limiterAmount();
    const auto level = zel::KivoGameDirector::initWithPuzzle(puzzle, false);
    host->runScene(level);
    host->advance(0.5);
    host->tap({160.0f, 240.0f});  // the start card's tap
    host->advance(2.0);
    ASSERT_FALSE(level->gameBoard()->zezu().empty());
    const auto colours = boardColours(*level);

    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // The program installed the analytics layer's screen source: it names the level on show.
    const auto& events = zel::LocalyticsEventsManager::sharedManager().events();
    const auto backgrounded = std::find_if(events.rbegin(), events.rend(),
                                           [](const auto& event) { return event.name == "App Backgrounded"; });
    ASSERT_NE(backgrounded, events.rend());
    EXPECT_EQ(backgrounded->attributes.at("Current Screen").asString(), "In Game");
    EXPECT_EQ(backgrounded->attributes.at("Level #").asString(), "002");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    fw::Application::shared().setDelegate(nullptr);

    // The next process.
    host = std::make_unique<headless::HeadlessHost>(plat::DeviceClass::RetinaPhone);
    nextProcessPlayer();
    application.deactivate();
    delegate = zelvane::launch(plat::now());
    const auto restored = std::dynamic_pointer_cast<zel::KivoGameDirector>(delegate->startScene());
    ASSERT_TRUE(restored) << "the first scene plays the saved level";
    EXPECT_TRUE(restored->isFirstMoveMade());
    EXPECT_EQ(restored->puzzle()->puzzleIndex(), 2);
    EXPECT_EQ(restored->puzzle()->limiterAmount(), moves);
    host->runScene(restored);
    application.activate();
    EXPECT_FALSE(player().currentPuzzle()) << "becoming active drops the saved level";
    host->advance(1.0);
    EXPECT_EQ(boardColours(*restored), colours);
}

// A saved level whose board cannot be laid (here larger than the screen holds) is dropped with a
// log line, and the program starts at home.
TEST_F(WindowLifeCycleTest, ASavedLevelThatCannotBeLaidIsDroppedAtTheStart) {
    auto puzzle = std::make_shared<zel::KivoPuzzle>(*zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(2));
    puzzle->setDotLayout(zel::makeLayout(zel::Layout(9, zel::LayoutRow(9, zel::LayoutCell::text("1")))));
    puzzle->setTileLayout(nullptr);
    player().setCurrentPuzzle(puzzle);
    ASSERT_TRUE(player().archiveMe());
    nextProcessPlayer();

    auto& application = fw::Application::shared();
    application.deactivate();
    zelvane::installProcessServices();
    const auto delegate = zelvane::launch(plat::now());
    const auto first = delegate->startScene();
    EXPECT_FALSE(std::dynamic_pointer_cast<zel::KivoGameDirector>(first));
    EXPECT_FALSE(player().currentPuzzle());
}

}  // namespace

#include "zelvane/ZelvaneProgram.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <memory>
#include <typeinfo>

#include "DataFolderClaim.h"
#include "LevelExit.h"
#include "cli/CommandLine.h"
#include "app/AnalyticsScreens.h"
#include "app/AppDelegate.h"
#include "board/KivoGameBoardGrid.h"
#include "dbus/FreedesktopNotifier.h"
#include "editor/KPDeveloperTools.h"
#include "game/KivoGameDirector.h"
#include "fw/Application.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "headless/HeadlessHost.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/ModelArchive.h"
#include "platform/AppInfo.h"
#include "platform/DesktopNotifier.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ProcessLauncher.h"
#include "platform/UrlOpener.h"
#include "render/CairoRenderBackend.h"
#include "sdl/DesktopUrlOpener.h"
#include "sdl/SdlAudioEngine.h"
#include "sdl/SdlHost.h"
#include "services/InAppPurchaseManager.h"
#include "services/KPDesktopStore.h"
#include "services/KPFacebookManager.h"
#include "services/KPNetworkServices.h"
#include "services/KPSocialNetworkStandIn.h"
#include "services/LocalyticsEventsManager.h"
#include "services/PlayerServicesInstall.h"
#include "ui/KPThemeManager.h"
#include "zelvane/ImageCacheFolder.h"
#include "zelvane/LevelEntry.h"

namespace zelvane {
namespace {

constexpr std::uint64_t kDefaultHeadlessFrames = 90;

int runHeadless(const std::string& program, const ZelvaneOptions& options) {
    headless::HeadlessHost host(options.view.deviceClass);
    // The host starts active; the program starts inactive and becomes active after its launch.
    host.application().deactivate();
    installProcessServices();
    // Headless dates run on the host's virtual clock, so the launch is its start.
    const auto delegate = launch(plat::now());
    host.runScene(delegate->startScene());
    host.application().activate();

    const std::uint64_t frames = options.frames.value_or(kDefaultHeadlessFrames);
    std::uint64_t ran = 0;
    for (const ScriptedTap& tap : options.taps) {
        host.stepFrames(static_cast<int>(tap.frame - ran));
        ran = tap.frame;
        host.tap({tap.x, options.view.points.height - tap.y});
    }
    host.stepFrames(static_cast<int>(frames - ran));
    std::printf("%s: screen \"%s\" after %llu frames\n", program.c_str(),
                zel::LocalyticsEventsManager::sharedManager().currentScreen().c_str(),
                static_cast<unsigned long long>(frames));
    int status = 0;
    if (!options.screenshot.empty()) {
        status = cli::reportScreenshot(program, options, host.writeScreenshot(options.screenshot));
    }
    // Closing the program: the player is saved on the way out.
    host.application().terminate();
    fw::Application::shared().setDelegate(nullptr);
    return status;
}

// The desktop's store. ZELVANE_STORE_SHEET scripts its payment sheet, one comma-separated step per
// payment ("approve", "cancel", "fail", "defer", "quit"); it approves without one.
std::shared_ptr<zel::KPDesktopStore> makeDesktopStore() {
    auto store = zel::KPDesktopStore::create();
    const char* script = std::getenv("ZELVANE_STORE_SHEET");
    if (!script) return store;
    std::deque<zel::KPDesktopStore::SheetStep> steps;
    std::istringstream names(script);
    for (std::string name; std::getline(names, name, ',');) {
        if (const auto step = zel::KPDesktopStore::sheetStepNamed(name)) {
            steps.push_back(*step);
        } else {
            plat::logError("ZELVANE_STORE_SHEET: no sheet step \"{}\"", name);
        }
    }
    store->setSheetScript(std::move(steps));
    return store;
}

}  // namespace

int runWindowed(const ZelvaneOptions& options, double launchTime, const std::function<void(fw::Scene&)>& firstScene) {
    // A second copy would play without saving what the player does: it ends before it touches
    // anything, and the first copy goes on as it was.
    if (!claimDataFolderForThisCopy()) return kAlreadyRunning;
    plat::removeLeftoverTemporaryFiles();
    sdl::SdlHost host({options.view, "Zelvane", options.frames.value_or(0), options.fullscreen});
    if (!host.open()) return 1;
    // Sprite sheets decoded at one start are read back at the next; those read until the first
    // frame are kept ahead of others for the next start at this device class.
    if (auto* backend = dynamic_cast<render::CairoRenderBackend*>(&fw::renderBackend())) {
        if (auto folder = prepareImageCacheFolder()) {
            backend->keepDecodedImagesIn(std::move(*folder), plat::deviceClassName(options.view.deviceClass));
            host.setFrameDone([backend, shown = false](const sdl::FrameWork& work) mutable {
                if (!work.presented || shown) return;
                shown = true;
                backend->firstFrameShown();
            });
        }
    }
    fw::installAudioEngine(std::make_unique<sdl::SdlAudioEngine>());
    plat::setUrlOpener(sdl::openUrlOnDesktop);
    // The developer export hands its mail draft to the desktop's mail program.
    plat::setProcessLauncher(plat::launchDetachedProcess);
    // The lives notification goes to the desktop's notification service.
    plat::setDesktopNotifier(std::make_shared<dbus::FreedesktopNotifier>());
    installProcessServices();
    // Only the window goes online: headless runs stay on their virtual clock, the same every time.
    zel::KPNetworkServices::install();
    const auto delegate = launch(launchTime);
    {
        // Handed over, not kept: the director alone holds the first scene, so it goes (with its
        // pictures) once another replaces it.
        auto scene = delegate->startScene();
        if (firstScene && scene) firstScene(*scene);
        fw::Director::shared().runWithScene(std::move(scene));
    }
    host.run();
    // The start set written down before anything the writer logs through goes.
    if (auto* backend = dynamic_cast<render::CairoRenderBackend*>(&fw::renderBackend())) backend->waitForFirstFrameWork();
    // A window closed by the frame limit still terminates as a closed window does.
    fw::Application::shared().terminate();
    fw::Director::resetShared();
    fw::Application::shared().setDelegate(nullptr);
    zel::KPNetworkServices::uninstall();
    plat::setUrlOpener(nullptr);
    plat::setProcessLauncher(nullptr);
    plat::setDesktopNotifier(nullptr);
    fw::installAudioEngine(nullptr);
    return 0;
}

void installProcessServices() {
    zel::registerModelArchiveClasses();
    zel::installBuiltInPacks();
    // Before the registry's first use: in developer mode it holds the editor's saved packs and the
    // experimental pack.
    if (plat::isDeveloperMode()) zel::KPDeveloperTools::install();
    zel::KPThemeManager::installColorSources();
    zel::installPlayerServices();
    zel::installAnalyticsScreens();
    installLevelExit();
    // No social network answers on the desktop: a login ends in its failure message.
    if (auto* network = zel::KPFacebookManager::standIn()) network->setRefusesLogins(true);
    zel::InAppPurchaseManager::sharedManager().setStore(makeDesktopStore());
}

std::shared_ptr<zel::AppDelegate> launch(double launchTime) {
    zel::LocalyticsEventsManager::setLaunchTime(launchTime);
    auto delegate = std::make_shared<zel::AppDelegate>();
    delegate->setRestoreSceneBuilder([](std::shared_ptr<zel::KivoPuzzle> puzzle) -> std::shared_ptr<fw::Scene> {
        if (const auto problem = zel::KivoGameBoardGrid::problemWithPuzzle(*puzzle)) {
            // No scene: the delegate drops the level, gives back what its round held and saves.
            plat::logError("start: the interrupted level {} cannot be laid ({})", puzzle->puzzleIndex(), *problem);
            return nullptr;
        }
        return zel::KivoGameDirector::initWithPuzzle(std::move(puzzle), true);
    });
    delegate->setRunningLevelSaver([](fw::Scene& running) {
        // Only a level played in the gameplay scene itself is resumed; no other scene holds one.
        if (typeid(running) != typeid(zel::KivoGameDirector)) return;
        static_cast<zel::KivoGameDirector&>(running).attemptToSaveLayout();
    });
    fw::Application::shared().setDelegate(delegate);
    delegate->applicationDidFinishLaunching();
    return delegate;
}

std::string zelvaneUsage(const std::string& program) {
    return "usage: " + program +
           " [--device NAME] [--developer] [--fullscreen] [--frames N]\n"
           "       [--headless [--screenshot FILE] [--taps LIST]]\n" +
           "  --device NAME      device class: " + render::DeviceView::namesHelp() +
           "\n"
           "                     (without it ZELVANE_DEVICE chooses, with the same names; a retina phone\n"
           "                     when unset)\n"
           "  --low-end          count the device as a low-end model: parallax stands still, the\n"
           "                     yeti holds its pose (the setting ZELVANE_LOW_END=1 does the same)\n"
           "  --developer        developer tools: a DEV button on the map and in a level opens the\n"
           "                     developer menu (level editor, experimental pack, its export by mail);\n"
           "                     the setting ZELVANE_DEVELOPER=1 does the same\n"
           "  --fullscreen       open the window fullscreen (F11 or Alt+Enter turns it back and forth)\n"
           "  --frames N         quit after N frames (headless: run N frames, " +
           std::to_string(kDefaultHeadlessFrames) +
           " by default)\n"
           "  --headless         run without a window, on a virtual clock\n"
           "  --screenshot FILE  with --headless: write the last frame to FILE as PNG (only FILE's own\n"
           "                     folder is created)\n"
           "  --taps LIST        with --headless: tap at the given times, e.g. \"3s@160,284 200@160,150\":\n"
           "                     entries WHEN@X,Y apart by blanks or ';', WHEN a frame number from 1 or\n"
           "                     seconds with 's', X,Y points from the top-left corner\n"
           "  --help             show this text\n"
           "In the window the mouse is the finger; F11 or Alt+Enter turns fullscreen on and off. To quit,\n"
           "close the window (or press Ctrl+C in the terminal).\n"
           "\n"
           "The developer entry plays one level or tutorial pack, with options of its own:\n" +
           levelEntryUsage(program);
}

std::optional<ZelvaneOptions> parseZelvaneOptions(const std::vector<std::string>& args, std::string& error) {
    ZelvaneOptions options;
    // --developer takes no value: picked out before the shared parsing.
    std::vector<std::string> rest;
    for (const auto& arg : args) {
        if (arg == "--developer") {
            plat::setDeveloperMode(true);
            options.developer = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else {
            rest.push_back(arg);
        }
    }
    const std::vector<cli::ValueOption> own{
        {"--taps",
         [&](const std::string& value, std::string& why) {
             auto taps = parseTapScript(value, why);
             if (!taps) return false;
             options.taps = std::move(*taps);
             return true;
         }},
    };
    if (!cli::parseOptions(rest, options, own, error)) return std::nullopt;
    if (!cli::checkScreenshotIsHeadless(options, error)) return std::nullopt;
    if (options.fullscreen && options.headless) {
        error = "--fullscreen works without --headless";
        return std::nullopt;
    }
    if (!options.taps.empty()) {
        if (!options.headless) {
            error = "--taps works with --headless";
            return std::nullopt;
        }
        const std::uint64_t frames = options.frames.value_or(kDefaultHeadlessFrames);
        if (options.taps.back().frame > frames) {
            error = "a tap comes after the last frame (" + std::to_string(frames) + "); give more --frames";
            return std::nullopt;
        }
    }
    return options;
}

int runZelvane(const std::string& program, const std::vector<std::string>& args, double launchTime) {
    std::string error;
    const auto options = parseZelvaneOptions(args, error);
    if (!options) {
        return cli::reportUsageError(program, error, zelvaneUsage(program), program + " --help");
    }
    if (options->help) {
        std::fputs(zelvaneUsage(program).c_str(), stdout);
        return 0;
    }
    if (!options->headless) return runWindowed(*options, launchTime);
    return cli::runReportingFailure(program, [&] { return runHeadless(program, *options); });
}

}  // namespace zelvane

/*
 * Turns the sandbox's command-line arguments into SandboxOptions and runs pages either in an SDL
 * window or on a headless host. runSandbox parses, answers --help, then sets up shared state in a
 * fixed order: theme colour sources, random seed and chosen world art, all before the first page
 * is built. The headless path builds the page, plays either the page's replay script or a board
 * effect, steps a set number of frames and may write a screenshot. The windowed path opens the
 * host, installs the SDL mixer, hands the page to the director and runs until the window closes,
 * tearing down the director before the mixer.
 */
#include "sandbox/SandboxProgram.h"

#include <cstdio>

#include "cli/CommandLine.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "sandbox/SandboxPage.h"
#include "sandbox/SandboxPages.h"
#include "sdl/SdlAudioEngine.h"
#include "sdl/SdlHost.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

// Frames stepped after the replay when --frames is absent; the usage text quotes this same number.
constexpr std::uint64_t kDefaultHeadlessFrames = 90;

int runHeadless(const std::string& program, const SandboxOptions& options) {
    headless::HeadlessHost host(options.view.deviceClass);
    // options.page is one-based, while create wants a zero-based index.
    host.runScene(SandboxPage::create(options.page - 1));
    // A board effect replaces the page's own replay rather than running alongside it.
    if (options.effect.empty()) {
        SandboxPage::replayHeadless(options.page - 1, host, options.screenshot);
    } else {
        replayBoardEffect(host, options.effect, options.screenshot);
    }
    // Stepping comes after the replay or effect, so the last frame, and any screenshot of it,
    // shows what they set going.
    host.stepFrames(static_cast<int>(options.frames.value_or(kDefaultHeadlessFrames)));
    // Without --screenshot the run ends with 0; otherwise the result of the write goes to
    // reportScreenshot, which decides the exit status.
    if (options.screenshot.empty()) return 0;
    return cli::reportScreenshot(program, options, host.writeScreenshot(options.screenshot));
}

int runWindowed(const SandboxOptions& options) {
    // Headless runs keep to a scratch folder; a window uses the player's data folder, and says
    // once if it cannot be used.
    plat::checkDataDirectory();
    plat::removeLeftoverTemporaryFiles();
    // Without --frames the host is given 0 as its frame count.
    sdl::SdlHost host({options.view, "Zelvane sandbox", options.frames.value_or(0)});
    // A failed open returns 1 before any audio engine is installed or any page is made.
    if (!host.open()) return 1;
    fw::installAudioEngine(std::make_unique<sdl::SdlAudioEngine>());
    {
        // The director alone holds the first page, so it goes once the next replaces it.
        const auto page = SandboxPage::create(options.page - 1);
        fw::Director::shared().runWithScene(page);
        // The effect fires after runWithScene, on the page the director is now running.
        if (!options.effect.empty()) fireBoardEffect(*page, options.effect);
    }
    host.run();
    // The director and its scenes are released before the mixer is removed below.
    fw::Director::resetShared();
    // The mixer closes before the window, so that SDL shuts down completely with the host.
    fw::installAudioEngine(nullptr);
    return 0;
}

}  // namespace

// Parts of the text come from the page count, the default frame count and the effect and world
// lists, so the usage follows them when they change.
std::string sandboxUsage(const std::string& program) {
    return "usage: " + program +
           " [--device NAME] [--page N] [--frames N] [--effect NAME] [--world NAME] [--seed N]\n"
           "       [--headless [--screenshot FILE]]\n" +
           "  --device NAME      device class: " + render::DeviceView::namesHelp() +
           "\n"
           "                     (without it ZELVANE_DEVICE chooses, with the same names; a retina phone\n"
           "                     when unset)\n"
           "  --low-end          count the device as a low-end model: parallax stands still, the\n"
           "                     yeti holds its pose (the setting ZELVANE_LOW_END=1 does the same)\n"
           "  --page N           start on page N (1 to " + std::to_string(SandboxPage::pageCount()) + ")\n" +
           "  --frames N         quit after N frames (headless: run N frames, " + std::to_string(kDefaultHeadlessFrames) +
           " by default)\n"
           "  --effect NAME      open the board page and set off " + boardEffectsHelp() + "\n" +
           "  --world NAME       open the world art page on " + worldArtChoicesHelp() + "\n" +
           "  --seed N           seed every random source with N (0 to 4294967295): the same seed lays the\n"
           "                     same boards and plays the same effects\n"
           "  --headless         run without a window, on a virtual clock\n"
           "  --screenshot FILE  with --headless: write the last frame to FILE as PNG (only FILE's own\n"
           "                     folder is created; with --effect also FILE-effect-start/middle/end)\n"
           "  --help             show this text\n"
           "In the window the mouse is the finger. To quit, close the window (or press Ctrl+C in the\n"
           "terminal).\n";
}

std::optional<SandboxOptions> parseSandboxOptions(const std::vector<std::string>& args, std::string& error) {
    SandboxOptions options;
    // Each handler writes into options through a reference capture, so this list is only usable
    // while options is alive, as it is within this function.
    const std::vector<cli::ValueOption> own{
        cli::seedOption(options.seed),
        {"--effect",
         [&](const std::string& value, std::string& why) {
             // The value is stored before the check; on failure the whole parse returns nullopt,
             // so an unknown name never reaches a run.
             options.effect = value;
             if (isBoardEffect(options.effect)) return true;
             why = "--effect wants " + boardEffectsHelp();
             return false;
         }},
        {"--world",
         [&](const std::string& value, std::string& why) {
             options.world = value;
             if (isWorldArtChoice(value)) return true;
             why = "--world wants " + worldArtChoicesHelp();
             return false;
         }},
        {"--page",
         [&](const std::string& value, std::string& why) {
             int page = 0;
             // Rejects non-numbers and anything outside 1 to the page count: with 19 pages, both 0
             // and 20 fail, with the allowed range in the message.
             if (!cli::parseNumber(value, page) || page < 1 || page > SandboxPage::pageCount()) {
                 why = "--page wants a page from 1 to " + std::to_string(SandboxPage::pageCount());
                 return false;
             }
             options.page = page;
             return true;
         }},
    };
    // The page overrides below run after all arguments are read, so --effect or --world beat
    // --page in any order on the line; given both, the world art page wins because it is set last.
    if (!cli::parseOptions(args, options, own, error)) return std::nullopt;
    // An effect plays on the board page.
    if (!options.effect.empty()) options.page = SandboxPage::boardPageIndex() + 1;
    // A world shows on the world art page.
    if (!options.world.empty()) options.page = SandboxPage::worldArtPageIndex() + 1;
    // The screenshot check runs last, on the options as finally settled.
    if (!cli::checkScreenshotIsHeadless(options, error)) return std::nullopt;
    return options;
}

int runSandbox(const std::string& program, const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseSandboxOptions(args, error);
    // A parse error goes to reportUsageError together with the usage text and the --help command
    // line.
    if (!options) return cli::reportUsageError(program, error, sandboxUsage(program), program + " --help");
    // --help prints to stdout and returns 0 before any theme, seed or window is set up.
    if (options->help) {
        std::fputs(sandboxUsage(program).c_str(), stdout);
        return 0;
    }
    zel::KPThemeManager::installColorSources();
    // Random sources are seeded only when --seed was given.
    if (options->seed) plat::seedEveryRandomSource(*options->seed);
    // World art is chosen before any page is built, so the world art page opens on it.
    if (!options->world.empty()) chooseWorldArt(options->world);
    plat::logDebug("sandbox: {} at {}x{} points, scale {}", options->headless ? "headless" : "window",
                   options->view.points.width, options->view.points.height, options->view.scale);
    if (!options->headless) return runWindowed(*options);
    // Only the headless run goes through runReportingFailure; the windowed run returns its own
    // status.
    return cli::runReportingFailure(program, [&] { return runHeadless(program, *options); });
}

}  // namespace sandbox

#include "sandbox/SandboxProgram.h"

#include <cstdio>

#include "cli/CommandLine.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "sandbox/SandboxPage.h"
#include "sandbox/SandboxPages.h"
#include "sdl/SdlAudioEngine.h"
#include "sdl/SdlHost.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

constexpr std::uint64_t kDefaultHeadlessFrames = 90;

// Options that take a value, for telling "wants a value" from "unknown".
bool takesValue(const std::string& arg) {
    return arg == "--frames" || arg == "--screenshot" || arg == "--device" || arg == "--page" || arg == "--effect";
}

int runHeadless(const std::string& program, const SandboxOptions& options) {
    headless::HeadlessHost host(options.view.deviceClass);
    host.runScene(SandboxPage::create(options.page - 1));
    if (options.effect.empty()) {
        SandboxPage::replayHeadless(options.page - 1, host, options.screenshot);
    } else {
        replayBoardEffect(host, options.effect, options.screenshot);
    }
    host.stepFrames(static_cast<int>(options.frames.value_or(kDefaultHeadlessFrames)));
    if (options.screenshot.empty()) return 0;
    if (!host.writeScreenshot(options.screenshot)) {
        std::fprintf(stderr, "%s: no screenshot written to %s\n", program.c_str(), options.screenshot.c_str());
        return 1;
    }
    std::printf("%s: wrote %s (%dx%d pixels, PNG)\n", program.c_str(), options.screenshot.c_str(),
                options.view.pixelsWide(), options.view.pixelsHigh());
    return 0;
}

int runWindowed(const SandboxOptions& options) {
    // Headless runs keep to a scratch folder; a window uses the player's data folder, and says
    // once if it cannot be used.
    plat::checkDataDirectory();
    sdl::SdlHost host({options.view, "Zelvane sandbox", options.frames.value_or(0)});
    if (!host.open()) return 1;
    fw::installAudioEngine(std::make_unique<sdl::SdlAudioEngine>());
    const auto page = SandboxPage::create(options.page - 1);
    fw::Director::shared().runWithScene(page);
    if (!options.effect.empty()) fireBoardEffect(*page, options.effect);
    host.run();
    fw::Director::resetShared();
    // The mixer closes before the window, so that SDL shuts down completely with the host.
    fw::installAudioEngine(nullptr);
    return 0;
}

}  // namespace

std::string sandboxUsage(const std::string& program) {
    return "usage: " + program +
           " [--device NAME] [--page N] [--frames N] [--effect NAME] [--headless [--screenshot FILE]]\n" +
           "  --device NAME      device class: " + render::DeviceView::namesHelp() +
           "\n"
           "                     (without it ZELVANE_DEVICE chooses, with the same names; a retina phone\n"
           "                     when unset)\n"
           "  --page N           start on page N (1 to " + std::to_string(SandboxPage::pageCount()) + ")\n" +
           "  --frames N         quit after N frames (headless: run N frames, " + std::to_string(kDefaultHeadlessFrames) +
           " by default)\n"
           "  --effect NAME      open the board page and set off " + boardEffectsHelp() + "\n" +
           "  --headless         run without a window, on a virtual clock\n"
           "  --screenshot FILE  with --headless: write the last frame to FILE as PNG (only FILE's own\n"
           "                     folder is created; with --effect also FILE-effect-start/middle/end)\n"
           "  --help             show this text\n"
           "In the window the mouse is the finger. To quit, close the window (or press Ctrl+C in the\n"
           "terminal).\n";
}

std::optional<SandboxOptions> parseSandboxOptions(const std::vector<std::string>& args, std::string& error) {
    SandboxOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            std::uint64_t frames = 0;
            if (!cli::parseFrames(args[++i], frames, error)) return std::nullopt;
            options.frames = frames;
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = args[++i];
        } else if (arg == "--device" && hasValue) {
            if (!cli::parseDevice(args[++i], options.view, error)) return std::nullopt;
        } else if (arg == "--effect" && hasValue) {
            options.effect = args[++i];
            if (!isBoardEffect(options.effect)) {
                error = "--effect wants " + boardEffectsHelp();
                return std::nullopt;
            }
        } else if (arg == "--page" && hasValue) {
            int page = 0;
            if (!cli::parseNumber(args[++i], page) || page < 1 || page > SandboxPage::pageCount()) {
                error = "--page wants a page from 1 to " + std::to_string(SandboxPage::pageCount());
                return std::nullopt;
            }
            options.page = page;
        } else {
            error = takesValue(arg) ? "option \"" + arg + "\" wants a value" : "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // An effect plays on the board page.
    if (!options.effect.empty()) options.page = SandboxPage::boardPageIndex() + 1;
    if (!options.screenshot.empty() && !options.headless) {
        error = "--screenshot works with --headless";
        return std::nullopt;
    }
    return options;
}

int runSandbox(const std::string& program, const std::vector<std::string>& args) {
    std::string error;
    const auto options = parseSandboxOptions(args, error);
    if (!options) return cli::reportUsageError(program, error, sandboxUsage(program), program + " --help");
    if (options->help) {
        std::fputs(sandboxUsage(program).c_str(), stdout);
        return 0;
    }
    zel::KPThemeManager::installColorSources();
    plat::logDebug("sandbox: {} at {}x{} points, scale {}", options->headless ? "headless" : "window",
                   options->view.points.width, options->view.points.height, options->view.scale);
    return options->headless ? runHeadless(program, *options) : runWindowed(*options);
}

}  // namespace sandbox

#pragma once
// Option parsing shared by the programs: the game, its developer level entry and the sandbox.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/AppInfo.h"
#include "render/DeviceView.h"

namespace cli {

constexpr std::uint64_t kMaxFrames = 1'000'000'000;

// The whole text as one number of the type (no sign, space or rest allowed past it).
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "--frames N": a whole number from 1 to kMaxFrames.
inline bool parseFrames(const std::string& text, std::uint64_t& frames, std::string& error) {
    if (parseNumber(text, frames) && frames != 0 && frames <= kMaxFrames) return true;
    error = "--frames wants a whole number of frames from 1 to " + std::to_string(kMaxFrames);
    return false;
}

// "--device NAME": one of the device classes' names.
inline bool parseDevice(const std::string& name, render::DeviceView& view, std::string& error) {
    const auto found = render::DeviceView::forName(name);
    if (found) {
        view = *found;
        return true;
    }
    error = "unknown device \"" + name + "\"; one of " + render::DeviceView::namesHelp();
    return false;
}

// What every program reads the same way: --help (-h), --headless, --low-end, --frames N,
// --screenshot FILE and --device NAME. A program's own options derive from it.
struct CommonOptions {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::string screenshot;
    // Without --device, the device class of the setting (ZELVANE_DEVICE; a retina phone when unset).
    render::DeviceView view = render::DeviceView::forClass(plat::deviceConfig().deviceClass);
    // --low-end, or the setting ZELVANE_LOW_END: any device counts as a low-end model.
    bool lowEnd = plat::isLowEndForced();
    bool help = false;
};

// A program's own option that takes a value: its name, and what it makes of the value (false, with
// the error set, for a bad value).
struct ValueOption {
    std::string name;
    std::function<bool(const std::string& value, std::string& error)> take;
};

// Reads the arguments in their order into `common` and through the program's own options. False,
// with `error` set, at the first unknown option, option without its value or bad value.
inline bool parseOptions(const std::vector<std::string>& args, CommonOptions& common,
                         const std::vector<ValueOption>& own, std::string& error) {
    std::vector<ValueOption> options{
        {"--frames",
         [&common](const std::string& value, std::string& why) {
             std::uint64_t frames = 0;
             if (!parseFrames(value, frames, why)) return false;
             common.frames = frames;
             return true;
         }},
        {"--screenshot",
         [&common](const std::string& value, std::string&) {
             common.screenshot = value;
             return true;
         }},
        {"--device",
         [&common](const std::string& value, std::string& why) { return parseDevice(value, common.view, why); }},
    };
    options.insert(options.end(), own.begin(), own.end());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            common.help = true;
            continue;
        }
        if (arg == "--headless") {
            common.headless = true;
            continue;
        }
        if (arg == "--low-end") {
            common.lowEnd = true;
            plat::setLowEndForced(true);
            continue;
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : options) {
            if (candidate.name == arg) option = &candidate;
        }
        if (!option) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option \"" + arg + "\" wants a value";
            return false;
        }
        if (!option->take(args[++i], error)) return false;
    }
    return true;
}

// "--seed N": a whole number from 0 to 4294967295, the seed of every random source of the run.
inline ValueOption seedOption(std::optional<std::uint32_t>& seed) {
    return {"--seed", [&seed](const std::string& value, std::string& why) {
                std::uint32_t number = 0;
                if (!parseNumber(value, number)) {
                    why = "--seed wants a whole number from 0 to 4294967295";
                    return false;
                }
                seed = number;
                return true;
            }};
}

// A screenshot is written only by a headless run.
inline bool checkScreenshotIsHeadless(const CommonOptions& options, std::string& error) {
    if (options.screenshot.empty() || options.headless) return true;
    error = "--screenshot works with --headless";
    return false;
}

// The error, the usage's first line and where the help is; the exit code of a usage error.
inline int reportUsageError(const std::string& program, const std::string& error, const std::string& usage,
                            const std::string& helpCommand) {
    std::fprintf(stderr, "%s: %s\n%s(%s explains the options)\n", program.c_str(), error.c_str(),
                 usage.substr(0, usage.find('\n') + 1).c_str(), helpCommand.c_str());
    return 2;
}

// Runs a headless program's body; a failure it cannot go on from (no usable folder to run in) ends
// in one line on stderr and exit code 1 instead of an abort.
inline int runReportingFailure(const std::string& program, const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), failure.what());
        return 1;
    }
}

// What became of the screenshot a headless run was asked for; the exit code (1 when none was written).
inline int reportScreenshot(const std::string& program, const CommonOptions& options, bool written) {
    if (!written) {
        std::fprintf(stderr, "%s: no screenshot written to %s\n", program.c_str(), options.screenshot.c_str());
        return 1;
    }
    std::printf("%s: wrote %s (%dx%d pixels, PNG)\n", program.c_str(), options.screenshot.c_str(),
                options.view.pixelsWide(), options.view.pixelsHigh());
    return 0;
}

}  // namespace cli

#pragma once
// Option parsing shared by the programs: the game, its developer level entry and the sandbox.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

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

// The error, the usage's first line and where the help is; the exit code of a usage error.
inline int reportUsageError(const std::string& program, const std::string& error, const std::string& usage,
                            const std::string& helpCommand) {
    std::fprintf(stderr, "%s: %s\n%s(%s explains the options)\n", program.c_str(), error.c_str(),
                 usage.substr(0, usage.find('\n') + 1).c_str(), helpCommand.c_str());
    return 2;
}

}  // namespace cli

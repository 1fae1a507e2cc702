#pragma once
// The sandbox program: the framework's pieces on a few pages, in a window or headless.
//
//   zelvane-sandbox [--device NAME] [--page N] [--frames N] [--effect NAME] [--seed N]
//                   [--headless [--screenshot FILE]]
//
// --effect opens the board page and sets one of its effects off (a power-up code 3 to 18, "shuffle"
// or "bonus"); headless the page first lays a board the effect works on and writes screenshots of
// the effect as it plays.
// --seed N seeds every random source before the first page, so a run with the same seed lays the same
// boards and plays the same effects.
// Without --device the device class comes from the setting (ZELVANE_DEVICE, the same names).
// In a window --frames N quits after N frames; headless it runs N frames (90 by default) on the
// virtual clock and then writes the screenshot, creating at most the file's own folder, and says
// what it wrote. Without a display the window does not open and the message names --headless.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace sandbox {

struct SandboxOptions : cli::CommonOptions {
    int page = 1;  // counted from 1
    std::string effect;  // a board page effect, or empty
    std::string world;   // the world art page's world, or empty
    std::optional<std::uint32_t> seed;  // none: the random sources start as they would
};

// nullopt (with `error` set) for unknown options or bad values.
std::optional<SandboxOptions> parseSandboxOptions(const std::vector<std::string>& args, std::string& error);
std::string sandboxUsage(const std::string& program);

// Runs the program; returns the process exit code.
int runSandbox(const std::string& program, const std::vector<std::string>& args);

}  // namespace sandbox

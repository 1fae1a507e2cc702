#pragma once
// The game program: the process-wide services, the application delegate's launch, the first
// scene (home, or the restored level) and the host, in a window or headless.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppInfo.h"
#include "render/DeviceView.h"
#include "zelvane/TapScript.h"

namespace zelvane {

struct ZelvaneOptions {
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::string screenshot;
    std::vector<ScriptedTap> taps;
    // Without --device, the device class of the setting (ZELVANE_DEVICE; a retina phone when unset).
    render::DeviceView view = render::DeviceView::forClass(plat::deviceConfig().deviceClass);
    bool help = false;
};

// nullopt (with `error` set) for unknown options or bad values.
std::optional<ZelvaneOptions> parseZelvaneOptions(const std::vector<std::string>& args, std::string& error);
std::string zelvaneUsage(const std::string& program);

// Runs the program; returns the process exit code. `launchTime` is the process clock's date at
// the very start of main().
int runZelvane(const std::string& program, const std::vector<std::string>& args, double launchTime);

}  // namespace zelvane

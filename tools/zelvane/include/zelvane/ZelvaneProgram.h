#pragma once
// The game program: the process-wide services, the application delegate's launch, the first
// scene (home, or the restored level) and the host, in a window or headless.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "zelvane/TapScript.h"

namespace fw {
class Scene;
}
namespace zel {
class AppDelegate;
}

namespace zelvane {

struct ZelvaneOptions : cli::CommonOptions {
    std::vector<ScriptedTap> taps;
    // --developer, or the setting ZELVANE_DEVELOPER: the developer tools are reachable.
    bool developer = plat::isDeveloperMode();
    // --fullscreen: the window opens fullscreen on the desktop.
    bool fullscreen = false;
};

// nullopt (with `error` set) for unknown options or bad values.
std::optional<ZelvaneOptions> parseZelvaneOptions(const std::vector<std::string>& args, std::string& error);
std::string zelvaneUsage(const std::string& program);

// What every run of the game and of its developer entry installs before the first scene
// (docs/ARCHITECTURE.md lists them), once the run's data folder is in place: in developer mode the
// developer tools read the editor's saved packs from it. The render backend and the audio engine
// come with the host. The way out of a level is among them.
void installProcessServices();
// The platform's order: the launch (the delegate set, with the gameplay scene as the restore
// target and the level in play saved when the program goes to the background), then the first
// scene (when the view is first laid out), then the first become-active, which the host raises
// when it runs. `launchTime` is the process clock's date at the start of main().
std::shared_ptr<zel::AppDelegate> launch(double launchTime);

// The game in a window, as `zelvane` runs it: the window, the process's services, the launch, the
// first scene and frames until the window closes (or options.frames). `firstScene`, when given,
// sees the first scene before its first frame (the start-up benchmark watches it). Returns the
// process exit code: 3, with nothing done but a message to the player, when another copy of the
// game runs on the same data folder.
int runWindowed(const ZelvaneOptions& options, double launchTime,
                const std::function<void(fw::Scene&)>& firstScene = {});

// Runs the program; returns the process exit code. `launchTime` is the process clock's date at
// the very start of main().
int runZelvane(const std::string& program, const std::vector<std::string>& args, double launchTime);

}  // namespace zelvane

#pragma once
// The developer entry of the game: any registered level in the gameplay scene, or a tutorial pack
// in the tutorial scene, in a window (the mouse is the finger) or headless on the virtual clock with
// a scripted finger and a screenshot.
//
//   zelvane --level N [--developer] [--device NAME] [--frames N] [--seed N]
//           [--headless [--wait S] [--tap X,Y] [--drag R:C,R:C,...] ... [--screenshot FILE] [--dump-board]]
//   zelvane --tutorial NAME [--level N] [the same options]
//
// A tutorial pack plays first and hands over to level N's gameplay scene, as before a level on the
// map; without --level it leads through the loading scene to the map, as from the side menu.
// --drag then presses on the cells of the tutorial's board while a board page shows.
//
// Headless, the finger steps run in the order given, then --frames N more frames (60 by default),
// then the screenshot is written. --wait S lets S seconds pass; --tap X,Y taps at a point of the
// view in points from the top-left corner (as the game's --taps); --drag R:C,... presses on the first board cell
// (row 0 at the bottom, column 0 on the left), moves over the others one frame each and lifts.
// The start card waits for a tap anywhere: `--wait 0.3 --tap 160,240 --wait 1` starts the round.
// The run ends with one line on the level's state (limiter, score, goals, round: "waiting for
// start" while the start card waits); --dump-board then prints the board as text, one line per row
// from the top, each zezu in the cell it rests in or is falling to.
//
// With --developer (or the setting ZELVANE_DEVELOPER) the developer tools are installed as the game
// installs them: level N comes from the editor's saved packs when the data folder has sound ones,
// and the level (and the map after it) shows the DEV button. A headless run's scratch folder holds
// no saved packs: it plays the built-in levels.
//
// Unseeded, every run draws a new board. --seed N seeds every random source before the first scene,
// so a headless run with the same seed and the same finger steps plays the same game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "fw/Geometry.h"
#include "platform/AppInfo.h"

namespace fw {
class Scene;
}
namespace zel {
class KivoTutorialPack;
}

namespace zelvane {

struct FingerStep {
    enum class Kind { Wait, Tap, Drag };
    Kind kind = Kind::Wait;
    double seconds = 0.0;                     // Wait
    fw::Vec2 point;                           // Tap: points from the top-left corner
    std::vector<std::pair<int, int>> cells;   // Drag: (row, column)
};

struct LevelEntryOptions : cli::CommonOptions {
    int level = 0;  // global level number, from 1; 0: none
    std::string tutorial;  // a tutorial pack's name; empty: none
    std::vector<FingerStep> steps;
    std::optional<std::uint32_t> seed;  // none: the random sources start as they would
    bool dumpBoard = false;             // headless: print the board as text at the end
    // --developer, or the setting ZELVANE_DEVELOPER: the developer tools are installed.
    bool developer = plat::isDeveloperMode();
};

// Sees a scene of the run.
using SceneWatcher = std::function<void(fw::Scene&)>;

// The registered tutorial pack with that key or with that title in the side menu's list ("Bomb"
// and "Bombs" both name the bombs' pack); nullptr when none has it.
std::shared_ptr<zel::KivoTutorialPack> tutorialPackNamed(const std::string& name);

// True when the arguments ask for the level entry (they hold --level or --tutorial).
bool wantsLevelEntry(const std::vector<std::string>& args);
// nullopt (with `error` set) for unknown options or bad values.
std::optional<LevelEntryOptions> parseLevelEntryOptions(const std::vector<std::string>& args, std::string& error);
std::string levelEntryUsage(const std::string& program);
// Runs the entry; returns the process exit code: 2 for a level or tutorial pack it cannot play. In
// a window it plays on the player's data folder and takes it as the game does: 3, with nothing done
// but a message to the player, when another copy of the game holds the folder. `lastScene`, when
// given, sees the running scene after the last frame, before the host goes (tests look at what
// was played).
int runLevelEntry(const std::string& program, const std::vector<std::string>& args,
                  const SceneWatcher& lastScene = {});

}  // namespace zelvane

#pragma once
// The developer entry: with the developer switch on (plat::isDeveloperMode: `zelvane --developer`
// or ZELVANE_DEVELOPER), the program installs these tools, and only then can a developer reach
// them. Installed:
//   - the registry's packs: the packs saved by the level editor ("packs.file") when that file is
//     sound, otherwise the built-in packs followed by an empty "Experimental Pack"; a file that is
//     too large (refused before it is read), damaged, hand-edited or holds a level that fails the
//     level check (model/KivoPuzzleCheck.h) is refused with one log line naming the fault, moved
//     aside before anything can write over it, and the game starts on the built-in levels. The
//     world packs come first either way, so their levels keep the numbers 1-185 and added levels
//     follow;
//   - a small "DEV" button at the left edge of every gameplay scene and of the map, which slides
//     the developer panel in and out: over a level HUDwithDevMenu (Edit Puzzle, Email Puzzles,
//     Exit Puzzle), over the map HUDwithDevSaveLoadPuzzlesMenu (Add Puzzles, Email Puzzles, Exit);
//   - the level editor as the gameplay scene's "Edit Puzzle" target.
// Call install after installBuiltInPacks and before the registry is first used.
#include <optional>
#include <string>
#include <vector>

#include "model/KivoPuzzlePackFactory.h"

namespace zel {

class KivoGameDirector;
class KPMapScene;

class KPDeveloperTools {
public:
    static constexpr int kZPanel = 20000;
    static constexpr float kToggleWidth = 44.0f;   // phone points
    static constexpr float kToggleHeight = 28.0f;  // phone points
    static constexpr float kToggleFontSize = 11.0f;
    static constexpr float kToggleY = 50.0f;  // phone points above the bottom edge, clear of the bottom bar

    static void install();
    // Takes the scenes' seams away again (tests).
    static void uninstall();

    // The registry's pack getters in developer mode, from the built-in ones (see above).
    static std::vector<KivoPuzzlePackFactory::PackGetter> packGetters(
        const std::vector<KivoPuzzlePackFactory::PackGetter>& builtIn);
    // Why saved packs cannot stand in for the built-in ones: a world pack missing, renamed or with
    // another number of levels, or a level that fails the level check; none when they can.
    static std::optional<std::string> problemWithSavedPacks(const KivoPuzzlePackFactory::PackList& saved,
                                                            const KivoPuzzlePackFactory::PackList& builtIn);

    static void attachDeveloperMenu(KivoGameDirector& scene);
    static void attachDeveloperMenu(KPMapScene& scene);
};

}  // namespace zel

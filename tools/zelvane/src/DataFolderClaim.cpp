/*
 * Takes the data folder for this copy and, when another copy already holds it, tells the player in
 * the log and in a desktop box, then reports failure.
 */
#include "DataFolderClaim.h"

#include <string>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "sdl/DesktopMessage.h"

namespace zelvane {
namespace {

void tellAlreadyRunning() {
    const std::string folder = plat::dataDirectory();
    plat::logError("Zelvane is already running on the data folder {}: this copy ends, and the one running keeps "
                   "playing",
                   folder);
    sdl::showDesktopMessage("Zelvane", "Zelvane is already running.\n\nSwitch to its window to go on playing. "
                                       "(Both copies would share the data folder " + folder + ".)");
}

}  // namespace

bool claimDataFolderForThisCopy() {
    // Every other state, an unusable folder included, lets this copy go on.
    if (plat::claimDataDirectory() != plat::DataFolderState::InUseByAnotherCopy) return true;
    tellAlreadyRunning();
    return false;
}

}  // namespace zelvane

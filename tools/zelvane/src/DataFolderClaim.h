#pragma once
// One copy of the program plays on a data folder at a time: the game and the developer entry take
// the folder the same way before they touch anything in it.

namespace zelvane {

// The exit code of a copy that found the game already running on its data folder.
inline constexpr int kAlreadyRunning = 3;

// Takes the data folder for this copy (its lock; an unusable folder is said once and the copy
// plays without saving, as before). False when another copy holds it: this one has said so, in a
// box on the desktop and in one log line (all a run without a screen shows), has left the folder
// exactly as it was, and must end.
bool claimDataFolderForThisCopy();

}  // namespace zelvane

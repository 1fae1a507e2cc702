#pragma once
// A message to the player in a box of its own on the desktop, for what must be said before (or
// without) the game's window: the box needs no window of the program and no started video.
#include <string>

namespace sdl {

// Shows the message and waits until the player closes it; false (nothing shown) where there is
// no desktop to show it on (no display, or SDL_VIDEODRIVER names one that shows nothing).
bool showDesktopMessage(const std::string& title, const std::string& text);

}  // namespace sdl

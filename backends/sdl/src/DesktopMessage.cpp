#include "sdl/DesktopMessage.h"

#include <SDL.h>

namespace sdl {

bool showDesktopMessage(const std::string& title, const std::string& text) {
    // Asked to show nothing (tests, runs without a screen): a box nobody sees would hold the
    // program until killed.
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace sdl

/*
 * Gives why a window would go unseen: only on the offscreen or dummy driver, and not when that
 * driver was the one requested.
 */
#include "sdl/VideoDriverCheck.h"

namespace sdl {

std::optional<std::string> invisibleWindowReason(const std::string& driver, const char* requested) {
    if (driver != "offscreen" && driver != "dummy") return std::nullopt;
    if (requested != nullptr && driver == requested) return std::nullopt;
    return "there is no display to show a window on (none was found through DISPLAY or WAYLAND_DISPLAY)";
}

}  // namespace sdl

/*
 * Hands a web address to SDL's opener, logging SDL's error when it refuses.
 */
#include "sdl/DesktopUrlOpener.h"

#include <SDL.h>

#include "platform/Log.h"

namespace sdl {

bool openUrlOnDesktop(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    plat::logError("could not open {}: {}", url, SDL_GetError());
    return false;
}

}  // namespace sdl

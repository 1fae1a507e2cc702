#pragma once
// Whether the video driver SDL chose can show a window to anyone. With no display to reach, SDL
// falls back to its "offscreen" driver, and the program would run on with a window nobody sees.
#include <optional>
#include <string>

namespace sdl {

// Why a window on `driver` would be invisible; nullopt when it is seen, or when the driver was
// asked for by name (SDL_VIDEODRIVER, passed as `requested`, may be null).
std::optional<std::string> invisibleWindowReason(const std::string& driver, const char* requested);

}  // namespace sdl

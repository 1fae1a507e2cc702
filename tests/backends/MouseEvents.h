#pragma once
// Mouse events pushed into SDL's queue for a window, as the window system would send them: the left
// button pressed or released, and motion with the left button held. Window coordinates in pixels.
#include <SDL.h>

namespace zeltest {

inline void pushButton(Uint32 type, SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

inline void pushMotion(SDL_Window* window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

}  // namespace zeltest

#pragma once
// The desktop window's events as the platform's life-cycle events of fw::Application: keyboard
// focus is being active, minimising (or hiding) the window sends the program to the background and
// restoring (or showing) it brings it back, closing the window terminates the program, and SDL's
// low-memory report is a memory warning. SDL's application events of mobile systems map the same
// way.
union SDL_Event;

namespace fw {
class Application;
}

namespace sdl {

// Raises what the event means on `application`; false (nothing raised) for any other event.
bool forwardApplicationEvent(const SDL_Event& event, fw::Application& application);

}  // namespace sdl

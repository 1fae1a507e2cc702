/*
 * Turns SDL's window and application events into fw::Application life-cycle calls: focus to
 * activate or deactivate, being minimised, hidden or sent to the background to hide, the reverse
 * to show, and quitting to terminate. Each function returns false for an event it does not handle,
 * leaving that event to the caller.
 */
#include "sdl/ApplicationEvents.h"

#include <SDL.h>

#include "fw/Application.h"
#include "platform/PixelBlockPool.h"

namespace sdl {
namespace {

// Window events other than focus, minimise, hide, restore and show are not life-cycle events and
// fall through as false.
bool forwardWindowEvent(const SDL_WindowEvent& event, fw::Application& application) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: application.activate(); return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: application.deactivate(); return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: application.hide(); return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: application.show(); return true;
        default: return false;
    }
}

}  // namespace

bool forwardApplicationEvent(const SDL_Event& event, fw::Application& application) {
    switch (event.type) {
        case SDL_WINDOWEVENT: return forwardWindowEvent(event.window, application);
        case SDL_QUIT:
        // Closing the window and the system ending the program both terminate the application in
        // the same way.
        case SDL_APP_TERMINATING: application.terminate(); return true;
        case SDL_APP_LOWMEMORY:
            // The caches purged first: what they held becomes spare memory, which goes too.
            application.lowMemory();
            plat::PixelBlockPool::shared().releaseSpares();
            return true;
        case SDL_APP_WILLENTERBACKGROUND: application.hide(); return true;
        case SDL_APP_DIDENTERFOREGROUND: application.show(); return true;
        default: return false;
    }
}

}  // namespace sdl

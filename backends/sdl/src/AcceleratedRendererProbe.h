#pragma once
// What an accelerated renderer would be on this display, found in a child process. Making one is
// the only way to learn which OpenGL rasteriser backs it, and on a machine without a GPU that loads
// Mesa's llvmpipe and LLVM into the process for good (some 60 MB resident) even when the window
// then draws with SDL's software renderer. The child loads them instead and ends; this process
// loads an OpenGL driver only when its window is going to draw with it.
#include <SDL.h>

#include <optional>
#include <string>

namespace sdl {

struct AcceleratedRenderer {
    bool exists = false;
    std::string glRenderer;  // GL_RENDERER of its OpenGL context, "" when it is no OpenGL renderer
};

// Asked before this process starts SDL's video (the child opens its own display connection);
// nullopt when the child cannot tell (video already started here, no fork, no answer in time):
// then the caller makes the renderer here and looks.
std::optional<AcceleratedRenderer> probeAcceleratedRenderer();

// GL_RENDERER of the renderer's OpenGL context ("" when it is no OpenGL renderer).
std::string openGlRendererName(SDL_Renderer* renderer);

}  // namespace sdl

#pragma once
// Which of SDL's renderers draws the window. An OpenGL renderer backed by a rasteriser that runs
// on the processor (Mesa's llvmpipe or softpipe, on machines without a GPU) fills every pixel of
// every layer through a general pipeline: SDL's own software renderer draws the same frames in a
// fraction of the time, so it is taken instead unless SDL_RENDER_DRIVER names a renderer.
// Finding out costs a whole OpenGL start (a third of a second on the processor, loading and
// setting up the rasteriser); a machine that shows no graphics device is known to have none
// and goes to the software renderer without it.
#include <string>

namespace sdl {

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the processor.
bool isSoftwareRasteriser(const std::string& glRenderer);

// Whether the window should leave an accelerated renderer for SDL's software one: the renderer
// rasterises on the processor and no renderer was asked for (`requested`, SDL_RENDER_DRIVER, may be
// null or empty).
bool prefersSoftwareRenderer(const std::string& glRenderer, const char* requested);

// Whether the folder of device files (`devices`, "/dev" on a real machine) shows a graphics
// device that OpenGL could draw on: a DRM node (dri/card*, dri/renderD*) or an NVIDIA device
// (nvidia0, nvidia1, ...).
bool hasGraphicsDevice(const std::string& devices = "/dev");

// Whether the window tries an accelerated renderer at all: a renderer was asked for
// (`requested`, SDL_RENDER_DRIVER, may be null or empty), or there is a graphics device.
bool triesAcceleratedRenderer(bool graphicsDevice, const char* requested);

// Whether a child process should first find out what the accelerated renderer would be: only when
// the answer decides, that is with a graphics device and no renderer asked for. A renderer asked
// for is made in this process whatever the child would find, so asking costs a second start of it.
bool probesAcceleratedRenderer(bool graphicsDevice, const char* requested);

}  // namespace sdl

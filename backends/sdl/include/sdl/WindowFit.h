#pragma once
// The window's size for a view: the view's pixel size, shrunk (never grown) to fit the usable
// desktop area while keeping its aspect ratio.

namespace sdl {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// `available` of 0 or less in either direction means unknown: the view size is used as is.
WindowSize fitWindow(WindowSize view, WindowSize available);

}  // namespace sdl

/*
 * Shrinks a view's size to fit the space available, keeping its aspect, never growing it and never
 * going below one pixel.
 */
#include "sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace sdl {

WindowSize fitWindow(WindowSize view, WindowSize available) {
    if (view.width <= 0 || view.height <= 0) return {1, 1};
    if (available.width <= 0 || available.height <= 0) return view;
    // For example, 1600x900 in 800x600: factor min(1, 0.5, 0.667) = 0.5, giving 800x450.
    const double factor = std::min({1.0, static_cast<double>(available.width) / view.width,
                                    static_cast<double>(available.height) / view.height});
    return {std::max(1, static_cast<int>(std::floor(view.width * factor))),
            std::max(1, static_cast<int>(std::floor(view.height * factor)))};
}

}  // namespace sdl

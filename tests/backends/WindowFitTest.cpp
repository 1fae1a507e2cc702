// The window keeps the view's aspect ratio and fits on the desktop.
#include <gtest/gtest.h>

#include "sdl/WindowFit.h"

namespace {

TEST(WindowFitTest, ShrinksToFitKeepingAspectAndNeverGrows) {
    struct Case {
        sdl::WindowSize view, available, want;
    };
    const Case cases[] = {
        {{640, 1136}, {1920, 1050}, {591, 1050}},
        {{320, 480}, {1920, 1050}, {320, 480}},
        {{1536, 2048}, {1920, 1050}, {787, 1050}},
        {{1536, 2048}, {700, 3000}, {700, 933}},
        {{640, 1136}, {0, 0}, {640, 1136}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl::fitWindow(c.view, c.available), c.want) << c.view.width << "x" << c.view.height;
    }
}

}  // namespace

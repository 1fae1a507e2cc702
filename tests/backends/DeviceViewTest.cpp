// Device classes open the screens the game lays itself out for.
#include <gtest/gtest.h>

#include "render/DeviceView.h"

namespace {

TEST(DeviceViewTest, NamesGiveViewSizesAndScales) {
    struct Case {
        const char* name;
        plat::DeviceClass deviceClass;
        fw::Size points;
        float scale;
        int pixelsWide, pixelsHigh;
    };
    // Two names map to each retina class: "retina" and "retina-phone", and "ipadretina" and
    // "retina-ipad". In every row the pixel sizes are the points times the scale, so 320x568 at
    // scale 2 gives 640x1136.
    const Case cases[] = {
        {"phone", plat::DeviceClass::Phone, {320, 480}, 1, 320, 480},
        {"retina", plat::DeviceClass::RetinaPhone, {320, 568}, 2, 640, 1136},
        {"retina-phone", plat::DeviceClass::RetinaPhone, {320, 568}, 2, 640, 1136},
        {"ipad", plat::DeviceClass::Pad, {768, 1024}, 1, 768, 1024},
        {"ipadretina", plat::DeviceClass::RetinaPad, {768, 1024}, 2, 1536, 2048},
        {"retina-ipad", plat::DeviceClass::RetinaPad, {768, 1024}, 2, 1536, 2048},
    };
    for (const auto& c : cases) {
        const auto view = render::DeviceView::forName(c.name);
        // This uses ASSERT rather than EXPECT because the checks below dereference the optional,
        // and dereferencing an empty one would be undefined.
        ASSERT_TRUE(view.has_value()) << c.name;
        EXPECT_EQ(view->deviceClass, c.deviceClass) << c.name;
        EXPECT_EQ(view->points, c.points) << c.name;
        EXPECT_EQ(view->scale, c.scale) << c.name;
        EXPECT_EQ(view->pixelsWide(), c.pixelsWide) << c.name;
        EXPECT_EQ(view->pixelsHigh(), c.pixelsHigh) << c.name;
    }
    // A name that isn't listed and the empty string both give no view, not a fallback device.
    EXPECT_FALSE(render::DeviceView::forName("watch").has_value());
    EXPECT_FALSE(render::DeviceView::forName("").has_value());
}

}  // namespace

/*
 * Describes a device's screen as a size in points and a scale factor, taken from the platform's
 * configuration for a device class or for a name the platform parses; pixel sizes are points times
 * scale, rounded.
 */
#include "render/DeviceView.h"

#include <cmath>

namespace render {

// std::lround rounds halves away from zero, so 2.5 pixels become 3.
int DeviceView::pixelsWide() const { return static_cast<int>(std::lround(points.width * scale)); }

int DeviceView::pixelsHigh() const { return static_cast<int>(std::lround(points.height * scale)); }

DeviceView DeviceView::forClass(plat::DeviceClass deviceClass) {
    const plat::DeviceConfig config = plat::DeviceConfig::forClass(deviceClass);
    DeviceView view;
    view.deviceClass = deviceClass;
    view.points = {static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight)};
    view.scale = static_cast<float>(config.screenScale);
    return view;
}

// A name the platform does not parse gives no view rather than a default one.
std::optional<DeviceView> DeviceView::forName(const std::string& name) {
    plat::DeviceClass deviceClass{};
    if (plat::parseDeviceClass(name, deviceClass)) return forClass(deviceClass);
    return std::nullopt;
}

const char* DeviceView::namesHelp() { return plat::deviceClassNames(); }

}  // namespace render

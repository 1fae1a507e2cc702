#pragma once
// The screen of a device class as the hosts open it: portrait view size in points and pixels per
// point. Phone 320x480 @1, retina phone 320x568 @2, iPad 768x1024 @1, retina iPad 768x1024 @2.
#include <optional>
#include <string>

#include "fw/Geometry.h"
#include "platform/AppInfo.h"

namespace render {

struct DeviceView {
    plat::DeviceClass deviceClass = plat::DeviceClass::RetinaPhone;
    fw::Size points{320.0f, 568.0f};
    float scale = 2.0f;

    int pixelsWide() const;
    int pixelsHigh() const;

    static DeviceView forClass(plat::DeviceClass deviceClass);
    // The device class names of plat::parseDeviceClass (the same as ZELVANE_DEVICE takes);
    // nullopt for anything else.
    static std::optional<DeviceView> forName(const std::string& name);
    // The names forName() accepts, for usage texts.
    static const char* namesHelp();
};

}  // namespace render

#pragma once
// The device classes an image is made for. The plain file is drawn at one pixel per point
// (phone); "-hd" at two (retina phone and standard iPad); "-ipadhd" at four (retina iPad).
// The suffix goes before the first '.' of the name: "map.pvr.ccz" -> "map-hd.pvr.ccz".
#include <array>
#include <string>

namespace assetgen {

struct DeviceVariant {
    const char* suffix;
    int scale;  // pixels per point
};

inline constexpr std::array<DeviceVariant, 3> kDeviceVariants{{{"", 1}, {"-hd", 2}, {"-ipadhd", 4}}};

std::string withDeviceSuffix(const std::string& name, const std::string& suffix);

}  // namespace assetgen

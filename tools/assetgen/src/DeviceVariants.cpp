/*
 * Puts a device suffix between a file name's stem and its extension.
 */
#include "assetgen/DeviceVariants.h"

#include "assetgen/NameFormat.h"

namespace assetgen {

std::string withDeviceSuffix(const std::string& name, const std::string& suffix) {
    return nameStem(name) + suffix + nameExtension(name);
}

}  // namespace assetgen

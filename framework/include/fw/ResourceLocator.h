#pragma once
// Finds bundle resources (images, sprite sheets, particle definitions, sounds) in the assets
// folder and picks the file made for the device class.
//
// Assets folder: $ZELVANE_ASSETS, else "<folder of the executable>/../assets";
// setAssetsDirectory() overrides both (tests, tools). Names are relative to it (sub-folders
// allowed, ".." is refused); an absolute name is used as it is.
//
// Device-class suffixes go before the first '.' of the file name ("map.pvr.ccz" -> "map-hd.pvr.ccz"):
//   phone "" (the plain name), retina phone "-hd", iPad "-hd", retina iPad "-ipadhd".
// When the suffixed file is missing the plain name is used.
//
// Content scale (pixels per point) of an image found this way: the device's pixels per point
// (1 on phone and iPad, 2 on the retina classes) for the suffixed file, 1 for the plain name.
// So a "-hd" image shows at half its pixel size on a retina phone and at its pixel size on an
// iPad, and a plain image always shows at its pixel size.
#include <optional>
#include <string>

#include "platform/AppInfo.h"

namespace fw {

struct ResolvedResource {
    std::string name;          // the file name chosen, relative to the assets folder ("hero-hd.png")
    std::string path;          // the full path
    float contentScale = 1.0f; // pixels per point for images
};

struct LoadedResource {
    ResolvedResource where;
    std::string bytes;
};

class ResourceLocator {
public:
    static ResourceLocator& shared();

    ResourceLocator(const ResourceLocator&) = delete;
    ResourceLocator& operator=(const ResourceLocator&) = delete;

    std::string assetsDirectory() const;
    // nullopt returns to the environment's choice.
    void setAssetsDirectory(std::optional<std::string> directory);

    static std::string suffixForDeviceClass(plat::DeviceClass deviceClass);
    static float pixelsPerPoint(plat::DeviceClass deviceClass);
    // "a/b.c.d" + "-hd" -> "a/b-hd.c.d"
    static std::string nameWithSuffix(const std::string& name, const std::string& suffix);

    // The file for the current device class (plat::deviceConfig()), or for the one given;
    // nullopt when neither the suffixed nor the plain file exists, or the name is refused.
    std::optional<ResolvedResource> resolve(const std::string& name) const;
    std::optional<ResolvedResource> resolve(const std::string& name, plat::DeviceClass deviceClass) const;
    bool exists(const std::string& name) const { return resolve(name).has_value(); }
    // The resolved full path, or the plain name's path when no file exists.
    std::string fullPathForFilename(const std::string& name) const;

    // The bytes of the resolved file (through plat::readFile); nullopt when it is missing or
    // unreadable. Logs nothing for a missing file: callers say what was missing and why it mattered.
    std::optional<LoadedResource> load(const std::string& name) const;
    // Reads a file already resolved (sheet textures name their exact file).
    std::optional<std::string> readResolved(const ResolvedResource& where) const;

private:
    ResourceLocator() = default;
    std::optional<std::string> override_;
};

}  // namespace fw

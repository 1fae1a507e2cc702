/*
 * Turns resource names into file paths under an assets folder. That folder is the override when
 * one is set, otherwise an environment variable when set and non-empty, otherwise a folder beside
 * the executable's. resolve first tries the name with the device class's suffix inserted before
 * the extension, reporting that class's pixels per point when found, then tries the plain name at
 * 1.0. Names with a ".." component are refused. load and fullPathForFilename build on resolve.
 */
#include "fw/ResourceLocator.h"

#include <cstdlib>
#include <filesystem>

#include "platform/ExecutablePath.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace fw {
namespace {

// Falls back to "." when the platform cannot report the executable's path.
std::string executableDirectory() {
    const std::string exe = plat::executablePath();
    if (exe.empty()) return ".";
    return std::filesystem::path(exe).parent_path().string();
}

std::string defaultAssetsDirectory() {
    if (const char* env = std::getenv("ZELVANE_ASSETS"); env != nullptr && *env != '\0') return env;
    // The "assets" folder next to the executable's folder, normalized: an executable at
    // /app/bin/game gives /app/assets.
    return (std::filesystem::path(executableDirectory()) / ".." / "assets").lexically_normal().string();
}

bool hasParentReference(const std::string& name) {
    // Compares whole path components, so a file named "a..b" passes while "x/../y" is refused.
    for (const auto& part : std::filesystem::path(name)) {
        if (part == "..") return true;
    }
    return false;
}

}  // namespace

ResourceLocator& ResourceLocator::shared() {
    static ResourceLocator locator;
    return locator;
}

std::string ResourceLocator::assetsDirectory() const {
    if (override_) return *override_;
    return defaultAssetsDirectory();
}

void ResourceLocator::setAssetsDirectory(std::optional<std::string> directory) { override_ = std::move(directory); }

std::string ResourceLocator::suffixForDeviceClass(plat::DeviceClass deviceClass) {
    switch (deviceClass) {
        case plat::DeviceClass::Phone: return "";
        case plat::DeviceClass::RetinaPhone: return "-hd";
        case plat::DeviceClass::Pad: return "-hd";
        case plat::DeviceClass::RetinaPad: return "-ipadhd";
    }
    return "";
}

float ResourceLocator::pixelsPerPoint(plat::DeviceClass deviceClass) {
    switch (deviceClass) {
        case plat::DeviceClass::Phone:
        case plat::DeviceClass::Pad: return 1.0f;
        case plat::DeviceClass::RetinaPhone:
        case plat::DeviceClass::RetinaPad: return 2.0f;
    }
    return 1.0f;
}

std::string ResourceLocator::nameWithSuffix(const std::string& name, const std::string& suffix) {
    const auto slash = name.rfind('/');
    // The dot search starts inside the file name, so dots in folder names are ignored:
    // "ui.v2/button.png" with "-hd" gives "ui.v2/button-hd.png". The first dot of the file name
    // counts, so "a.b.c" gives "a-hd.b.c".
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = name.find('.', fileStart);
    if (dot == std::string::npos) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

std::optional<ResolvedResource> ResourceLocator::resolve(const std::string& name) const {
    return resolve(name, plat::deviceConfig().deviceClass);
}

std::optional<ResolvedResource> ResourceLocator::resolve(const std::string& name, plat::DeviceClass deviceClass) const {
    if (name.empty()) return std::nullopt;
    if (hasParentReference(name)) {
        plat::logError("resources: refusing the name \"{}\": it leaves the assets folder", name);
        return std::nullopt;
    }
    // Names beginning with '/' are used as absolute paths and are not joined to the assets folder.
    const bool absolute = name.front() == '/';
    const std::string directory = absolute ? std::string() : assetsDirectory();
    auto pathOf = [&](const std::string& file) { return absolute ? file : plat::joinPath(directory, file); };

    const std::string suffix = suffixForDeviceClass(deviceClass);
    if (!suffix.empty()) {
        const std::string suffixed = nameWithSuffix(name, suffix);
        const std::string path = pathOf(suffixed);
        if (plat::fileExists(path)) return ResolvedResource{suffixed, path, pixelsPerPoint(deviceClass)};
    }
    const std::string path = pathOf(name);
    if (plat::fileExists(path)) return ResolvedResource{name, path, 1.0f};
    return std::nullopt;
}

std::string ResourceLocator::fullPathForFilename(const std::string& name) const {
    if (auto found = resolve(name)) return found->path;
    // When nothing resolves, still returns where the file would be: the name itself if absolute,
    // otherwise the name joined to the assets folder.
    if (!name.empty() && name.front() == '/') return name;
    return plat::joinPath(assetsDirectory(), name);
}

std::optional<LoadedResource> ResourceLocator::load(const std::string& name) const {
    auto where = resolve(name);
    if (!where) return std::nullopt;
    auto bytes = readResolved(*where);
    if (!bytes) return std::nullopt;
    return LoadedResource{std::move(*where), std::move(*bytes)};
}

std::optional<std::string> ResourceLocator::readResolved(const ResolvedResource& where) const {
    return plat::readFile(where.path);
}

}  // namespace fw

/*
 * Holds the tests the SDL host uses to pick a renderer. They check whether an OpenGL renderer name
 * is a processor rasteriser, whether the device folder shows a graphics card, and whether to try
 * or probe the accelerated renderer. A renderer asked for by name always allows trying and always
 * skips the probe.
 */
#include "sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

namespace sdl {

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower;
    // Lowered so that "LLVMpipe" matches as "llvmpipe" does; taking unsigned char keeps tolower
    // defined for bytes above 127.
    std::transform(glRenderer.begin(), glRenderer.end(), std::back_inserter(lower),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr const char* kOnTheProcessor[] = {"llvmpipe", "softpipe"};
    return std::any_of(std::begin(kOnTheProcessor), std::end(kOnTheProcessor),
                       [&](const char* name) { return lower.find(name) != std::string::npos; });
}

namespace {

// Null and empty both count as nothing asked for.
bool asked(const char* requested) { return requested != nullptr && *requested != '\0'; }

bool startsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// Names in `folder` (none when it cannot be read).
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // An unreadable folder or a failed step ends the loop, keeping the names read so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

bool prefersSoftwareRenderer(const std::string& glRenderer, const char* requested) {
    return !asked(requested) && isSoftwareRasteriser(glRenderer);
}

bool hasGraphicsDevice(const std::string& devices) {
    const std::filesystem::path root(devices);
    for (const std::string& name : namesIn(root / "dri")) {
        if (startsWith(name, "card") || startsWith(name, "renderD")) return true;
    }
    for (const std::string& name : namesIn(root)) {
        // Only "nvidia" followed by a digit counts, so nvidia0 passes and nvidiactl does not;
        // size() > 6 keeps name[6] in range.
        if (startsWith(name, "nvidia") && name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[6]))) return true;
    }
    return false;
}

bool triesAcceleratedRenderer(bool graphicsDevice, const char* requested) { return asked(requested) || graphicsDevice; }

bool probesAcceleratedRenderer(bool graphicsDevice, const char* requested) { return graphicsDevice && !asked(requested); }

}  // namespace sdl

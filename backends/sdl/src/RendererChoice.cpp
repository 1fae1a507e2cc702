#include "sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace sdl {

bool isSoftwareRasteriser(const std::string& glRenderer) {
    std::string lower;
    std::transform(glRenderer.begin(), glRenderer.end(), std::back_inserter(lower),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr const char* kOnTheProcessor[] = {"llvmpipe", "softpipe"};
    return std::any_of(std::begin(kOnTheProcessor), std::end(kOnTheProcessor),
                       [&](const char* name) { return lower.find(name) != std::string::npos; });
}

bool prefersSoftwareRenderer(const std::string& glRenderer, const char* requested) {
    const bool asked = requested != nullptr && *requested != '\0';
    return !asked && isSoftwareRasteriser(glRenderer);
}

}  // namespace sdl

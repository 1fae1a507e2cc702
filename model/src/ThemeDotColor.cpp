/*
 * Keeps one process-wide colour source that themeDotColor calls with the dot colour index. Until a
 * source is installed, themeDotColor returns a default-built Color4F and logs a warning.
 */
#include "model/ThemeDotColor.h"

#include "platform/Log.h"

namespace zel {

namespace {

ThemeDotColorSource& installedSource() {
    static ThemeDotColorSource source;
    return source;
}

}  // namespace

void setThemeDotColorSource(ThemeDotColorSource source) { installedSource() = std::move(source); }

fw::Color4F themeDotColor(int dotColorIndex) {
    if (const ThemeDotColorSource& source = installedSource()) return source(dotColorIndex);
    // Function-local flag, so the warning is logged once per process rather than on every call.
    static bool warned = false;
    if (!warned) {
        warned = true;
        plat::logWarning("Theme dot colour asked before a colour theme was installed; using white");
    }
    return fw::Color4F{};
}

}  // namespace zel

/*
 * Keeps one process-wide colour-lookup function, replaced by setDefaultThemeColorSource, that
 * answers every defaultThemeColor request. Before any source is installed, a request gets a
 * default-constructed colour, and only the first such request logs a warning.
 */
#include "model/DefaultThemeColor.h"

#include "platform/Log.h"

namespace zel {

namespace {

DefaultThemeColorSource& installedSource() {
    static DefaultThemeColorSource source;
    return source;
}

}  // namespace

void setDefaultThemeColorSource(DefaultThemeColorSource source) { installedSource() = std::move(source); }

fw::Color4F defaultThemeColor(DefaultThemeColor which) {
    if (const DefaultThemeColorSource& source = installedSource()) return source(which);
    static bool warned = false;
    if (!warned) {
        warned = true;
        plat::logWarning("Default theme colour asked before a colour theme was installed; using white");
    }
    return fw::Color4F{};
}

}  // namespace zel

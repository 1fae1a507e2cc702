/*
 * Holds one process-wide render backend in a function-local static. installRenderBackend replaces
 * it and destroys the previous one, renderBackend throws std::logic_error until one is installed,
 * and hasRenderBackend lets callers check first.
 */
#include "fw/RenderBackend.h"

#include <stdexcept>

namespace fw {
namespace {
std::unique_ptr<RenderBackend>& installedRenderer() {
    static std::unique_ptr<RenderBackend> renderer;
    return renderer;
}
}  // namespace

RenderBackend& renderBackend() {
    auto& renderer = installedRenderer();
    if (!renderer) throw std::logic_error("no render backend installed");
    return *renderer;
}

void installRenderBackend(std::unique_ptr<RenderBackend> backend) { installedRenderer() = std::move(backend); }

bool hasRenderBackend() { return installedRenderer() != nullptr; }

}  // namespace fw

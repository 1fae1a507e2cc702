/*
 * Prefixes each renderer message with "render: " and passes it to the process log.
 */
#include "RenderLog.h"

#include "platform/Log.h"

namespace render {

void logRenderError(const std::string& message) { plat::logError("render: {}", message); }

void logRenderInfo(const std::string& message) { plat::logInfo("render: {}", message); }

}  // namespace render

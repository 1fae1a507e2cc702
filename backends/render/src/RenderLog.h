#pragma once
// The renderer's log lines, routed to the process log.
#include <string>

namespace render {

void logRenderError(const std::string& message);
void logRenderInfo(const std::string& message);

}  // namespace render

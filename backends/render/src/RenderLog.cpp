#include "RenderLog.h"

#include <cstdio>

namespace render {

void logRenderError(const std::string& message) { std::fprintf(stderr, "[render] error: %s\n", message.c_str()); }

void logRenderInfo(const std::string& message) { std::fprintf(stderr, "[render] %s\n", message.c_str()); }

}  // namespace render

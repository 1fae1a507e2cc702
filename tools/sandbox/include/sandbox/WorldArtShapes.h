#pragma once
// The world art page's row of shape groups: each kind, and a splash on its own, replayed on its own
// spot for ever with the timings the beyond band gives them.
#include "fw/Geometry.h"

namespace fw {
class Node;
}

namespace sandbox {

void addShapesShowcase(fw::Node& page, fw::Size view, float unit);

}  // namespace sandbox

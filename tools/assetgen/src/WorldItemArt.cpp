#include "Painters.h"

namespace assetgen::art {

void addWorldItemPainters(PainterTable&) {}

}  // namespace assetgen::art

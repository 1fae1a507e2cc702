/*
 * Hands each sheet of kBoardSpriteSheets to the shared sprite frame cache, to be added when
 * needed.
 */
#include "board/BoardSpriteSheets.h"

#include "fw/SpriteFrameCache.h"

namespace zel {

void loadBoardSpriteSheets() {
    for (const char* sheet : kBoardSpriteSheets) fw::SpriteFrameCache::shared().addSpriteFramesWithFileWhenNeeded(sheet);
}

}  // namespace zel

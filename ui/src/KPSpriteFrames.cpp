/*
 * Gives the cached sprite frame of that name, or else a frame over the whole texture the texture
 * cache loads under that name.
 */
#include "ui/KPSpriteFrames.h"

#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"

namespace zel {

std::shared_ptr<fw::SpriteFrame> spriteFrameNamed(const std::string& name) {
    fw::SpriteFrameCache& frames = fw::SpriteFrameCache::shared();
    if (frames.hasSpriteFrame(name)) return frames.spriteFrameByName(name);
    return fw::SpriteFrame::create(fw::TextureCache::shared().addImage(name));
}

}  // namespace zel

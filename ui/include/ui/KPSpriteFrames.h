#pragma once
// A picture by name as a sprite frame: the frame of that name in the shared frame cache when a
// loaded sheet has one, else the whole image file of that name (which shows the placeholder, with
// a log line, when it is missing).
#include <memory>
#include <string>

#include "fw/SpriteFrame.h"

namespace zel {

std::shared_ptr<fw::SpriteFrame> spriteFrameNamed(const std::string& name);

}  // namespace zel

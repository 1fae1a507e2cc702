#pragma once
// The sandbox's own colours, shared by its pages so they look like one tool.
#include "fw/Geometry.h"

namespace sandbox::palette {

constexpr fw::Color3B kCard{46, 54, 66};
constexpr fw::Color3B kText{220, 224, 230};
constexpr fw::Color3B kMuted{140, 150, 165};
constexpr fw::Color3B kCaption{200, 205, 215};
constexpr fw::Color3B kCoral{255, 111, 97};
constexpr fw::Color3B kMint{88, 214, 141};
constexpr fw::Color3B kSky{93, 173, 226};
constexpr fw::Color3B kSun{247, 220, 111};
constexpr fw::Color3B kLilac{187, 143, 206};

}  // namespace sandbox::palette

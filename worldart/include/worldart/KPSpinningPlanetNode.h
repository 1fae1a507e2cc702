#pragma once
// A planet that seems to turn: its surface texture slides from right to left behind a mask picture
// (shown only where the mask's alpha is above 0.01) in 10 seconds and jumps back, for ever. An
// optional base picture lies under the surface and an optional overlay over it. The node is centred
// on its own origin; a surface as wide as its mask stands still.
#include <memory>
#include <optional>
#include <string>

#include "fw/ClippingNode.h"
#include "fw/Sprite.h"

namespace zel {

class KPSpinningPlanetNode : public fw::Node {
public:
    // Pictures are frames of a loaded sheet.
    static std::shared_ptr<KPSpinningPlanetNode> create(const std::string& maskImage, const std::string& textureImage,
                                                        const std::optional<std::string>& baseImage,
                                                        const std::optional<std::string>& overlayImage);

    static constexpr double kSlideSeconds = 10.0;
    static constexpr float kMaskAlphaThreshold = 0.01f;

    const std::shared_ptr<fw::Sprite>& textureSprite() const { return textureSprite_; }
    const std::shared_ptr<fw::ClippingNode>& clippingNode() const { return clippingNode_; }

private:
    std::shared_ptr<fw::Sprite> textureSprite_;
    std::shared_ptr<fw::ClippingNode> clippingNode_;
};

}  // namespace zel

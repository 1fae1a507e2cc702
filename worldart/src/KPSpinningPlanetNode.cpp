#include "worldart/KPSpinningPlanetNode.h"

#include "fw/Actions.h"

namespace zel {
namespace {

// A frame of the world's loaded sheet (a missing one is logged by the cache and shows a placeholder).
std::shared_ptr<fw::Sprite> pictureNamed(const std::string& name) { return fw::Sprite::createWithSpriteFrameName(name); }

}  // namespace

std::shared_ptr<KPSpinningPlanetNode> KPSpinningPlanetNode::create(const std::string& maskImage,
                                                                   const std::string& textureImage,
                                                                   const std::optional<std::string>& baseImage,
                                                                   const std::optional<std::string>& overlayImage) {
    auto planet = std::make_shared<KPSpinningPlanetNode>();
    if (baseImage) planet->addChild(pictureNamed(*baseImage));
    const auto mask = pictureNamed(maskImage);
    planet->clippingNode_ = fw::ClippingNode::create(mask);
    planet->clippingNode_->setAlphaThreshold(kMaskAlphaThreshold);
    planet->textureSprite_ = pictureNamed(textureImage);
    planet->clippingNode_->addChild(planet->textureSprite_);
    planet->addChild(planet->clippingNode_);
    if (overlayImage) planet->addChild(pictureNamed(*overlayImage));

    // The surface starts with its right part showing and slides left until its left part shows.
    const float d = planet->textureSprite_->contentSize().width / 2.0f - mask->contentSize().width / 2.0f;
    planet->textureSprite_->setPosition(d, 0.0f);
    planet->textureSprite_->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::MoveTo::create(kSlideSeconds, {-d, 0.0f}), fw::MoveTo::create(0.0, {d, 0.0f}))));
    return planet;
}

}  // namespace zel

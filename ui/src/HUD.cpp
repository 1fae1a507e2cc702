/*
 * Panel sprite that slides between an active and an inactive position and sits at the inactive one
 * when it enters the scene. Elements are stacked from its top edge downwards, and the height they
 * take up so far is tracked in currentActiveContentHeight_. It can also pin an element to the top
 * right, and it holds either a plain or a rounded background.
 */
#include "ui/HUD.h"

#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPRect.h"
#include "ui/KPTransitionHelper.h"

namespace zel {

std::shared_ptr<HUD> HUD::create() {
    auto hud = std::make_shared<HUD>();
    hud->init();
    return hud;
}

void HUD::init() {
    KPSprite::init();
    // The stacking height starts at zero here. Only positionElementToTopOfHUD adds to it.
    currentActiveContentHeight_ = 0.0f;
}

void HUD::onEnter() {
    KPSprite::onEnter();
    placeToInactivePosition();
}

// isShowing_ changes when the slide starts, not when it ends.
void HUD::transitionOnScreenWithDelay(float delay) {
    isShowing_ = true;
    KPTransitionHelper::transitionNode(*this, activePosition(), delay);
}

void HUD::transitionOffScreenWithDelay(float delay) {
    KPTransitionHelper::transitionNode(*this, inactivePosition(), delay);
    isShowing_ = false;
}

// Positions are measured from the panel's centre. With a 200-high panel, a first 40-high element
// goes to y=100-20-0=80 and the taken height becomes 40. A second, 30-high element then goes to
// y=100-15-40=45.
void HUD::positionElementToTopOfHUD(fw::Node& element) {
    const double panelHeight = contentSize().height;
    const double height = element.contentSize().height;
    const double taken = currentActiveContentHeight_;
    element.setPosition(0.0f, static_cast<float>(panelHeight / 2.0 - height / 2.0 - taken));
    currentActiveContentHeight_ = static_cast<float>(taken + height);
}

void HUD::positionElementToTopRightOfHUD(fw::Node& element, float padding) {
    const fw::Size panel = contentSize();
    const fw::Size size = element.contentSize();
    element.setPosition(panel.width / 2.0f - size.width / 2.0f - padding,
                        panel.height / 2.0f - size.height / 2.0f - padding);
}

// Only builds and tints a rect. Unlike addBackgroundOfWidth, it sets no anchor, adds nothing to
// the panel and leaves background_ unchanged.
std::shared_ptr<KPRect> HUD::getBackgroundOfWidth(float width, float height, float red, float green, float blue) {
    auto rect = KPRect::kpRect({width, height}, 0.0f);
    rect->setColorToRed(red, green, blue);
    return rect;
}

void HUD::addBackgroundOfWidth(float width, float height, fw::Color4F color) {
    auto rect = KPRect::kpRect({width, height}, 0.0f);
    rect->setAnchorPoint({0.5f, 0.5f});
    rect->setColorToRGBA(color);
    addChild(rect);
    background_ = rect;
}

// Each call adds another child and points background_ at it. An earlier background stays among the
// children.
void HUD::addRoundedBackgroundOfSize(fw::Size size, float radius, unsigned corners, fw::Color4F color) {
    auto sprite = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(size, radius, 0.0f, corners));
    tintNode(*sprite, color);
    addChild(sprite);
    background_ = sprite;
}

}  // namespace zel

#pragma once
// Every bar, menu, side button and dialog: a panel that enters its scene hidden at its inactive
// position and slides between its two positions (KPTransitionHelper's elastic slide, so a slide
// started while another runs cuts the first off where it is).
//
// Children are placed relative to the panel's origin (its position in the parent). Panels with a
// content size set their anchor to (0, 0), so the visible frame drawn around the origin is
// centred on the position. Elements stack down from the top edge: `currentActiveContentHeight`
// is the height already taken.
#include <memory>

#include "fw/Geometry.h"
#include "ui/KPSprite.h"

namespace zel {

class KPRect;

class HUD : public KPSprite {
public:
    static std::shared_ptr<HUD> create();

    void init() override;
    void onEnter() override;

    // isShowing turns true at once; the slide to the active position starts after the delay.
    virtual void transitionOnScreenWithDelay(float delay);
    // isShowing turns false at once (not when the slide ends).
    virtual void transitionOffScreenWithDelay(float delay);

    // Centres the element horizontally with its top edge `currentActiveContentHeight` below the
    // panel's top edge, and adds its height to it. Neither adds the element nor resizes the panel.
    void positionElementToTopOfHUD(fw::Node& element);
    // Puts the element in the top right corner, `padding` in from both edges.
    void positionElementToTopRightOfHUD(fw::Node& element, float padding);

    // A solid rectangle coloured by bytes (0-255); adds nothing.
    static std::shared_ptr<KPRect> getBackgroundOfWidth(float width, float height, float red, float green, float blue);
    // A solid rectangle centred on the origin, added and kept as `background`.
    void addBackgroundOfWidth(float width, float height, fw::Color4F color);
    // A rounded rectangle (corner mask of KPRectCorner bits) centred on the origin, added and kept
    // as `background`.
    void addRoundedBackgroundOfSize(fw::Size size, float radius, unsigned corners, fw::Color4F color);

    bool isShowing() const { return isShowing_; }
    float currentActiveContentHeight() const { return currentActiveContentHeight_; }
    void setCurrentActiveContentHeight(float height) { currentActiveContentHeight_ = height; }
    const std::shared_ptr<fw::Sprite>& background() const { return background_; }
    void setBackground(std::shared_ptr<fw::Sprite> background) { background_ = std::move(background); }

protected:
    void setIsShowing(bool showing) { isShowing_ = showing; }

private:
    bool isShowing_ = false;
    float currentActiveContentHeight_ = 0.0f;
    std::shared_ptr<fw::Sprite> background_;
};

}  // namespace zel

/*
 * A sprite that can show a cached sprite frame or an image file and, once
 * startReceivingNotifications is called, react to each map-scrolled notification through
 * mapScrolled. On each scroll it may hide itself while off screen, then move, rotate or fade by
 * how far its screen y lies from a middle line. The setAs… methods pick which of these behaviours
 * run and record the resting values they are measured from, so each must be called after the
 * position or opacity it captures is final. cleanup drops the observer before base teardown.
 */
#include "worldart/KPWorldSprite.h"

#include "fw/ResourceLocator.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldParent.h"

namespace zel {
namespace {

// Share of the remaining way to its target that a sprite inside a world covers per scroll step.
constexpr double kEaseShare = 0.2;

}  // namespace

// Makes a sprite with no image; hasPicture_ stays unset until showImageNamed succeeds.
std::shared_ptr<KPWorldSprite> KPWorldSprite::create() { return std::make_shared<KPWorldSprite>(); }

std::shared_ptr<KPWorldSprite> KPWorldSprite::create(const std::string& imageName) {
    auto sprite = create();
    sprite->showImageNamed(imageName);
    return sprite;
}

// Looks in the sprite-frame cache first, then for a file. If neither is found, it returns false
// and leaves the current picture and hasPicture_ as they were.
bool KPWorldSprite::showImageNamed(const std::string& imageName) {
    auto& frames = fw::SpriteFrameCache::shared();
    if (frames.hasSpriteFrame(imageName)) {
        setDisplayFrame(frames.spriteFrameByName(imageName));
    } else if (fw::ResourceLocator::shared().exists(imageName)) {
        setTexture(fw::TextureCache::shared().addImage(imageName));
    } else {
        return false;
    }
    hasPicture_ = true;
    return true;
}

void KPWorldSprite::startReceivingNotifications() {
    // A second call keeps the existing registration instead of adding another handler.
    if (scrolledObserver_.isActive()) return;
    // The token goes with the sprite, so the handler never outlives it.
    scrolledObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationMapScrolled, [this](const plat::Notification&) { mapScrolled(); });
}

// The observer goes before base cleanup, so no scroll reaches a sprite that is being torn down.
void KPWorldSprite::cleanup() {
    scrolledObserver_.reset();
    fw::Sprite::cleanup();
}

void KPWorldSprite::setAsMovableTopOffset(fw::Vec2 topOffset, fw::Vec2 bottomOffset) {
    isMovable_ = true;
    // The resting point is the position at this call, so place the sprite first.
    middlePos_ = position();
    topOffset_ = topOffset;
    bottomOffset_ = bottomOffset;
    yShift_ = 0.0f;
    // This form lets low-end devices skip the scroll behaviours. The three-argument form below
    // turns that skip off and moves the middle line.
    suckyDeviceDetection_ = true;
}

void KPWorldSprite::setAsMovableTopOffset(fw::Vec2 topOffset, fw::Vec2 bottomOffset, float middleYShift) {
    setAsMovableTopOffset(topOffset, bottomOffset);
    yShift_ = middleYShift;
    suckyDeviceDetection_ = false;
}

void KPWorldSprite::setAsRotatableTopOffset(float topRotation, float bottomRotation) {
    isRotatable_ = true;
    topRotateOffset_ = topRotation;
    bottomRotateOffset_ = bottomRotation;
    suckyDeviceDetection_ = true;
}

// Sets yShift_ back to 0, so calling this after the three-argument movable form drops that form's
// middle-line shift.
void KPWorldSprite::setAsOpacityChangeTopOffset(float topOpacity, float bottomOpacity) {
    isOpacityChangable_ = true;
    middleOpacity_ = opacity();
    topOpacityOffset_ = topOpacity;
    bottomOpacityOffset_ = bottomOpacity;
    yShift_ = 0.0f;
    suckyDeviceDetection_ = false;
}

// Turns an offset from the centre into an anchor. With width 100 and fromCentre.x 25, ax = 0.75. A
// zero-sized sprite is left unchanged.
void KPWorldSprite::adjustAnchorBy(fw::Vec2 fromCentre) {
    const fw::Size size = contentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    const double ax = 0.5 + static_cast<double>(fromCentre.x) / size.width;
    const double ay = 0.5 + static_cast<double>(fromCentre.y) / size.height;
    KPPositionHelper::adjustAnchorAndPositionWithPoint({static_cast<float>(ax), static_cast<float>(ay)}, *this);
}

float KPWorldSprite::middleLine() const { return KPPositionHelper::getScreenHeight() / 2.0f + yShift_; }

float KPWorldSprite::screenY(fw::Vec2 inParent) const {
    return parent() ? parent()->convertToWorldSpace(inParent).y : inParent.y;
}

// Hiding runs on every device; only the move, turn and fade behaviours are gated by the low-end
// check.
void KPWorldSprite::mapScrolled() {
    const float top = KPPositionHelper::getScreenTopWithThreshold();
    const float bottom = KPPositionHelper::getScreenBottomWithThreshold();
    if (shouldHideOnceOffScreen_) hideIfOffScreen(bottom, top);
    if (suckyDeviceDetection_ && KPDeviceHelper::sharedHelper().isDeviceThatSucks()) return;
    if (isMovable_) moveTowardTarget(bottom, top);
    if (isRotatable_) turnByDistance(bottom, top);
    if (isOpacityChangable_) fadeByDistance(bottom, top);
}

void KPWorldSprite::hideIfOffScreen(float bottomThreshold, float topThreshold) {
    const float height = boundingBox().size.height;
    const float lowest = screenY(position()) - height / 2.0f;
    // Treats the position as the vertical middle of the box. The sprite counts as on screen if any
    // part of it overlaps the band between the two thresholds.
    const bool onScreen = lowest <= topThreshold && lowest + height >= bottomThreshold;
    if (onScreen == isVisible()) return;
    setVisible(onScreen);
    // Nothing of a hidden sprite shows: its animations wait, so that they keep no frames coming
    // while the map rests, and go on from where they were once it scrolls back into view.
    hiddenOffScreen_ = !onScreen;
    holdStillWhileUnseen();
}

void KPWorldSprite::setBandOffScreen(bool offScreen) {
    bandOffScreen_ = offScreen;
    holdStillWhileUnseen();
}

void KPWorldSprite::moveTowardTarget(float bottomThreshold, float topThreshold) {
    // Measured from the resting point, not the current position, so the sprite's own movement does
    // not change its target.
    const float y = screenY(middlePos_);
    if (!(bottomThreshold < y && y < topThreshold)) return;
    const float line = middleLine();
    // With a screen height of 960, the line is 480. At y 720, t = 0.5 and the target is middle +
    // 0.5·topOffset. At y 240, t = -0.5, so x gains 0.5·bottomOffset.x and y loses
    // 0.5·bottomOffset.y.
    const float t = (y - line) / line;
    const fw::Vec2 target = y > line ? fw::Vec2{middlePos_.x + t * topOffset_.x, middlePos_.y + t * topOffset_.y}
                                     : fw::Vec2{middlePos_.x - t * bottomOffset_.x, middlePos_.y + t * bottomOffset_.y};
    // Directly under a KPWorldParent the sprite jumps to its target. Under any other parent it
    // closes kEaseShare of the remaining gap per scroll.
    if (dynamic_cast<KPWorldParent*>(parent())) {
        setPosition(target);
        return;
    }
    const fw::Vec2 at = position();
    setPosition(static_cast<float>(at.x + (static_cast<double>(target.x) - at.x) * kEaseShare),
                static_cast<float>(at.y + (static_cast<double>(target.y) - at.y) * kEaseShare));
}

void KPWorldSprite::turnByDistance(float bottomThreshold, float topThreshold) {
    const float y = screenY(position());
    if (!(bottomThreshold < y && y < topThreshold)) return;
    const float line = middleLine();
    const float t = (y - line) / line;
    // t is negative below the line, so the bottom rotation is applied with its own sign, scaled by
    // the distance.
    setRotation(y > line ? t * topRotateOffset_ : -t * bottomRotateOffset_);
}

void KPWorldSprite::fadeByDistance(float bottomThreshold, float topThreshold) {
    const float y = screenY(position());
    if (!(bottomThreshold < y && y < topThreshold)) return;
    const float line = middleLine();
    const float t = (y - line) / line;
    // Taken relative to the opacity the sprite had when the behaviour was set.
    setOpacity(middleOpacity_ * (y > line ? 1.0f - t * topOpacityOffset_ : 1.0f + t * bottomOpacityOffset_));
}

}  // namespace zel

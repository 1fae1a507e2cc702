#pragma once
// A piece of world decoration: a sprite that follows the map's scrolling by itself. On every
// map-scrolled notification (once startReceivingNotifications was sent) it hides while its
// bounding box lies wholly beyond the screen thresholds (when asked to), and a world may give it a
// parallax behaviour: moving or turning by the distance of its rest position from the screen's
// middle line. Movement and rotation set up without a middle-line shift stand still on a
// low-end device; hiding runs everywhere.
//
// Units: points; rotations in degrees, clockwise. The middle line is half the screen height plus
// the shift, in screen points from the bottom.
#include <memory>
#include <string>

#include "fw/Sprite.h"
#include "platform/ObserverToken.h"

namespace zel {

class KPWorldSprite : public fw::Sprite {
public:
    // An empty sprite (no picture, size zero): the carrier of a shape.
    static std::shared_ptr<KPWorldSprite> create();
    // A frame of a loaded sheet by that name, else the bundle image of that name; empty (and
    // silent: the caller reports) when neither exists.
    static std::shared_ptr<KPWorldSprite> create(const std::string& imageName);
    // Whether the picture asked for was found.
    bool hasPicture() const { return hasPicture_; }

    const std::string& type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    bool shouldHideOnceOffScreen() const { return shouldHideOnceOffScreen_; }
    void setShouldHideOnceOffScreen(bool hide) { shouldHideOnceOffScreen_ = hide; }

    // Hears the map-scrolled notification until the sprite goes or is cleaned up (removed from
    // the tree for good).
    void startReceivingNotifications();
    bool isReceivingNotifications() const { return scrolledObserver_.isActive(); }

    // Parallax movement around the present position (taken as the rest position): at the top of
    // the band the sprite is `topOffset` away, below the middle line it goes by `bottomOffset`
    // scaled. Skipped on a low-end device.
    void setAsMovableTopOffset(fw::Vec2 topOffset, fw::Vec2 bottomOffset);
    // The same around a middle line shifted by `middleYShift` (upward), moving on every device.
    void setAsMovableTopOffset(fw::Vec2 topOffset, fw::Vec2 bottomOffset, float middleYShift);
    // Parallax rotation; skipped on a low-end device. Keeps any middle-line shift.
    void setAsRotatableTopOffset(float topRotation, float bottomRotation);
    // Opacity by the distance from the middle line, on every device.
    void setAsOpacityChangeTopOffset(float topOpacity, float bottomOpacity);
    // Moves the pivot to a point given in points from the sprite's centre, keeping the art in place.
    void adjustAnchorBy(fw::Vec2 fromCentre);

    bool isMovable() const { return isMovable_; }
    bool isRotatable() const { return isRotatable_; }
    fw::Vec2 middlePosition() const { return middlePos_; }
    fw::Vec2 topOffset() const { return topOffset_; }
    fw::Vec2 bottomOffset() const { return bottomOffset_; }

    // The reaction to one scroll step.
    virtual void mapScrolled();
    // Its band (the sprite drawn above everything, outside the band's tree) is wholly off screen:
    // the sprite waits while that holds or while it hides itself off screen.
    void setBandOffScreen(bool offScreen);
    void cleanup() override;

protected:
    // Shows the frame or image of that name (see create); false when neither exists.
    bool showImageNamed(const std::string& imageName);

private:
    void hideIfOffScreen(float bottomThreshold, float topThreshold);
    // Held still for either reason: both are decided here, so neither undoes the other.
    void holdStillWhileUnseen() { setHeldStill(bandOffScreen_ || hiddenOffScreen_); }
    void moveTowardTarget(float bottomThreshold, float topThreshold);
    void turnByDistance(float bottomThreshold, float topThreshold);
    void fadeByDistance(float bottomThreshold, float topThreshold);
    // The middle line in screen points (half the screen height plus the shift).
    float middleLine() const;
    // The parent's world-space y of a point of the parent's space.
    float screenY(fw::Vec2 inParent) const;

    bool isOpacityChangable_ = false;
    float topOpacityOffset_ = 0.0f;
    float middleOpacity_ = 0.0f;
    float bottomOpacityOffset_ = 0.0f;
    bool isMovable_ = false;
    fw::Vec2 topOffset_{};
    fw::Vec2 middlePos_{};
    fw::Vec2 bottomOffset_{};
    bool isRotatable_ = false;
    float topRotateOffset_ = 0.0f;
    float bottomRotateOffset_ = 0.0f;
    float yShift_ = 0.0f;
    bool suckyDeviceDetection_ = false;
    bool shouldHideOnceOffScreen_ = false;
    bool hiddenOffScreen_ = false;
    bool bandOffScreen_ = false;
    std::string type_;
    bool hasPicture_ = false;
    plat::ObserverToken scrolledObserver_;
};

}  // namespace zel

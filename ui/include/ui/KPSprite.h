#pragma once
// A panel's base: a sprite that knows where it rests on screen (active position) and where it
// waits off screen (inactive position). Built resting at the screen centre and waiting just
// below the bottom edge (measured from its bounding box when it is built); subclasses set both
// again once their content is built.
#include <memory>

#include "fw/Sprite.h"

namespace zel {

class KPSprite : public fw::Sprite {
public:
    static std::shared_ptr<KPSprite> create();

    // Sets both positions and places the sprite at the active one. Subclasses that build content
    // call it first from their own init.
    virtual void init();

    void placeToActivePosition() { setPosition(activePosition_); }
    void placeToInactivePosition() { setPosition(inactivePosition_); }

    fw::Vec2 activePosition() const { return activePosition_; }
    void setActivePosition(fw::Vec2 position) { activePosition_ = position; }
    fw::Vec2 inactivePosition() const { return inactivePosition_; }
    void setInactivePosition(fw::Vec2 position) { inactivePosition_ = position; }

private:
    fw::Vec2 activePosition_;
    fw::Vec2 inactivePosition_;
};

}  // namespace zel

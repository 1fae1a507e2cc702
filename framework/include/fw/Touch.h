#pragma once
// One finger on the screen, in world points (y up; the host converts window coordinates).
// The same Touch object is passed to every call of one touch, from began to ended or cancelled.
#include "fw/Geometry.h"

namespace fw {

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    // Where the touch was at the previous event (equals location() at began).
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }

    void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace fw

/*
 * Colour tint actions: TintTo blends the target's colour at start toward fixed end channels, and
 * TintBy adds scaled per-channel deltas to it.
 */
#include "fw/TintTo.h"

#include <algorithm>
#include <cmath>

#include "fw/Node.h"

namespace fw {
namespace {
// Rounds half away from zero, then clamps to 0–255: 127.5 gives 128, 300 gives 255.
std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }
}  // namespace

TintTo::TintTo(double duration, int r, int g, int b)
    : ActionInterval(duration), end_{channel(r), channel(g), channel(b)} {}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(double t) {
    if (target_ == nullptr) return;
    // Linear per channel from the colour captured at start; t 0.5 from 0 to 255 gives 128.
    target_->setColor({channel(start_.r + (end_.r - start_.r) * t), channel(start_.g + (end_.g - start_.g) * t),
                       channel(start_.b + (end_.b - start_.b) * t)});
}

// Negated deltas with the same duration, applied to whatever colour the target has when the
// reverse starts.
std::shared_ptr<FiniteTimeAction> TintBy::reverse() const { return TintBy::create(duration(), -dr_, -dg_, -db_); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->color();
}

void TintBy::update(double t) {
    if (target_ == nullptr) return;
    target_->setColor({channel(start_.r + dr_ * t), channel(start_.g + dg_ * t), channel(start_.b + db_ * t)});
}

}  // namespace fw

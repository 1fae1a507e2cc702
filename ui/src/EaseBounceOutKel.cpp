/*
 * Easing action that runs its inner action along the shared four-parabola bounce curve; a clone
 * wraps a clone of the inner action and keeps the tag.
 */
#include "ui/EaseBounceOutKel.h"

#include "ui/EaseCurves.h"

namespace zel {

double EaseBounceOutKel::bounceTimeKel(double t) { return zel::bounceTimeKel(t); }

std::shared_ptr<fw::Action> EaseBounceOutKel::clone() const {
    auto copy = create(clonedInner());
    copy->setTag(tag());
    return copy;
}

double EaseBounceOutKel::easeTime(double t) const { return bounceTimeKel(t); }

}  // namespace zel

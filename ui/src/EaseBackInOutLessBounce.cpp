/*
 * Easing action that runs its inner action along the back in-out curve with the smaller overshoot;
 * a clone keeps the tag.
 */
#include "ui/EaseBackInOutLessBounce.h"

#include "ui/EaseCurves.h"

namespace zel {

std::shared_ptr<fw::Action> EaseBackInOutLessBounce::clone() const {
    auto copy = create(clonedInner());
    copy->setTag(tag());
    return copy;
}

double EaseBackInOutLessBounce::easeTime(double t) const { return backInOutLessBounce(t); }

}  // namespace zel

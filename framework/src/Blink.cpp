/*
 * Flickers the target's visibility times_ times over the action, then puts back the visibility it
 * had at start, also when stopped early.
 */
#include "fw/Blink.h"

#include <cmath>

#include "fw/Node.h"

namespace fw {

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_ != nullptr) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(double t) {
    if (target_ == nullptr) return;
    if (t >= 1.0 || times_ == 0) {
        target_->setVisible(originalVisible_);
        return;
    }
    const double slice = 1.0 / times_;
    const double within = std::fmod(t, slice);
    // Hidden in each slice's first half and shown in its second: times_ 2 and t 0.3 give within
    // 0.3 > 0.25, so shown.
    target_->setVisible(within > slice / 2.0);
}

}  // namespace fw

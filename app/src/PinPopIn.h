#pragma once
// The pop-in both kinds of pin share: at once to scale 0.01, then after `delay` an elastic spring
// to `maxScale` over 1.2 s.
#include "fw/Actions.h"
#include "fw/Node.h"

namespace zel {

inline void popInPin(fw::Node& pin, float delay, float maxScale) {
    pin.setScale(0.01f);
    pin.runAction(fw::Sequence::create(
        {fw::DelayTime::create(delay), fw::EaseElasticOut::create(fw::ScaleTo::create(1.2, maxScale))}));
}

}  // namespace zel

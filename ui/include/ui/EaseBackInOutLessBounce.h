#pragma once
// The power-up spinner's reel: a back in-out with a gentler overshoot than the framework's.
#include <memory>

#include "fw/ActionEase.h"

namespace zel {

class EaseBackInOutLessBounce : public fw::EaseBackInOut {
public:
    explicit EaseBackInOutLessBounce(fw::ActionIntervalPtr inner) : fw::EaseBackInOut(std::move(inner)) {}
    static std::shared_ptr<EaseBackInOutLessBounce> create(fw::ActionIntervalPtr inner) {
        return std::make_shared<EaseBackInOutLessBounce>(std::move(inner));
    }

    std::shared_ptr<fw::Action> clone() const override;
    double easeTime(double t) const override;
};

}  // namespace zel

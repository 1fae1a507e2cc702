#pragma once
// Zezu landing with a bounce when they fall into place.
#include <memory>

#include "fw/ActionEase.h"

namespace zel {

class EaseBounceOutKel : public fw::EaseBounceOut {
public:
    explicit EaseBounceOutKel(fw::ActionIntervalPtr inner) : fw::EaseBounceOut(std::move(inner)) {}
    static std::shared_ptr<EaseBounceOutKel> create(fw::ActionIntervalPtr inner) {
        return std::make_shared<EaseBounceOutKel>(std::move(inner));
    }

    // The bounce curve; about 1.00000001 at t = 1, which the wrapped action receives as is.
    static double bounceTimeKel(double t);

    std::shared_ptr<fw::Action> clone() const override;
    double easeTime(double t) const override;
};

}  // namespace zel

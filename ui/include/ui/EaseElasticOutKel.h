#pragma once
// Springy slide-in of panels and pop-ups and the wobbles of the map's characters: overshoots
// and settles much faster than the framework's elastic-out.
#include <memory>

#include "fw/ActionEase.h"

namespace zel {

class EaseElasticOutKel : public fw::EaseElasticOut {
public:
    explicit EaseElasticOutKel(fw::ActionIntervalPtr inner, double period = fw::ease::kDefaultElasticPeriod)
        : fw::EaseElasticOut(std::move(inner), period) {}
    static std::shared_ptr<EaseElasticOutKel> create(fw::ActionIntervalPtr inner,
                                                     double period = fw::ease::kDefaultElasticPeriod) {
        return std::make_shared<EaseElasticOutKel>(std::move(inner), period);
    }

    std::shared_ptr<fw::Action> clone() const override;
    double easeTime(double t) const override;
};

}  // namespace zel

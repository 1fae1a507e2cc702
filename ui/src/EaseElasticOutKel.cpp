#include "ui/EaseElasticOutKel.h"

#include "ui/EaseCurves.h"

namespace zel {

std::shared_ptr<fw::Action> EaseElasticOutKel::clone() const {
    auto copy = create(clonedInner(), period());
    copy->setTag(tag());
    return copy;
}

// The period is kept in single precision, as the curve was tuned with.
double EaseElasticOutKel::easeTime(double t) const { return elasticOutKel(t, static_cast<float>(period())); }

}  // namespace zel

/*
 * Pure easing curves that map a time fraction in 0 to 1 to a progress value. The elastic curve
 * overshoots and settles, and its arithmetic is done in single precision. The bounce curve is
 * built from four parabolas. The back in-out curve dips below 0 and rises above 1 by less than the
 * framework's own curve.
 */
#include "ui/EaseCurves.h"

#include <cmath>

namespace zel {
namespace {
constexpr float kSinglePrecisionPi = 3.1415927f;

// Breakpoints and centres of the bounce parabolas: k/2.75, taken in single precision except the
// third breakpoint, which stays double.
constexpr double kFirstBounceEnd = static_cast<double>(1.0f / 2.75f);
constexpr double kSecondBounceEnd = static_cast<double>(2.0f / 2.75f);
constexpr double kThirdBounceEnd = 2.5 / 2.75;
constexpr double kSecondBounceCentre = static_cast<double>(1.5f / 2.75f);
constexpr double kThirdBounceCentre = static_cast<double>(2.25f / 2.75f);
constexpr double kFourthBounceCentre = static_cast<double>(2.625f / 2.75f);
constexpr double kBounceSteepness = 7.5625;

// Back in-out with an overshoot constant of 1.3 (the framework's curve swings further).
constexpr double kLessBounceOvershoot = 1.3;
constexpr double kLessBounceSlope = 2.3;  // overshoot + 1
}  // namespace

// Both ends return t exactly, so the curve starts at 0 and ends at 1. Between them, a sine with
// the given period is damped by 2^(-26t) and added to 1.
double elasticOutKel(double t, float period) {
    if (t == 0.0 || t == 1.0) return t;
    const double p = period;
    const auto angle = static_cast<float>((t - p / 4.0) * 2.0 * static_cast<double>(kSinglePrecisionPi) / p);
    const float decay = std::pow(2.0f, static_cast<float>(-26.0 * t));
    const float value = decay * std::sin(angle) + 1.0f;
    return static_cast<double>(value);
}

double bounceTimeKel(double t) {
    if (t < kFirstBounceEnd) return kBounceSteepness * t * t;
    if (t < kSecondBounceEnd) {
        const double d = t - kSecondBounceCentre;
        return kBounceSteepness * d * d + 0.75;
    }
    if (t < kThirdBounceEnd) {
        const double d = t - kThirdBounceCentre;
        return kBounceSteepness * d * d + 0.9375;
    }
    const double d = t - kFourthBounceCentre;
    return kBounceSteepness * d * d + 0.984375;
}

// Time is doubled so that each half is one cubic and the second half mirrors the first. For
// example, t=0.25 gives u=0.5 and 0.25*(1.15-1.3)/2=-0.01875, a small dip below 0. At t=0.5 the
// second branch gives v=-1 and (-2.3+1.3)/2+1=0.5.
double backInOutLessBounce(double t) {
    const double u = 2.0 * t;
    if (u < 1.0) return u * u * (kLessBounceSlope * u - kLessBounceOvershoot) / 2.0;
    const double v = u - 2.0;
    return v * v * (kLessBounceSlope * v + kLessBounceOvershoot) / 2.0 + 1.0;
}

}  // namespace zel

/*
 * Easing curves that map progress t from 0 to 1 to eased progress, each run through pinned so both
 * ends come out exact. Several Out forms mirror an In curve as 1 - f(1 - t), most InOut forms run
 * each half at double speed and half height, and every InOut form gives 0.5 at t = 0.5.
 */
#include "fw/Ease.h"

#include <cmath>
#include <numbers>

namespace fw::ease {
namespace {

constexpr double kPi = std::numbers::pi;

// Every curve meets 0 and 1 exactly at the ends, whatever rounding does in between.
template <class Curve>
double pinned(double t, Curve curve) {
    if (t == 0.0) return 0.0;
    if (t == 1.0) return 1.0;
    return curve(t);
}

// Four parabolas of equal curvature, each touching 1 at its joints: at t = 1/2.75 the first gives
// 7.5625 / 7.5625 = 1, and at t = 1 the last gives 0.015625 + 0.984375 = 1.
double bounceTime(double t) {
    if (t < 1.0 / 2.75) return 7.5625 * t * t;
    if (t < 2.0 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// 2^(10 (t - 1)) shifted and stretched so that it runs from exactly 0 to exactly 1.
double exponentialRise(double t) {
    const double floor = std::exp2(-10.0);
    // At t = 0.5: (1/32 - 1/1024) / (1 - 1/1024), about 0.0303.
    return (std::exp2(10.0 * (t - 1.0)) - floor) / (1.0 - floor);
}

// Dips below 0 before rising to exactly 1 at t = 1: with overshoot 1, t = 0.25 gives -0.03125.
double backRise(double t, double overshoot) { return t * t * ((overshoot + 1.0) * t - overshoot); }

}  // namespace

double linear(double t) { return t; }

// Rate 2 at t = 0.5 gives 0.25 here and about 0.707 in out.
double in(double t, double rate) { return pinned(t, [rate](double x) { return std::pow(x, rate); }); }

double out(double t, double rate) { return pinned(t, [rate](double x) { return std::pow(x, 1.0 / rate); }); }

double inOut(double t, double rate) {
    return pinned(t, [rate](double x) {
        x *= 2.0;
        // Each half is the curve squeezed into half the time and height: rate 2 gives 0.125 at t =
        // 0.25 and 0.875 at t = 0.75.
        if (x < 1.0) return 0.5 * std::pow(x, rate);
        return 1.0 - 0.5 * std::pow(2.0 - x, rate);
    });
}

double sineIn(double t) { return pinned(t, [](double x) { return 1.0 - std::cos(x * kPi / 2.0); }); }
double sineOut(double t) { return pinned(t, [](double x) { return std::sin(x * kPi / 2.0); }); }
double sineInOut(double t) { return pinned(t, [](double x) { return -0.5 * (std::cos(kPi * x) - 1.0); }); }

double exponentialIn(double t) { return pinned(t, exponentialRise); }
double exponentialOut(double t) { return pinned(t, [](double x) { return 1.0 - exponentialRise(1.0 - x); }); }
double exponentialInOut(double t) {
    return pinned(t, [](double x) {
        if (x < 0.5) return 0.5 * exponentialRise(2.0 * x);
        return 1.0 - 0.5 * exponentialRise(2.0 - 2.0 * x);
    });
}

double elasticIn(double t, double period) {
    return pinned(t, [period](double x) {
        // The quarter-period shift makes the raw curve reach 1 at t = 1: sin(-pi/2) is -1, negated
        // to 1.
        const double shift = period / 4.0;
        x -= 1.0;
        return -std::exp2(10.0 * x) * std::sin((x - shift) * 2.0 * kPi / period);
    });
}

double elasticOut(double t, double period) {
    return pinned(t, [period](double x) {
        const double shift = period / 4.0;
        // At x = 0 this gives -1 + 1 = 0, so the curve starts at rest.
        return std::exp2(-10.0 * x) * std::sin((x - shift) * 2.0 * kPi / period) + 1.0;
    });
}

double elasticInOut(double t, double period) {
    // A non-positive period is replaced here, unlike in elasticIn and elasticOut.
    const double p = period > 0.0 ? period : kDefaultElasticPeriod * 1.5;
    return pinned(t, [p](double x) {
        const double shift = p / 4.0;
        x = x * 2.0 - 1.0;
        // Both branches give 0.5 at the middle, so the halves join without a jump.
        if (x < 0.0) return -0.5 * std::exp2(10.0 * x) * std::sin((x - shift) * 2.0 * kPi / p);
        return std::exp2(-10.0 * x) * std::sin((x - shift) * 2.0 * kPi / p) * 0.5 + 1.0;
    });
}

double bounceIn(double t) { return pinned(t, [](double x) { return 1.0 - bounceTime(1.0 - x); }); }
double bounceOut(double t) { return pinned(t, bounceTime); }
double bounceInOut(double t) {
    return pinned(t, [](double x) {
        if (x < 0.5) return (1.0 - bounceTime(1.0 - 2.0 * x)) * 0.5;
        return bounceTime(2.0 * x - 1.0) * 0.5 + 0.5;
    });
}

double backIn(double t) { return pinned(t, [](double x) { return backRise(x, kBackOvershoot); }); }
double backOut(double t) { return pinned(t, [](double x) { return 1.0 - backRise(1.0 - x, kBackOvershoot); }); }
double backInOut(double t) {
    constexpr double overshoot = kBackOvershoot * 1.525;
    return pinned(t, [](double x) {
        if (x < 0.5) return 0.5 * backRise(2.0 * x, overshoot);
        return 1.0 - 0.5 * backRise(2.0 - 2.0 * x, overshoot);
    });
}

}  // namespace fw::ease

/*
 * Checks the easing curves in fw::ease three ways: against a table of values worked out by hand,
 * for exact endpoints, and for whether their output leaves the unit range. Each EaseCase wraps a
 * curve as a function of t alone, with any rate or period fixed inside a lambda. That lets the
 * same kCases table feed both the value test and the endpoint test. The range test samples curves
 * directly on a grid of 1001 evenly spaced points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "fw/Ease.h"

namespace {

// One sample of a curve: the name printed on failure, the curve with its parameters already bound,
// the input t and the expected output.
struct EaseCase {
    const char* name;
    std::function<double(double)> curve;
    double t;
    double expected;
};

using fw::ease::kDefaultElasticPeriod;

// Values worked out by hand from the curve definitions.
const std::vector<EaseCase> kCases = {
    {"in rate 2", [](double t) { return fw::ease::in(t, 2.0); }, 0.5, 0.25},
    {"in rate 3", [](double t) { return fw::ease::in(t, 3.0); }, 0.5, 0.125},
    {"out rate 2", [](double t) { return fw::ease::out(t, 2.0); }, 0.25, 0.5},
    {"in-out rate 2, first half", [](double t) { return fw::ease::inOut(t, 2.0); }, 0.25, 0.125},
    {"in-out rate 2, middle", [](double t) { return fw::ease::inOut(t, 2.0); }, 0.5, 0.5},
    {"in-out rate 2, second half", [](double t) { return fw::ease::inOut(t, 2.0); }, 0.75, 0.875},
    {"sine in", fw::ease::sineIn, 0.5, 1.0 - std::sqrt(0.5)},
    {"sine out", fw::ease::sineOut, 0.5, std::sqrt(0.5)},
    {"sine in-out", fw::ease::sineInOut, 0.25, 0.5 - 0.5 * std::sqrt(0.5)},
    {"sine in-out middle", fw::ease::sineInOut, 0.5, 0.5},
    {"exponential in", fw::ease::exponentialIn, 0.5, (1.0 / 32 - 1.0 / 1024) / (1.0 - 1.0 / 1024)},
    {"exponential out", fw::ease::exponentialOut, 0.5, 1.0 - (1.0 / 32 - 1.0 / 1024) / (1.0 - 1.0 / 1024)},
    {"exponential in-out middle", fw::ease::exponentialInOut, 0.5, 0.5},
    {"exponential in-out quarter", fw::ease::exponentialInOut, 0.25, 0.5 * (1.0 / 32 - 1.0 / 1024) / (1.0 - 1.0 / 1024)},
    // (0.5 - 0.075) * 2pi / 0.3 is 5pi/6 past a full turn: the sine is 0.5.
    {"elastic out", [](double t) { return fw::ease::elasticOut(t, kDefaultElasticPeriod); }, 0.5, 1.0 + 0.5 / 32},
    {"elastic in", [](double t) { return fw::ease::elasticIn(t, kDefaultElasticPeriod); }, 0.5, -0.5 / 32},
    {"elastic in-out middle", [](double t) { return fw::ease::elasticInOut(t, 0.0); }, 0.5, 1.0 + 0.5 * std::sin(-0.1125 * 2 * std::numbers::pi / 0.45)},
    {"bounce out first arc", fw::ease::bounceOut, 0.2, 7.5625 * 0.04},
    {"bounce out second arc", fw::ease::bounceOut, 0.5, 0.765625},
    {"bounce out top of second arc", fw::ease::bounceOut, 1.5 / 2.75, 0.75},
    {"bounce in", fw::ease::bounceIn, 0.5, 0.234375},
    {"bounce in-out", fw::ease::bounceInOut, 0.25, 0.5 * 0.234375},
    {"back in", fw::ease::backIn, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"back out", fw::ease::backOut, 0.5, 1.0 - 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"back in-out", fw::ease::backInOut, 0.25, 0.125 * (3.5949095 * 0.5 - 2.5949095)},
    {"back in-out middle", fw::ease::backInOut, 0.5, 0.5},
};

// The 1e-6 tolerance allows for rounding in the powers, sines and square roots behind both the
// curve and the expected value.
TEST(EaseCurves, MatchTheTableOfValues) {
    for (const auto& c : kCases) {
        EXPECT_NEAR(c.curve(c.t), c.expected, 1e-6) << c.name << " at t=" << c.t;
    }
}

// Exact equality is required even for curves that overshoot between the ends, such as back and
// elastic. A case sharing a curve with another repeats the same check.
TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const auto& c : kCases) {
        EXPECT_EQ(c.curve(0.0), 0.0) << c.name;
        EXPECT_EQ(c.curve(1.0), 1.0) << c.name;
    }
}

TEST(EaseCurves, OvershootingCurvesLeaveTheUnitRangeAndOthersDoNot) {
    // lo and hi start at 0 and 1, so the pair only reports how far the samples at t = 0, 0.001, …,
    // 1 stray outside the unit interval.
    auto range = [](const std::function<double(double)>& curve) {
        double lo = 0.0, hi = 1.0;
        for (int i = 0; i <= 1000; ++i) {
            const double v = curve(i / 1000.0);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // The back curves must dip below 0 or rise above 1 by more than 0.05, and elastic out must
    // peak above 1.1.
    EXPECT_LT(range(fw::ease::backIn).first, -0.05);
    EXPECT_GT(range(fw::ease::backOut).second, 1.05);
    // Called with no period argument, so elasticOut's default applies.
    EXPECT_GT(range([](double t) { return fw::ease::elasticOut(t); }).second, 1.1);
    // These curves must stay inside [0, 1]; the 1e-12 slack above 1 allows for rounding.
    for (auto curve : {fw::ease::sineIn, fw::ease::sineOut, fw::ease::exponentialIn, fw::ease::bounceOut, fw::ease::bounceIn}) {
        const auto [lo, hi] = range(curve);
        EXPECT_GE(lo, 0.0);
        EXPECT_LE(hi, 1.0 + 1e-12);
    }
}

}  // namespace

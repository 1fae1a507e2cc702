/*
 * Pins the three free ease curves at chosen inputs and checks their ranges by sampling. EaseSample
 * bundles a curve, an input, an expected output and a tolerance, where a tolerance of zero demands
 * exact equality. The Ends suite covers t = 0 and t = 1, and Interior checks shape points in
 * between. rangeOf scans a curve at 10001 evenly spaced points to bound the elastic settling and
 * overshoot, the bounce's ceiling and the back curve's swing past both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ui/EaseCurves.h"

namespace zel {
namespace {

struct EaseSample {
    const char* name;
    std::function<double(double)> curve;
    double t;
    double expected;
    double tolerance;  // 0: exact
};

// Prints cases as, for example, bounce(0.25) in failure messages.
std::ostream& operator<<(std::ostream& out, const EaseSample& s) { return out << s.name << "(" << s.t << ")"; }

// Each lambda fixes a one-argument call, so elasticOutKel keeps its default period here.
const auto kElastic = [](double t) { return elasticOutKel(t); };
const auto kBounce = [](double t) { return bounceTimeKel(t); };
const auto kBack = [](double t) { return backInOutLessBounce(t); };

// Where the bounce's second parabola peaks: 1.5/2.75 in single precision.
constexpr double kSecondBounceCentre = 0.5454545617103577;

class EaseSampleTest : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EaseSampleTest, MatchesSamplePoint) {
    const EaseSample s = GetParam();
    const double value = s.curve(s.t);
    // The exact branch serves the endpoints and the bounce peak, where any rounding difference
    // should fail.
    if (s.tolerance == 0.0) {
        EXPECT_EQ(value, s.expected);
    } else {
        EXPECT_NEAR(value, s.expected, s.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EaseSampleTest,
    ::testing::Values(EaseSample{"elastic", kElastic, 0.0, 0.0, 0.0}, EaseSample{"elastic", kElastic, 1.0, 1.0, 0.0},
                      EaseSample{"bounce", kBounce, 0.0, 0.0, 0.0},
                      EaseSample{"bounce", kBounce, 1.0, 1.00000001, 2e-9},
                      EaseSample{"back", kBack, 0.0, 0.0, 0.0}, EaseSample{"back", kBack, 1.0, 1.0, 0.0}));

INSTANTIATE_TEST_SUITE_P(
    Interior, EaseSampleTest,
    ::testing::Values(EaseSample{"elastic", kElastic, 0.5, 1.0, 0.0001},
                      EaseSample{"elastic", kElastic, 0.05, 0.80, 0.01},
                      EaseSample{"elastic", kElastic, 0.12, 1.09, 0.01},
                      EaseSample{"bounce", kBounce, kSecondBounceCentre, 0.75, 0.0},
                      EaseSample{"bounce", kBounce, 0.25, 7.5625 * 0.0625, 1e-12},
                      EaseSample{"back", kBack, 0.5, 0.5, 1e-12},
                      EaseSample{"back", kBack, 0.19, -0.031, 0.001},
                      EaseSample{"back", kBack, 0.81, 1.031, 0.001}));

// Samples the curve on a fine grid of [from, to].
template <typename F>
std::pair<double, double> rangeOf(F curve, double from, double to) {
    // Step i = 0 samples from again, so this seed only gives lo and hi a starting value.
    double lo = curve(from), hi = lo;
    constexpr int kSteps = 10000;
    for (int i = 0; i <= kSteps; ++i) {
        // For example, from 0.3 to 1.0 the samples are 0.00007 apart.
        const double v = curve(from + (to - from) * i / kSteps);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}

TEST(EaseCurves, ElasticSettlesWithinHalfAPercentFromPointThree) {
    const auto [lo, hi] = rangeOf(kElastic, 0.3, 1.0);
    EXPECT_GT(lo, 0.995);
    EXPECT_LT(hi, 1.005);
}

TEST(EaseCurves, ElasticOvershootPeaksNearPointOneTwo) {
    const auto [lo, hi] = rangeOf(kElastic, 0.0, 0.3);
    EXPECT_NEAR(hi, 1.09, 0.01);
    // The curve must not dip below zero before 0.3, even while it overshoots.
    EXPECT_GE(lo, 0.0);
}

TEST(EaseCurves, BounceNeverExceedsItsEndValue) {
    const auto [lo, hi] = rangeOf(kBounce, 0.0, 1.0);
    EXPECT_GE(lo, 0.0);
    // Together these checks mean the curve's maximum is its end value, which itself lies just
    // above 1.
    EXPECT_LE(hi, bounceTimeKel(1.0));
    EXPECT_GT(bounceTimeKel(1.0), 1.0);
}

TEST(EaseCurves, BackSwingsOnlySlightlyPastBothEnds) {
    const auto [lo, hi] = rangeOf(kBack, 0.0, 1.0);
    EXPECT_NEAR(lo, -0.031, 0.001);
    EXPECT_NEAR(hi, 1.031, 0.001);
}

}  // namespace
}  // namespace zel

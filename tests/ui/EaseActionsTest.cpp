/*
 * Checks the three ease wrappers with one parameterised suite. Each case pairs a factory that
 * wraps a timed action with the free curve function that wrapper should apply. RecordingAction is
 * the wrapped action and keeps every fraction passed to its update, so each test compares what
 * arrived with the curve's value at the same input. Two more tests drive the bounce wrapper
 * through startWithTarget and step, and check that the elastic wrapper keeps the period it was
 * given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fw/ActionInterval.h"
#include "ui/EaseBackInOutLessBounce.h"
#include "ui/EaseBounceOutKel.h"
#include "ui/EaseCurves.h"
#include "ui/EaseElasticOutKel.h"

namespace zel {
namespace {

// A timed action that only records the fractions it is given.
class RecordingAction : public fw::ActionInterval {
public:
    explicit RecordingAction(double duration) : fw::ActionInterval(duration) {}
    // clone returns a fresh recorder with the same duration and an empty history.
    std::shared_ptr<fw::Action> clone() const override { return std::make_shared<RecordingAction>(duration()); }
    void update(double t) override { received.push_back(t); }

    std::vector<double> received;
};

struct EaseCase {
    const char* name;
    // make wraps the given action in the ease under test. curve is the reference function whose
    // value the wrapper must pass on exactly.
    std::function<std::shared_ptr<fw::ActionEase>(fw::ActionIntervalPtr)> make;
    std::function<double(double)> curve;
};
// Streams only the name, so gtest messages identify the case.
std::ostream& operator<<(std::ostream& out, const EaseCase& c) { return out << c.name; }

class EaseActionTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseActionTest, PassesTheEasedFractionToTheWrappedAction) {
    const EaseCase c = GetParam();
    auto inner = std::make_shared<RecordingAction>(2.0);
    const auto ease = c.make(inner);
    // The ease takes its duration from the wrapped action, 2.0 here.
    EXPECT_EQ(ease->duration(), 2.0);
    for (double t : {0.0, 0.05, 0.25, 0.5, 0.81, 1.0}) ease->update(t);
    ASSERT_EQ(inner->received.size(), 6u);
    std::size_t i = 0;
    // Uses exact equality rather than a tolerance, so the wrapper must hand on the curve's value
    // unchanged. The streamed t shows which input failed.
    for (double t : {0.0, 0.05, 0.25, 0.5, 0.81, 1.0}) EXPECT_EQ(inner->received[i++], c.curve(t)) << t;
}

TEST_P(EaseActionTest, CloneKeepsTheCurveAndTag) {
    const EaseCase c = GetParam();
    const auto ease = c.make(std::make_shared<RecordingAction>(1.0));
    ease->setTag(7);
    const auto copy = std::dynamic_pointer_cast<fw::ActionEase>(ease->clone());
    ASSERT_NE(copy, nullptr);
    const fw::ActionEase& copied = *copy;
    const fw::ActionEase& original = *ease;
    // typeid on references compares dynamic types, so the clone must be the same derived ease and
    // not a plain ActionEase.
    EXPECT_EQ(typeid(copied), typeid(original));
    EXPECT_EQ(copy->tag(), 7);
    // The copy must wrap an inner action of its own, not the original's pointer.
    EXPECT_NE(copy->inner(), ease->inner());
    EXPECT_EQ(copy->easeTime(0.3), c.curve(0.3));
}

// The last lambda turns each case name into the test-name suffix, for example
// Eases/EaseActionTest.CloneKeepsTheCurveAndTag/bounce.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseActionTest,
    ::testing::Values(
        EaseCase{"elastic", [](fw::ActionIntervalPtr a) { return EaseElasticOutKel::create(std::move(a)); },
                 [](double fraction) { return elasticOutKel(fraction); }},
        EaseCase{"bounce", [](fw::ActionIntervalPtr a) { return EaseBounceOutKel::create(std::move(a)); },
                 [](double fraction) { return bounceTimeKel(fraction); }},
        EaseCase{"back", [](fw::ActionIntervalPtr a) { return EaseBackInOutLessBounce::create(std::move(a)); },
                 [](double fraction) { return backInOutLessBounce(fraction); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EaseBounceOutKel, LastUpdateLandsJustPastTheEnd) {
    auto inner = std::make_shared<RecordingAction>(0.5);
    const auto ease = EaseBounceOutKel::create(inner);
    // The recorder ignores its target, so a null target is enough to start the ease.
    ease->startWithTarget(nullptr);
    ease->step(0.0);
    // A 0.6 s step overruns the 0.5 s duration. The final value the recorder receives is
    // bounceTimeKel(1.0), about 1.00000001, not exactly 1.
    ease->step(0.6);
    ASSERT_FALSE(inner->received.empty());
    EXPECT_NEAR(inner->received.back(), 1.00000001, 2e-9);
    EXPECT_EQ(EaseBounceOutKel::bounceTimeKel(1.0), inner->received.back());
}

TEST(EaseElasticOutKel, KeepsAGivenPeriod) {
    const auto ease = EaseElasticOutKel::create(std::make_shared<RecordingAction>(1.0), 0.45);
    // The 0.45 period given to create must reach the curve. The second check shows that the
    // default period gives a different value at 0.2.
    EXPECT_EQ(ease->easeTime(0.2), elasticOutKel(0.2, 0.45f));
    EXPECT_NE(ease->easeTime(0.2), elasticOutKel(0.2));
}

}  // namespace
}  // namespace zel

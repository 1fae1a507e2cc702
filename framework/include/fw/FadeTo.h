/*
 * Interval actions that set a target node's opacity as a function of the fraction t passed to
 * update(). Each one clones by copying itself whole. FadeTo alone overrides startWithTarget, the
 * step where its starting opacity can be read, so that step comes before update(). FadeIn and
 * FadeOut keep no per-run state.
 */
#pragma once
// Opacity actions (opacity 0..1). FadeIn runs from 0 to 1 and FadeOut from 1 to 0 whatever the
// starting opacity; FadeTo runs from the current opacity to the given one.
#include <memory>

#include "fw/ActionInterval.h"

namespace fw {

class FadeTo : public ActionInterval {
public:
    // The opacity is stored as given; no clamping happens here.
    FadeTo(double duration, float opacity) : ActionInterval(duration), end_(opacity) {}
    static std::shared_ptr<FadeTo> create(double duration, float opacity) { return std::make_shared<FadeTo>(duration, opacity); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<FadeTo>(*this); }
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float end_;
    // The starting opacity, 1 until startWithTarget sets it; a clone copies whatever it holds at
    // that moment.
    float start_ = 1.0f;
};

class FadeIn : public ActionInterval {
public:
    explicit FadeIn(double duration) : ActionInterval(duration) {}
    static std::shared_ptr<FadeIn> create(double duration) { return std::make_shared<FadeIn>(duration); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<FadeIn>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(double t) override;
};

class FadeOut : public ActionInterval {
public:
    explicit FadeOut(double duration) : ActionInterval(duration) {}
    static std::shared_ptr<FadeOut> create(double duration) { return std::make_shared<FadeOut>(duration); }
    std::shared_ptr<Action> clone() const override { return std::make_shared<FadeOut>(*this); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(double t) override;
};

}  // namespace fw

/*
 * ActionEase holds one inner timed action and drives it through update(t), handing it easeTime(t)
 * instead of t. EaseRateAction and EaseElastic only add a stored parameter, a rate or a period,
 * for their subclasses' curves. FW_EASE_COMMON declares clone, reverse and easeTime for each
 * concrete ease. FW_PLAIN_EASE writes a whole parameterless ease class around it. Every create
 * returns a new shared pointer, the form in which actions are run and combined.
 */
#pragma once
// Ease actions: wrap a timed action and pass it an eased fraction instead of the elapsed one. The
// wrapper keeps the inner action's duration. Subclass ActionEase (or any ease below) to make an
// ease of your own: override easeTime(t), or update(t) when the inner call itself must change
// (call inner()->update(...) from it). Override clone() too, so copies keep your class.
#include <memory>

#include "fw/ActionInterval.h"
#include "fw/Ease.h"

namespace fw {

class ActionEase : public ActionInterval {
public:
    // Takes the timed action to drive; the wrapper's duration matches it.
    explicit ActionEase(ActionIntervalPtr inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    // An override that changes the inner call must still end in inner()->update(...), or the inner
    // action never moves.
    void update(double t) override;
    // The eased fraction; the base is linear.
    virtual double easeTime(double t) const;

    const ActionIntervalPtr& inner() const { return inner_; }

protected:
    // These are for subclass clone and reverse: a fresh inner copy, or its reverse, so a new ease
    // never shares the running inner action.
    ActionIntervalPtr clonedInner() const;
    ActionIntervalPtr reversedInner() const;

private:
    ActionIntervalPtr inner_;
};

// Eases with a rate (power curves).
class EaseRateAction : public ActionEase {
public:
    // The rate is kept as given, with no range check, and setRate replaces it.
    EaseRateAction(ActionIntervalPtr inner, double rate) : ActionEase(std::move(inner)), rate_(rate) {}
    double rate() const { return rate_; }
    void setRate(double rate) { rate_ = rate; }

private:
    double rate_;
};

// Eases with a spring period.
class EaseElastic : public ActionEase {
public:
    EaseElastic(ActionIntervalPtr inner, double period) : ActionEase(std::move(inner)), period_(period) {}
    double period() const { return period_; }
    void setPeriod(double period) { period_ = period; }

private:
    double period_;
};

// Each class using this must define all three. Its clone must return its own class so that a copy
// keeps its curve.
#define FW_EASE_COMMON(Name, Reverse)                                                              \
    std::shared_ptr<Action> clone() const override;                                               \
    std::shared_ptr<FiniteTimeAction> reverse() const override;                                   \
    double easeTime(double t) const override;

class EaseIn : public EaseRateAction {
public:
    EaseIn(ActionIntervalPtr inner, double rate) : EaseRateAction(std::move(inner), rate) {}
    static std::shared_ptr<EaseIn> create(ActionIntervalPtr inner, double rate) { return std::make_shared<EaseIn>(std::move(inner), rate); }
    FW_EASE_COMMON(EaseIn, EaseOut)
};
class EaseOut : public EaseRateAction {
public:
    EaseOut(ActionIntervalPtr inner, double rate) : EaseRateAction(std::move(inner), rate) {}
    static std::shared_ptr<EaseOut> create(ActionIntervalPtr inner, double rate) { return std::make_shared<EaseOut>(std::move(inner), rate); }
    FW_EASE_COMMON(EaseOut, EaseIn)
};
class EaseInOut : public EaseRateAction {
public:
    EaseInOut(ActionIntervalPtr inner, double rate) : EaseRateAction(std::move(inner), rate) {}
    static std::shared_ptr<EaseInOut> create(ActionIntervalPtr inner, double rate) { return std::make_shared<EaseInOut>(std::move(inner), rate); }
    FW_EASE_COMMON(EaseInOut, EaseInOut)
};

class EaseElasticIn : public EaseElastic {
public:
    // The In and Out elastic eases default their period to ease::kDefaultElasticPeriod.
    explicit EaseElasticIn(ActionIntervalPtr inner, double period = ease::kDefaultElasticPeriod) : EaseElastic(std::move(inner), period) {}
    static std::shared_ptr<EaseElasticIn> create(ActionIntervalPtr inner, double period = ease::kDefaultElasticPeriod) { return std::make_shared<EaseElasticIn>(std::move(inner), period); }
    FW_EASE_COMMON(EaseElasticIn, EaseElasticOut)
};
class EaseElasticOut : public EaseElastic {
public:
    explicit EaseElasticOut(ActionIntervalPtr inner, double period = ease::kDefaultElasticPeriod) : EaseElastic(std::move(inner), period) {}
    static std::shared_ptr<EaseElasticOut> create(ActionIntervalPtr inner, double period = ease::kDefaultElasticPeriod) { return std::make_shared<EaseElasticOut>(std::move(inner), period); }
    FW_EASE_COMMON(EaseElasticOut, EaseElasticIn)
};
class EaseElasticInOut : public EaseElastic {
public:
    // This one defaults its period to 0.0, unlike the In and Out elastic eases.
    explicit EaseElasticInOut(ActionIntervalPtr inner, double period = 0.0) : EaseElastic(std::move(inner), period) {}
    static std::shared_ptr<EaseElasticInOut> create(ActionIntervalPtr inner, double period = 0.0) { return std::make_shared<EaseElasticInOut>(std::move(inner), period); }
    FW_EASE_COMMON(EaseElasticInOut, EaseElasticInOut)
};

// Eases without parameters.
#define FW_PLAIN_EASE(Name, Reverse)                                                               \
    class Name : public ActionEase {                                                              \
    public:                                                                                       \
        explicit Name(ActionIntervalPtr inner) : ActionEase(std::move(inner)) {}                  \
        static std::shared_ptr<Name> create(ActionIntervalPtr inner) { return std::make_shared<Name>(std::move(inner)); } \
        FW_EASE_COMMON(Name, Reverse)                                                             \
    };

// Twelve parameterless eases follow: bounce, back, sine and exponential, each as In, Out and
// InOut.
FW_PLAIN_EASE(EaseBounceIn, EaseBounceOut)
FW_PLAIN_EASE(EaseBounceOut, EaseBounceIn)
FW_PLAIN_EASE(EaseBounceInOut, EaseBounceInOut)
FW_PLAIN_EASE(EaseBackIn, EaseBackOut)
FW_PLAIN_EASE(EaseBackOut, EaseBackIn)
FW_PLAIN_EASE(EaseBackInOut, EaseBackInOut)
FW_PLAIN_EASE(EaseSineIn, EaseSineOut)
FW_PLAIN_EASE(EaseSineOut, EaseSineIn)
FW_PLAIN_EASE(EaseSineInOut, EaseSineInOut)
FW_PLAIN_EASE(EaseExponentialIn, EaseExponentialOut)
FW_PLAIN_EASE(EaseExponentialOut, EaseExponentialIn)
FW_PLAIN_EASE(EaseExponentialInOut, EaseExponentialInOut)

#undef FW_PLAIN_EASE
#undef FW_EASE_COMMON

}  // namespace fw

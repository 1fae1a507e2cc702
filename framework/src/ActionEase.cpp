/*
 * Easing wrappers run an inner interval action under remapped time. The wrapper takes the inner
 * action's duration, forwards start and stop to it, and on each update hands easeTime(t) to the
 * inner action. The macros below generate each curve's clone, reverse and easeTime. Reversing
 * swaps In and Out, keeps InOut, and reverses the inner action as well.
 */
#include "fw/ActionEase.h"

#include <stdexcept>

namespace fw {

// The duration is read before inner_ is set, so a null inner gives a duration of 0 here and then
// reaches the throw below.
ActionEase::ActionEase(ActionIntervalPtr inner) : ActionInterval(inner ? inner->duration() : 0.0), inner_(std::move(inner)) {
    if (!inner_) throw std::invalid_argument("fw::ActionEase needs an action to ease");
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(double t) { inner_->update(easeTime(t)); }

// Identity by default, so a plain ActionEase runs its inner action at unchanged time.
double ActionEase::easeTime(double t) const { return t; }

ActionIntervalPtr ActionEase::clonedInner() const { return std::static_pointer_cast<ActionInterval>(inner_->clone()); }

ActionIntervalPtr ActionEase::reversedInner() const {
    // If the inner action's reverse is not an interval action, a clone of the inner action is
    // wrapped instead, so the reversed ease always has an inner action.
    auto reversed = std::dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return reversed ? reversed : clonedInner();
}

namespace {
// Builds a T from the arguments and copies the source's tag onto it, so clones keep the tag of the
// action they copy.
template <class T, class... Args>
std::shared_ptr<Action> tagged(const Action& source, Args&&... args) {
    auto copy = std::make_shared<T>(std::forward<Args>(args)...);
    copy->setTag(source.tag());
    return copy;
}
}  // namespace

// Rate eases carry rate() into both clone and reverse and pass it to the curve. For example,
// EaseIn reverses to an EaseOut over the reversed inner action, with the same rate.
#define FW_RATE_EASE(Name, Reverse, Curve)                                                                  \
    std::shared_ptr<Action> Name::clone() const { return tagged<Name>(*this, clonedInner(), rate()); }    \
    std::shared_ptr<FiniteTimeAction> Name::reverse() const { return Reverse::create(reversedInner(), rate()); } \
    double Name::easeTime(double t) const { return Curve(t, rate()); }

FW_RATE_EASE(EaseIn, EaseOut, ease::in)
FW_RATE_EASE(EaseOut, EaseIn, ease::out)
FW_RATE_EASE(EaseInOut, EaseInOut, ease::inOut)

#define FW_ELASTIC_EASE(Name, Reverse, Curve)                                                               \
    std::shared_ptr<Action> Name::clone() const { return tagged<Name>(*this, clonedInner(), period()); }  \
    std::shared_ptr<FiniteTimeAction> Name::reverse() const { return Reverse::create(reversedInner(), period()); } \
    double Name::easeTime(double t) const { return Curve(t, period()); }

FW_ELASTIC_EASE(EaseElasticIn, EaseElasticOut, ease::elasticIn)
FW_ELASTIC_EASE(EaseElasticOut, EaseElasticIn, ease::elasticOut)
FW_ELASTIC_EASE(EaseElasticInOut, EaseElasticInOut, ease::elasticInOut)

#define FW_PLAIN_EASE(Name, Reverse, Curve)                                                                 \
    std::shared_ptr<Action> Name::clone() const { return tagged<Name>(*this, clonedInner()); }            \
    std::shared_ptr<FiniteTimeAction> Name::reverse() const { return Reverse::create(reversedInner()); }   \
    double Name::easeTime(double t) const { return Curve(t); }

FW_PLAIN_EASE(EaseBounceIn, EaseBounceOut, ease::bounceIn)
FW_PLAIN_EASE(EaseBounceOut, EaseBounceIn, ease::bounceOut)
FW_PLAIN_EASE(EaseBounceInOut, EaseBounceInOut, ease::bounceInOut)
FW_PLAIN_EASE(EaseBackIn, EaseBackOut, ease::backIn)
FW_PLAIN_EASE(EaseBackOut, EaseBackIn, ease::backOut)
FW_PLAIN_EASE(EaseBackInOut, EaseBackInOut, ease::backInOut)
FW_PLAIN_EASE(EaseSineIn, EaseSineOut, ease::sineIn)
FW_PLAIN_EASE(EaseSineOut, EaseSineIn, ease::sineOut)
FW_PLAIN_EASE(EaseSineInOut, EaseSineInOut, ease::sineInOut)
FW_PLAIN_EASE(EaseExponentialIn, EaseExponentialOut, ease::exponentialIn)
FW_PLAIN_EASE(EaseExponentialOut, EaseExponentialIn, ease::exponentialOut)
FW_PLAIN_EASE(EaseExponentialInOut, EaseExponentialInOut, ease::exponentialInOut)

#undef FW_RATE_EASE
#undef FW_ELASTIC_EASE
#undef FW_PLAIN_EASE

}  // namespace fw

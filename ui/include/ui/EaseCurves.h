#pragma once
// The game's own easing curves as pure functions of the elapsed fraction t (0 to 1). The ease
// actions pass their result on to the action they wrap; the results may leave 0..1 (overshoot).
//
// The single-precision steps are deliberate: the curves must produce the same values, to the
// last bit, as the art was tuned with.
namespace zel {

// The framework's default elastic period.
inline constexpr float kDefaultElasticPeriod = 0.3f;

// Springy slide-in: 2^(-26 t) * sin((t - p/4) * 2pi / p) + 1, exact at 0 and 1. Settles far
// faster than the framework's elastic-out (which decays as 2^(-10 t)).
double elasticOutKel(double t, float period = kDefaultElasticPeriod);

// Bounce landing made of four parabolas; about 1.00000001 at t = 1, never exactly 1.
double bounceTimeKel(double t);

// Back in-out with an overshoot constant of 1.3: dips to about -0.031 and overshoots to about
// 1.031; 0, 0.5 and 1 at t = 0, 0.5 and 1.
double backInOutLessBounce(double t);

}  // namespace zel

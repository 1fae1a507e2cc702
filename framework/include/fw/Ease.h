#pragma once
// Easing curves as pure functions of the fraction t (0..1 in, eased fraction out). Every curve maps
// 0 to 0 and 1 to 1 (bounce out ends within 1e-7 of 1); elastic and back curves overshoot between.
namespace fw::ease {

inline constexpr double kDefaultElasticPeriod = 0.3;
inline constexpr double kBackOvershoot = 1.70158;

double linear(double t);

// Power curves: t^rate, and its mirror images.
double in(double t, double rate);
double out(double t, double rate);
double inOut(double t, double rate);

double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);

double exponentialIn(double t);
double exponentialOut(double t);
double exponentialInOut(double t);

// Springs that decay as 2^(-10 t); `period` is the length of one oscillation in t units.
double elasticIn(double t, double period = kDefaultElasticPeriod);
double elasticOut(double t, double period = kDefaultElasticPeriod);
// A period of 0 uses 1.5 times the default (the in-out spring is stretched over two halves).
double elasticInOut(double t, double period = 0.0);

double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);

// Pull back before leaving (in) / overshoot before settling (out).
double backIn(double t);
double backOut(double t);
double backInOut(double t);

}  // namespace fw::ease

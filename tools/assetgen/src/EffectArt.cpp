// Frame runs of board effects: the square maker, quest pop, laser shot, the limiter's flash,
// the squid's grabbing arm. Each run moves visibly from frame to frame and loops without a jump
// where the game repeats it.
#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

// A square of light that grows out of the middle and fades (tinted by the game).
void paintSquareMaker(cairo_t* cr, const Picture& p) {
    double t = p.phase();
    for (int k = 0; k < 2; ++k) {
        double u = std::fmod(t + k * 0.5, 1.0);
        double half = p.side() * (0.1 + 0.38 * u);
        roundedRectPath(cr, p.cx() - half, p.cy() - half, 2 * half, 2 * half, half * 0.2);
        strokeWith(cr, grey(1.0), p.side() * 0.05 * (1.0 - u) + p.pixel(), 1.0 - u);
    }
}

// A pop: a ring that bursts outwards with rays.
void paintQuestPop(cairo_t* cr, const Picture& p) {
    double u = p.frames() > 1 ? static_cast<double>(p.frame()) / (p.frames() - 1) : 0.0;
    double r = p.side() * (0.12 + 0.34 * u);
    circlePath(cr, p.cx(), p.cy(), r);
    strokeWith(cr, hex(0xFECD6C), p.side() * 0.08 * (1.0 - u) + p.pixel(), 1.0 - 0.8 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + kPi / 8;
        double r0 = r * 1.05, r1 = r0 + p.side() * 0.1 * (1.0 - u);
        cairo_move_to(cr, p.cx() + r0 * std::cos(a), p.cy() + r0 * std::sin(a));
        cairo_line_to(cr, p.cx() + r1 * std::cos(a), p.cy() + r1 * std::sin(a));
    }
    strokeWith(cr, hex(0xFFF3C8), p.side() * 0.04, 1.0 - u);
    circlePath(cr, p.cx(), p.cy(), p.side() * 0.14 * (1.0 - u));
    fillWith(cr, {1, 1, 1}, 1.0 - u);
}

// One ray of the bomb's burst. The game puts the frame's centre on the bomb and turns its top towards
// the zezu hit, so the ray lives only in the upper half: it shoots out from the bomb's edge to the
// top, a spike wide at its root and sharp at its head, then thins and dies away from the root out.
// White, so that the game's tint is its colour.
void paintLaserShot(cairo_t* cr, const Picture& p) {
    double u = p.frames() > 1 ? static_cast<double>(p.frame()) / (p.frames() - 1) : 0.0;
    double reach = std::min(1.0, u / 0.45);                 // the head's way from the bomb to the top
    double fade = u < 0.45 ? 1.0 : 1.0 - (u - 0.45) / 0.55;  // then the ray dies away
    double root = p.cy() - p.h * 0.1;
    double head = root - (root - p.pixel()) * reach;
    double tail = root - (root - head) * std::max(0.0, (u - 0.45) / 0.55);
    double width = p.w * 0.3 * std::sqrt(fade);
    if (head >= tail - p.pixel() || width <= 0.0) return;
    polygonPath(cr, {{p.cx() - width / 2, tail}, {p.cx(), head}, {p.cx() + width / 2, tail}});
    fillWith(cr, {1, 1, 1}, 0.35 + 0.65 * fade);
    circlePath(cr, p.cx(), head + width * 0.25, width * 0.25);
    fillWith(cr, {1, 1, 1}, fade);
}

// The move limiter's warning flash: a rounded glow that swells and ebbs.
void paintLimiterFlasher(cairo_t* cr, const Picture& p) {
    double u = p.frames() > 1 ? static_cast<double>(p.frame()) / (p.frames() - 1) : 0.0;
    double strength = std::sin(u * kPi);
    double inset = 1.0 + 4.0 * (1.0 - strength);
    roundedRectPath(cr, inset, inset, p.w - 2 * inset, p.h - 2 * inset, (p.h - 2 * inset) / 2);
    fillWith(cr, hex(0xE84D60), 0.15 + 0.55 * strength);
    roundedRectPath(cr, inset, inset, p.w - 2 * inset, p.h - 2 * inset, (p.h - 2 * inset) / 2);
    strokeWith(cr, {1, 1, 1}, 1.5, 0.3 + 0.7 * strength);
}

// A tentacle: a tapering curve with suckers, curling by `curl` (radians along its length).
void tentacle(cairo_t* cr, double x, double y, double length, double width, double angle, double curl, Rgb skin) {
    const int steps = 24;
    std::pair<double, double> left[steps + 1], right[steps + 1];
    double px = x, py = y, a = angle;
    for (int i = 0; i <= steps; ++i) {
        double s = static_cast<double>(i) / steps;
        double w = width * (1.0 - 0.8 * s) / 2;
        left[i] = {px + w * std::cos(a + kPi / 2), py + w * std::sin(a + kPi / 2)};
        right[i] = {px - w * std::cos(a + kPi / 2), py - w * std::sin(a + kPi / 2)};
        px += length / steps * std::cos(a);
        py += length / steps * std::sin(a);
        a += curl / steps * (0.5 + s);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, left[0].first, left[0].second);
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, left[i].first, left[i].second);
    for (int i = steps; i >= 0; --i) cairo_line_to(cr, right[i].first, right[i].second);
    cairo_close_path(cr);
    fillWith(cr, skin);
    for (int i = 2; i < steps; i += 3) {
        double s = static_cast<double>(i) / steps;
        double mx = (left[i].first * 0.3 + right[i].first * 0.7), my = (left[i].second * 0.3 + right[i].second * 0.7);
        circlePath(cr, mx, my, width * 0.12 * (1.0 - 0.7 * s));
        fillWith(cr, shade(skin, 1.4));
    }
}

const Rgb kSquid = hex(0x9B59B6);

void paintGrabberBack(cairo_t* cr, const Picture& p) {
    double u = p.frames() > 1 ? static_cast<double>(p.frame()) / (p.frames() - 1) : 0.0;
    tentacle(cr, p.w * 0.15, p.h, p.h * 0.85, p.w * 0.36, -kPi / 2 + 0.2, -1.5 - 1.8 * u, shade(kSquid, 0.75));
}

void paintGrabberFront(cairo_t* cr, const Picture& p) {
    double u = p.frames() > 1 ? static_cast<double>(p.frame()) / (p.frames() - 1) : 0.0;
    tentacle(cr, p.w * 0.85, p.h, p.h * 0.85, p.w * 0.36, -kPi / 2 - 0.2, 1.5 + 1.8 * u, kSquid);
}

void paintSquidArm(cairo_t* cr, const Picture& p) {
    tentacle(cr, p.cx(), p.h, p.h * 0.95, p.w * 0.8, -kPi / 2, 0.5, kSquid);
}

}  // namespace

void addEffectPainters(PainterTable& table) {
    table.addPrefix("squareMaker_", paintSquareMaker);
    table.addPrefix("questPop_", paintQuestPop);
    table.addPrefix("LaserShot_", paintLaserShot);
    table.addPrefix("LimiterFlasher_", paintLimiterFlasher);
    table.addPrefix("GrabberBack_", paintGrabberBack);
    table.addPrefix("GrabberFront_", paintGrabberFront);
    table.add("SquidArm.png", paintSquidArm);
}

}  // namespace assetgen::art

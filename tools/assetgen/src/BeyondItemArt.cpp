// The beyond band's own pictures. The pieces the band tints at run time (its star, ring, arc and
// dial line; the flat shapes are ShapesItemArt.cpp's) are drawn white with a soft grey shading, so
// that the band's four colours show true; its floor pieces (edge and path) carry its violet, green
// and plum.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painters.h"

namespace assetgen::art {
namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kShadeGrey{0.84, 0.84, 0.84};
const Rgb kPathLight = hex(0xF0E4F4);
const Rgb kPathDark = hex(0x3A2141);
const Rgb kViolet = hex(0x5959A8);
const Rgb kGreen = hex(0x39AA7E);

// A white body with a grey lower half and a thin darker rim: reads as a flat shape once tinted.
void tintableFill(cairo_t* cr, const Picture& p) { fillVertical(cr, 0, p.h, kWhite, kShadeGrey); }

void paintStar(cairo_t* cr, const Picture& p) {
    starPath(cr, p.cx(), p.cy(), p.side() * 0.48, p.side() * 0.2, 5);
    tintableFill(cr, p);
}

// A thick ring: the swirl's body, circled by its arcs.
void paintRing(cairo_t* cr, const Picture& p) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circlePath(cr, p.cx(), p.cy(), p.side() * 0.47);
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.cx(), p.cy(), p.side() * 0.33, 0, 2 * kPi);
    tintableFill(cr, p);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A slice of a ring whose centre lies 2.1 widths left of the picture (its pivot in the game), so
// that the arc stays on its circle while it turns.
void paintPartCircle(cairo_t* cr, const Picture& p) {
    const double cx = -2.1 * p.w;
    const double inner = 2.1 * p.w + p.w * 0.25;
    const double outer = 2.1 * p.w + p.w * 0.75;
    const double half = std::asin(std::min(1.0, (p.h * 0.46) / outer));
    cairo_new_path(cr);
    cairo_arc(cr, cx, p.cy(), outer, -half, half);
    cairo_arc_negative(cr, cx, p.cy(), inner, half, -half);
    cairo_close_path(cr);
    tintableFill(cr, p);
}

// A thin stroke with rounded ends, along the picture's width: one tick of a dial.
void paintDialLine(cairo_t* cr, const Picture& p) {
    const double half = p.h * 0.4;
    roundedRectPath(cr, half * 0.2, p.cy() - half, p.w - half * 0.4, 2 * half, half);
    fillWith(cr, kWhite);
}

// The band's lower border: violet dunes climbing out of the band below, with a light rim.
void edgePath(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, p.h);
    const int humps = 5;
    for (int i = 0; i <= humps; ++i) {
        const double x = p.w * i / humps;
        const double y = p.h * (0.35 + 0.12 * std::sin(i * 2.1));
        if (i == 0) {
            cairo_line_to(cr, x, y);
        } else {
            const double px = p.w * (i - 0.5) / humps;
            cairo_curve_to(cr, px, y - p.h * 0.3, px, y - p.h * 0.3, x, y);
        }
    }
    cairo_line_to(cr, p.w, p.h);
    cairo_close_path(cr);
}

void paintBeyondEdge(cairo_t* cr, const Picture& p) {
    edgePath(cr, p);
    fillVertical(cr, 0, p.h, shade(kViolet, 1.25), kViolet);
    edgePath(cr, p);
    strokeWith(cr, kPathLight, p.pixel() * 2, 0.7);
}

// One stretch of the path up the band's middle: pale stepping stones on a dark strip, in
// the colour of the layer it crosses (violet low, green higher, plum at the top). The stretches
// overlap their neighbours, so the strip is opaque and runs on without a seam.
void paintPath(cairo_t* cr, const Picture& p) {
    const std::string& name = p.spec.name;
    const char piece = name.size() > 8 ? name[8] : 'a';  // "bw_path_?"
    const Rgb ground = piece == 'a' ? kViolet : (piece == 'd' ? mix(kGreen, kPathDark, 0.4) : kGreen);
    roundedRectPath(cr, p.w * 0.18, 0, p.w * 0.64, p.h, p.w * 0.3);
    fillWith(cr, shade(ground, 0.75));
    const int stones = static_cast<int>(p.h / (p.w * 0.55));
    for (int i = 0; i < stones; ++i) {
        const double y = p.h * (i + 0.5) / stones;
        const double x = p.cx() + p.w * 0.08 * std::sin(i * 1.7 + piece);
        ellipsePath(cr, x, y, p.w * 0.24, p.w * 0.14);
        fillWith(cr, kPathLight, 0.9);
    }
}

}  // namespace

void addBeyondItemPainters(PainterTable& table) {
    table.add("bw_star.png", paintStar);
    table.add("bw_circle.png", paintRing);
    table.add("bw_part_circle.png", paintPartCircle);
    table.add("bw_dial_line.png", paintDialLine);
    table.add("bw_beyond_edge.png", paintBeyondEdge);
    table.addPrefix("bw_path_", paintPath);
}

}  // namespace assetgen::art

/*
 * Colour arithmetic and cairo path helpers that the art painters build on. Colours are Rgb triples
 * in 0..1. The path builders only add sub-paths, so several shapes can share one fill, and the
 * fill and stroke helpers set the source and then use up the path (fillKeep keeps it). The
 * composite shapes (glossy disc, shadow, anchor, ice pick, medal) are built from those pieces, and
 * nameUnit turns a name into a repeatable value through its hash.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>

#include "assetgen/NameHash.h"

namespace assetgen::art {

// The low 24 bits are read as 0xRRGGBB and the top byte is ignored, so 0xFF8000 gives (1, 0.502,
// 0).
Rgb hex(std::uint32_t rgb) { return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0}; }

// Linear blend with no clamp: t = 0 gives a, t = 1 gives b, and t outside 0..1 extrapolates.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb shade(Rgb c, double factor) {
    // Factors up to 1 scale towards black. Above 1, the colour mixes towards white by factor − 1,
    // capped at 1: grey(0.5) at 1.35 gives 0.675, and anything from 2 up gives white.
    if (factor <= 1.0) return {c.r * factor, c.g * factor, c.b * factor};
    return mix(c, {1, 1, 1}, std::min(1.0, factor - 1.0));
}

Rgb grey(double level) { return {level, level, level}; }

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void fillWith(cairo_t* cr, Rgb c, double alpha) {
    setColor(cr, c, alpha);
    cairo_fill(cr);
}

void fillKeep(cairo_t* cr, Rgb c, double alpha) {
    setColor(cr, c, alpha);
    cairo_fill_preserve(cr);
}

void strokeWith(cairo_t* cr, Rgb c, double width, double alpha) {
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void circlePath(cairo_t* cr, double x, double y, double r) {
    // Starting a new sub-path stops the arc from being joined by a line to the current point, so
    // several circles can go into one fill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
    // Cairo stores path points in device space, so restoring the matrix keeps the ellipse shape. A
    // later stroke's line width is then not squashed by rx and ry.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is kept between 0 and half the smaller side: w = 10, h = 4, r = 5 gives r = 2, so
    // the short ends become full semicircles.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    cairo_new_sub_path(cr);
    // Four quarter arcs, clockwise from the top right. Cairo joins each arc's start to the
    // previous end with a straight line, and those lines form the straight edges.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
        first = false;
    }
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    // Builds 2 × points vertices, alternating between outer and inner radius and spaced π/points
    // apart. The first tip points straight up (−π/2) plus `turn`. With points = 5 there are 10
    // vertices 36° apart.
    for (int i = 0; i < 2 * points; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        double a = -kPi / 2 + turn + i * kPi / points;
        double px = x + r * std::cos(a), py = y + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, px, py);
        } else {
            cairo_line_to(cr, px, py);
        }
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double x, double y, double size) {
    // A heart `size` wide, centred at (x, y).
    double s = size / 2;
    cairo_new_sub_path(cr);
    // Four Bézier curves, two per side, run from the bottom tip (0.85·s below the centre) out to
    // the lobes at ±s and meet at the notch 0.5·s above the centre.
    cairo_move_to(cr, x, y + 0.85 * s);
    cairo_curve_to(cr, x - 0.2 * s, y + 0.6 * s, x - 1.0 * s, y + 0.2 * s, x - 1.0 * s, y - 0.3 * s);
    cairo_curve_to(cr, x - 1.0 * s, y - 0.8 * s, x - 0.3 * s, y - 1.05 * s, x, y - 0.5 * s);
    cairo_curve_to(cr, x + 0.3 * s, y - 1.05 * s, x + 1.0 * s, y - 0.8 * s, x + 1.0 * s, y - 0.3 * s);
    cairo_curve_to(cr, x + 1.0 * s, y + 0.2 * s, x + 0.2 * s, y + 0.6 * s, x, y + 0.85 * s);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    // The gradient depends only on y, so its x coordinates do not matter. The pattern is destroyed
    // after the fill because the context keeps its own reference while it is the source.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double x, double y, double r, Rgb inner, double innerAlpha, Rgb outer, double outerAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, innerAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outerAlpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glossyDisc(cairo_t* cr, double x, double y, double r, Rgb base) {
    circlePath(cr, x, y, r);
    // The inner circle of the gradient sits up and to the left with radius 0.1·r. The colour runs
    // from light to base at 0.7 of the way, then to a dark rim. The white ellipse drawn afterwards
    // adds the sheen.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - 0.35 * r, y - 0.4 * r, 0.1 * r, x, y, r);
    Rgb light = shade(base, 1.35), dark = shade(base, 0.72);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.7, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipsePath(cr, x - 0.3 * r, y - 0.45 * r, 0.42 * r, 0.24 * r);
    fillWith(cr, {1, 1, 1}, 0.45);
}

void discShadow(cairo_t* cr, double x, double y, double r, double alpha) {
    // The shadow is r wide and 0.35·r tall, and its radial fill fades to fully transparent at
    // radius r.
    ellipsePath(cr, x, y, r, r * 0.35);
    fillRadial(cr, x, y, r, {0, 0, 0}, alpha, {0, 0, 0}, 0.0);
}

void roundCaps(cairo_t* cr) {
    // These settings stay on the context for every later stroke, because nothing here saves or
    // restores them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void anchorShape(cairo_t* cr, double x, double y, double s, Rgb ink) {
    // Every part scales from s, and the base line width is 12% of it. Each strokeWith uses up the
    // path, which lets each part take its own width.
    double line = s * 0.12;
    roundCaps(cr);
    circlePath(cr, x, y - s * 0.36, s * 0.1);  // the ring on top
    strokeWith(cr, ink, line * 0.85);
    cairo_move_to(cr, x, y - s * 0.26);  // the shank
    cairo_line_to(cr, x, y + s * 0.44);
    strokeWith(cr, ink, line);
    cairo_move_to(cr, x - s * 0.2, y - s * 0.14);  // the stock
    cairo_line_to(cr, x + s * 0.2, y - s * 0.14);
    strokeWith(cr, ink, line * 0.9);
    cairo_new_sub_path(cr);  // the arms
    // Decreasing the angle from 0.95π to 0.05π passes through π/2, which is downward on screen, so
    // the arms curve below the centre.
    cairo_arc_negative(cr, x, y + s * 0.06, s * 0.38, kPi * 0.95, kPi * 0.05);
    strokeWith(cr, ink, line);
    for (int side : {-1, 1}) {  // the flukes
        // side = −1 and +1 mirror one fluke across the shank. fx sits at ±0.38·s, the same radius
        // as the arms' arc, so each fluke meets an arm's end.
        double fx = x + side * s * 0.38, fy = y + s * 0.08;
        polygonPath(cr, {{fx - side * s * 0.02, fy - s * 0.14}, {fx + side * s * 0.08, fy + s * 0.04}, {fx - side * s * 0.12, fy + s * 0.03}});
        fillWith(cr, ink);
    }
}

void icePick(cairo_t* cr, double x, double y, double s) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The rotation is 0.6 rad (about 34°) clockwise on screen. The handle and head are drawn about
    // the origin and then moved into place, and the restore leaves the caller's matrix unchanged.
    cairo_rotate(cr, 0.6);
    roundedRectPath(cr, -s * 0.04, -s * 0.05, s * 0.08, s * 0.44, s * 0.03);
    fillWith(cr, hex(0xB9804A));
    polygonPath(cr, {{-s * 0.3, -s * 0.02}, {s * 0.0, -s * 0.12}, {s * 0.22, -s * 0.08}, {s * 0.2, 0.0}, {0, -s * 0.02}});
    // The gradient runs from −0.12·s to 0 in the rotated space, so the head shades from light at
    // its top edge to dark at the handle.
    fillVertical(cr, -s * 0.12, 0, grey(0.85), grey(0.55));
    cairo_restore(cr);
}

void medal(cairo_t* cr, double x, double y, double r, Rgb metal) {
    // The outer disc is darkened to 0.8 and serves as the rim, and the inner face covers 78% of
    // the radius. The star is drawn twice, a dark copy slightly lower and a light copy up and to
    // the left, which gives an embossed edge.
    glossyDisc(cr, x, y, r, shade(metal, 0.8));
    circlePath(cr, x, y, r * 0.78);
    fillVertical(cr, y - r, y + r, shade(metal, 1.3), shade(metal, 0.9));
    starPath(cr, x, y + r * 0.03, r * 0.5, r * 0.22, 5);
    fillWith(cr, shade(metal, 0.7));
    starPath(cr, x - r * 0.03, y - r * 0.02, r * 0.5, r * 0.22, 5);
    fillWith(cr, shade(metal, 1.45));
}

// The same name and salt always give the same value in [0, 1), and changing the salt gives another
// value from the same name.
double nameUnit(const std::string& name, unsigned salt) { return hashUnit(nameHash(name), salt); }

}  // namespace assetgen::art

// The zezu: plain dots and their rings, the special kinds, the colour-blind symbols. Tintable
// pictures are white and greys (the theme gives the colour); the kinds the game never tints
// carry their own colours.
#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

// A tintable ball: white at the upper left, a light grey rim, a soft highlight.
void tintBall(cairo_t* cr, double x, double y, double r) {
    circlePath(cr, x, y, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - 0.3 * r, y - 0.35 * r, 0.05 * r, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.75, 0.95, 0.95, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.84, 0.84, 0.84);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A faint dark edge keeps light zezu apart from light boards and dark ones from dark boards.
void ballEdge(cairo_t* cr, double x, double y, double r) {
    circlePath(cr, x, y, r - 0.4);
    strokeWith(cr, grey(0.0), 0.8, 0.28);
}

void paintDot(cairo_t* cr, const Picture& p) {
    tintBall(cr, p.cx(), p.cy(), p.side() / 2 - 0.6);
    ballEdge(cr, p.cx(), p.cy(), p.side() / 2 - 0.6);
}

// The big dot takes two hits: a second ring inside the ball tells it apart.
void paintDotBig(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - 0.6;
    tintBall(cr, p.cx(), p.cy(), r);
    ballEdge(cr, p.cx(), p.cy(), r);
    circlePath(cr, p.cx(), p.cy(), r * 0.62);
    strokeWith(cr, grey(0.8), std::max(p.pixel(), r * 0.09));
    circlePath(cr, p.cx(), p.cy(), r * 0.62 - r * 0.09);
    strokeWith(cr, grey(1.0), std::max(p.pixel(), r * 0.05), 0.9);
}

// The touch-over ring: grows from a quarter to full size while it fades.
void paintDotRadius(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2;
    circlePath(cr, p.cx(), p.cy(), r - 1.6);
    strokeWith(cr, grey(1.0), 2.4);
    circlePath(cr, p.cx(), p.cy(), r - 1.6);
    fillWith(cr, grey(1.0), 0.18);
}

// The highlight: a soft halo, brightest just outside the dot's edge.
void paintDotHighlight(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2;
    circlePath(cr, p.cx(), p.cy(), r);
    cairo_pattern_t* g = cairo_pattern_create_radial(p.cx(), p.cy(), 0, p.cx(), p.cy(), r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The blank dot is a ring: the chain's colour fills it only while it is part of a chain.
void paintBlankDot(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - 0.6;
    double band = r * 0.26;
    circlePath(cr, p.cx(), p.cy(), r - band / 2);
    strokeWith(cr, grey(1.0), band);
    circlePath(cr, p.cx(), p.cy(), r - band);
    strokeWith(cr, grey(0.82), std::max(p.pixel(), band * 0.18));
}

void paintAnchorIcon(cairo_t* cr, const Picture& p) {
    // A light rim just outside the black 26-point body keeps the anchor visible on dark worlds.
    circlePath(cr, p.cx(), p.cy(), 13.4);
    strokeWith(cr, grey(0.85), 1.0, 0.7);
    double s = p.side() * 0.58;
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.7);
    anchorShape(cr, p.cx(), p.cy(), s, {0, 0, 0});  // a shadow keeps it readable on light art too
    cairo_restore(cr);
    cairo_push_group(cr);
    anchorShape(cr, p.cx(), p.cy(), s, grey(1.0));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1.0);
}

// One magnet half: a horseshoe whose poles point up (the top of the picture). Two magnets that
// point at each other close into one ring.
void paintMagnetDot(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - 0.6;
    double x = p.cx(), y = p.cy();
    glossyDisc(cr, x, y, r, hex(0x2E3440));
    circlePath(cr, x, y, r - 0.5);
    strokeWith(cr, grey(0.85), 1.0, 0.7);
    double outer = r * 0.66, inner = r * 0.3;
    double top = y - r * 0.62, bend = y + r * 0.05;
    // body of the horseshoe: red, U-shaped
    cairo_new_path(cr);
    cairo_move_to(cr, x - outer, top);
    cairo_line_to(cr, x - outer, bend);
    cairo_arc_negative(cr, x, bend, outer, kPi, 0);
    cairo_line_to(cr, x + outer, top);
    cairo_line_to(cr, x + inner, top);
    cairo_line_to(cr, x + inner, bend);
    cairo_arc(cr, x, bend, inner, 0, kPi);
    cairo_line_to(cr, x - inner, top);
    cairo_close_path(cr);
    fillVertical(cr, top, y + r, hex(0xF0525F), hex(0xB8283A));
    // the poles: silver tips
    double tip = r * 0.26;
    for (int side : {-1, 1}) {
        double left = side < 0 ? x - outer : x + inner;
        cairo_rectangle(cr, left, top, outer - inner, tip);
        fillVertical(cr, top, top + tip, grey(0.98), grey(0.72));
    }
    // two spark lines above the poles show which way it points
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        double px = x + side * (inner + outer) / 2;
        cairo_move_to(cr, px, top - r * 0.08);
        cairo_line_to(cr, px, top - r * 0.2);
        strokeWith(cr, grey(1.0), r * 0.08, 0.85);
    }
}

// The shuffle dot: four colours of the board turning round, with two curved arrows.
void paintShuffleDot(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - p.side() * 0.025;
    double x = p.cx(), y = p.cy();
    const Rgb quarters[] = {hex(0xA4547D), hex(0x718DBF), hex(0x77C298), hex(0xFECD6C)};
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_arc(cr, x, y, r, -kPi / 2 + i * kPi / 2, i * kPi / 2);
        cairo_close_path(cr);
        fillWith(cr, quarters[i]);
    }
    circlePath(cr, x, y, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(x - 0.3 * r, y - 0.35 * r, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.18);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // two arrows chasing each other round the centre
    double ar = r * 0.52, line = r * 0.15;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        double start = -kPi * 0.85 + i * kPi, end = start + kPi * 0.62;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, ar, start, end);
        strokeWith(cr, grey(1.0), line);
        double hx = x + ar * std::cos(end), hy = y + ar * std::sin(end);
        double tx = -std::sin(end), ty = std::cos(end);  // direction of travel
        double nx = std::cos(end), ny = std::sin(end);
        double head = r * 0.26;
        polygonPath(cr, {{hx + tx * head, hy + ty * head}, {hx + nx * head * 0.75, hy + ny * head * 0.75},
                         {hx - nx * head * 0.75, hy - ny * head * 0.75}});
        fillWith(cr, grey(1.0));
    }
    circlePath(cr, x, y, r);
    strokeWith(cr, grey(1.0), std::max(p.pixel(), r * 0.06), 0.9);
}

// The frozen overlay of a fire dot (the game tints it ice blue): a cracked ice crystal.
void paintFrozenFire(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - 0.5;
    double x = p.cx(), y = p.cy();
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        double a = -kPi / 2 + i * kPi / 3;
        double rr = r * (i % 2 == 0 ? 1.0 : 0.93);
        if (i == 0) {
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        } else {
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        }
    }
    cairo_close_path(cr);
    fillVertical(cr, y - r, y + r, grey(1.0), grey(0.8), 0.9);
    // facets and frost lines
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        double a = -kPi / 2 + i * kPi / 3;
        cairo_move_to(cr, x - r * 0.8 * std::cos(a), y - r * 0.8 * std::sin(a));
        cairo_line_to(cr, x + r * 0.8 * std::cos(a), y + r * 0.8 * std::sin(a));
    }
    strokeWith(cr, grey(1.0), r * 0.09);
    for (int i = 0; i < 6; ++i) {
        double a = -kPi / 2 + i * kPi / 3;
        double bx = x + r * 0.5 * std::cos(a), by = y + r * 0.5 * std::sin(a);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + r * 0.22 * std::cos(a + s * 0.8), by + r * 0.22 * std::sin(a + s * 0.8));
        }
    }
    strokeWith(cr, grey(1.0), r * 0.06);
    ellipsePath(cr, x - r * 0.3, y - r * 0.45, r * 0.3, r * 0.14);
    fillWith(cr, grey(1.0), 0.8);
}

// The star of a star ball (tinted yellow by the game, over a small white disc): a plump star.
void paintStarBall(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - 0.5;
    starPath(cr, p.cx(), p.cy() + r * 0.06, r, r * 0.5, 5);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.9));
}

// ---- colour-blind symbols: white shapes with a dark outline, readable on any dot colour ----

void outlined(cairo_t* cr, const Picture& p) {
    double width = std::max(1.0, p.side() * 0.1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, {0.1, 0.1, 0.14}, 0.85);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    fillWith(cr, grey(1.0));
}

void paintPlus(cairo_t* cr, const Picture& p) {
    double s = p.side(), a = s * 0.34, t = s * 0.12;
    polygonPath(cr, {{p.cx() - t, p.cy() - a}, {p.cx() + t, p.cy() - a}, {p.cx() + t, p.cy() - t}, {p.cx() + a, p.cy() - t},
                     {p.cx() + a, p.cy() + t}, {p.cx() + t, p.cy() + t}, {p.cx() + t, p.cy() + a}, {p.cx() - t, p.cy() + a},
                     {p.cx() - t, p.cy() + t}, {p.cx() - a, p.cy() + t}, {p.cx() - a, p.cy() - t}, {p.cx() - t, p.cy() - t}});
    outlined(cr, p);
}

void paintLines(cairo_t* cr, const Picture& p) {
    double s = p.side(), a = s * 0.32, t = s * 0.06;
    for (int i = -1; i <= 1; ++i) {
        double yy = p.cy() + i * s * 0.27;
        roundedRectPath(cr, p.cx() - a, yy - t, 2 * a, 2 * t, t * 0.5);
    }
    outlined(cr, p);
}

void paintMinus(cairo_t* cr, const Picture& p) {
    double s = p.side(), a = s * 0.34, t = s * 0.12;
    roundedRectPath(cr, p.cx() - a, p.cy() - t, 2 * a, 2 * t, t * 0.4);
    outlined(cr, p);
}

void paintTriangle(cairo_t* cr, const Picture& p) {
    double s = p.side();
    polygonPath(cr, {{p.cx(), p.cy() - s * 0.34}, {p.cx() + s * 0.36, p.cy() + s * 0.28}, {p.cx() - s * 0.36, p.cy() + s * 0.28}});
    outlined(cr, p);
}

void paintSquare(cairo_t* cr, const Picture& p) {
    double s = p.side(), a = s * 0.29;
    roundedRectPath(cr, p.cx() - a, p.cy() - a, 2 * a, 2 * a, s * 0.04);
    outlined(cr, p);
}

// ---- animated kinds ----

// Bomb: a round bomb with a lit fuse, drawn over the grey body disc, and a pulse ring that grows
// and fades over the run. Everything stays inside the 36-point piece.
void paintBombPulse(cairo_t* cr, const Picture& p) {
    double x = p.cx(), y = p.cy();
    double t = p.phase();
    // pulse ring
    double ringR = 11.0 + 6.5 * t;
    circlePath(cr, x, y, ringR);
    strokeWith(cr, grey(1.0), 2.2 * (1.0 - t) + 0.4, 0.85 * (1.0 - t));
    // bomb body
    double br = 7.6;
    double by = y + 1.6;
    circlePath(cr, x, by, br);
    fillWith(cr, grey(1.0));
    ellipsePath(cr, x - br * 0.35, by - br * 0.4, br * 0.32, br * 0.18);
    fillWith(cr, grey(0.75));
    // fuse cap and fuse
    roundedRectPath(cr, x + 2.2, by - br - 1.2, 4.0, 3.0, 0.8);
    cairo_save(cr);
    cairo_translate(cr, 0, 0);
    fillWith(cr, grey(0.9));
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x + 4.2, by - br - 1.0);
    cairo_curve_to(cr, x + 5.5, by - br - 4.0, x + 7.5, by - br - 3.0, x + 8.0, by - br - 5.0);
    strokeWith(cr, grey(0.9), 1.1);
    // the spark flickers: its size follows the frame
    double spark = 1.6 + 1.2 * (0.5 + 0.5 * std::sin(t * 2 * kPi * 5));
    starPath(cr, x + 8.0, by - br - 5.0, spark, spark * 0.4, 6, t * kPi * 3);
    fillWith(cr, grey(1.0));
}

// Fire: tongues of flame over the red body, flickering through the run (the loop is seamless).
void paintFireDot(cairo_t* cr, const Picture& p) {
    double x = p.cx(), y = p.cy() + 2.0;
    double t = p.phase() * 2 * kPi;
    auto flame = [&](double scale, Rgb base, Rgb tip, double alpha) {
        cairo_new_path(cr);
        const int tongues = 5;
        double baseR = 11.5 * scale;
        cairo_move_to(cr, x - baseR, y + 2.0 * scale);
        for (int i = 0; i < tongues; ++i) {
            double u0 = static_cast<double>(i) / tongues, u1 = (i + 1.0) / tongues;
            double xm = x - baseR + 2 * baseR * (u0 + u1) / 2;
            double centre = 1.0 - std::fabs((u0 + u1) - 1.0);  // 1 in the middle
            double height = (9.0 + 9.5 * centre) * scale;
            double sway = 1.6 * std::sin(t * 3 + i * 1.7) * scale;
            height += 2.2 * std::sin(t * 4 + i * 2.3) * scale;
            double x1 = x - baseR + 2 * baseR * u1;
            cairo_curve_to(cr, xm - 2.0 * scale, y - height * 0.4, xm + sway - 1.0 * scale, y - height * 0.8, xm + sway, y - height);
            cairo_curve_to(cr, xm + sway + 1.0 * scale, y - height * 0.7, xm + 2.0 * scale, y - height * 0.3, x1, y - 2.0 * scale * (1 - centre));
        }
        cairo_curve_to(cr, x + baseR, y + 8 * scale, x - baseR, y + 8 * scale, x - baseR, y + 2.0 * scale);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y - 20 * scale, 0, y + 6 * scale);
        cairo_pattern_add_color_stop_rgba(g, 0, tip.r, tip.g, tip.b, alpha);
        cairo_pattern_add_color_stop_rgba(g, 1, base.r, base.g, base.b, alpha);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    };
    flame(1.0, hex(0xE8452C), hex(0xFF9A3D), 0.9);
    flame(0.66, hex(0xFF8A2A), hex(0xFFD35A), 0.95);
    flame(0.36, hex(0xFFE27A), hex(0xFFF6C8), 1.0);
}

// Dynamite: the dot's body as a bundle of sticks with a burning fuse; the spark spins and the
// fuse sways through the run. White and greys: the game tints it with the dot's colour.
void paintDynamite(cairo_t* cr, const Picture& p) {
    double x = p.cx(), y = p.cy() + 1.5;
    double t = p.phase() * 2 * kPi;
    const double stickW = 6.4, stickH = 20.0;
    for (int i = -1; i <= 1; ++i) {
        double sx = x + i * (stickW + 0.3) - stickW / 2;
        double sy = y - stickH / 2 + (i == 0 ? -1.2 : 0.6);
        roundedRectPath(cr, sx, sy, stickW, stickH, 2.2);
        cairo_pattern_t* g = cairo_pattern_create_linear(sx, 0, sx + stickW, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.86, 0.86);
        cairo_pattern_add_color_stop_rgb(g, 0.35, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.8, 0.8);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // the band round the bundle
    roundedRectPath(cr, x - 10.5, y + 2.2, 21.0, 3.4, 1.0);
    fillWith(cr, grey(0.55));
    // fuse from the middle stick, swaying
    double sway = 1.4 * std::sin(t);
    double fx = x + 6.5 + sway, fy = y - stickH / 2 - 5.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y - stickH / 2 - 1.2);
    cairo_curve_to(cr, x + 0.5, fy - 1.0, x + 4.0 + sway, fy + 3.0, fx, fy);
    strokeWith(cr, grey(0.45), 1.3);
    double spark = 2.4 + 1.0 * (0.5 + 0.5 * std::sin(t * 6));
    starPath(cr, fx, fy, spark, spark * 0.38, 8, t * 2);
    fillWith(cr, grey(1.0));
    circlePath(cr, fx, fy, 0.9);
    fillWith(cr, grey(0.8));
}

// Portal jump: the dot spirals into a point (frame 0 whole, the last frame nearly gone).
void paintDotTeleport(cairo_t* cr, const Picture& p) {
    double x = p.cx(), y = p.cy();
    double u = p.frames() > 1 ? static_cast<double>(p.frame()) / (p.frames() - 1) : 0.0;
    double r = 12.6 * (1.0 - 0.85 * u);
    circlePath(cr, x, y, r);
    fillWith(cr, grey(1.0), 1.0 - 0.5 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 3; ++arm) {
        double start = arm * 2 * kPi / 3 + u * kPi * 1.5;
        cairo_new_path(cr);
        for (int k = 0; k <= 16; ++k) {
            double s = k / 16.0;
            double a = start + s * kPi * 0.9;
            double rr = r + (2.0 + 14.0 * u) * s * 0.5 + 1.0;
            double px = x + rr * std::cos(a), py = y + rr * std::sin(a);
            if (k == 0) {
                cairo_move_to(cr, px, py);
            } else {
                cairo_line_to(cr, px, py);
            }
        }
        strokeWith(cr, grey(1.0), 1.8 * (1.0 - 0.6 * u), 0.9 - 0.5 * u);
    }
}

}  // namespace

void addZezuPainters(PainterTable& table) {
    table.add("dot.png", paintDot);
    table.add("dotBig.png", paintDotBig);
    table.add("dotRadius.png", paintDotRadius);
    table.add("dotHighlight.png", paintDotHighlight);
    table.add("blankDot.png", paintBlankDot);
    table.add("anchorIcon.png", paintAnchorIcon);
    table.add("magnetDot.png", paintMagnetDot);
    table.add("shuffleDot.png", paintShuffleDot);
    table.add("ShuffleDot.png", paintShuffleDot);
    table.add("frozen-fire.png", paintFrozenFire);
    table.add("starBall.png", paintStarBall);
    table.add("purple_plus.png", paintPlus);
    table.add("blue_lines.png", paintLines);
    table.add("red_minus.png", paintMinus);
    table.add("green_triangle.png", paintTriangle);
    table.add("yellow_square.png", paintSquare);
    table.addPrefix("bombPulse_", paintBombPulse);
    table.addPrefix("FireDot_", paintFireDot);
    table.addPrefix("Dynamite_", paintDynamite);
    table.addPrefix("DotTeleport_", paintDotTeleport);
}

}  // namespace assetgen::art

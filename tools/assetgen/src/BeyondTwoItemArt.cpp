// The beyond-two band's pieces whose shapes the game's motion depends on: the penrose beam (a
// stencil and the conveyor's segments), its extra shape and the static triangle made of three
// beams, the escalator's stairs (a pattern that repeats every step the stairs travel) and its mask,
// the thin sides around the triangle, the square and teardrop the band tints (drawn white), and the
// black holes its ripples rise from.
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

// The beam's pointed ends run along the conveyor's step (13.5395, -23.3296): half a beam's
// thickness up, one step's x across.
constexpr double kBeamTip = 13.5395;

// A long hexagon with pointed ends, centred at the origin, w by h points.
void beamPath(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, -w / 2, 0);
    cairo_line_to(cr, -w / 2 + kBeamTip, -h / 2);
    cairo_line_to(cr, w / 2 - kBeamTip, -h / 2);
    cairo_line_to(cr, w / 2, 0);
    cairo_line_to(cr, w / 2 - kBeamTip, h / 2);
    cairo_line_to(cr, -w / 2 + kBeamTip, h / 2);
    cairo_close_path(cr);
}

void penroseBaseShape(cairo_t* cr, const Picture& p) {
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    beamPath(cr, p.w, p.h);
    fillKeep(cr, {1, 1, 1});
    cairo_restore(cr);
    // A faint rim, so neighbouring segments of one tint still part.
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    beamPath(cr, p.w - 2, p.h - 2);
    cairo_restore(cr);
    strokeWith(cr, grey(0.82), 1.2);
}

void penroseExtraShape(cairo_t* cr, const Picture& p) {
    // A wedge that fills the beam's pointed end as it swings home.
    polygonPath(cr, {{0, p.h}, {p.w - kBeamTip * p.w / 27.1, p.h}, {p.w, 0}, {kBeamTip * p.w / 27.1, 0}});
    fillWith(cr, grey(0.94));
}

void penroseTriangle(cairo_t* cr, const Picture& p) {
    // The three beams as the animated figure lays them (its scale of 0.91), y up about the centre.
    struct Beam {
        double rotation, x, y;
        Rgb colour;
    };
    const Beam beams[] = {{0, -12.862525, 90.73548, hex(0xB4B49D)},
                          {120, 59.7821, 11.76895, hex(0x7F8070)},
                          {-120, -44.857407, -11.8731, hex(0xCFD3B4)}};
    const double figureScale = 0.91;
    for (const Beam& beam : beams) {
        cairo_save(cr);
        cairo_translate(cr, p.cx() + beam.x * figureScale, p.cy() - beam.y * figureScale);
        cairo_rotate(cr, beam.rotation * kPi / 180.0);  // clockwise on screen, as the game turns
        cairo_scale(cr, figureScale, figureScale);
        beamPath(cr, 250.2, 46.66);
        fillKeep(cr, beam.colour);
        strokeWith(cr, shade(beam.colour, 0.7), 1.0);
        cairo_restore(cr);
    }
}

// One step every 22 points: a light tread over a darker riser, the rails at both sides.
constexpr double kStairStep = 22.0;

void stairs(cairo_t* cr, const Picture& p) {
    const Rgb metal = hex(0x657EBD);
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillWith(cr, shade(metal, 0.7));
    for (double y = 0; y < p.h; y += kStairStep) {
        cairo_rectangle(cr, 0, y, p.w, kStairStep * 0.55);
        fillVertical(cr, y, y + kStairStep * 0.55, shade(metal, 1.35), metal);
        cairo_rectangle(cr, 0, y + kStairStep * 0.55, p.w, 1.0);
        fillWith(cr, hex(0xF8CE85), 0.8);
    }
    cairo_rectangle(cr, 0, 0, p.w * 0.08, p.h);
    cairo_rectangle(cr, p.w * 0.92, 0, p.w * 0.08, p.h);
    fillWith(cr, hex(0x491B3B));
}

void stairsMask(cairo_t* cr, const Picture& p) {
    roundedRectPath(cr, 0, 0, p.w, p.h, p.w * 0.2);
    fillWith(cr, {1, 1, 1});
}

void triangleSide(cairo_t* cr, const Picture& p) {
    roundedRectPath(cr, 0, 0, p.w, p.h, p.h / 2);
    fillWith(cr, hex(0xF2D8EC), 0.9);
}

// The band tints these with its own colours: drawn white with a soft shade.
void tintedSquare(cairo_t* cr, const Picture& p) {
    roundedRectPath(cr, p.w * 0.05, p.h * 0.05, p.w * 0.9, p.h * 0.9, p.side() * 0.12);
    fillVertical(cr, 0, p.h, {1, 1, 1}, grey(0.85));
}

void tintedTeardrop(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.cx(), p.h * 0.04);
    cairo_curve_to(cr, p.w * 0.95, p.h * 0.5, p.w * 0.95, p.h * 0.96, p.cx(), p.h * 0.96);
    cairo_curve_to(cr, p.w * 0.05, p.h * 0.96, p.w * 0.05, p.h * 0.5, p.cx(), p.h * 0.04);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, {1, 1, 1}, grey(0.85));
}

// A thin line of the band's path, each letter its own pattern.
void pathLine(cairo_t* cr, const Picture& p) {
    const char letter = p.spec.name.size() > 8 ? p.spec.name[8] : 'A';
    const Rgb ink = hex(0xF2D8EC);
    if (letter == 'B' || letter == 'D') {
        // Dashes.
        for (double x = 0; x < p.w; x += p.h * 3) cairo_rectangle(cr, x, p.h * 0.25, p.h * 1.8, p.h * 0.5);
        fillWith(cr, ink, 0.85);
    } else if (letter == 'C' || letter == 'F') {
        // Dots.
        for (double x = p.h / 2; x < p.w; x += p.h * 1.6) circlePath(cr, x, p.cy(), p.h * 0.4);
        fillWith(cr, ink, 0.85);
    } else {
        roundedRectPath(cr, 0, p.h * 0.3, p.w, p.h * 0.4, p.h * 0.2);
        fillWith(cr, ink, 0.85);
    }
}

// A hole in space: round, its black core fading through a purple rim into nothing at the edge of
// its circle (the picture's corners stay clear), a few arcs swirling into it.
void blackHole(cairo_t* cr, const Picture& p) {
    const double r = p.side() / 2;
    const Rgb core = hex(0x05030A), rim = hex(0x4B1B3B);
    circlePath(cr, p.cx(), p.cy(), r);
    cairo_pattern_t* depth = cairo_pattern_create_radial(p.cx(), p.cy(), 0, p.cx(), p.cy(), r);
    cairo_pattern_add_color_stop_rgba(depth, 0.0, core.r, core.g, core.b, 1.0);
    cairo_pattern_add_color_stop_rgba(depth, 0.45, core.r, core.g, core.b, 0.95);
    cairo_pattern_add_color_stop_rgba(depth, 0.7, rim.r, rim.g, rim.b, 0.6);
    cairo_pattern_add_color_stop_rgba(depth, 1.0, rim.r, rim.g, rim.b, 0.0);
    cairo_set_source(cr, depth);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
    roundCaps(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, p.cx(), p.cy(), r * (0.3 + 0.14 * i), i * 1.6, i * 1.6 + kPi * 0.9);
        strokeWith(cr, hex(0xD871B0), r * 0.035, 0.5 - 0.1 * i);
    }
}

}  // namespace

void addBeyondTwoItemPainters(PainterTable& table) {
    table.add("bw2_blackHoleBackground.png", blackHole);
    table.add("bw2_penroseBaseShape.png", penroseBaseShape);
    table.add("bw2_penroseExtraShape.png", penroseExtraShape);
    table.add("bw2_penroseTriangle.png", penroseTriangle);
    table.add("bw2_stairs.png", stairs);
    table.add("bw2_stairsMask.png", stairsMask);
    table.add("bw2_triangleSide.png", triangleSide);
    table.add("bw2_square.png", tintedSquare);
    table.add("bw2_teardrop.png", tintedTeardrop);
    table.addPrefix("bw2_line", pathLine);
}

}  // namespace assetgen::art

// Controls and icons of the interface: buttons, toggles, hearts, stars, medals, ribbons, goal
// and quest icons, the supply crates and power-ups, the mode icons, the logo, the spinner.
#include <algorithm>
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

const Rgb kInk = hex(0x3C4852);     // dark labels
const Rgb kNavy = hex(0x2B3960);
const Rgb kRed = hex(0xE84D60);
const Rgb kBlue = hex(0x718DBF);
const Rgb kGreen = hex(0x77C298);
const Rgb kYellow = hex(0xFECD6C);
const Rgb kPurple = hex(0xA4547D);
const Rgb kGold = hex(0xF2B632);
const Rgb kSilver = hex(0xB9C3CC);
const Rgb kBronze = hex(0xC77B43);
const Rgb kWood = hex(0xB9804A);
const Rgb kIce = hex(0xA5DBE6);
const Rgb kWhite{1, 1, 1};

// ---- shapes used by several icons ----

void bombShape(cairo_t* cr, double x, double y, double r, Rgb body) {
    // The bomb scales entirely with r. It has a body disc at (x, y), a cap up and to the right of
    // the top, a curved fuse, and a seven-point spark at the fuse's end. For r = 30 the cap's box
    // starts at (x + 10.5, y - 33.6) and is 15 by 12, and the spark sits at (x + 33, y - 46.5),
    // outside the body's box.
    glossyDisc(cr, x, y, r, body);
    roundedRectPath(cr, x + r * 0.35, y - r * 1.12, r * 0.5, r * 0.4, r * 0.08);
    fillWith(cr, grey(0.55));
    roundCaps(cr);
    cairo_move_to(cr, x + r * 0.6, y - r * 1.1);
    cairo_curve_to(cr, x + r * 0.8, y - r * 1.5, x + r * 1.05, y - r * 1.3, x + r * 1.1, y - r * 1.55);
    strokeWith(cr, hex(0x8A6A4A), r * 0.14);
    starPath(cr, x + r * 1.1, y - r * 1.55, r * 0.38, r * 0.15, 7);
    fillWith(cr, hex(0xFFC83D));
    circlePath(cr, x + r * 1.1, y - r * 1.55, r * 0.12);
    fillWith(cr, kWhite);
}

void flameShape(cairo_t* cr, double x, double y, double h, Rgb outer, Rgb inner) {
    // a flame `h` tall with its base centre at (x, y)
    auto path = [&](double s) {
        // Each call starts a new path, and every point is measured from the base centre and scaled
        // by s, so path(0.55) is a smaller flame standing on the same base. The bottom's 0.02h dip
        // below y is left unscaled, so both flames reach the same lowest line.
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - h * s);
        cairo_curve_to(cr, x + h * 0.1 * s, y - h * 0.7 * s, x + h * 0.42 * s, y - h * 0.55 * s, x + h * 0.36 * s, y - h * 0.22 * s);
        cairo_curve_to(cr, x + h * 0.32 * s, y, x + h * 0.12 * s, y + h * 0.02, x, y + h * 0.02);
        cairo_curve_to(cr, x - h * 0.12 * s, y + h * 0.02, x - h * 0.36 * s, y, x - h * 0.36 * s, y - h * 0.24 * s);
        cairo_curve_to(cr, x - h * 0.36 * s, y - h * 0.45 * s, x - h * 0.15 * s, y - h * 0.5 * s, x - h * 0.12 * s, y - h * 0.75 * s);
        cairo_curve_to(cr, x - h * 0.02 * s, y - h * 0.8 * s, x, y - h * 0.9 * s, x, y - h * s);
        cairo_close_path(cr);
    };
    path(1.0);
    // The outer flame's gradient spans its full height, from the tip at y - h to the base at y.
    fillVertical(cr, y - h, y, outer, shade(outer, 0.85));
    path(0.55);
    fillWith(cr, inner);
}

void snowflake(cairo_t* cr, double x, double y, double r, Rgb ink, double width) {
    roundCaps(cr);
    // Three full diameters 60 degrees apart make the six arms, and starting at pi/2 makes one arm
    // vertical.
    for (int i = 0; i < 3; ++i) {
        double a = i * kPi / 3 + kPi / 2;
        cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    // Each arm gets two twigs 0.32r long, starting 0.6r out and turned 0.75 radians either side of
    // the arm. All subpaths, arms included, are stroked once at the end with one colour and width.
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3 + kPi / 2;
        double bx = x + r * 0.6 * std::cos(a), by = y + r * 0.6 * std::sin(a);
        for (int s : {-1, 1}) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + r * 0.32 * std::cos(a + s * 0.75), by + r * 0.32 * std::sin(a + s * 0.75));
        }
    }
    strokeWith(cr, ink, width);
}

void iceCube(cairo_t* cr, double x, double y, double s) {
    // The rounded square is traced again after the gradient fill, so the outline is stroked on
    // exactly the filled shape. Two parallel translucent glints follow, the shorter one nearer the
    // top-left corner.
    roundedRectPath(cr, x - s / 2, y - s / 2, s, s, s * 0.2);
    fillVertical(cr, y - s / 2, y + s / 2, hex(0xDDF4FA), hex(0x7CC4DA));
    roundedRectPath(cr, x - s / 2, y - s / 2, s, s, s * 0.2);
    strokeWith(cr, hex(0x4F9DB8), s * 0.06);
    roundCaps(cr);
    cairo_move_to(cr, x - s * 0.28, y + s * 0.05);
    cairo_line_to(cr, x + s * 0.05, y - s * 0.28);
    cairo_move_to(cr, x - s * 0.25, y + s * 0.25);
    cairo_line_to(cr, x + s * 0.25, y - s * 0.25);
    strokeWith(cr, kWhite, s * 0.08, 0.9);
}

void crate(cairo_t* cr, double x, double y, double s) {
    roundedRectPath(cr, x - s / 2, y - s / 2, s, s, s * 0.08);
    fillVertical(cr, y - s / 2, y + s / 2, shade(kWood, 1.15), shade(kWood, 0.85));
    roundedRectPath(cr, x - s / 2, y - s / 2, s, s, s * 0.08);
    strokeWith(cr, shade(kWood, 0.55), s * 0.07);
    cairo_rectangle(cr, x - s * 0.36, y - s * 0.36, s * 0.72, s * 0.72);
    strokeWith(cr, shade(kWood, 0.6), s * 0.05);
    // The diagonal brace is stroked twice along the same line, first wide and dark and then narrow
    // and light, so a lit strip runs down a darker plank. In the other order the dark stroke would
    // hide the light one.
    cairo_move_to(cr, x - s * 0.36, y + s * 0.36);
    cairo_line_to(cr, x + s * 0.36, y - s * 0.36);
    strokeWith(cr, shade(kWood, 0.6), s * 0.09);
    cairo_move_to(cr, x - s * 0.36, y + s * 0.36);
    cairo_line_to(cr, x + s * 0.36, y - s * 0.36);
    strokeWith(cr, shade(kWood, 1.2), s * 0.04);
}

// ---- buttons and controls ----

// The card buttons' icons are white glyphs on nothing: the buttons tint them (grey on the small
// light button) and lay them on their own coloured bands.
void chevron(cairo_t* cr, const Picture& p, double pointing) {
    // A pointing value of -1 mirrors the shape. For s = 100 and pointing = 1 the stroke runs from
    // (cx - 10, cy - 24) to the tip at (cx + 14, cy) and back to (cx - 10, cy + 24). With -1 the
    // tip moves to cx - 14. Round joins keep the tip from becoming a sharp mitre.
    double s = p.side();
    roundCaps(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, p.cx() - pointing * s * 0.1, p.cy() - s * 0.24);
    cairo_line_to(cr, p.cx() + pointing * s * 0.14, p.cy());
    cairo_line_to(cr, p.cx() - pointing * s * 0.1, p.cy() + s * 0.24);
    strokeWith(cr, kWhite, s * 0.12);
}

void paintBackLarge(cairo_t* cr, const Picture& p) { chevron(cr, p, -1.0); }

void paintNextLarge(cairo_t* cr, const Picture& p) { chevron(cr, p, 1.0); }

void paintReplayLarge(cairo_t* cr, const Picture& p) {
    // The arc runs clockwise on screen from -0.3 pi to 1.45 pi, 1.75 pi of the circle, which
    // leaves a gap. cairo_new_path stops cairo_arc from joining a line from any earlier current
    // point.
    double s = p.side(), r = s * 0.24;
    roundCaps(cr);
    cairo_new_path(cr);
    cairo_arc(cr, p.cx(), p.cy(), r, -kPi * 0.3, kPi * 1.45);
    strokeWith(cr, kWhite, s * 0.1);
    double a = -kPi * 0.3;
    // The arrowhead is built around the arc's start point. For s = 100, r = 24 and that point is
    // about (cx + 14.1, cy - 19.4).
    double hx = p.cx() + r * std::cos(a), hy = p.cy() + r * std::sin(a);
    polygonPath(cr, {{hx - s * 0.03, hy - s * 0.17}, {hx + s * 0.16, hy + s * 0.01}, {hx - s * 0.1, hy + s * 0.09}});
    fillWith(cr, kWhite);
}

void paintCloseButton(cairo_t* cr, const Picture& p) {
    // The disc is traced twice, once for the gradient fill and once for the white rim. The cross
    // is two diagonals reaching 0.16s along both axes from the centre, stroked in one call.
    double s = p.side(), r = s / 2 - 1;
    circlePath(cr, p.cx(), p.cy(), r);
    fillVertical(cr, p.cy() - r, p.cy() + r, shade(kRed, 1.15), shade(kRed, 0.85));
    circlePath(cr, p.cx(), p.cy(), r);
    strokeWith(cr, kWhite, s * 0.06);
    roundCaps(cr);
    double a = s * 0.16;
    cairo_move_to(cr, p.cx() - a, p.cy() - a);
    cairo_line_to(cr, p.cx() + a, p.cy() + a);
    cairo_move_to(cr, p.cx() + a, p.cy() - a);
    cairo_line_to(cr, p.cx() - a, p.cy() + a);
    strokeWith(cr, kWhite, s * 0.1);
}

void paintMenuIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    roundCaps(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, p.cx() - s * 0.28, p.cy() + i * s * 0.22);
        cairo_line_to(cr, p.cx() + s * 0.28, p.cy() + i * s * 0.22);
    }
    strokeWith(cr, kWhite, s * 0.12);
}

void paintMoreMenuIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    for (int i = -1; i <= 1; ++i) {
        circlePath(cr, p.cx() + i * s * 0.28, p.cy(), s * 0.09);
        fillWith(cr, kWhite);
    }
}

void paintMiscIcon(cairo_t* cr, const Picture& p) {
    // a gear
    double s = p.side(), x = p.cx(), y = p.cy();
    // The outline is 16 arcs of pi/8 each, alternating between radius 0.42s for tooth tops and
    // 0.32s for gaps. cairo_arc adds a straight line from each arc's end to the next arc's start,
    // and those radial lines form the teeth's flanks.
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
        double r = (i % 2 == 0) ? s * 0.42 : s * 0.32;
        cairo_arc(cr, x, y, r, a0, a1);
    }
    cairo_close_path(cr);
    // The hub is a second subpath of the same path, so the even-odd rule leaves it empty instead
    // of filling over it.
    circlePath(cr, x, y, s * 0.14);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWith(cr, kWhite);
    // The fill rule is state of the context, so it is set back to winding for whatever is drawn
    // next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void paintSearchIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    roundCaps(cr);
    // The handle starts 0.17s along each axis from the lens centre, about 0.24s away, which lies
    // inside the ring's 0.1s-wide stroke so that the two join.
    circlePath(cr, p.cx() - s * 0.08, p.cy() - s * 0.08, s * 0.22);
    strokeWith(cr, kWhite, s * 0.1);
    cairo_move_to(cr, p.cx() + s * 0.09, p.cy() + s * 0.09);
    cairo_line_to(cr, p.cx() + s * 0.32, p.cy() + s * 0.32);
    strokeWith(cr, kWhite, s * 0.13);
}

void paintShareIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    // The three nodes are a (top right), b (middle left) and c (bottom right). The lines a–b–c are
    // stroked first so that the filled nodes cover their ends.
    double ax = p.cx() + s * 0.22, ay = p.cy() - s * 0.24, bx = p.cx() - s * 0.24, by = p.cy(), cx = p.cx() + s * 0.22, cy = p.cy() + s * 0.24;
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, cx, cy);
    strokeWith(cr, kWhite, s * 0.07);
    for (auto [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{cx, cy}}) {
        circlePath(cr, x, y, s * 0.12);
        fillWith(cr, kWhite);
    }
}

void paintSoundtrackIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    // Two elliptical note heads are drawn, the right one higher. The first stroke runs up the left
    // stem, across the top beam and down the right stem, and the second, thicker stroke adds a
    // parallel lower beam.
    ellipsePath(cr, p.cx() - s * 0.16, p.cy() + s * 0.22, s * 0.13, s * 0.1);
    fillWith(cr, kWhite);
    ellipsePath(cr, p.cx() + s * 0.22, p.cy() + s * 0.14, s * 0.13, s * 0.1);
    fillWith(cr, kWhite);
    cairo_move_to(cr, p.cx() - s * 0.05, p.cy() + s * 0.22);
    cairo_line_to(cr, p.cx() - s * 0.05, p.cy() - s * 0.28);
    cairo_line_to(cr, p.cx() + s * 0.33, p.cy() - s * 0.36);
    cairo_line_to(cr, p.cx() + s * 0.33, p.cy() + s * 0.14);
    strokeWith(cr, kWhite, s * 0.07);
    cairo_move_to(cr, p.cx() - s * 0.05, p.cy() - s * 0.16);
    cairo_line_to(cr, p.cx() + s * 0.33, p.cy() - s * 0.24);
    strokeWith(cr, kWhite, s * 0.1);
}

void paintPostcardsIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    // The card is drawn about its own centre: the translation and the -0.15 radian rotation tilt
    // it, and cairo_restore undoes both for later drawing.
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    cairo_rotate(cr, -0.15);
    roundedRectPath(cr, -s * 0.38, -s * 0.26, s * 0.76, s * 0.52, s * 0.05);
    fillWith(cr, kWhite);
    roundedRectPath(cr, -s * 0.33, -s * 0.21, s * 0.34, s * 0.42, s * 0.03);
    fillVertical(cr, -s * 0.21, s * 0.21, hex(0x7BBDC9), hex(0x2CAC75));
    cairo_rectangle(cr, s * 0.17, -s * 0.2, s * 0.12, s * 0.14);
    fillWith(cr, kRed);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, s * 0.06, s * (0.0 + 0.08 * i));
        cairo_line_to(cr, s * 0.3, s * (0.0 + 0.08 * i));
    }
    strokeWith(cr, grey(0.6), s * 0.03);
    cairo_restore(cr);
}

void paintQuestIcon(cairo_t* cr, const Picture& p) {
    // a flag on a pole
    double s = p.side();
    // The pole is stroked first. The flag's wavy top and bottom edges are joined by a straight fly
    // edge at cx + 0.34s and closed back against the pole.
    roundCaps(cr);
    cairo_move_to(cr, p.cx() - s * 0.22, p.cy() + s * 0.38);
    cairo_line_to(cr, p.cx() - s * 0.22, p.cy() - s * 0.36);
    strokeWith(cr, kWhite, s * 0.08);
    cairo_new_path(cr);
    cairo_move_to(cr, p.cx() - s * 0.2, p.cy() - s * 0.34);
    cairo_curve_to(cr, p.cx(), p.cy() - s * 0.42, p.cx() + s * 0.1, p.cy() - s * 0.24, p.cx() + s * 0.34, p.cy() - s * 0.32);
    cairo_line_to(cr, p.cx() + s * 0.34, p.cy() + s * 0.02);
    cairo_curve_to(cr, p.cx() + s * 0.1, p.cy() + s * 0.1, p.cx(), p.cy() - s * 0.08, p.cx() - s * 0.2, p.cy());
    cairo_close_path(cr);
    fillWith(cr, kWhite);
}

// A white tick on a clear ground, as large as the goal dot it is laid on (corner on corner).
void paintChecked(cairo_t* cr, const Picture& p) {
    double s = p.side();
    roundCaps(cr);
    cairo_move_to(cr, p.cx() - s * 0.22, p.cy() + s * 0.02);
    cairo_line_to(cr, p.cx() - s * 0.05, p.cy() + s * 0.2);
    cairo_line_to(cr, p.cx() + s * 0.25, p.cy() - s * 0.18);
    strokeWith(cr, kWhite, s * 0.12);
}

void paintPowerupInfo(cairo_t* cr, const Picture& p) {
    // The blue disc carries an "i": a dot 0.22s above the centre and a bar from 0.08s above it to
    // 0.28s below it.
    double s = p.side();
    circlePath(cr, p.cx(), p.cy(), s / 2 - 0.5);
    fillWith(cr, kBlue);
    circlePath(cr, p.cx(), p.cy() - s * 0.22, s * 0.08);
    fillWith(cr, kWhite);
    roundedRectPath(cr, p.cx() - s * 0.07, p.cy() - s * 0.08, s * 0.14, s * 0.36, s * 0.05);
    fillWith(cr, kWhite);
}

void toggle(cairo_t* cr, const Picture& p, bool on) {
    // The track is inset one point on each side, and r = h/2 makes both ends half-circles. The
    // knob centres on the right end when on and the left end when off. For a 60 by 32 picture, h =
    // 30, w = 58 and r = 15, so the knob's x is 44 on and 16 off.
    double h = p.h - 2, w = p.w - 2, r = h / 2;
    roundedRectPath(cr, 1, 1, w, h, r);
    fillVertical(cr, 1, 1 + h, on ? shade(kGreen, 0.9) : grey(0.72), on ? kGreen : grey(0.82));
    double kx = on ? 1 + w - r : 1 + r;
    // A shadow lowered by 0.75r lies under the knob. The knob is 2 points smaller than the track's
    // end, so a rim of track shows around it.
    discShadow(cr, kx, p.cy() + r * 0.75, r * 0.8, 0.3);
    circlePath(cr, kx, p.cy(), r - 2);
    fillVertical(cr, p.cy() - r, p.cy() + r, kWhite, grey(0.9));
}

void paintToggleOn(cairo_t* cr, const Picture& p) { toggle(cr, p, true); }
void paintToggleOff(cairo_t* cr, const Picture& p) { toggle(cr, p, false); }

// The side buttons' shape (tinted by the game): a pill.
// The end piece of the top bar: a square whose outer (left) corners are rounded; the right end
// shows it mirrored.
void paintSideButtonShape(cairo_t* cr, const Picture& p) {
    // The path starts at the top right and runs down the right edge, which reaches x = p.w with no
    // inset. cairo_arc joins a line to each corner arc (bottom-left from pi/2 to pi, top-left from
    // pi to 3pi/2), and closing the path returns along the top.
    const double r = p.w * 0.3, x0 = 0.5, y0 = 0.5, x1 = p.w, y1 = p.h - 0.5;
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y0);
    cairo_line_to(cr, x1, y1);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.92));
}

// ---- hearts, stars, medals, ribbons ----

void paintHeartTint(cairo_t* cr, const Picture& p) {
    // The size is the smaller of the width and 1.1 times the height, so the heart fits both
    // dimensions. The white ellipse is a highlight on the left lobe.
    double size = std::min(p.w, p.h * 1.1) * 0.92;
    heartPath(cr, p.cx(), p.cy() + p.h * 0.04, size);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.88));
    ellipsePath(cr, p.cx() - size * 0.24, p.cy() - size * 0.2, size * 0.12, size * 0.07);
    fillWith(cr, kWhite);
}

void paintBrokenHeart(cairo_t* cr, const Picture& p) {
    double size = std::min(p.w, p.h * 1.1) * 0.9;
    // Each half is drawn inside its own save/restore. It is moved outward (half = -1 goes left and
    // up, +1 goes right and down), tilted 0.06 radians about the picture's origin, and clipped to
    // the heart. The restore removes the transform and the clip before the other half is drawn.
    for (int half : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, half * size * 0.06, half * size * 0.02);
        cairo_rotate(cr, half * 0.06);
        heartPath(cr, p.cx(), p.cy() + p.h * 0.04, size);
        cairo_clip(cr);
        // the jagged split down the middle
        cairo_new_path(cr);
        double x = p.cx();
        double top = p.cy() - size * 0.3, bottom = p.cy() + size * 0.5;
        // The polygon covers this half's side: it starts a full width out at the top, runs to the
        // centre, follows the jagged line down, and returns along the bottom. Both halves share
        // that line, so they would meet exactly without their offsets.
        cairo_move_to(cr, x + half * p.w, 0);
        cairo_line_to(cr, x, 0);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x - size * 0.08, top + size * 0.18);
        cairo_line_to(cr, x + size * 0.06, top + size * 0.34);
        cairo_line_to(cr, x - size * 0.05, top + size * 0.52);
        cairo_line_to(cr, x, bottom);
        cairo_line_to(cr, x, p.h);
        cairo_line_to(cr, x + half * p.w, p.h);
        cairo_close_path(cr);
        fillVertical(cr, 0, p.h, grey(1.0), grey(0.86));
        cairo_restore(cr);
    }
}

void paintHeartIcon(cairo_t* cr, const Picture& p) {
    double size = p.side() * 0.9;
    heartPath(cr, p.cx(), p.cy() + p.h * 0.04, size);
    fillVertical(cr, 0, p.h, shade(kRed, 1.15), shade(kRed, 0.85));
    ellipsePath(cr, p.cx() - size * 0.22, p.cy() - size * 0.18, size * 0.12, size * 0.07);
    fillWith(cr, kWhite, 0.8);
}

void paintStarTint(cairo_t* cr, const Picture& p) {
    // The star's r is half the shorter side less half a point, its inner radius 0.46r gives a
    // five-point star, and its centre is lowered by 0.06r.
    double r = p.side() / 2 - 0.5;
    starPath(cr, p.cx(), p.cy() + r * 0.06, r, r * 0.46, 5);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.88));
}

void paintStarBig(cairo_t* cr, const Picture& p) {
    // Three stars are drawn in order, each covering part of the one before: a darker copy lowered
    // 0.1r, the gold body at 0.94r, and a small translucent white star.
    double r = p.side() / 2 - 1;
    starPath(cr, p.cx(), p.cy() + r * 0.1, r, r * 0.48, 5);
    fillWith(cr, shade(kGold, 0.7));
    starPath(cr, p.cx(), p.cy() + r * 0.06, r * 0.94, r * 0.45, 5);
    fillVertical(cr, p.cy() - r, p.cy() + r, hex(0xFFE48A), kGold);
    starPath(cr, p.cx(), p.cy() + r * 0.06, r * 0.5, r * 0.24, 5);
    fillWith(cr, kWhite, 0.35);
}

void paintMedalGold(cairo_t* cr, const Picture& p) { medal(cr, p.cx(), p.cy(), p.side() / 2 - 0.5, kGold); }
void paintMedalSilver(cairo_t* cr, const Picture& p) { medal(cr, p.cx(), p.cy(), p.side() / 2 - 0.5, kSilver); }
void paintMedalBronze(cairo_t* cr, const Picture& p) { medal(cr, p.cx(), p.cy(), p.side() / 2 - 0.5, kBronze); }

void paintRibbon(cairo_t* cr, const Picture& p) {
    // Each tail is notched inward by notch = 0.35h at its vertical middle (0.575h). The tails are
    // drawn before the band so that the band covers their tops.
    double w = p.w, h = p.h, notch = h * 0.35;
    polygonPath(cr, {{0, h * 0.2}, {w * 0.16, h * 0.2}, {w * 0.16, h * 0.95}, {0, h * 0.95}, {notch, h * 0.575}});
    fillWith(cr, shade(kRed, 0.75));
    polygonPath(cr, {{w, h * 0.2}, {w * 0.84, h * 0.2}, {w * 0.84, h * 0.95}, {w, h * 0.95}, {w - notch, h * 0.575}});
    fillWith(cr, shade(kRed, 0.75));
    roundedRectPath(cr, w * 0.1, 0, w * 0.8, h * 0.78, h * 0.08);
    fillVertical(cr, 0, h * 0.78, shade(kRed, 1.15), kRed);
    cairo_move_to(cr, w * 0.12, h * 0.1);
    cairo_line_to(cr, w * 0.88, h * 0.1);
    cairo_move_to(cr, w * 0.12, h * 0.68);
    cairo_line_to(cr, w * 0.88, h * 0.68);
    // The stitches are dashes 0.12h long with 0.08h gaps, at least one pixel wide. The dash is
    // cleared afterwards because it stays set on the context and would break every later stroke.
    double dash[] = {h * 0.12, h * 0.08};
    cairo_set_dash(cr, dash, 2, 0);
    strokeWith(cr, kWhite, std::max(p.pixel(), h * 0.04), 0.6);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paintMapAnchor(cairo_t* cr, const Picture& p, Rgb colour) {
    // The head circle (r = 0.42 of the width) sits 1 point below the top. The arc goes from 0.8 pi
    // to 0.2 pi; because the end is smaller, cairo_arc adds 2 pi and goes the long way over the
    // top, leaving the bottom open for the lines to the point at p.h - 2.
    double w = p.w, r = w * 0.42;
    double cx = p.cx(), cy = r + 1;
    discShadow(cr, cx, p.h - 2, w * 0.22, 0.35);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi * 0.8, kPi * 0.2);
    cairo_line_to(cr, cx, p.h - 2);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, shade(colour, 1.15), shade(colour, 0.8));
    circlePath(cr, cx, cy, r * 0.62);
    fillWith(cr, kWhite);
    // a face-like round avatar spot
    circlePath(cr, cx, cy - r * 0.12, r * 0.2);
    fillWith(cr, grey(0.75));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.42, r * 0.34, kPi, 2 * kPi);
    cairo_close_path(cr);
    fillWith(cr, grey(0.75));
}

// The player's pin: a drop whose point is the picture's bottom centre and whose round head has a
// window through which the player's picture, drawn behind the pin, shows. The map puts that
// picture 6 points above the pin's middle, so the head is centred there; the head is as wide as
// the picture (the pin's width), and the point stays short so that the pin, standing above its
// level's button, keeps clear of the numbers of the levels around it.
void paintMapAnchorMe(cairo_t* cr, const Picture& p) {
    constexpr double kPictureRise = 6.0;  // the picture's centre above the pin's middle
    // For a 40 by 56 picture, cx = 20, cy = 28 - 6 = 22, and r = min(20, 22) - 0.5 = 19.5, so the
    // head fits both the width and the room above its centre.
    const double cx = p.cx(), cy = p.cy() - kPictureRise;
    const double r = std::min(p.w / 2, cy) - 0.5;
    const double tipY = p.h - p.pixel();
    // The sides leave the head where they touch it, so the drop has no corner there.
    const double spread = std::acos(std::min(1.0, r / (tipY - cy)));
    // The spread is the angle from straight down at which lines from the tip touch the circle,
    // acos(r / d), where d is the tip's distance below the centre. With a one-point pixel in the
    // example, d = 55 - 22 = 33 and spread = acos(0.59), about 0.94 radians. The min keeps acos
    // defined (spread 0) when d is not more than r.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi / 2 + spread, kPi / 2 - spread + 2 * kPi);
    cairo_line_to(cr, cx, tipY);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, shade(kRed, 1.15), shade(kRed, 0.8));
    // The white ring spans 0.66r to 0.8r. The inner disc is then erased with CLEAR, which makes
    // those pixels fully transparent instead of painting over them. The operator returns to OVER
    // for later drawing.
    circlePath(cr, cx, cy, r * 0.8);
    fillWith(cr, kWhite);
    circlePath(cr, cx, cy, r * 0.66);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void paintMapAnchorFriend(cairo_t* cr, const Picture& p) { paintMapAnchor(cr, p, kBlue); }

void paintAvatarMask(cairo_t* cr, const Picture& p) {
    circlePath(cr, p.cx(), p.cy(), p.side() / 2 - 0.5);
    fillWith(cr, kWhite);
}

void paintAvatarRing(cairo_t* cr, const Picture& p) {
    // The white band is centred at 0.92r and is 0.14r wide, covering 0.85r to 0.99r. The grey line
    // at 0.84r runs along its inner edge and is at least one pixel wide.
    double r = p.side() / 2;
    circlePath(cr, p.cx(), p.cy(), r - r * 0.08);
    strokeWith(cr, kWhite, r * 0.14);
    circlePath(cr, p.cx(), p.cy(), r - r * 0.16);
    strokeWith(cr, grey(0.8), std::max(p.pixel(), r * 0.03));
}

void paintDefaultAvatar(cairo_t* cr, const Picture& p) {
    double r = p.side() / 2 - 0.5;
    // The clip keeps the white head and shoulders inside the disc. The shoulder ellipse, centred
    // 0.85r below the middle and 0.55r tall, reaches 1.4r down and is cut off at the disc's edge.
    circlePath(cr, p.cx(), p.cy(), r);
    fillVertical(cr, 0, p.h, hex(0xDCDDE0), hex(0xB5BAC2));
    circlePath(cr, p.cx(), p.cy(), r);
    cairo_clip(cr);
    circlePath(cr, p.cx(), p.cy() - r * 0.18, r * 0.36);
    fillWith(cr, kWhite);
    ellipsePath(cr, p.cx(), p.cy() + r * 0.85, r * 0.7, r * 0.55);
    fillWith(cr, kWhite);
    // Lifting the clip matters because it stays on the context and would otherwise limit anything
    // drawn afterwards to the disc.
    cairo_reset_clip(cr);
}

// ---- goal and quest icons ----

void questDisc(cairo_t* cr, const Picture& p, Rgb base) {
    // This is the backing disc for quest icons, half the shorter side less half a point, with a
    // gradient of base from top to bottom.
    double r = p.side() / 2 - 0.5;
    circlePath(cr, p.cx(), p.cy(), r);
    fillVertical(cr, p.cy() - r, p.cy() + r, shade(base, 1.1), shade(base, 0.85));
}

void paintAnchorQuest(cairo_t* cr, const Picture& p) {
    questDisc(cr, p, hex(0x2E3440));
    anchorShape(cr, p.cx(), p.cy() + p.side() * 0.02, p.side() * 0.62, kWhite);
}

void paintBlankQuest(cairo_t* cr, const Picture& p) {
    double r = p.side() * 0.36;
    circlePath(cr, p.cx(), p.cy(), r);
    strokeWith(cr, kInk, p.side() * 0.12);
}

// The body sits left of and below the centre because its fuse and spark reach up and right of it.
void paintBombsQuest(cairo_t* cr, const Picture& p) { bombShape(cr, p.cx() - p.side() * 0.06, p.cy() + p.side() * 0.1, p.side() * 0.3, hex(0x2E3440)); }

void paintFireQuest(cairo_t* cr, const Picture& p) {
    // With its base 0.42s below the centre and a height of 0.88s, the flame's tip is 0.46s above
    // the centre.
    flameShape(cr, p.cx(), p.cy() + p.side() * 0.42, p.side() * 0.88, hex(0xF2653A), hex(0xFFD35A));
}

void paintZezuQuest(cairo_t* cr, const Picture& p) {
    double s = p.side(), r = s * 0.17;
    glossyDisc(cr, p.cx() - s * 0.2, p.cy() + s * 0.16, r, kPurple);
    glossyDisc(cr, p.cx() + s * 0.2, p.cy() + s * 0.16, r, kGreen);
    glossyDisc(cr, p.cx(), p.cy() - s * 0.18, r, kBlue);
}

void paintSquaresQuest(cairo_t* cr, const Picture& p) {
    // four dots joined into a square (tinted by the game)
    double s = p.side(), a = s * 0.24;
    // The square is stroked before the dots so they cover its corners. i % 2 picks the x side and
    // i / 2 the y side, so i = 0..3 gives top left, top right, bottom left and bottom right.
    roundedRectPath(cr, p.cx() - a, p.cy() - a, 2 * a, 2 * a, s * 0.02);
    strokeWith(cr, grey(0.9), s * 0.1);
    for (int i = 0; i < 4; ++i) {
        circlePath(cr, p.cx() + ((i % 2) ? a : -a), p.cy() + ((i / 2) ? a : -a), s * 0.15);
        fillWith(cr, kWhite);
    }
}

void paintBlockQuest(cairo_t* cr, const Picture& p) {
    // The block is 78% of the side, with an outer rim, a face inset by 12%, and four rivets at 22%
    // and 78% along each axis.
    double s = p.side() * 0.78;
    double x = p.cx() - s / 2, y = p.cy() - s / 2;
    roundedRectPath(cr, x, y, s, s, s * 0.16);
    fillVertical(cr, y, y + s, hex(0xB7BEC8), hex(0x7D8794));
    roundedRectPath(cr, x + s * 0.12, y + s * 0.12, s * 0.76, s * 0.76, s * 0.1);
    fillVertical(cr, y, y + s, hex(0xDDE2E8), hex(0xB0B8C2));
    for (double fx : {0.22, 0.78}) {
        for (double fy : {0.22, 0.78}) {
            circlePath(cr, x + s * fx, y + s * fy, s * 0.05);
            fillWith(cr, hex(0x6E7885));
        }
    }
}

void paintIceQuest(cairo_t* cr, const Picture& p) { iceCube(cr, p.cx(), p.cy(), p.side() * 0.76); }

void paintGlassTileIcon(cairo_t* cr, const Picture& p) { iceCube(cr, p.cx(), p.cy(), p.side() * 0.84); }

// ---- power-ups and supply crates ----

void paintBombIcon(cairo_t* cr, const Picture& p) { bombShape(cr, p.cx() - p.side() * 0.07, p.cy() + p.side() * 0.1, p.side() * 0.3, hex(0x2E3440)); }

void paintCrateIcon(cairo_t* cr, const Picture& p) { crate(cr, p.cx(), p.cy(), p.side() * 0.8); }

void paintFireFreeze(cairo_t* cr, const Picture& p) {
    double s = p.side();
    flameShape(cr, p.cx() - s * 0.08, p.cy() + s * 0.38, s * 0.78, hex(0xF2653A), hex(0xFFD35A));
    circlePath(cr, p.cx() + s * 0.2, p.cy() + s * 0.14, s * 0.23);
    fillWith(cr, hex(0x4EACED));
    snowflake(cr, p.cx() + s * 0.2, p.cy() + s * 0.14, s * 0.17, kWhite, s * 0.04);
}

void paintIceCracker(cairo_t* cr, const Picture& p) {
    double s = p.side();
    // The pick, sized from the full side, is drawn after the small cube so that it lies over it.
    iceCube(cr, p.cx() - s * 0.12, p.cy() + s * 0.14, s * 0.5);
    icePick(cr, p.cx() + s * 0.12, p.cy() - s * 0.08, s);
}

void paintBlockBreaker(cairo_t* cr, const Picture& p) {
    double s = p.side();
    // The hammer is built upright about the centre and tilted by the -0.6 radian rotation: handle
    // first, then the head over its top, then a light strip on the head's top edge.
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    cairo_rotate(cr, -0.6);
    roundedRectPath(cr, -s * 0.05, -s * 0.15, s * 0.1, s * 0.55, s * 0.04);
    fillWith(cr, kWood);
    roundedRectPath(cr, -s * 0.3, -s * 0.38, s * 0.6, s * 0.24, s * 0.05);
    fillVertical(cr, -s * 0.38, -s * 0.14, grey(0.78), grey(0.45));
    roundedRectPath(cr, -s * 0.3, -s * 0.38, s * 0.6, s * 0.06, s * 0.03);
    fillWith(cr, grey(0.92));
    cairo_restore(cr);
}

void paintDynamiteIcon(cairo_t* cr, const Picture& p) {
    double s = p.side();
    for (int i = -1; i <= 1; ++i) {
        // x is each stick's left edge. Subtracting half the 0.14s width centres the three sticks
        // on cx, so they span -0.22s to +0.22s, and the middle stick is raised 0.04s.
        double x = p.cx() + i * s * 0.15 - s * 0.07;
        roundedRectPath(cr, x, p.cy() - s * 0.22 + (i == 0 ? -s * 0.04 : 0), s * 0.14, s * 0.52, s * 0.04);
        fillVertical(cr, 0, p.h, hex(0xF06A5A), hex(0xC0392B));
    }
    cairo_rectangle(cr, p.cx() - s * 0.25, p.cy() + s * 0.06, s * 0.5, s * 0.08);
    fillWith(cr, hex(0x3C4852));
    roundCaps(cr);
    cairo_move_to(cr, p.cx(), p.cy() - s * 0.26);
    cairo_curve_to(cr, p.cx() + s * 0.02, p.cy() - s * 0.36, p.cx() + s * 0.16, p.cy() - s * 0.3, p.cx() + s * 0.2, p.cy() - s * 0.4);
    strokeWith(cr, hex(0x8A6A4A), s * 0.035);
    starPath(cr, p.cx() + s * 0.2, p.cy() - s * 0.4, s * 0.09, s * 0.035, 7);
    fillWith(cr, hex(0xFFC83D));
}

void paintWaterfall(cairo_t* cr, const Picture& p) {
    double s = p.side();
    const Rgb colours[] = {kPurple, kBlue, kRed, kGreen, kYellow};
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            // The dots form a 3 by 3 grid 0.26s apart, and the middle column drops 0.08s. The
            // radius grows by row, from 0.07s to 0.095s to 0.12s going down.
            double x = p.cx() + (col - 1) * s * 0.26, y = p.cy() + (row - 1) * s * 0.26 + (col % 2) * s * 0.08;
            double r = s * (0.07 + 0.025 * row);
            glossyDisc(cr, x, y, r, colours[1]);
        }
    }
    roundCaps(cr);
    for (int col = 0; col < 3; ++col) {
        // Each streak lies half a spacing right of its column and runs from 0.38s above the centre
        // to 0.1s below it.
        double x = p.cx() + (col - 1) * s * 0.26 + s * 0.13;
        cairo_move_to(cr, x, p.cy() - s * 0.38);
        cairo_line_to(cr, x, p.cy() + s * 0.1);
    }
    strokeWith(cr, hex(0xBDE8F5), s * 0.03, 0.9);
}

void paintPyramid(cairo_t* cr, const Picture& p) {
    double s = p.side(), r = s * 0.09;
    int rowCount = 4;
    for (int row = 0; row < rowCount; ++row) {
        int count = row + 1;
        for (int i = 0; i < count; ++i) {
            // Each row is centred. For count = 3, the offset (i - 1) × 2.15r gives -2.15r, 0 and
            // +2.15r, leaving a small gap between discs 2r wide. Rows are 2r apart, and the four
            // rows hold ten discs.
            double x = p.cx() + (i - (count - 1) / 2.0) * r * 2.15;
            double y = p.cy() - s * 0.3 + row * r * 2.0;
            glossyDisc(cr, x, y, r, kYellow);
        }
    }
}

void paintRoulette(cairo_t* cr, const Picture& p) {
    // sure shot: a crosshair over a row and a column of dots
    double s = p.side();
    for (int i = -2; i <= 2; ++i) {
        // Skipping 0 leaves two dots on each side along both axes, eight in all, and keeps the
        // centre clear for the crosshair.
        if (i == 0) continue;
        glossyDisc(cr, p.cx() + i * s * 0.17, p.cy(), s * 0.065, kGreen);
        glossyDisc(cr, p.cx(), p.cy() + i * s * 0.17, s * 0.065, kGreen);
    }
    circlePath(cr, p.cx(), p.cy(), s * 0.22);
    strokeWith(cr, kRed, s * 0.06);
    roundCaps(cr);
    // Four ticks run out from 0.12s to 0.3s at right angles, crossing the 0.22s ring.
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2;
        cairo_move_to(cr, p.cx() + s * 0.12 * std::cos(a), p.cy() + s * 0.12 * std::sin(a));
        cairo_line_to(cr, p.cx() + s * 0.3 * std::cos(a), p.cy() + s * 0.3 * std::sin(a));
    }
    strokeWith(cr, kRed, s * 0.05);
}

void paintAnchorSmash(cairo_t* cr, const Picture& p) {
    double s = p.side();
    circlePath(cr, p.cx() - s * 0.06, p.cy() - s * 0.04, s * 0.3);
    fillWith(cr, hex(0x2E3440));
    anchorShape(cr, p.cx() - s * 0.06, p.cy() - s * 0.04, s * 0.4, kWhite);
    roundCaps(cr);
    // To the right is a downward arrow: a shaft from 0.25s above the centre to 0.3s below it, and
    // a triangle head that reaches 0.38s below.
    cairo_move_to(cr, p.cx() + s * 0.32, p.cy() - s * 0.25);
    cairo_line_to(cr, p.cx() + s * 0.32, p.cy() + s * 0.3);
    strokeWith(cr, kWhite, s * 0.07);
    polygonPath(cr, {{p.cx() + s * 0.2, p.cy() + s * 0.2}, {p.cx() + s * 0.44, p.cy() + s * 0.2}, {p.cx() + s * 0.32, p.cy() + s * 0.38}});
    fillWith(cr, kWhite);
}

void paintForceFlood(cairo_t* cr, const Picture& p) {
    double s = p.side(), a = s * 0.14;
    for (int i = 0; i < 3; ++i) {
        double x = p.cx() + (i - 1) * s * 0.26, y = p.cy() - s * 0.1 + (i == 1 ? -s * 0.08 : 0);
        roundedRectPath(cr, x - a, y - a, 2 * a, 2 * a, s * 0.04);
        strokeWith(cr, kWhite, s * 0.06);
    }
    cairo_new_path(cr);
    // The wave is four Bézier segments, each a quarter of the width, with control points above and
    // below the 0.22s line. The path then closes down the right edge, along the bottom and up the
    // left edge, so the fill covers everything below the wave.
    cairo_move_to(cr, 0, p.cy() + s * 0.22);
    for (int i = 0; i < 4; ++i) {
        double x0 = i * p.w / 4;
        cairo_curve_to(cr, x0 + p.w / 12, p.cy() + s * 0.12, x0 + p.w / 6, p.cy() + s * 0.32, x0 + p.w / 4, p.cy() + s * 0.22);
    }
    cairo_line_to(cr, p.w, p.h);
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    fillWith(cr, hex(0x7BBDC9));
}

// moves, and the moves bundles sold with a bomb, an extinguisher or an ice pick
void movesGlyph(cairo_t* cr, double x, double y, double s) {
    // a chain of three dots and the line through them: a move
    roundCaps(cr);
    // The line through (-0.3, 0.2), (0, -0.1) and (0.3, 0.2) times s is stroked first, so the dots
    // drawn after it cover the line's ends and bend.
    cairo_move_to(cr, x - s * 0.3, y + s * 0.2);
    cairo_line_to(cr, x, y - s * 0.1);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.2);
    strokeWith(cr, kWhite, s * 0.12);
    for (auto [dx, dy] : {std::pair{-0.3, 0.2}, std::pair{0.0, -0.1}, std::pair{0.3, 0.2}}) {
        circlePath(cr, x + dx * s, y + dy * s, s * 0.14);
        fillWith(cr, kWhite);
    }
}

void paintMovesIcon(cairo_t* cr, const Picture& p) { movesGlyph(cr, p.cx(), p.cy(), p.side()); }

void paintMovesPlusBomb(cairo_t* cr, const Picture& p) {
    double s = p.side();
    // The glyph is shrunk to 0.7 and moved up and left to leave the lower right for the bundled
    // item.
    movesGlyph(cr, p.cx() - s * 0.14, p.cy() - s * 0.12, s * 0.7);
    bombShape(cr, p.cx() + s * 0.14, p.cy() + s * 0.24, s * 0.16, hex(0x2E3440));
}

void paintMovesPlusExtinguisher(cairo_t* cr, const Picture& p) {
    double s = p.side();
    movesGlyph(cr, p.cx() - s * 0.14, p.cy() - s * 0.12, s * 0.7);
    roundedRectPath(cr, p.cx() + s * 0.08, p.cy() + s * 0.02, s * 0.18, s * 0.4, s * 0.07);
    fillVertical(cr, 0, p.h, hex(0xF06A5A), hex(0xC0392B));
    cairo_rectangle(cr, p.cx() + s * 0.12, p.cy() - s * 0.04, s * 0.1, s * 0.07);
    fillWith(cr, grey(0.3));
    cairo_move_to(cr, p.cx() + s * 0.22, p.cy() - s * 0.02);
    cairo_line_to(cr, p.cx() + s * 0.38, p.cy() + s * 0.06);
    strokeWith(cr, grey(0.3), s * 0.04);
}

void paintMovesPlusIcepick(cairo_t* cr, const Picture& p) {
    double s = p.side();
    movesGlyph(cr, p.cx() - s * 0.14, p.cy() - s * 0.12, s * 0.7);
    icePick(cr, p.cx() + s * 0.2, p.cy() + s * 0.2, s * 0.7);
}

// ---- game modes ----

void paintMovesModeIcon(cairo_t* cr, const Picture& p) {
    circlePath(cr, p.cx(), p.cy(), p.side() / 2 - 0.5);
    fillWith(cr, kBlue);
    movesGlyph(cr, p.cx(), p.cy() + p.side() * 0.03, p.side() * 0.7);
}

void paintTimedModeIcon(cairo_t* cr, const Picture& p) {
    // The dial is centred 0.05s low. The hands start at its centre: one rises 0.21s, and the other
    // goes down and to the right.
    double s = p.side(), r = s * 0.34;
    circlePath(cr, p.cx(), p.cy() + s * 0.05, r);
    fillWith(cr, kWhite);
    circlePath(cr, p.cx(), p.cy() + s * 0.05, r);
    strokeWith(cr, kGreen, s * 0.08);
    cairo_rectangle(cr, p.cx() - s * 0.07, p.cy() - s * 0.42, s * 0.14, s * 0.1);
    fillWith(cr, kGreen);
    roundCaps(cr);
    cairo_move_to(cr, p.cx(), p.cy() + s * 0.05);
    cairo_line_to(cr, p.cx(), p.cy() - s * 0.16);
    cairo_move_to(cr, p.cx(), p.cy() + s * 0.05);
    cairo_line_to(cr, p.cx() + s * 0.13, p.cy() + s * 0.12);
    strokeWith(cr, kInk, s * 0.06);
}

void paintFixedModeIcon(cairo_t* cr, const Picture& p) {
    // a fixed board: a padlock over a grid
    double s = p.side();
    roundedRectPath(cr, p.cx() - s * 0.26, p.cy() - s * 0.04, s * 0.52, s * 0.4, s * 0.06);
    fillWith(cr, kPurple);
    roundCaps(cr);
    // cairo_new_path keeps the shackle's arc from joining a line to an earlier point. The arc from
    // pi to 2 pi is the upper half-circle, a line continues down the right leg, and a separate
    // move draws the left leg.
    cairo_new_path(cr);
    cairo_arc(cr, p.cx(), p.cy() - s * 0.08, s * 0.16, kPi, 2 * kPi);
    cairo_line_to(cr, p.cx() + s * 0.16, p.cy() - s * 0.04);
    cairo_move_to(cr, p.cx() - s * 0.16, p.cy() - s * 0.08);
    cairo_line_to(cr, p.cx() - s * 0.16, p.cy() - s * 0.04);
    strokeWith(cr, kWhite, s * 0.08);
    circlePath(cr, p.cx(), p.cy() + s * 0.13, s * 0.06);
    fillWith(cr, kWhite);
}

// ---- spinner ----

void paintSpinnerRing(cairo_t* cr, const Picture& p) {
    // The ring is twelve 30-degree arcs, each trimmed 0.06 radians at both ends to leave gaps. The
    // grey rises from 0.55 at i = 0 to 1.0 at i = 11, so each segment needs its own path and
    // stroke. With r = 0.44s plus half the 0.09s stroke, the ring reaches 0.485s, inside the
    // picture.
    double r = p.side() / 2 - p.side() * 0.06;
    const int segments = 12;
    for (int i = 0; i < segments; ++i) {
        double a0 = i * 2 * kPi / segments + 0.06, a1 = (i + 1) * 2 * kPi / segments - 0.06;
        cairo_new_path(cr);
        cairo_arc(cr, p.cx(), p.cy(), r, a0, a1);
        strokeWith(cr, grey(0.55 + 0.45 * i / (segments - 1.0)), p.side() * 0.09);
    }
}

// The wheel's window: one cell of the strip (105 points) with softened corners.
void paintSpinnerMask(cairo_t* cr, const Picture& p) {
    roundedRectPath(cr, 0.5, 0.5, p.w - 1.0, p.h - 1.0, p.side() * 0.12);
    fillWith(cr, kWhite);
}

void paintCounterBg(cairo_t* cr, const Picture& p) {
    circlePath(cr, p.cx(), p.cy(), p.side() / 2 - 0.5);
    fillVertical(cr, 0, p.h, shade(kRed, 1.1), shade(kRed, 0.85));
}

void paintCounterRing(cairo_t* cr, const Picture& p) {
    // The fixed 2-point line at side/2 - 1.2 puts the ring's outer edge 0.2 inside the half side.
    circlePath(cr, p.cx(), p.cy(), p.side() / 2 - 1.2);
    strokeWith(cr, kWhite, 2.0);
}

// ---- the logo ----

void paintLogo(cairo_t* cr, const Picture& p) {
    const char* word = "Zelvane";
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The font size starts at half the height. If the text is wider than 84% of the width, the
    // size is scaled by that ratio and the text measured again. For p.w = 200 and a first width of
    // 250, the size becomes 0.672 of the first, giving a width of about 168.
    double size = p.h * 0.5;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, word, &e);
    if (e.width > p.w * 0.84) {
        size *= p.w * 0.84 / e.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, word, &e);
    }
    // Subtracting x_bearing cancels the gap between the pen position and the ink's left edge, so
    // the ink itself is centred.
    double x = (p.w - e.width) / 2 - e.x_bearing, y = p.h * 0.62;
    // The text is drawn in three passes: a translucent dark copy offset down and right, a navy
    // outline stroked with stroke_preserve so the path survives, and the gradient fill over the
    // same path, which covers the outline's inner half.
    cairo_move_to(cr, x + size * 0.04, y + size * 0.06);
    cairo_text_path(cr, word);
    fillWith(cr, hex(0x1C2440), 0.35);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, word);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kNavy);
    cairo_set_line_width(cr, size * 0.12);
    cairo_stroke_preserve(cr);
    fillVertical(cr, y - size, y, kWhite, hex(0xDDE6F2));
    // a row of zezu under the word
    const Rgb colours[] = {kPurple, kBlue, kRed, kGreen, kYellow};
    // The five discs are 2.8r apart, centred on the middle one at 84% of the height.
    double r = p.h * 0.065, gap = r * 2.8;
    for (int i = 0; i < 5; ++i) {
        glossyDisc(cr, p.cx() + (i - 2) * gap, p.h * 0.84, r, colours[i]);
    }
}

// A soft light behind characters: white fading to clear at the edges.
// A white glow (the home scene tints it cream) that lays a character's feet into the ground: it
// is strongest just below the feet and fades out towards every edge, so no edge of the picture shows
// on the backdrop.
void paintCharacterOverGradient(cairo_t* cr, const Picture& p) {
    // The down pattern is transparent over the top 40% of the height, rises to 0.85 alpha at 80%,
    // and returns to transparent at the bottom.
    cairo_pattern_t* down = cairo_pattern_create_linear(0, 0, 0, p.h);
    cairo_pattern_add_color_stop_rgba(down, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(down, 0.4, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(down, 0.8, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(down, 1, 1, 1, 1, 0);
    // The across pattern's alpha ramps from 0 to 1 over the first 30% of the width and back over
    // the last 30%. cairo_mask paints down through that alpha, so each pixel's alpha is the
    // product of the two patterns.
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, p.w, 0);
    cairo_pattern_add_color_stop_rgba(across, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(across, 0.3, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(across, 0.7, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(across, 1, 0, 0, 0, 0);
    cairo_set_source(cr, down);
    cairo_mask(cr, across);
    // Both patterns are created here and released once the mask has been painted.
    cairo_pattern_destroy(across);
    cairo_pattern_destroy(down);
}

}  // namespace

void addIconPainters(PainterTable& table) {
    // Each call pairs an output file name with a painter. Some painters serve several names
    // (smallHeart and bigHeart, the three gold medal pictures), and they draw relative to p's
    // size.
    table.add("backLarge.png", paintBackLarge);
    table.add("nextLarge.png", paintNextLarge);
    table.add("replayLarge.png", paintReplayLarge);
    table.add("closeButton.png", paintCloseButton);
    table.add("menuIcon.png", paintMenuIcon);
    table.add("moreMenuIcon.png", paintMoreMenuIcon);
    table.add("MiscIcon.png", paintMiscIcon);
    table.add("searchIcon.png", paintSearchIcon);
    table.add("shareIcon.png", paintShareIcon);
    table.add("soundtrackIcon.png", paintSoundtrackIcon);
    table.add("PostcardsIcon.png", paintPostcardsIcon);
    table.add("questIcon.png", paintQuestIcon);
    table.add("checked.png", paintChecked);
    table.add("powerupInfo.png", paintPowerupInfo);
    table.add("toggleOn.png", paintToggleOn);
    table.add("toggleOff.png", paintToggleOff);
    table.add("sideButtonShape.png", paintSideButtonShape);
    table.add("smallHeart.png", paintHeartTint);
    table.add("bigHeart.png", paintHeartTint);
    table.add("bigBrokenHeart.png", paintBrokenHeart);
    table.add("heartIcon.png", paintHeartIcon);
    table.add("smallStarIcon.png", paintStarTint);
    table.add("mapitem_star.png", paintStarTint);
    table.add("starBig.png", paintStarBig);
    table.add("medalGoldBig.png", paintMedalGold);
    table.add("medalGoldLarge.png", paintMedalGold);
    table.add("mapitem_medal_gold.png", paintMedalGold);
    table.add("medalSilverBig.png", paintMedalSilver);
    table.add("medalSilverLarge.png", paintMedalSilver);
    table.add("mapitem_medal_silver.png", paintMedalSilver);
    table.add("medalBronzeBig.png", paintMedalBronze);
    table.add("medalBronzeLarge.png", paintMedalBronze);
    table.add("mapitem_medal_bronze.png", paintMedalBronze);
    table.add("ribbonBig.png", paintRibbon);
    table.add("mapitem_ribbon.png", paintRibbon);
    table.add("mapAnchorMe.png", paintMapAnchorMe);
    table.add("mapAnchorFriend.png", paintMapAnchorFriend);
    table.add("avatarMask.png", paintAvatarMask);
    table.add("avatarRing.png", paintAvatarRing);
    table.add("defaultAvatar.png", paintDefaultAvatar);
    table.add("anchorQuest.png", paintAnchorQuest);
    table.add("blankQuest.png", paintBlankQuest);
    table.add("bombsQuest.png", paintBombsQuest);
    table.add("fireQuest.png", paintFireQuest);
    table.add("zezuQuest.png", paintZezuQuest);
    table.add("squaresQuest.png", paintSquaresQuest);
    table.add("blockQuest.png", paintBlockQuest);
    table.add("iceQuest.png", paintIceQuest);
    table.add("glassTileIcon.png", paintGlassTileIcon);
    table.add("BombIcon.png", paintBombIcon);
    table.add("bombIcon.png", paintBombIcon);
    table.add("crateIcon.png", paintCrateIcon);
    table.add("FireFreeze.png", paintFireFreeze);
    table.add("IceCracker.png", paintIceCracker);
    table.add("BlockBreaker.png", paintBlockBreaker);
    table.add("Dynamite.png", paintDynamiteIcon);
    table.add("Waterfall.png", paintWaterfall);
    table.add("Pyramid.png", paintPyramid);
    table.add("Roulette.png", paintRoulette);
    table.add("AnchorSmash.png", paintAnchorSmash);
    table.add("forceFloodIcon.png", paintForceFlood);
    table.add("movesIcon.png", paintMovesIcon);
    table.add("moves+bombIcon.png", paintMovesPlusBomb);
    table.add("moves+extinguisherIcon.png", paintMovesPlusExtinguisher);
    table.add("moves+icepickIcon.png", paintMovesPlusIcepick);
    table.add("movesModeIcon.png", paintMovesModeIcon);
    table.add("timedModeIcon.png", paintTimedModeIcon);
    table.add("fixedModeIcon.png", paintFixedModeIcon);
    table.add("SpinerRing.png", paintSpinnerRing);
    table.add("SpinnerMask.png", paintSpinnerMask);
    table.add("powerupCounterBg.png", paintCounterBg);
    table.add("powerupCounterRing.png", paintCounterRing);
    table.add("horizLogoClean.png", paintLogo);
    table.add("characterOverGradient.png", paintCharacterOverGradient);
}

}  // namespace assetgen::art

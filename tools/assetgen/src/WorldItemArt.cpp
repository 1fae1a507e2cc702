// The decoration of the map's worlds (frames of the world sheets) and the two characters. A world
// picture is drawn by what its name says it is (a tree, a path stone, a planet, a squid's leg…),
// in the colours of its world; numbered runs of one thing (seaweed) sway from frame to frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Painters.h"
#include "assetgen/NameFormat.h"

namespace assetgen::art {
namespace {

// Five colours per world, with roles that follow from how the painters use them: main for large
// body fills, second for foliage, rock and water, accent for small bright details, dark for
// outlines and strokes, light for pale fills and the top of gradients.
struct Palette {
    Rgb main, second, accent, dark, light;
};

// Picks a palette by the prefix at the very start of the full file name. Any name with no listed
// prefix, including "more_" names, falls through to the final grey set.
Palette paletteOf(const std::string& name) {
    // rfind with a start position of 0 can only match at index 0, so this is a starts-with test
    // that never scans the rest of the string.
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("hb_")) return {hex(0xB9804A), hex(0x7BBDC9), hex(0xE8685A), hex(0x5A3A22), hex(0xF4E6C8)};
    if (starts("sw_")) return {hex(0x2CAC75), hex(0x396F8F), hex(0xE84D60), hex(0x16244F), hex(0x7BBDC9)};
    if (starts("iw_")) return {hex(0xDDEFF8), hex(0x86A6BF), hex(0x4EACED), hex(0x405871), hex(0xFFFFFF)};
    if (starts("fw_")) return {hex(0x7A2E3A), hex(0x30BC80), hex(0xFF8A3D), hex(0x3A1620), hex(0xFECD6C)};
    if (starts("dw_")) return {hex(0xE9A15A), hex(0x24A85F), hex(0xC94435), hex(0x7A4A22), hex(0xFAE2B9)};
    if (starts("spw_")) return {hex(0x718DBF), hex(0x77C298), hex(0xDA344D), hex(0x272435), hex(0xE6E0FF)};
    if (starts("bw2_")) return {hex(0xD871B0), hex(0x657EBD), hex(0xF8CE85), hex(0x491B3B), hex(0xF2D8EC)};
    if (starts("bw_")) return {hex(0xC75E99), hex(0x709FD4), hex(0xFFD979), hex(0x27394D), hex(0xF0E4F4)};
    return {hex(0x8C8A96), hex(0x6C6978), hex(0xB9804A), hex(0x3C4852), hex(0xDCDDE0)};
}

// The word part of a name: "sw_red_seaweed_a2.png" -> "red_seaweed_a2".
std::string body(const std::string& name) {
    // If the stem has no underscore, the whole stem is returned. Otherwise only the part before
    // the first underscore is cut off, so further underscores stay in the word part.
    std::string stem = nameStem(name);
    std::size_t underscore = stem.find('_');
    return underscore == std::string::npos ? stem : stem.substr(underscore + 1);
}

// A plain, case-sensitive substring test, matching anywhere in the text. So "Rock" and "rock", or
// "Mask" and "mask", are different words to it, and a short word also matches inside a longer one
// ("key" inside "monkey").
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// A per-name variation in [-1, 1), so that sibling pictures (tree_a, tree_b) differ.
double vary(const Picture& p, unsigned salt) { return 2.0 * nameUnit(nameStem(p.spec.name), salt) - 1.0; }

// ---- generic pieces ----

void shadowBlob(cairo_t* cr, const Picture& p) {
    // The blob sits 0.15h below centre and is 0.42w by 0.16h. It is a soft ground shadow under a
    // figure rather than an outline.
    ellipsePath(cr, p.cx(), p.cy() + p.h * 0.15, p.w * 0.42, p.h * 0.16);
    // The radial fill goes from black at 0.45 to black at 0 over the same 0.42w radius as the
    // ellipse, so the blob fades out before its edge.
    fillRadial(cr, p.cx(), p.cy() + p.h * 0.15, p.w * 0.42, {0, 0, 0}, 0.45, {0, 0, 0}, 0.0);
}

// A solid white disc of radius 0.46 of the shorter side, used as a mask shape rather than as a
// visible picture.
void maskDisc(cairo_t* cr, const Picture& p) {
    circlePath(cr, p.cx(), p.cy(), p.side() * 0.46);
    fillWith(cr, {1, 1, 1});
}

// Covers the whole picture with a two-stop gradient from the palette's light colour to its main
// colour. It runs left to right when sideways, and top to bottom otherwise.
void gradientFill(cairo_t* cr, const Picture& p, const Palette& c, bool sideways) {
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    // The pattern is created here and released after the fill. cairo_set_source takes its own
    // reference, so destroying it afterwards does not cut the fill short.
    cairo_pattern_t* g = sideways ? cairo_pattern_create_linear(0, 0, p.w, 0) : cairo_pattern_create_linear(0, 0, 0, p.h);
    cairo_pattern_add_color_stop_rgba(g, 0, c.light.r, c.light.g, c.light.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, c.main.r, c.main.g, c.main.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void pathStone(cairo_t* cr, const Picture& p, const Palette& c) {
    // Radii vary per name. With vary in [-1, 1), rx lies in [0.31w, 0.41w) and ry in [0.20h,
    // 0.28h), so sibling stones differ in size and squash.
    double rx = p.w * (0.36 + 0.05 * vary(p, 1)), ry = p.h * (0.24 + 0.04 * vary(p, 2));
    // A copy of the stone, 0.06h lower and filled at 0.2 black, is drawn first so that the stone
    // itself covers all but its lower rim, which reads as a shadow.
    ellipsePath(cr, p.cx(), p.cy() + p.h * 0.06, rx, ry);
    fillWith(cr, {0, 0, 0}, 0.2);
    ellipsePath(cr, p.cx(), p.cy(), rx, ry);
    // Shades from 0.98 to 0.8 of the light colour across exactly the stone's own height, so the
    // whole ramp is visible on it.
    fillVertical(cr, p.cy() - ry, p.cy() + ry, shade(c.light, 0.98), shade(c.light, 0.8));
    ellipsePath(cr, p.cx(), p.cy(), rx, ry);
    strokeWith(cr, shade(c.dark, 1.0), p.side() * 0.04, 0.5);
}

// A tree, or only its crown (the fire forest's trunks are pictures of their own).
void treeShape(cairo_t* cr, const Picture& p, const Palette& c, bool canopyOnly) {
    double x = p.cx();
    // The leaf colour is chosen on the full name: fire-world leaves are a darkened second colour,
    // ice-world leaves a fixed dark green, and all others the palette's second colour. "fw_" and
    // "iw_" are matched anywhere in the name, not only as a prefix.
    Rgb leaf = has(p.spec.name, "fw_") ? shade(c.second, 0.7) : (has(p.spec.name, "iw_") ? hex(0x3E8E6E) : c.second);
    Rgb trunk = hex(0x7A5230);
    // The trunk runs from 0.6h to the bottom and is 0.14w wide. It is skipped for crown-only
    // pictures.
    if (!canopyOnly) {
        cairo_rectangle(cr, x - p.w * 0.07, p.h * 0.6, p.w * 0.14, p.h * 0.4);
        fillVertical(cr, 0, p.h, shade(trunk, 1.1), shade(trunk, 0.8));
    }
    // A crown-only picture uses almost the whole height, 0.05h to 0.95h. A full tree keeps its
    // crown in 0.06h to 0.68h so that the trunk shows below it.
    double top = canopyOnly ? p.h * 0.05 : p.h * 0.06, bottom = canopyOnly ? p.h * 0.95 : p.h * 0.68;
    // "round" trees become a single disc whose diameter is the crown height, centred between top
    // and bottom.
    if (has(p.spec.name, "round")) {
        circlePath(cr, x, (top + bottom) / 2, (bottom - top) / 2);
        fillVertical(cr, top, bottom, shade(leaf, 1.15), shade(leaf, 0.85));
        if (has(p.spec.name, "iw_")) {
            cairo_new_path(cr);
            // Angles 1.1π to 1.9π lie on the upper part of the disc, because cairo's y axis points
            // down. Closing the path joins the ends with a chord, giving a snow cap across the
            // top.
            cairo_arc(cr, x, (top + bottom) / 2, (bottom - top) / 2, kPi * 1.1, kPi * 1.9);
            cairo_close_path(cr);
            fillWith(cr, {1, 1, 1}, 0.9);
        }
        return;
    }
    // Three overlapping triangles make a fir. Each tier starts a quarter lower than the one before
    // and spans half the crown height. For a crown from 0 to 100, the tiers are 0–50, 25–75 and
    // 50–100. Lower tiers are painted later and lie over the upper ones.
    for (int k = 0; k < 3; ++k) {
        double t = top + (bottom - top) * 0.25 * k, b = top + (bottom - top) * (0.5 + 0.25 * k);
        // The half-widths grow from 0.22w to 0.32w to 0.42w, each scaled by a per-name factor in
        // [0.9, 1.1).
        double half = p.w * (0.22 + 0.1 * k) * (1.0 + 0.1 * vary(p, 3));
        polygonPath(cr, {{x - half, b}, {x, t}, {x + half, b}});
        fillWith(cr, shade(leaf, 1.05 - 0.1 * k));
        if (has(p.spec.name, "iw_")) {
            // The ice-world snow cap copies the tier's apex and reaches 45% down the tier, at 45%
            // of its half-width. It is drawn right after each tier so that the next tier covers
            // the lower part of it.
            polygonPath(cr, {{x - half * 0.45, t + (b - t) * 0.45}, {x, t}, {x + half * 0.45, t + (b - t) * 0.45}});
            fillWith(cr, {1, 1, 1}, 0.95);
        }
    }
}

void treeline(cairo_t* cr, const Picture& p, const Palette& c) {
    // Six triangles at x from 0.08w to 0.93w, in steps of 0.17w. Each height, 0.5h to 0.7h, comes
    // from nameUnit on the full name with the loop index as salt. So the skyline is stable for one
    // name but differs between names.
    for (int i = 0; i < 6; ++i) {
        double x = p.w * (0.08 + 0.17 * i), h = p.h * (0.5 + 0.2 * nameUnit(p.spec.name, i));
        polygonPath(cr, {{x - p.w * 0.1, p.h * 0.9}, {x, p.h * 0.9 - h}, {x + p.w * 0.1, p.h * 0.9}});
        // Odd-numbered trees are drawn at full shade and even-numbered ones at 0.9, so neighbours
        // stay apart where they overlap.
        fillWith(cr, shade(has(p.spec.name, "iw_") ? hex(0x3E8E6E) : c.second, 0.9 + 0.1 * (i % 2)));
    }
    // The ground strip starts at 0.88h, just above the triangle bases at 0.9h, so it hides their
    // bottom corners.
    cairo_rectangle(cr, 0, p.h * 0.88, p.w, p.h * 0.12);
    fillWith(cr, c.light);
}

void mountainShape(cairo_t* cr, const Picture& p, const Palette& c, bool tipOnly) {
    // The peak's x drifts per name within [0.35w, 0.65w), so twin mountains are not mirror copies.
    double peakX = p.w * (0.5 + 0.15 * vary(p, 4));
    // A tip-only picture runs down to the very bottom edge. A full mountain stops at 0.95h.
    double base = tipOnly ? p.h : p.h * 0.95;
    polygonPath(cr, {{0, base}, {peakX, p.h * 0.05}, {p.w, base}});
    // Desert-world mountains use the main (sand) colour; the others use the second colour.
    Rgb rock = has(p.spec.name, "dw_") ? c.main : c.second;
    fillVertical(cr, 0, p.h, shade(rock, 1.1), shade(rock, 0.8));
    bool volcano = has(p.spec.name, "volcano");
    double capY = p.h * (tipOnly ? 0.45 : 0.3);
    // This is the share of the mountain's height between the peak and the cap line. Scaling the
    // peak-to-base offsets by it puts the cap's corners exactly on the slopes. Example: full
    // mountain, base 0.95h, cap at 0.3h: share = 0.25/0.9 ≈ 0.278. With the peak at 0.5w, the
    // corners fall at about 0.361w and 0.639w.
    double share = (capY - p.h * 0.05) / (base - p.h * 0.05);
    polygonPath(cr, {{peakX - peakX * share, capY}, {peakX, p.h * 0.05}, {peakX + (p.w - peakX) * share, capY}});
    // The cap is orange lava for any name holding "volcano", a lightened main colour in the desert
    // world, and white snow otherwise.
    fillWith(cr, volcano ? hex(0xFF8A3D) : (has(p.spec.name, "dw_") ? shade(c.main, 1.2) : Rgb{1, 1, 1}));
}

void cloudShape(cairo_t* cr, const Picture& p) {
    // All the puffs share a baseline 0.05h below centre. The middle puff is larger and raised by
    // 0.1h, and the rounded bar underneath flattens the bottom.
    double y = p.cy() + p.h * 0.05;
    circlePath(cr, p.cx() - p.w * 0.18, y, p.side() * 0.18);
    circlePath(cr, p.cx() + p.w * 0.02, y - p.h * 0.1, p.side() * 0.24);
    circlePath(cr, p.cx() + p.w * 0.22, y, p.side() * 0.16);
    roundedRectPath(cr, p.cx() - p.w * 0.34, y, p.w * 0.68, p.side() * 0.16, p.side() * 0.08);
    // The puffs and the base are filled in a single call at 0.95 white, so the cloud is one
    // slightly translucent shape.
    fillWith(cr, {1, 1, 1}, 0.95);
}

void starShape(cairo_t* cr, const Picture& p, const Palette& c) {
    double r = p.side() * 0.42;
    // A five-pointed star with its inner radius at 45% of the outer one. It is nudged down by 6%
    // of the radius, and its last argument varies per name by up to ±0.1.
    starPath(cr, p.cx(), p.cy() + r * 0.06, r, r * 0.45, 5, 0.1 * vary(p, 5));
    // Stars in the sea world get a fixed coral orange instead of the palette accent.
    Rgb colour = has(p.spec.name, "sw_") ? hex(0xF2865A) : c.accent;
    fillVertical(cr, p.cy() - r, p.cy() + r, shade(colour, 1.2), shade(colour, 0.9));
}

void burst(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    // Twelve rays, one every π/6 (30°). Even rays reach 0.45 of the side and odd rays 0.3, giving
    // a long–short sparkle. All of them start at 0.12, just outside the white core of 0.1.
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        double r0 = p.side() * 0.12, r1 = p.side() * (i % 2 ? 0.3 : 0.45);
        cairo_move_to(cr, p.cx() + r0 * std::cos(a), p.cy() + r0 * std::sin(a));
        cairo_line_to(cr, p.cx() + r1 * std::cos(a), p.cy() + r1 * std::sin(a));
    }
    strokeWith(cr, c.light, p.side() * 0.05, 0.9);
    circlePath(cr, p.cx(), p.cy(), p.side() * 0.1);
    fillWith(cr, {1, 1, 1});
}

void ringShape(cairo_t* cr, const Picture& p, const Palette& c, double from, double to, bool filled, bool oval) {
    // An oval is flattened to 0.25h tall, against 0.4h for a circle. The width is always 0.4w.
    double rx = p.w * 0.4, ry = oval ? p.h * 0.25 : p.h * 0.4;
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    // The unit arc is drawn in a scaled space so that one cairo_arc yields an ellipse arc with
    // radii rx and ry.
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    if (filled) {
        cairo_arc(cr, 0, 0, 1, from, to);
        // The transform is restored before filling or stroking. Cairo keeps the path in device
        // space, so the ellipse shape survives, while the stroke width is no longer stretched by
        // rx and ry. That keeps the line evenly thick.
        cairo_restore(cr);
        fillWith(cr, c.main);
        return;
    }
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
    // Open rings are outlined in the light colour at 0.85. Only the filled variant uses the main
    // colour.
    strokeWith(cr, c.light, p.side() * 0.05, 0.85);
}

void planetShape(cairo_t* cr, const Picture& p, const Palette& c) {
    const std::string& n = p.spec.name;
    // The colour is picked by the first of "blue", "green" and "red" found in the name, with sand
    // yellow when none is present. Like the disc size on the next line, it is read from the full
    // name.
    Rgb colour = has(n, "blue") ? hex(0x5A8FD8) : has(n, "green") ? hex(0x77C298) : has(n, "red") ? hex(0xDA344D) : hex(0xE0B860);
    // Moons are half the radius of planets: 0.2 against 0.4 of the shorter side.
    double r = p.side() * (has(n, "moon") ? 0.2 : 0.4);
    // The name words select a single layer to draw (mask, texture bands, highlight, moon). Each
    // returns at once, so a picture is only one of them, checked in this order.
    if (has(n, "mask")) {
        maskDisc(cr, p);
        return;
    }
    if (has(n, "texture")) {
        circlePath(cr, p.cx(), p.cy(), r);
        cairo_save(cr);
        // Clipping to the disc keeps the bands, which are wider than the planet, inside its
        // outline. The save/restore pair removes the clip again afterwards.
        cairo_clip(cr);
        for (int i = 0; i < 5; ++i) {
            // Five bands start at the disc's top and are spaced 0.4r apart. Each is shifted
            // vertically by up to ±0.1r and sideways by up to ±0.2r, using its own salts (10–14
            // and 20–24).
            double y = p.cy() - r + r * 0.4 * i + r * 0.1 * vary(p, 10 + i);
            ellipsePath(cr, p.cx() + r * 0.2 * vary(p, 20 + i), y, r * 1.2, r * 0.08);
            fillWith(cr, shade(colour, 0.7), 0.6);
        }
        cairo_restore(cr);
        return;
    }
    if (has(n, "hilight")) {
        cairo_new_path(cr);
        cairo_arc(cr, p.cx(), p.cy(), r, kPi * 0.9, kPi * 1.6);
        // The outer arc and a slightly smaller arc, offset down and to the right, are traced back
        // the other way. Closing them leaves a crescent of light along the upper-left rim.
        cairo_arc_negative(cr, p.cx() + r * 0.15, p.cy() + r * 0.15, r * 0.9, kPi * 1.6, kPi * 0.9);
        cairo_close_path(cr);
        fillWith(cr, {1, 1, 1}, 0.7);
        return;
    }
    if (has(n, "moon")) {
        // The moon sits off-centre in the upper right, at (0.7w, 0.3h), rather than in the middle
        // of its picture.
        glossyDisc(cr, p.w * 0.7, p.h * 0.3, r, grey(0.8));
        return;
    }
    bool ring = has(n, "saturn");
    if (ring) {
        // The ring is stroked once behind the planet before the disc is painted.
        ellipsePath(cr, p.cx(), p.cy(), r * 1.15, r * 0.3);
        strokeWith(cr, shade(colour, 1.3), r * 0.1);
    }
    glossyDisc(cr, p.cx(), p.cy(), ring ? r * 0.7 : r, colour);
    if (ring) {
        cairo_save(cr);
        // After the disc is drawn, the ring is stroked again, clipped to the half below the centre
        // line. The front half then crosses over the planet while the back half stays hidden
        // behind it.
        cairo_rectangle(cr, 0, p.cy(), p.w, p.h);
        cairo_clip(cr);
        ellipsePath(cr, p.cx(), p.cy(), r * 1.15, r * 0.3);
        strokeWith(cr, shade(colour, 1.3), r * 0.1);
        cairo_restore(cr);
    }
    (void)c;
}

void meteorite(cairo_t* cr, const Picture& p, bool tail) {
    if (tail) {
        // The tail is a triangle running from the rock down to the lower-left corner, drawn first
        // so that the rock covers its root.
        polygonPath(cr, {{p.w * 0.62, p.h * 0.3}, {p.w * 0.05, p.h * 0.95}, {p.w * 0.72, p.h * 0.45}});
        fillVertical(cr, 0, p.h, hex(0xFFE08A), hex(0xFF8A3D), 0.7);
    }
    // With a tail, the rock shrinks to 0.2 of the side and moves to the upper right, at (0.68w,
    // 0.36h). Without one it is centred at 0.34.
    double x = tail ? p.w * 0.68 : p.cx(), y = tail ? p.h * 0.36 : p.cy(), r = p.side() * (tail ? 0.2 : 0.34);
    // A fixed irregular hexagon around (x, y), scaled by r, so every meteorite shares one outline.
    polygonPath(cr, {{x - r, y}, {x - r * 0.5, y - r * 0.9}, {x + r * 0.6, y - r * 0.8}, {x + r, y + r * 0.1}, {x + r * 0.4, y + r * 0.9}, {x - r * 0.6, y + r * 0.8}});
    fillVertical(cr, y - r, y + r, hex(0x9A8E84), hex(0x5E544C));
    circlePath(cr, x - r * 0.2, y - r * 0.2, r * 0.2);
    fillWith(cr, hex(0x4A423C));
}

void wiggle(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    cairo_new_path(cr);
    // Starts at 0.08w. Each of the four S-bends covers 0.21w, swinging 0.25h above and then below
    // the centre line, and the stroke ends at 0.92w.
    cairo_move_to(cr, p.w * 0.08, p.cy());
    for (int i = 0; i < 4; ++i) {
        double x0 = p.w * (0.08 + 0.21 * i);
        cairo_curve_to(cr, x0 + p.w * 0.07, p.cy() - p.h * 0.25, x0 + p.w * 0.14, p.cy() + p.h * 0.25, x0 + p.w * 0.21, p.cy());
    }
    strokeWith(cr, c.light, p.side() * 0.08, 0.9);
}

void lines(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    // Names holding "wavy" get three wavy strokes; any other name gets one straight stroke.
    int count = has(p.spec.name, "wavy") ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        // The strokes are centred around the middle: for three lines, i − 1 gives offsets of
        // −0.2h, 0 and +0.2h. For one line the offset is 0.
        double y = p.cy() + (i - (count - 1) / 2.0) * p.h * 0.2;
        cairo_move_to(cr, p.w * 0.1, y);
        if (has(p.spec.name, "wavy")) {
            cairo_curve_to(cr, p.w * 0.35, y - p.h * 0.1, p.w * 0.65, y + p.h * 0.1, p.w * 0.9, y);
        } else {
            // A straight line keeps its left end at the centre height. Its right end rises or
            // falls by up to 0.3h per name.
            double tilt = 0.3 * vary(p, 6);
            cairo_line_to(cr, p.w * 0.9, y + p.h * tilt);
        }
    }
    strokeWith(cr, c.light, p.side() * 0.06, 0.9);
}

void geometric(cairo_t* cr, const Picture& p, const Palette& c) {
    // The body drops the world prefix. So the colour slot and shape below depend only on the word
    // part, and the same word gets the same slot in every world's palette.
    const std::string b = body(p.spec.name);
    // nameUnit is split into thirds to choose main, second or accent.
    Rgb colour = nameUnit(b, 1) < 0.33 ? c.main : (nameUnit(b, 1) < 0.66 ? c.second : c.accent);
    double s = p.side() * 0.7;
    // The shape is chosen by word; any unmatched name becomes a disc of diameter 0.7 of the side.
    if (has(b, "square")) {
        roundedRectPath(cr, p.cx() - s / 2, p.cy() - s / 2, s, s, s * 0.08);
    } else if (has(b, "triangle")) {
        polygonPath(cr, {{p.cx(), p.cy() - s / 2}, {p.cx() + s / 2, p.cy() + s * 0.4}, {p.cx() - s / 2, p.cy() + s * 0.4}});
    } else if (has(b, "teardrop")) {
        cairo_new_path(cr);
        cairo_move_to(cr, p.cx(), p.cy() - s / 2);
        cairo_curve_to(cr, p.cx() + s * 0.1, p.cy() - s * 0.2, p.cx() + s * 0.38, p.cy(), p.cx() + s * 0.34, p.cy() + s * 0.2);
        // The bottom of the teardrop is a half circle drawn from angle 0 to π, which with y
        // pointing down is the lower half. The two curves pinch it to a point at the top.
        cairo_arc(cr, p.cx(), p.cy() + s * 0.16, s * 0.34, 0, kPi);
        cairo_curve_to(cr, p.cx() - s * 0.38, p.cy(), p.cx() - s * 0.1, p.cy() - s * 0.2, p.cx(), p.cy() - s / 2);
        cairo_close_path(cr);
    } else if (has(b, "rounded_rectangle")) {
        roundedRectPath(cr, p.w * 0.1, p.h * 0.3, p.w * 0.8, p.h * 0.4, p.h * 0.2);
    } else {
        circlePath(cr, p.cx(), p.cy(), s / 2);
    }
    // The gradient spans the square the shapes are built in, s tall around the centre. The wide
    // rounded rectangle, which is only 0.4h tall, shows just the middle of the ramp.
    fillVertical(cr, p.cy() - s / 2, p.cy() + s / 2, shade(colour, 1.15), shade(colour, 0.9));
}

void rock(cairo_t* cr, const Picture& p, const Palette& c, bool land) {
    double w = p.w, h = p.h;
    // Land pieces are a slab with a wavy top. The other branch draws a plain five-sided rock.
    if (land) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.05, h * 0.35);
        cairo_curve_to(cr, w * 0.3, h * (0.2 + 0.08 * vary(p, 7)), w * 0.7, h * 0.22, w * 0.95, h * 0.35);
        cairo_line_to(cr, w * 0.8, h * 0.9);
        cairo_line_to(cr, w * 0.2, h * 0.85);
        cairo_close_path(cr);
        // The body shades from a lifted second colour at the top to the dark colour at the bottom.
        fillVertical(cr, h * 0.2, h * 0.9, shade(c.second, 1.1), shade(c.dark, 1.2));
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.05, h * 0.35);
        // The top curve is rebuilt with the same salt, so it matches the slab's edge exactly. The
        // grass band is then closed by a shallower curve that ends 0.07h lower at both sides.
        cairo_curve_to(cr, w * 0.3, h * (0.2 + 0.08 * vary(p, 7)), w * 0.7, h * 0.22, w * 0.95, h * 0.35);
        cairo_line_to(cr, w * 0.95, h * 0.42);
        cairo_curve_to(cr, w * 0.7, h * 0.3, w * 0.3, h * 0.3, w * 0.05, h * 0.42);
        cairo_close_path(cr);
        fillWith(cr, hex(0x77C298));
        return;
    }
    // A fixed pentagon, flat along 0.8h, with its highest point at (0.45w, 0.22h).
    polygonPath(cr, {{w * 0.1, h * 0.8}, {w * 0.2, h * 0.4}, {w * 0.45, h * 0.22}, {w * 0.75, h * 0.3}, {w * 0.9, h * 0.8}});
    fillVertical(cr, h * 0.2, h * 0.8, shade(c.second, 1.2), shade(c.dark, 1.1));
}

// ---- things of particular worlds ----

void woodTile(cairo_t* cr, const Picture& p, const Palette& c, bool top) {
    // Fills the whole picture, so tiles can sit edge to edge.
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillVertical(cr, 0, p.h, shade(c.main, 1.05), shade(c.main, 0.9));
    // Board joints at a quarter, a half and three quarters of the height.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, 0, p.h * i / 4);
        cairo_line_to(cr, p.w, p.h * i / 4);
    }
    strokeWith(cr, c.dark, p.side() * 0.02, 0.5);
    // Top tiles add a lighter 0.12h strip along their upper edge.
    if (top) {
        cairo_rectangle(cr, 0, 0, p.w, p.h * 0.12);
        fillWith(cr, shade(c.main, 1.3));
    }
}

void framePicture(cairo_t* cr, const Picture& p, const Palette& c, bool photo) {
    // The inner picture is inset by 0.12 of the shorter side on every edge of the frame.
    double in = p.side() * 0.12;
    roundedRectPath(cr, p.w * 0.1, p.h * 0.15, p.w * 0.8, p.h * 0.7, p.side() * 0.03);
    fillWith(cr, shade(c.main, 0.9));
    cairo_rectangle(cr, p.w * 0.1 + in, p.h * 0.15 + in, p.w * 0.8 - 2 * in, p.h * 0.7 - 2 * in);
    // "photo" is true unless the word part holds "frame", so a frame-only picture shows a plain
    // light centre instead of the sky-to-grass scene.
    if (photo) {
        fillVertical(cr, p.h * 0.15, p.h * 0.85, hex(0xBFE6F0), hex(0x77C298));
    } else {
        fillWith(cr, c.light);
    }
}

void lifeBuoy(cairo_t* cr, const Picture& p) {
    double r = p.side() * 0.4;
    // Eight 45° arcs alternate red and white. Each arc needs its own path so it can be stroked in
    // its own colour. A stroke 0.45r wide on a 0.75r circle covers radii from about 0.525r to
    // 0.975r.
    for (int i = 0; i < 8; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, p.cx(), p.cy(), r * 0.75, i * kPi / 4, (i + 1) * kPi / 4);
        strokeWith(cr, i % 2 ? Rgb{1, 1, 1} : hex(0xE84D60), r * 0.45);
    }
}

void shipWheel(cairo_t* cr, const Picture& p, const Palette& c) {
    double r = p.side() * 0.3;
    roundCaps(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        cairo_move_to(cr, p.cx(), p.cy());
        // The spokes run to 1.4r, past the rim at r, so their outer ends stick out as handles.
        cairo_line_to(cr, p.cx() + r * 1.4 * std::cos(a), p.cy() + r * 1.4 * std::sin(a));
    }
    strokeWith(cr, hex(0x8A5A3A), p.side() * 0.06);
    circlePath(cr, p.cx(), p.cy(), r);
    strokeWith(cr, hex(0xA86E40), p.side() * 0.09);
    circlePath(cr, p.cx(), p.cy(), r * 0.25);
    fillWith(cr, c.accent);
}

// The needle variant is the compass. The other variant draws twelve hour ticks, like a clock or
// gauge face.
void compassOrDial(cairo_t* cr, const Picture& p, const Palette& c, bool needle) {
    double r = p.side() * 0.4;
    circlePath(cr, p.cx(), p.cy(), r);
    fillWith(cr, hex(0xC9A23A));
    // The face is 85% of the rim's radius, leaving a gold band 0.15r wide.
    circlePath(cr, p.cx(), p.cy(), r * 0.85);
    fillWith(cr, c.light);
    if (needle) {
        // Two thin triangles meet at the centre: the upper one red and the lower one in the dark
        // colour.
        polygonPath(cr, {{p.cx(), p.cy() - r * 0.7}, {p.cx() + r * 0.12, p.cy()}, {p.cx() - r * 0.12, p.cy()}});
        fillWith(cr, hex(0xE84D60));
        polygonPath(cr, {{p.cx(), p.cy() + r * 0.7}, {p.cx() + r * 0.12, p.cy()}, {p.cx() - r * 0.12, p.cy()}});
        fillWith(cr, c.dark);
    } else {
        roundCaps(cr);
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            // Each tick runs from 0.65r to 0.78r, inside the face.
            cairo_move_to(cr, p.cx() + r * 0.65 * std::cos(a), p.cy() + r * 0.65 * std::sin(a));
            cairo_line_to(cr, p.cx() + r * 0.78 * std::cos(a), p.cy() + r * 0.78 * std::sin(a));
        }
        strokeWith(cr, c.dark, p.side() * 0.03);
    }
}

void seaweed(cairo_t* cr, const Picture& p, const Palette& c) {
    // the numbered frames sway: frame 1, 2, 3 lean differently
    double sway = (p.frames() > 1 ? (p.phase() - 0.33) : 0.0) * p.w * 0.5;
    roundCaps(cr);
    // A red seaweed uses a fixed crimson; every other seaweed uses the palette's main colour.
    Rgb colour = has(p.spec.name, "red") ? hex(0xD9445A) : c.main;
    for (int k = 0; k < 2; ++k) {
        // Two fronds, 0.25w apart around the centre. The second one ends 0.12h lower and is 15%
        // darker.
        double x = p.cx() + (k - 0.5) * p.w * 0.25;
        cairo_move_to(cr, x, p.h * 0.98);
        // The tip moves by the full sway and the upper control point by half of it, so the frond
        // bends more near the top than at its root.
        cairo_curve_to(cr, x - p.w * 0.3, p.h * 0.66, x + p.w * 0.3 + sway * 0.5, p.h * 0.36, x + sway, p.h * 0.06 + k * p.h * 0.12);
        strokeWith(cr, shade(colour, 1.0 - 0.15 * k), p.w * 0.16);
    }
}

void anemone(cairo_t* cr, const Picture& p, const Palette& c) {
    // The pink share is 0.5 + 0.5 × vary, which lies in [0, 1), so each anemone gets its own tint
    // between the accent colour and pink.
    Rgb colour = mix(c.accent, hex(0xF2A0C8), 0.5 + 0.5 * vary(p, 8));
    // The stalk is drawn first, from 0.5h down, and the tentacles are stroked over it from 0.55h.
    roundedRectPath(cr, p.cx() - p.w * 0.16, p.h * 0.5, p.w * 0.32, p.h * 0.45, p.w * 0.1);
    fillWith(cr, shade(colour, 0.85));
    roundCaps(cr);
    for (int i = 0; i < 7; ++i) {
        // Seven tentacles fan out around straight up (−π/2), in steps of 0.28 rad. The middle one
        // (i = 3) has cos = 0, goes straight up and is the tallest, ending at 0.12h. The
        // outermost, at about −2.41 rad, have cos ≈ −0.74 and end about 0.34w to the side and
        // 0.15h lower.
        double a = -kPi / 2 + (i - 3) * 0.28;
        cairo_move_to(cr, p.cx(), p.h * 0.55);
        cairo_curve_to(cr, p.cx() + p.w * 0.2 * std::cos(a), p.h * 0.45, p.cx() + p.w * 0.4 * std::cos(a), p.h * 0.3,
                       p.cx() + p.w * 0.42 * std::cos(a) * 1.1, p.h * 0.12 + std::fabs(i - 3) * p.h * 0.05);
    }
    strokeWith(cr, colour, p.w * 0.07);
}

// Draws one part by the word part's name. "pupil" and "body" are checked first; any other squid
// name is drawn as legs.
void squidPart(cairo_t* cr, const Picture& p, const std::string& b) {
    const Rgb skin = hex(0x9B59B6);
    roundCaps(cr);
    if (has(b, "pupil")) {
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.3);
        fillWith(cr, {1, 1, 1});
        // A "dead" pupil is an X of two crossed strokes instead of the dark inner disc.
        if (has(b, "dead")) {
            double a = p.side() * 0.14;
            cairo_move_to(cr, p.cx() - a, p.cy() - a);
            cairo_line_to(cr, p.cx() + a, p.cy() + a);
            cairo_move_to(cr, p.cx() + a, p.cy() - a);
            cairo_line_to(cr, p.cx() - a, p.cy() + a);
            strokeWith(cr, hex(0x16244F), p.side() * 0.08);
        } else {
            circlePath(cr, p.cx(), p.cy(), p.side() * 0.15);
            fillWith(cr, hex(0x16244F));
        }
        return;
    }
    if (has(b, "body")) {
        cairo_new_path(cr);
        cairo_move_to(cr, p.w * 0.15, p.h * 0.85);
        // One curve from the lower left to the lower right, closed by a straight base, gives a
        // dome.
        cairo_curve_to(cr, p.w * 0.1, p.h * 0.1, p.w * 0.9, p.h * 0.1, p.w * 0.85, p.h * 0.85);
        cairo_close_path(cr);
        fillVertical(cr, p.h * 0.1, p.h * 0.85, shade(skin, 1.2), shade(skin, 0.85));
        for (int i = 0; i < 3; ++i) {
            // Three pale spots at 0.35w, 0.5w and 0.65w, with the middle one set 0.08h lower.
            circlePath(cr, p.w * (0.35 + 0.15 * i), p.h * (0.35 + 0.08 * (i % 2)), p.side() * 0.04);
            fillWith(cr, shade(skin, 1.5));
        }
        return;
    }
    // legs: tapering curls
    int count = has(b, "side") ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        // With three legs they sit at 0.25w, 0.5w and 0.75w and use a thinner 0.11w stroke. A
        // single leg is centred and 0.2w thick.
        double x = p.w * (count == 1 ? 0.5 : 0.25 + 0.25 * i);
        cairo_move_to(cr, x, p.h * 0.05);
        // Leg tips drift by (i − 1) × 0.05w. With three legs the outer tips splay apart; a single
        // leg (i = 0) curls 0.05w to the left.
        cairo_curve_to(cr, x - p.w * 0.15, p.h * 0.4, x + p.w * 0.2, p.h * 0.7, x + p.w * 0.05 * (i - 1), p.h * 0.95);
        strokeWith(cr, skin, p.w * (count == 1 ? 0.2 : 0.11));
    }
}

// Draws one part by its word, checked in this order: pupil, eyebrow, sunglasses, palm, arm. Any
// other yeti name is drawn as the body.
void yetiPart(cairo_t* cr, const Picture& p, const std::string& b) {
    const Rgb fur{0.97, 0.97, 1.0};
    const Rgb skin = hex(0x8EA9C9);
    roundCaps(cr);
    if (has(b, "pupil")) {
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.18);
        fillWith(cr, hex(0x2B3960));
        return;
    }
    if (has(b, "eyebrow")) {
        cairo_move_to(cr, p.w * 0.2, p.h * 0.55);
        cairo_curve_to(cr, p.w * 0.4, p.h * 0.35, p.w * 0.6, p.h * 0.35, p.w * 0.8, p.h * 0.5);
        strokeWith(cr, hex(0x6E86A6), p.side() * 0.12);
        return;
    }
    if (has(b, "sunglasses")) {
        // Two lenses mirrored 0.22w either side of the centre, joined by a short bridge 0.04h
        // above the centre line.
        for (int s : {-1, 1}) {
            roundedRectPath(cr, p.cx() + s * p.w * 0.22 - p.w * 0.17, p.cy() - p.h * 0.12, p.w * 0.34, p.h * 0.24, p.h * 0.1);
            fillWith(cr, hex(0x1C2440));
        }
        cairo_move_to(cr, p.cx() - p.w * 0.08, p.cy() - p.h * 0.04);
        cairo_line_to(cr, p.cx() + p.w * 0.08, p.cy() - p.h * 0.04);
        strokeWith(cr, hex(0x1C2440), p.side() * 0.05);
        return;
    }
    if (has(b, "palm")) {
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.28);
        fillWith(cr, skin);
        // Three finger pads sit in a row above the palm, 0.16 of the side apart.
        for (int i = 0; i < 3; ++i) {
            circlePath(cr, p.cx() + (i - 1) * p.side() * 0.16, p.cy() - p.side() * 0.3, p.side() * 0.09);
            fillWith(cr, skin);
        }
        return;
    }
    if (has(b, "arm")) {
        // A furry limb hanging from its joint at the top: the next joint hangs from its bottom.
        cairo_move_to(cr, p.cx(), p.w * 0.4);
        // The vertical line is inset by 0.4w (measured in widths) at both ends, and the stroke is
        // 0.75w thick. The limb's breadth therefore tracks the picture's width, and a tall, narrow
        // picture gives a long limb.
        cairo_line_to(cr, p.cx(), p.h - p.w * 0.4);
        // Forearms are a slightly greyer white than the fur, so the two arm segments stay distinct
        // where they overlap.
        strokeWith(cr, has(b, "fore") ? grey(0.9) : fur, p.w * 0.75);
        return;
    }
    // body: a tall furry figure, its bare face at the top where the eyes and brows sit
    cairo_new_path(cr);
    cairo_move_to(cr, p.w * 0.08, p.h * 0.98);
    // Two curves bulge slightly past the picture's sides (−0.02w and 1.02w) and meet at the top
    // centre, giving a rounded, tall body.
    cairo_curve_to(cr, p.w * -0.02, p.h * 0.35, p.w * 0.2, p.h * 0.0, p.cx(), p.h * 0.0);
    cairo_curve_to(cr, p.w * 0.8, p.h * 0.0, p.w * 1.02, p.h * 0.35, p.w * 0.92, p.h * 0.98);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, fur, grey(0.86));
    // The bare face is a skin-coloured oval centred at 0.12h. A darker flat oval below it, at
    // 0.2h, serves as the mouth.
    ellipsePath(cr, p.cx(), p.h * 0.12, p.w * 0.2, p.h * 0.075);
    fillWith(cr, skin);
    ellipsePath(cr, p.cx(), p.h * 0.2, p.w * 0.08, p.h * 0.02);
    fillWith(cr, shade(skin, 0.7));
}

void foxPart(cairo_t* cr, const Picture& p, const std::string& b) {
    const Rgb fur = hex(0xE07A35);
    // Checked in this order: shadow, head, tail. Any other fox name is drawn as the body ellipse
    // with a white belly.
    if (has(b, "shadow")) {
        shadowBlob(cr, p);
        return;
    }
    if (has(b, "head")) {
        // A seven-point outline: the two upper corners form the ears and the lowest point, at
        // 0.9h, forms the snout.
        polygonPath(cr, {{p.w * 0.15, p.h * 0.15}, {p.w * 0.35, p.h * 0.38}, {p.w * 0.65, p.h * 0.38}, {p.w * 0.85, p.h * 0.15},
                         {p.w * 0.8, p.h * 0.55}, {p.w * 0.5, p.h * 0.9}, {p.w * 0.2, p.h * 0.55}});
        fillWith(cr, fur);
        // The white muzzle shares the snout's lowest point, so the dark nose drawn at 0.86h sits
        // on it.
        polygonPath(cr, {{p.w * 0.3, p.h * 0.6}, {p.w * 0.5, p.h * 0.9}, {p.w * 0.7, p.h * 0.6}, {p.w * 0.5, p.h * 0.7}});
        fillWith(cr, {1, 1, 1});
        for (int s : {-1, 1}) {
            circlePath(cr, p.cx() + s * p.w * 0.14, p.h * 0.5, p.side() * 0.04);
            fillWith(cr, hex(0x2B2B2B));
        }
        circlePath(cr, p.cx(), p.h * 0.86, p.side() * 0.04);
        fillWith(cr, hex(0x2B2B2B));
        return;
    }
    if (has(b, "tail")) {
        cairo_new_path(cr);
        cairo_move_to(cr, p.w * 0.1, p.h * 0.8);
        cairo_curve_to(cr, p.w * 0.3, p.h * 0.1, p.w * 0.9, p.h * 0.05, p.w * 0.9, p.h * 0.3);
        cairo_curve_to(cr, p.w * 0.7, p.h * 0.3, p.w * 0.4, p.h * 0.5, p.w * 0.3, p.h * 0.85);
        cairo_close_path(cr);
        fillWith(cr, fur);
        // A white disc at the tail's curled end makes the tip.
        circlePath(cr, p.w * 0.86, p.h * 0.24, p.side() * 0.08);
        fillWith(cr, {1, 1, 1});
        return;
    }
    ellipsePath(cr, p.cx(), p.cy() + p.h * 0.05, p.w * 0.4, p.h * 0.26);
    fillWith(cr, fur);
    ellipsePath(cr, p.cx(), p.cy() + p.h * 0.15, p.w * 0.24, p.h * 0.12);
    fillWith(cr, {1, 1, 1});
}

void cactusShape(cairo_t* cr, const Picture& p, const Palette& c, const std::string& b) {
    Rgb green = c.second;
    if (has(b, "shadow")) {
        shadowBlob(cr, p);
        return;
    }
    // A prickly cactus is a cluster of two to four paddles: 2 + ⌊nameUnit × 3⌋. Each paddle's
    // position and shade come from its own salts (10+, 20+ and 30+), keyed on the word part.
    if (has(b, "prickly")) {
        // paddles
        int count = 2 + static_cast<int>(nameUnit(b, 2) * 3);
        for (int i = 0; i < count; ++i) {
            double x = p.w * (0.3 + 0.4 * nameUnit(b, 10 + i)), y = p.h * (0.3 + 0.45 * nameUnit(b, 20 + i));
            ellipsePath(cr, x, y, p.w * 0.16, p.h * 0.22);
            fillWith(cr, shade(green, 0.9 + 0.2 * nameUnit(b, 30 + i)));
        }
        // A pink flower on top, at 0.18h.
        circlePath(cr, p.w * 0.5, p.h * 0.18, p.side() * 0.06);
        fillWith(cr, hex(0xF25C8A));
        return;
    }
    if (has(b, "hand")) {
        roundedRectPath(cr, p.w * 0.35, p.h * 0.1, p.w * 0.3, p.h * 0.8, p.w * 0.15);
        fillWith(cr, green);
        return;
    }
    // The default is an upright trunk almost the full height, 0.4w wide with fully rounded ends,
    // with a darker rib line stroked down its middle.
    roundedRectPath(cr, p.w * 0.3, p.h * 0.05, p.w * 0.4, p.h * 0.95, p.w * 0.2);
    fillVertical(cr, 0, p.h, shade(green, 1.1), shade(green, 0.85));
    roundCaps(cr);
    cairo_move_to(cr, p.cx(), p.h * 0.15);
    cairo_line_to(cr, p.cx(), p.h * 0.95);
    strokeWith(cr, shade(green, 0.75), p.side() * 0.03);
}

void skull(cairo_t* cr, const Picture& p) {
    // The cranium is raised 0.06h above centre. The jaw block below it and the two eye sockets are
    // drawn after it, on top.
    circlePath(cr, p.cx(), p.cy() - p.h * 0.06, p.side() * 0.3);
    fillWith(cr, hex(0xF4ECD8));
    roundedRectPath(cr, p.cx() - p.w * 0.16, p.cy() + p.h * 0.1, p.w * 0.32, p.h * 0.2, p.side() * 0.04);
    fillWith(cr, hex(0xF4ECD8));
    for (int s : {-1, 1}) {
        circlePath(cr, p.cx() + s * p.w * 0.11, p.cy() - p.h * 0.05, p.side() * 0.08);
        fillWith(cr, hex(0x5A3A22));
    }
}

void wheel(cairo_t* cr, const Picture& p) {
    double r = p.side() * 0.4;
    // The rim stroke is 0.18r wide; the six spokes, every 60°, and the dark hub are laid over it.
    circlePath(cr, p.cx(), p.cy(), r);
    strokeWith(cr, hex(0x8A5A3A), r * 0.18);
    roundCaps(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        cairo_move_to(cr, p.cx(), p.cy());
        cairo_line_to(cr, p.cx() + r * std::cos(a), p.cy() + r * std::sin(a));
    }
    strokeWith(cr, hex(0xA86E40), r * 0.1);
    circlePath(cr, p.cx(), p.cy(), r * 0.18);
    fillWith(cr, hex(0x5A3A22));
}

void crack(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    // A zigzag across the picture, with a short branch starting from its 0.45w vertex. Both are
    // stroked together at 0.7.
    cairo_move_to(cr, p.w * 0.1, p.h * 0.5);
    cairo_line_to(cr, p.w * 0.3, p.h * 0.4);
    cairo_line_to(cr, p.w * 0.45, p.h * 0.6);
    cairo_line_to(cr, p.w * 0.7, p.h * 0.45);
    cairo_line_to(cr, p.w * 0.9, p.h * 0.55);
    cairo_move_to(cr, p.w * 0.45, p.h * 0.6);
    cairo_line_to(cr, p.w * 0.5, p.h * 0.8);
    strokeWith(cr, c.dark, p.side() * 0.05, 0.7);
}

void ladybug(cairo_t* cr, const Picture& p) {
    double r = p.side() * 0.32;
    // The head disc is drawn first and sits above the body's top edge, so the shell covers its
    // lower part.
    circlePath(cr, p.cx(), p.cy() - r * 0.9, r * 0.45);
    fillWith(cr, hex(0x2B2B2B));
    circlePath(cr, p.cx(), p.cy(), r);
    fillWith(cr, hex(0xE8453C));
    cairo_move_to(cr, p.cx(), p.cy() - r);
    cairo_line_to(cr, p.cx(), p.cy() + r);
    strokeWith(cr, hex(0x2B2B2B), r * 0.1);
    // Four spots placed as fractions of the shell radius: two upper ones at ±0.45r and two lower
    // ones at ±0.4r.
    for (auto [dx, dy] : {std::pair{-0.45, -0.3}, std::pair{0.45, -0.3}, std::pair{-0.4, 0.35}, std::pair{0.4, 0.35}}) {
        circlePath(cr, p.cx() + dx * r, p.cy() + dy * r, r * 0.17);
        fillWith(cr, hex(0x2B2B2B));
    }
}

void leaf(cairo_t* cr, const Picture& p, const Palette& c) {
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    // The leaf is built around its own centre and turned by up to ±0.6 rad per name. The restore
    // at the end undoes the rotation for later drawing.
    cairo_rotate(cr, 0.6 * vary(p, 9));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -p.h * 0.4);
    cairo_curve_to(cr, p.w * 0.35, -p.h * 0.2, p.w * 0.3, p.h * 0.25, 0, p.h * 0.4);
    cairo_curve_to(cr, -p.w * 0.3, p.h * 0.25, -p.w * 0.35, -p.h * 0.2, 0, -p.h * 0.4);
    cairo_close_path(cr);
    // Fire-world leaves take the accent colour; all others take the second colour.
    fillWith(cr, has(p.spec.name, "fw_") ? c.accent : c.second);
    cairo_move_to(cr, 0, -p.h * 0.35);
    cairo_line_to(cr, 0, p.h * 0.4);
    strokeWith(cr, {0, 0, 0}, p.side() * 0.02, 0.3);
    cairo_restore(cr);
}

void branch(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    cairo_move_to(cr, 0, p.h * 0.7);
    cairo_curve_to(cr, p.w * 0.3, p.h * 0.6, p.w * 0.6, p.h * 0.5, p.w * 0.95, p.h * 0.3);
    strokeWith(cr, hex(0x5A3A22), p.side() * 0.08);
    for (int i = 0; i < 3; ++i) {
        // Three leaves follow the branch up to the right, each 0.22w further along and 0.08h
        // higher.
        ellipsePath(cr, p.w * (0.35 + 0.22 * i), p.h * (0.45 - 0.08 * i), p.w * 0.1, p.h * 0.06);
        fillWith(cr, c.second);
    }
}

void ground(cairo_t* cr, const Picture& p, const Palette& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, p.h * 0.4);
    cairo_curve_to(cr, p.w * 0.3, p.h * 0.3, p.w * 0.7, p.h * 0.5, p.w, p.h * 0.4);
    cairo_line_to(cr, p.w, p.h);
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    // Ice-world ground is white at the top; every other world uses a darkened second colour. Both
    // fade towards a lifted dark colour at the bottom.
    Rgb top = has(p.spec.name, "iw_") ? Rgb{1, 1, 1} : shade(c.second, 0.9);
    fillVertical(cr, p.h * 0.3, p.h, top, shade(c.dark, 1.3));
}

void stump(cairo_t* cr, const Picture& p) {
    // The bark block is drawn first. The pale cut face (an ellipse at 0.35h) covers its top edge,
    // and one ring is stroked inside it.
    cairo_rectangle(cr, p.w * 0.25, p.h * 0.35, p.w * 0.5, p.h * 0.55);
    fillVertical(cr, 0, p.h, hex(0x8A5A3A), hex(0x5A3A22));
    ellipsePath(cr, p.cx(), p.h * 0.35, p.w * 0.25, p.h * 0.08);
    fillWith(cr, hex(0xD8B07A));
    ellipsePath(cr, p.cx(), p.h * 0.35, p.w * 0.12, p.h * 0.04);
    strokeWith(cr, hex(0x8A5A3A), p.side() * 0.02);
}

void footprint(cairo_t* cr, const Picture& p) {
    // The sole's centre is 0.08h below the picture centre and the three toes are 0.26h above it,
    // spaced 0.12w apart.
    ellipsePath(cr, p.cx(), p.cy() + p.h * 0.08, p.w * 0.16, p.h * 0.24);
    fillWith(cr, hex(0xB8CFE0));
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, p.cx() + (i - 1) * p.w * 0.12, p.cy() - p.h * 0.26, p.side() * 0.06);
        fillWith(cr, hex(0xB8CFE0));
    }
}

void iceChunk(cairo_t* cr, const Picture& p) {
    // A fixed five-sided chunk. A single white stroke across its upper face gives the glint.
    polygonPath(cr, {{p.w * 0.15, p.h * 0.75}, {p.w * 0.25, p.h * 0.3}, {p.w * 0.6, p.h * 0.15}, {p.w * 0.85, p.h * 0.45}, {p.w * 0.8, p.h * 0.8}});
    fillVertical(cr, 0, p.h, hex(0xEAF7FC), hex(0x8CCBE2));
    cairo_move_to(cr, p.w * 0.3, p.h * 0.35);
    cairo_line_to(cr, p.w * 0.55, p.h * 0.25);
    strokeWith(cr, {1, 1, 1}, p.side() * 0.04);
}

void door(cairo_t* cr, const Picture& p, const Palette& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.w * 0.22, p.h * 0.95);
    cairo_line_to(cr, p.w * 0.22, p.h * 0.35);
    // The arch is a half circle from π to 2π, the upper half in cairo's y-down space, joining the
    // two straight jambs at 0.22w and 0.78w.
    cairo_arc(cr, p.cx(), p.h * 0.35, p.w * 0.28, kPi, 2 * kPi);
    cairo_line_to(cr, p.w * 0.78, p.h * 0.95);
    cairo_close_path(cr);
    // Only doors whose full name holds "bw2_" take the palette's second colour; all others are
    // plain brown wood.
    Rgb wood = has(p.spec.name, "bw2_") ? c.second : hex(0x8A5A3A);
    fillVertical(cr, 0, p.h, shade(wood, 1.1), shade(wood, 0.8));
    circlePath(cr, p.w * 0.66, p.h * 0.62, p.side() * 0.04);
    fillWith(cr, hex(0xF2B632));
}

void ladder(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    cairo_move_to(cr, p.w * 0.3, p.h * 0.05);
    cairo_line_to(cr, p.w * 0.3, p.h * 0.95);
    cairo_move_to(cr, p.w * 0.7, p.h * 0.05);
    cairo_line_to(cr, p.w * 0.7, p.h * 0.95);
    // Five rungs from 0.15h to 0.87h, spaced 0.18h apart, between two rails at 0.3w and 0.7w.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, p.w * 0.3, p.h * (0.15 + 0.18 * i));
        cairo_line_to(cr, p.w * 0.7, p.h * (0.15 + 0.18 * i));
    }
    strokeWith(cr, c.light, p.side() * 0.06);
}

void stairs(cairo_t* cr, const Picture& p, const Palette& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.w * 0.05, p.h * 0.95);
    // Four steps, each 0.225 of the width and height. The outline climbs from the lower left to
    // the top right corner at (0.95w, 0.05h) and drops back to the base.
    for (int i = 0; i < 4; ++i) {
        cairo_line_to(cr, p.w * (0.05 + 0.225 * i), p.h * (0.95 - 0.225 * (i + 1)));
        cairo_line_to(cr, p.w * (0.05 + 0.225 * (i + 1)), p.h * (0.95 - 0.225 * (i + 1)));
    }
    cairo_line_to(cr, p.w * 0.95, p.h * 0.95);
    cairo_close_path(cr);
    // The test is case-sensitive: only a capital "Mask" gives the plain white silhouette.
    if (has(p.spec.name, "Mask")) {
        fillWith(cr, {1, 1, 1});
    } else {
        fillVertical(cr, 0, p.h, shade(c.second, 1.2), shade(c.second, 0.8));
    }
}

void lamp(cairo_t* cr, const Picture& p, const Palette& c, const std::string& b) {
    // Any word holding "Light", which includes "BackLight", gives a soft glow instead of a lamp
    // post. The back glow starts at 0.5 opacity and the front one at 0.9.
    if (has(b, "Light") || has(b, "BackLight")) {
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.45);
        fillRadial(cr, p.cx(), p.cy(), p.side() * 0.45, hex(0xFFF1C8), has(b, "Back") ? 0.5 : 0.9, hex(0xFFD979), 0.0);
        return;
    }
    roundCaps(cr);
    cairo_move_to(cr, p.cx(), p.h * 0.95);
    cairo_line_to(cr, p.cx(), p.h * 0.25);
    strokeWith(cr, c.dark, p.side() * 0.07);
    // The shade is a trapezoid, wider at its base at 0.25h where the post ends.
    polygonPath(cr, {{p.cx() - p.w * 0.14, p.h * 0.25}, {p.cx() + p.w * 0.14, p.h * 0.25}, {p.cx() + p.w * 0.08, p.h * 0.08}, {p.cx() - p.w * 0.08, p.h * 0.08}});
    fillWith(cr, c.accent);
}

void penrose(cairo_t* cr, const Picture& p, const Palette& c, const std::string& b) {
    // The shape is centred 0.05 of the side below the picture centre.
    double s = p.side() * 0.8, x = p.cx(), y = p.cy() + p.side() * 0.05;
    // A "Triangle" name draws three bars turned 120° apart in main, second and accent colours.
    // Other names draw one bar. "Extra" turns all of them by a further 60°.
    int bars = has(b, "Triangle") ? 3 : 1;
    const Rgb colours[] = {c.main, c.second, c.accent};
    for (int i = 0; i < bars; ++i) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, i * 2 * kPi / 3 + (has(b, "Extra") ? kPi / 3 : 0));
        // Each bar is a trapezoid in rotated space, from 0.08s to 0.29s below the pivot, with a
        // slanted inner end.
        polygonPath(cr, {{-s * 0.5, s * 0.29}, {s * 0.5, s * 0.29}, {s * 0.38, s * 0.08}, {-s * 0.26, s * 0.08}});
        fillWith(cr, colours[i % 3]);
        cairo_restore(cr);
    }
}

void sea(cairo_t* cr, const Picture& p, const Palette& c, bool waveOnly) {
    cairo_new_path(cr);
    // A wave-only picture starts its crest at 0.45h. A full sea starts at 0.2h and fills
    // everything below.
    double top = waveOnly ? p.h * 0.45 : p.h * 0.2;
    cairo_move_to(cr, 0, top);
    // Three humps, each a third of the width, rising and falling 0.12h around the top line.
    for (int i = 0; i < 3; ++i) {
        double x0 = p.w * i / 3;
        cairo_curve_to(cr, x0 + p.w / 9, top - p.h * 0.12, x0 + p.w * 2 / 9, top + p.h * 0.12, x0 + p.w / 3, top);
    }
    cairo_line_to(cr, p.w, p.h);
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    // Shades from light at the crest to the second colour at the bottom edge.
    fillVertical(cr, top, p.h, c.light, c.second);
}

void shipwreck(cairo_t* cr, const Picture& p) {
    // The hull slants from 0.45h on the left to 0.55h on the right. The broken mast is stroked
    // next and the sail is painted last, over the mast.
    polygonPath(cr, {{p.w * 0.05, p.h * 0.45}, {p.w * 0.95, p.h * 0.55}, {p.w * 0.8, p.h * 0.85}, {p.w * 0.2, p.h * 0.85}});
    fillVertical(cr, 0, p.h, hex(0x8A5A3A), hex(0x4A2E1A));
    roundCaps(cr);
    cairo_move_to(cr, p.w * 0.45, p.h * 0.5);
    cairo_line_to(cr, p.w * 0.35, p.h * 0.1);
    strokeWith(cr, hex(0x5A3A22), p.side() * 0.04);
    polygonPath(cr, {{p.w * 0.37, p.h * 0.15}, {p.w * 0.6, p.h * 0.25}, {p.w * 0.43, p.h * 0.42}});
    fillWith(cr, hex(0xE8E0CC), 0.9);
}

void planks(cairo_t* cr, const Picture& p) {
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    // Each piece is tilted around the centre by up to ±0.4 rad per name. Its gradient is given in
    // the rotated space, so it runs across the plank.
    cairo_rotate(cr, 0.4 * vary(p, 11));
    roundedRectPath(cr, -p.w * 0.4, -p.h * 0.12, p.w * 0.8, p.h * 0.24, p.side() * 0.03);
    fillVertical(cr, -p.h * 0.12, p.h * 0.12, hex(0xA86E40), hex(0x6E4526));
    cairo_restore(cr);
}

void paddle(cairo_t* cr, const Picture& p) {
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    // A fixed tilt of 0.6 rad. The blade ellipse sits at the lower end of the shaft, 0.25h from
    // the centre.
    cairo_rotate(cr, 0.6);
    roundedRectPath(cr, -p.w * 0.04, -p.h * 0.45, p.w * 0.08, p.h * 0.6, p.w * 0.03);
    fillWith(cr, hex(0xA86E40));
    ellipsePath(cr, 0, p.h * 0.25, p.w * 0.14, p.h * 0.2);
    fillWith(cr, hex(0xC98A52));
    cairo_restore(cr);
}

void seashell(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.cx(), p.h * 0.85);
    // The move to the hinge at 0.85h and the arc over the upper half (1.05π to 1.95π) are closed
    // back to the hinge, giving a fan.
    cairo_arc(cr, p.cx(), p.h * 0.5, p.w * 0.38, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    fillWith(cr, hex(0xF6C9B0));
    // Five ribs from the hinge, spread 0.15w apart at 0.18h.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, p.cx(), p.h * 0.85);
        cairo_line_to(cr, p.cx() + i * p.w * 0.15, p.h * 0.18);
    }
    strokeWith(cr, hex(0xD08A70), p.side() * 0.025);
}

// A small object from the home base: a recognisable silhouette by its word.
void homeObject(cairo_t* cr, const Picture& p, const Palette& c, const std::string& b) {
    // Words are tested in order, and the first match wins. "monkey" contains "key", so it must be
    // tested before the key branch. Any home name that matches none of them gets a needle compass.
    roundCaps(cr);
    if (has(b, "antlers")) {
        for (int s : {-1, 1}) {
            cairo_move_to(cr, p.cx(), p.h * 0.8);
            cairo_curve_to(cr, p.cx() + s * p.w * 0.1, p.h * 0.5, p.cx() + s * p.w * 0.35, p.h * 0.5, p.cx() + s * p.w * 0.4, p.h * 0.15);
            cairo_move_to(cr, p.cx() + s * p.w * 0.25, p.h * 0.52);
            cairo_line_to(cr, p.cx() + s * p.w * 0.2, p.h * 0.25);
        }
        strokeWith(cr, hex(0xD8B07A), p.side() * 0.07);
        return;
    }
    if (has(b, "camera")) {
        roundedRectPath(cr, p.w * 0.15, p.h * 0.3, p.w * 0.7, p.h * 0.45, p.side() * 0.06);
        fillWith(cr, hex(0x3C4852));
        circlePath(cr, p.cx(), p.h * 0.52, p.side() * 0.15);
        fillWith(cr, hex(0x7BBDC9));
        return;
    }
    if (has(b, "lamp")) {
        // A home lamp passes the word "post" rather than its own name, so it always gets the post
        // and shade and never the glow.
        lamp(cr, p, c, "post");
        return;
    }
    if (has(b, "monkey")) {
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.36);
        fillWith(cr, hex(0x8A5A3A));
        ellipsePath(cr, p.cx(), p.cy() + p.h * 0.08, p.w * 0.24, p.h * 0.2);
        fillWith(cr, hex(0xE8C8A0));
        for (int s : {-1, 1}) {
            circlePath(cr, p.cx() + s * p.w * 0.36, p.cy() - p.h * 0.05, p.side() * 0.1);
            fillWith(cr, hex(0x8A5A3A));
            circlePath(cr, p.cx() + s * p.w * 0.1, p.cy() - p.h * 0.06, p.side() * 0.05);
            fillWith(cr, hex(0x2B2B2B));
        }
        return;
    }
    if (has(b, "key")) {
        circlePath(cr, p.w * 0.3, p.cy(), p.side() * 0.14);
        strokeWith(cr, hex(0xF2B632), p.side() * 0.07);
        cairo_move_to(cr, p.w * 0.44, p.cy());
        cairo_line_to(cr, p.w * 0.85, p.cy());
        cairo_move_to(cr, p.w * 0.75, p.cy());
        cairo_line_to(cr, p.w * 0.75, p.cy() + p.h * 0.12);
        strokeWith(cr, hex(0xF2B632), p.side() * 0.07);
        return;
    }
    // "pegs" draws three studs at 0.25w, 0.5w and 0.75w; "nail" draws one in the centre. Each stud
    // gets a small pale highlight up and to the left.
    if (has(b, "nail") || has(b, "pegs")) {
        int count = has(b, "pegs") ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            double x = count == 1 ? p.cx() : p.w * (0.25 + 0.25 * i);
            circlePath(cr, x, p.cy(), p.side() * 0.08);
            fillWith(cr, grey(0.6));
            circlePath(cr, x - p.side() * 0.02, p.cy() - p.side() * 0.02, p.side() * 0.03);
            fillWith(cr, grey(0.9));
        }
        return;
    }
    if (has(b, "porthole")) {
        cairo_rectangle(cr, 0, 0, p.w, p.h);
        fillWith(cr, shade(c.main, 0.9));
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.36);
        fillWith(cr, hex(0xC9A23A));
        circlePath(cr, p.cx(), p.cy(), p.side() * 0.28);
        // The gradient runs over the full picture height but only shows inside the glass disc.
        fillVertical(cr, 0, p.h, hex(0x7BBDC9), hex(0x396F8F));
        return;
    }
    if (has(b, "seat")) {
        roundedRectPath(cr, p.w * 0.15, p.h * 0.45, p.w * 0.7, p.h * 0.15, p.side() * 0.05);
        fillWith(cr, hex(0xE8685A));
        cairo_move_to(cr, p.w * 0.25, p.h * 0.6);
        cairo_line_to(cr, p.w * 0.25, p.h * 0.9);
        cairo_move_to(cr, p.w * 0.75, p.h * 0.6);
        cairo_line_to(cr, p.w * 0.75, p.h * 0.9);
        strokeWith(cr, c.dark, p.side() * 0.06);
        return;
    }
    if (has(b, "shelf")) {
        roundedRectPath(cr, p.w * 0.05, p.h * 0.6, p.w * 0.9, p.h * 0.08, p.side() * 0.02);
        fillWith(cr, c.main);
        for (int i = 0; i < 4; ++i) {
            // Four books standing on the shelf at 0.6h. Odd ones start 0.04h lower and are as much
            // shorter, so their bottoms stay level, and alternate between second and accent
            // colours.
            roundedRectPath(cr, p.w * (0.12 + 0.1 * i), p.h * (0.3 + 0.04 * (i % 2)), p.w * 0.08, p.h * (0.3 - 0.04 * (i % 2)), p.side() * 0.01);
            fillWith(cr, i % 2 ? c.second : c.accent);
        }
        return;
    }
    if (has(b, "trophy")) {
        // The cup reuses the planet painter on the same name, which picks its colour and size from
        // the words in it. A gold base is added below.
        planetShape(cr, p, c);
        roundedRectPath(cr, p.w * 0.35, p.h * 0.82, p.w * 0.3, p.h * 0.12, p.side() * 0.02);
        fillWith(cr, hex(0xC9A23A));
        return;
    }
    if (has(b, "tag")) {
        polygonPath(cr, {{p.w * 0.2, p.h * 0.3}, {p.w * 0.7, p.h * 0.3}, {p.w * 0.85, p.h * 0.5}, {p.w * 0.7, p.h * 0.7}, {p.w * 0.2, p.h * 0.7}});
        fillWith(cr, hex(0xFECD6C));
        circlePath(cr, p.w * 0.7, p.h * 0.5, p.side() * 0.04);
        fillWith(cr, {1, 1, 1});
        return;
    }
    if (has(b, "icepick")) {
        // The ice pick is drawn by a shared helper from the centre and the shorter side.
        icePick(cr, p.cx(), p.cy(), p.side());
        return;
    }
    if (has(b, "fishtank")) {
        // "mask" gives a white silhouette, "scene" gives water with a small orange fish, and any
        // other fishtank gets only the outline in the main colour.
        if (has(b, "mask")) {
            roundedRectPath(cr, p.w * 0.1, p.h * 0.2, p.w * 0.8, p.h * 0.65, p.side() * 0.04);
            fillWith(cr, {1, 1, 1});
        } else if (has(b, "scene")) {
            roundedRectPath(cr, p.w * 0.1, p.h * 0.2, p.w * 0.8, p.h * 0.65, p.side() * 0.04);
            fillVertical(cr, 0, p.h, hex(0x7BBDC9), hex(0x2B5F8F));
            ellipsePath(cr, p.w * 0.55, p.h * 0.5, p.w * 0.08, p.h * 0.05);
            fillWith(cr, hex(0xFF8A3D));
        } else {
            roundedRectPath(cr, p.w * 0.1, p.h * 0.2, p.w * 0.8, p.h * 0.65, p.side() * 0.04);
            strokeWith(cr, c.main, p.side() * 0.05);
        }
        return;
    }
    compassOrDial(cr, p, c, true);
}

void signBoard(cairo_t* cr, const Picture& p, const Palette& c) {
    roundCaps(cr);
    // The post is drawn before the board, so the board covers its top end.
    cairo_move_to(cr, p.cx(), p.h * 0.95);
    cairo_line_to(cr, p.cx(), p.h * 0.5);
    strokeWith(cr, hex(0x6E4526), p.side() * 0.07);
    roundedRectPath(cr, p.w * 0.12, p.h * 0.18, p.w * 0.76, p.h * 0.36, p.side() * 0.04);
    fillVertical(cr, 0, p.h, hex(0xC98A52), hex(0xA86E40));
    // Two strokes suggest text; the second is 0.15w shorter.
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, p.w * 0.22, p.h * (0.3 + 0.12 * i));
        cairo_line_to(cr, p.w * (0.78 - 0.15 * i), p.h * (0.3 + 0.12 * i));
    }
    strokeWith(cr, c.dark, p.side() * 0.04, 0.6);
}

// ---- the painter that reads the name ----

void paintWorldItem(cairo_t* cr, const Picture& p) {
    // Reads the full name for the palette and for world checks, and the prefix-free word part for
    // what to draw. The tests below run in order and the first match draws the picture.
    const std::string& name = p.spec.name;
    const std::string b = body(name);
    const Palette c = paletteOf(name);
    // Plain shadows are caught first. Cactus and fox shadows are passed on to their own painters,
    // which draw the same blob.
    if (has(b, "shadow") && !has(b, "cactus") && !has(b, "fox")) return shadowBlob(cr, p);
    if (has(b, "squid")) return squidPart(cr, p, b);
    if (has(b, "yeti")) return yetiPart(cr, p, b);
    if (has(b, "fox")) return foxPart(cr, p, b);
    if (has(b, "cactus")) return cactusShape(cr, p, c, b);
    // Trophies contain "planet" but belong to the home-base branch further down.
    if (has(b, "planet") && !has(b, "trophy")) return planetShape(cr, p, c);
    if (has(b, "penrose")) return penrose(cr, p, c, b);
    // Home-base lamps skip this branch and reach homeObject, which always draws the post.
    if (has(b, "lamp") && !has(name, "hb_")) return lamp(cr, p, c, b);
    if (has(b, "stairs")) return stairs(cr, p, c);
    if (has(b, "ladder")) return ladder(cr, p, c);
    if (has(b, "door")) return door(cr, p, c);
    if (has(b, "seaweed")) return seaweed(cr, p, c);
    if (has(b, "anemone")) return anemone(cr, p, c);
    // These specific words come before the generic "wheel" test lower down, so a ship's wheel
    // never becomes a cart wheel.
    if (has(b, "life_buoy")) return lifeBuoy(cr, p);
    if (has(b, "heim_wheel")) return shipWheel(cr, p, c);
    if (has(b, "shipwreck")) return shipwreck(cr, p);
    if (has(b, "broken_wood")) return planks(cr, p);
    if (has(b, "paddle")) return paddle(cr, p);
    // Only a word part exactly equal to "sea" gets the full sea; longer names holding "sea", such
    // as seashell, go on.
    if (has(b, "wave_top")) return sea(cr, p, c, true);
    if (b == "sea") return sea(cr, p, c, false);
    if (has(b, "seashell")) return seashell(cr, p);
    if (has(b, "woodtile")) return woodTile(cr, p, c, has(b, "top"));
    if (has(b, "photograph")) return framePicture(cr, p, c, !has(b, "frame"));
    if (has(b, "compass")) return compassOrDial(cr, p, c, true);
    // A dial outside the home base falls through to later tests.
    if (has(b, "dial") && has(name, "hb_")) return compassOrDial(cr, p, c, false);
    // Every remaining home-base name except path stones is drawn as a home object.
    if (has(name, "hb_") && !has(b, "path")) return homeObject(cr, p, c, b);
    if (has(b, "path")) return pathStone(cr, p, c);
    // "treeline" is tested before "tree", which it contains.
    if (has(b, "treeline")) return treeline(cr, p, c);
    // A tree whose word part holds "_top" is drawn as a crown only.
    if (has(b, "tree")) return treeShape(cr, p, c, has(b, "_top"));
    if (has(b, "mountain") || has(b, "volcano")) return mountainShape(cr, p, c, has(b, "tip"));
    if (has(b, "cloud")) return cloudShape(cr, p);
    if (has(b, "footprint")) return footprint(cr, p);
    if (has(b, "ice_")) return iceChunk(cr, p);
    if (has(b, "area1_bottom") || has(b, "ground")) return ground(cr, p, c);
    if (has(b, "ladybug")) return ladybug(cr, p);
    if (has(b, "leave")) return leaf(cr, p, c);
    if (has(b, "branch")) return branch(cr, p, c);
    if (has(b, "stump")) return stump(cr, p);
    if (has(b, "skull")) return skull(cr, p);
    if (has(b, "wheel")) return wheel(cr, p);
    if (has(b, "crack")) return crack(cr, p, c);
    // The sky and background words become a full-picture gradient. A word holding "side" makes it
    // run left to right.
    if (has(b, "sky") || b == "bg" || has(b, "bg_") || has(b, "gradient") || has(b, "backgroundRock")) {
        return gradientFill(cr, p, c, has(b, "side"));
    }
    if (has(b, "meteorite")) return meteorite(cr, p, has(b, "tail"));
    if (has(b, "burst") || has(b, "shine")) return burst(cr, p, c);
    // "burst" and "shine" come before "star", so those names become rays rather than a star.
    if (has(b, "star")) return starShape(cr, p, c);
    // "part_circle" and "filled_circle" both contain "circle", so they are tested before the
    // generic circle branch.
    if (has(b, "oval")) return ringShape(cr, p, c, 0, 2 * kPi, false, true);
    // The open arc runs from π to 2.2π, which is the upper half plus another 0.2π, 36° past the
    // right side.
    if (has(b, "part_circle") || has(b, "partCircle")) return ringShape(cr, p, c, kPi, 2.2 * kPi, false, false);
    if (has(b, "filled_circle")) return ringShape(cr, p, c, 0, 2 * kPi, true, false);
    if (has(b, "celestial") || has(b, "circle") || has(b, "beyond_edge")) return ringShape(cr, p, c, 0, 2 * kPi, false, false);
    if (has(b, "wiggle")) return wiggle(cr, p, c);
    if (has(b, "line")) return lines(cr, p, c);
    // The test is case-sensitive, so "floatingRock" needs its own check: it holds "Rock", not
    // "rock".
    if (has(b, "floatingRock") || has(b, "rock")) return rock(cr, p, c, false);
    if (has(b, "Piece")) return rock(cr, p, c, true);
    if (has(b, "type")) return signBoard(cr, p, c);
    // Anything left over is drawn as a plain geometric shape.
    geometric(cr, p, c);
}

// ---- the characters ----

struct Character {
    // Hair, shirt and skin colours, plus whether the hair hangs down behind the head.
    Rgb hair, shirt, skin;
    bool longHair;
};

// A name holding the word "Tobin" gets brown short hair and a blue shirt. Every other name gets
// red long hair and a green shirt.
Character characterOf(const std::string& name) {
    if (name.find("Tobin") != std::string::npos) return {hex(0x5A3A22), hex(0x396F8F), hex(0xE8B890), false};
    return {hex(0xD9663A), hex(0x2CAC75), hex(0xF2C8A8), true};
}

// A friendly figure: head, hair, body. `blink` 0 open to 1 shut; `look` -1 left to 1 right;
// `bob` moves the head and body down by that many points (breathing).
void figure(cairo_t* cr, const Picture& p, const Character& who, double blink, double look, double bob, double mouth) {
    // The figure is sized from the width, or from 0.73 of the height when the picture is wide, so
    // it always fits its frame.
    double s = std::min(p.w, p.h * 0.73);
    // Only the head and the body's top curve move with bob; the base of the body stays on the
    // bottom edge.
    double x = p.cx(), headY = p.h * 0.34 + bob, headR = s * 0.28;
    // body
    cairo_new_path(cr);
    // The neck is painted first so the shirt and head cover its ends.
    cairo_rectangle(cr, x - headR * 0.3, headY + headR * 0.6, headR * 0.6, headR * 0.9);
    fillWith(cr, shade(who.skin, 0.9));
    cairo_move_to(cr, x - s * 0.38, p.h);
    cairo_curve_to(cr, x - s * 0.38, p.h * 0.5 + bob, x + s * 0.38, p.h * 0.5 + bob, x + s * 0.38, p.h);
    cairo_close_path(cr);
    fillVertical(cr, p.h * 0.6, p.h, shade(who.shirt, 1.1), shade(who.shirt, 0.85));
    // hair behind
    if (who.longHair) {
        // Long hair is painted before the face, so only its edges show around and below the head.
        roundedRectPath(cr, x - headR * 1.15, headY - headR * 0.2, headR * 2.3, headR * 1.8, headR * 0.6);
        fillWith(cr, who.hair);
    }
    circlePath(cr, x, headY, headR);
    fillWith(cr, who.skin);
    // hair on top
    cairo_new_path(cr);
    // The hair cap follows the top of a slightly larger circle, then curves back across the
    // forehead to form a fringe that is higher on the right.
    cairo_arc(cr, x, headY, headR * 1.04, kPi * 1.05, kPi * 1.95);
    cairo_curve_to(cr, x + headR * 0.6, headY - headR * 0.45, x - headR * 0.2, headY - headR * 0.2, x - headR * 1.0, headY - headR * 0.15);
    cairo_close_path(cr);
    fillWith(cr, who.hair);
    // eyes
    for (int side : {-1, 1}) {
        double ex = x + side * headR * 0.38, ey = headY + headR * 0.08;
        // The eye never closes below 8% of its height, so a full blink still leaves a thin slit
        // instead of an empty path.
        double open = std::max(0.08, 1.0 - blink);
        ellipsePath(cr, ex, ey, headR * 0.17, headR * 0.2 * open);
        fillWith(cr, {1, 1, 1});
        // The pupil is only drawn when the eye is more than 30% open. Its radius grows with
        // openness up to full size. Example: blink 0.5 → open 0.5, radius 0.1 × 0.65 = 0.065
        // headR.
        if (open > 0.3) {
            // look shifts both pupils by up to ±0.07 headR sideways.
            circlePath(cr, ex + look * headR * 0.07, ey, headR * 0.1 * std::min(1.0, open * 1.3));
            fillWith(cr, hex(0x2B2B3B));
        }
    }
    // cheeks and mouth
    for (int side : {-1, 1}) {
        circlePath(cr, x + side * headR * 0.6, headY + headR * 0.4, headR * 0.12);
        fillWith(cr, hex(0xF28A8A), 0.5);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // A non-negative mouth is a smile, the lower arc from 0.15π to 0.85π. A negative one is a
    // frown, the upper arc of a circle set lower on the face.
    if (mouth >= 0) {
        cairo_arc(cr, x, headY + headR * 0.38, headR * 0.22, kPi * 0.15, kPi * 0.85);
    } else {
        cairo_arc(cr, x, headY + headR * 0.7, headR * 0.2, kPi * 1.2, kPi * 1.8);
    }
    strokeWith(cr, hex(0x8A3A3A), headR * 0.08);
}

void paintCharacterFrame(cairo_t* cr, const Picture& p) {
    const std::string& name = p.spec.name;
    Character who = characterOf(name);
    // The phase drives the only animated value a run has, chosen by its name word.
    double t = p.phase();
    double blink = 0, look = 0, bob = 0;
    // blink = sin(tπ) opens, shuts and reopens over one run. look = sin(2πt) glances right then
    // left. bob follows the same full cycle with an amplitude of 1.2 points. Example: at t = 0.25,
    // blink ≈ 0.71, look = 1 and bob = 1.2.
    if (has(name, "_Blink_")) blink = std::sin(t * kPi);
    if (has(name, "_Look_")) look = std::sin(t * 2 * kPi);
    if (has(name, "_Idle_")) bob = 1.2 * std::sin(t * 2 * kPi);
    figure(cr, p, who, blink, look, bob, 1);
}

void paintPortrait(cairo_t* cr, const Picture& p) {
    const std::string& name = p.spec.name;
    Character who = characterOf(name);
    bool sad = has(name, "Fail");
    // Portraits are never animated: no blink, no glance and no bob. Only the mouth changes,
    // turning down for names holding "Fail".
    figure(cr, p, who, 0, 0, 0, sad ? -1 : 1);
    // This repeats figure's own sizing with bob 0, so the glasses, tear and hand line up with the
    // face already drawn. If figure's head formulas change, these must change with them.
    double s = std::min(p.w, p.h * 0.73), headY = p.h * 0.34, headR = s * 0.28;
    if (has(name, "Glass")) {
        // glasses
        for (int side : {-1, 1}) {
            // Each lens is centred on the eye position figure uses and is a bit larger than the
            // eye.
            circlePath(cr, p.cx() + side * headR * 0.38, headY + headR * 0.08, headR * 0.26);
            strokeWith(cr, hex(0x3C4852), headR * 0.07);
        }
    }
    if (sad) {
        // a tear
        ellipsePath(cr, p.cx() + headR * 0.45, headY + headR * 0.4, headR * 0.07, headR * 0.12);
        fillWith(cr, hex(0x7BBDC9));
    }
    // Either of these two words adds a raised arm, stroked in the shirt colour, with a
    // skin-coloured hand at its end.
    if (has(name, "Facebook") || has(name, "Review")) {
        // a raised hand, waving
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, p.cx() + s * 0.28, p.h * 0.82);
        cairo_line_to(cr, p.cx() + s * 0.42, p.h * 0.58);
        strokeWith(cr, shade(who.shirt, 0.95), s * 0.1);
        circlePath(cr, p.cx() + s * 0.43, p.h * 0.55, s * 0.075);
        fillWith(cr, who.skin);
    }
}

void paintHat(cairo_t* cr, const Picture& p) {
    // Only the colours depend on the name: navy with a yellow band for a name holding "Tobin", red
    // with a white band otherwise.
    bool tobin = has(p.spec.name, "Tobin");
    Rgb colour = tobin ? hex(0x2B3960) : hex(0xE8685A);
    // The brim ellipse is drawn first and the crown over it, so only the brim's outer ends and
    // front show. The band is laid across the crown at 0.58h.
    ellipsePath(cr, p.cx(), p.h * 0.78, p.w * 0.46, p.h * 0.16);
    fillWith(cr, shade(colour, 0.8));
    roundedRectPath(cr, p.w * 0.22, p.h * 0.15, p.w * 0.56, p.h * 0.66, p.h * 0.2);
    fillVertical(cr, 0, p.h, shade(colour, 1.15), colour);
    cairo_rectangle(cr, p.w * 0.22, p.h * 0.58, p.w * 0.56, p.h * 0.1);
    fillWith(cr, tobin ? hex(0xFECD6C) : Rgb{1, 1, 1});
}

}  // namespace

void addWorldItemPainters(PainterTable& table) {
    // Each world prefix, including "more_", is sent to the one name-reading painter, which works
    // out the shape from the rest of the name.
    for (const char* prefix : {"hb_", "sw_", "iw_", "fw_", "dw_", "spw_", "bw_", "bw2_", "more_"}) table.addPrefix(prefix, paintWorldItem);
    // Each animation run is registered by prefix, so every numbered frame of a run reaches the
    // same frame painter.
    for (const char* run : {"Nerys_Blink_", "Nerys_Idle_", "Nerys_Look_", "Tobin_Blink_", "Tobin_Idle_", "Tobin_Look_"}) {
        table.addPrefix(run, paintCharacterFrame);
    }
    // Portraits and hats are registered under exact file names rather than prefixes.
    for (const char* portrait : {"nerysFacebook.png", "NerysFail.png", "NerysGlass.png", "TobinReview.png"}) table.add(portrait, paintPortrait);
    table.add("NerysHat.png", paintHat);
    table.add("TobinHat.png", paintHat);
}

}  // namespace assetgen::art

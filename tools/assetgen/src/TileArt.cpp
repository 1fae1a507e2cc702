// The board's tiles: the plain cell, ice in its layers, the gap and its shadows, blocks and
// one-sided blocks, ramps, portals. Tintable tiles are white and greys; the layers that lie over
// a zezu (ice) stay see-through in the middle so the zezu and the chain line show.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painters.h"

namespace assetgen::art {
namespace {

constexpr double kCorner = 0.18;  // corner radius as a share of the tile's side

void tilePath(cairo_t* cr, const Picture& p, double inset) {
    roundedRectPath(cr, inset, inset, p.w - 2 * inset, p.h - 2 * inset, p.side() * kCorner);
}

// The plain cell, seen only as a colour changer (tinted with its colour): a soft tile with a
// lighter face and three chevrons pointing down, the way zezu pass through it.
void paintBoardTile(cairo_t* cr, const Picture& p) {
    tilePath(cr, p, 0.75);
    fillWith(cr, grey(0.86));
    tilePath(cr, p, 2.5);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.93));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 3; ++i) {
        double y = p.h * (0.3 + 0.17 * i);
        cairo_move_to(cr, p.cx() - p.w * 0.16, y);
        cairo_line_to(cr, p.cx(), y + p.h * 0.1);
        cairo_line_to(cr, p.cx() + p.w * 0.16, y);
        strokeWith(cr, grey(0.8), p.side() * 0.05);
    }
}

// A block: a raised slab with a bevel and four rivets.
void paintBlockTile(cairo_t* cr, const Picture& p) {
    double s = p.side();
    tilePath(cr, p, 0.75);
    fillWith(cr, grey(0.66));
    tilePath(cr, p, 0.75);
    cairo_save(cr);
    cairo_clip(cr);
    polygonPath(cr, {{0, 0}, {p.w, 0}, {0, p.h}});
    fillWith(cr, grey(0.98));
    cairo_restore(cr);
    roundedRectPath(cr, s * 0.12, s * 0.12, p.w - s * 0.24, p.h - s * 0.24, s * 0.1);
    fillVertical(cr, 0, p.h, grey(0.95), grey(0.86));
    // a cross of seams, like stacked stone
    cairo_move_to(cr, s * 0.14, p.cy());
    cairo_line_to(cr, p.w - s * 0.14, p.cy());
    cairo_move_to(cr, p.cx(), s * 0.14);
    cairo_line_to(cr, p.cx(), p.cy());
    cairo_move_to(cr, p.w * 0.3, p.cy());
    cairo_line_to(cr, p.w * 0.3, p.h - s * 0.14);
    cairo_move_to(cr, p.w * 0.72, p.cy());
    cairo_line_to(cr, p.w * 0.72, p.h - s * 0.14);
    strokeWith(cr, grey(0.72), s * 0.04);
    for (double fx : {0.2, 0.8}) {
        for (double fy : {0.2, 0.8}) {
            circlePath(cr, p.w * fx, p.h * fy, s * 0.035);
            fillWith(cr, grey(0.6));
        }
    }
}

// One-sided block, main part (drawn at 0.6 opacity): the slab inside the four sides, crossed.
void paintSidedMain(cairo_t* cr, const Picture& p) {
    double s = p.side(), in = s * 0.16;
    roundedRectPath(cr, in, in, p.w - 2 * in, p.h - 2 * in, s * 0.08);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.88));
    roundedRectPath(cr, in, in, p.w - 2 * in, p.h - 2 * in, s * 0.08);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_move_to(cr, in, in);
    cairo_line_to(cr, p.w - in, p.h - in);
    cairo_move_to(cr, p.w - in, in);
    cairo_line_to(cr, in, p.h - in);
    strokeWith(cr, grey(0.72), s * 0.05);
    cairo_restore(cr);
}

// One side of a one-sided block: a thick bar along that edge with an arrow-like ridge. The open
// side is the same bar drawn faint, so the gap in the frame shows where the block can be broken.
void sideBar(cairo_t* cr, const Picture& p, int edge) {
    // edge: 0 top, 1 right, 2 bottom, 3 left (in the picture, y down)
    double s = p.side(), t = s * 0.15, m = 0.75;
    cairo_save(cr);
    cairo_translate(cr, p.cx(), p.cy());
    cairo_rotate(cr, edge * kPi / 2);
    cairo_translate(cr, -p.cx(), -p.cy());
    // a trapezoid so the four bars meet at the corners like a frame
    polygonPath(cr, {{m, m}, {p.w - m, m}, {p.w - m - t, m + t}, {m + t, m + t}});
    fillVertical(cr, m, m + t, grey(1.0), grey(0.8));
    for (double fx : {0.3, 0.5, 0.7}) {
        circlePath(cr, p.w * fx, m + t * 0.5, t * 0.16);
        fillWith(cr, grey(0.62));
    }
    cairo_restore(cr);
}

void paintSideTop(cairo_t* cr, const Picture& p) { sideBar(cr, p, 0); }
void paintSideRight(cairo_t* cr, const Picture& p) { sideBar(cr, p, 1); }
void paintSideBottom(cairo_t* cr, const Picture& p) { sideBar(cr, p, 2); }
void paintSideLeft(cairo_t* cr, const Picture& p) { sideBar(cr, p, 3); }

// ---- ice: base, colour layer, gradient, cracks ----

// The base layer (at a few percent opacity): a faint frosted face.
void paintIceTile(cairo_t* cr, const Picture& p) {
    tilePath(cr, p, 0.75);
    fillWith(cr, grey(1.0));
}

// The colour layer lies over the zezu at full opacity, tinted with the zezu's colour: a frosty
// frame and corner crystals, clear in the middle.
void paintIceColor(cairo_t* cr, const Picture& p) {
    double s = p.side(), band = s * 0.11;
    tilePath(cr, p, 0.75);
    tilePath(cr, p, 0.75 + band);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWith(cr, grey(1.0), 0.85);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // frost in the corners
    for (int corner = 0; corner < 4; ++corner) {
        cairo_save(cr);
        cairo_translate(cr, p.cx(), p.cy());
        cairo_rotate(cr, corner * kPi / 2);
        cairo_translate(cr, -p.w / 2, -p.h / 2);
        polygonPath(cr, {{band, band}, {band + s * 0.2, band}, {band, band + s * 0.2}});
        fillWith(cr, grey(1.0), 0.55);
        cairo_restore(cr);
    }
    // a thin inner line
    tilePath(cr, p, 0.75 + band + s * 0.03);
    strokeWith(cr, grey(1.0), std::max(p.pixel(), s * 0.02), 0.6);
}

// The gradient layer: glassy light across the tile, strongest at the top left.
void paintIceGradient(cairo_t* cr, const Picture& p) {
    tilePath(cr, p, 0.75);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, p.w, p.h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.55);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // two glints
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, p.w * 0.2, p.h * 0.45);
    cairo_line_to(cr, p.w * 0.45, p.h * 0.2);
    cairo_move_to(cr, p.w * 0.22, p.h * 0.6);
    cairo_line_to(cr, p.w * 0.6, p.h * 0.22);
    strokeWith(cr, grey(1.0), p.side() * 0.05, 0.9);
}

// A crack: dark core with a light edge, so it reads on light and dark themes.
void crackLines(cairo_t* cr, const Picture& p, bool heavy) {
    double s = p.side();
    struct Segment {
        double x0, y0, x1, y1;
    };
    static const Segment light[] = {{0.06, 0.12, 0.3, 0.34}, {0.3, 0.34, 0.42, 0.3},  {0.3, 0.34, 0.36, 0.55},
                                    {0.36, 0.55, 0.28, 0.72}, {0.42, 0.3, 0.6, 0.36},  {0.6, 0.36, 0.74, 0.24}};
    static const Segment more[] = {{0.36, 0.55, 0.55, 0.62}, {0.55, 0.62, 0.7, 0.82}, {0.55, 0.62, 0.86, 0.56},
                                   {0.7, 0.82, 0.66, 0.95}, {0.86, 0.56, 0.95, 0.7},  {0.28, 0.72, 0.1, 0.8},
                                   {0.6, 0.36, 0.66, 0.5},  {0.74, 0.24, 0.93, 0.16}};
    auto draw = [&](Rgb ink, double width, double dx, double dy) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (const auto& seg : light) {
            cairo_move_to(cr, seg.x0 * p.w + dx, seg.y0 * p.h + dy);
            cairo_line_to(cr, seg.x1 * p.w + dx, seg.y1 * p.h + dy);
        }
        if (heavy) {
            for (const auto& seg : more) {
                cairo_move_to(cr, seg.x0 * p.w + dx, seg.y0 * p.h + dy);
                cairo_line_to(cr, seg.x1 * p.w + dx, seg.y1 * p.h + dy);
            }
        }
        strokeWith(cr, ink, width);
    };
    draw(grey(1.0), s * 0.075, -0.35, -0.35);
    draw(hex(0x1E2A3A), s * 0.035, 0.25, 0.25);
}

void paintCrackA(cairo_t* cr, const Picture& p) { crackLines(cr, p, false); }
void paintCrackB(cairo_t* cr, const Picture& p) { crackLines(cr, p, true); }

// ---- gap ----

// The hole: a dark fill (the theme gives its opacity), a little lighter at the bottom.
void paintGapTile(cairo_t* cr, const Picture& p) {
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillVertical(cr, 0, p.h, hex(0x05070C), hex(0x1A2230));
}

void paintTransparent(cairo_t*, const Picture&) {}

// Gap shadows: a quarter cell each. The shadow falls into the hole from the solid neighbours:
// strong from above (T…), weaker along the bottom (B…), from the side in the middle row (Edge…).
// In the picture the outer edges of the cell are the top (T…) or bottom (B…) and the left.
enum class Along { Top, Bottom };

void edgeShadow(cairo_t* cr, const Picture& p, double x0, double y0, double x1, double y1, double depth, double alpha) {
    // A band from the line (x0,y0)-(x1,y1) inwards by `depth`, fading.
    double nx = y1 - y0, ny = x0 - x1;
    double len = std::hypot(nx, ny);
    nx /= len;
    ny /= len;
    // make the normal point into the picture
    double mx = (x0 + x1) / 2 + nx, my = (y0 + y1) / 2 + ny;
    if (mx < 0 || mx > p.w || my < 0 || my > p.h) {
        nx = -nx;
        ny = -ny;
    }
    polygonPath(cr, {{x0, y0}, {x1, y1}, {x1 + nx * depth, y1 + ny * depth}, {x0 + nx * depth, y0 + ny * depth}});
    cairo_pattern_t* g = cairo_pattern_create_linear((x0 + x1) / 2, (y0 + y1) / 2, (x0 + x1) / 2 + nx * depth, (y0 + y1) / 2 + ny * depth);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

double shadowDepth(const Picture& p) { return p.side() * 0.55; }

void cornerShadow(cairo_t* cr, const Picture& p, bool top, double alpha) {
    double d = shadowDepth(p);
    double edgeY = top ? 0 : p.h;
    edgeShadow(cr, p, 0, edgeY, p.w, edgeY, d, alpha);
    cairo_save(cr);
    // the side band stops where the top band starts, so the corner is not doubled
    cairo_rectangle(cr, 0, top ? d * 0.0 : 0, p.w, p.h);
    cairo_clip(cr);
    edgeShadow(cr, p, 0, 0, 0, p.h, d, alpha * 0.8);
    cairo_restore(cr);
}

void paintTCornerDark(cairo_t* cr, const Picture& p) { cornerShadow(cr, p, true, 1.0); }
void paintTCornerLight(cairo_t* cr, const Picture& p) { cornerShadow(cr, p, true, 0.7); }
void paintBCornerDark(cairo_t* cr, const Picture& p) { cornerShadow(cr, p, false, 0.55); }
void paintBCornerLight(cairo_t* cr, const Picture& p) { cornerShadow(cr, p, false, 0.4); }

// Top edge only; the light kind fades out towards the left, where the gap goes on.
void topEdge(cairo_t* cr, const Picture& p, double y, double alpha, bool fadeLeft) {
    if (!fadeLeft) {
        edgeShadow(cr, p, 0, y, p.w, y, shadowDepth(p), alpha);
        return;
    }
    cairo_push_group(cr);
    edgeShadow(cr, p, 0, y, p.w, y, shadowDepth(p), alpha);
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, 0, p.w, 0);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 1);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

void paintTEdgeDark(cairo_t* cr, const Picture& p) { topEdge(cr, p, 0, 1.0, false); }
void paintTEdgeLight(cairo_t* cr, const Picture& p) { topEdge(cr, p, 0, 1.0, true); }
void paintBEdgeDark(cairo_t* cr, const Picture& p) { topEdge(cr, p, p.h, 0.55, false); }
void paintBEdgeLight(cairo_t* cr, const Picture& p) { topEdge(cr, p, p.h, 0.55, true); }

// The side edge of the middle of a gap column.
void paintEdgeDark(cairo_t* cr, const Picture& p) { edgeShadow(cr, p, 0, 0, 0, p.h, shadowDepth(p), 0.8); }
void paintEdgeTLight(cairo_t* cr, const Picture& p) {
    cairo_push_group(cr);
    edgeShadow(cr, p, 0, 0, 0, p.h, shadowDepth(p), 0.8);
    cairo_pattern_t* mask = cairo_pattern_create_linear(0, 0, 0, p.h);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 1);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

// Only the diagonal neighbour is solid: a rounded shadow in the corner.
void roundCorner(cairo_t* cr, const Picture& p, bool top, double alpha) {
    double cy = top ? 0 : p.h;
    double r = shadowDepth(p) * 1.1;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, cy);
    cairo_arc(cr, 0, cy, r, top ? 0 : -kPi / 2, top ? kPi / 2 : 0);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, cy, 0, 0, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void paintTRoundEdge(cairo_t* cr, const Picture& p) { roundCorner(cr, p, true, 0.9); }
void paintBRoundEdge(cairo_t* cr, const Picture& p) { roundCorner(cr, p, false, 0.5); }

// ---- ramps ----
// A ramp leads a falling dot one column down to the right (the game mirrors it for the other
// directions). The outer part is the tile with the slope's wedge; the inner part (tinted like
// the board's background) is the open space above the slope, with an arrow along it.

void paintRampOuter(cairo_t* cr, const Picture& p) {
    double s = p.side();
    tilePath(cr, p, 0.75);
    fillWith(cr, grey(0.9));
    // the wedge below the slope, a little lighter, with a bright slope edge
    tilePath(cr, p, 0.75);
    cairo_save(cr);
    cairo_clip(cr);
    polygonPath(cr, {{0, 0}, {0, p.h}, {p.w, p.h}});
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.86));
    cairo_restore(cr);
    cairo_move_to(cr, s * 0.1, s * 0.1);
    cairo_line_to(cr, p.w - s * 0.1, p.h - s * 0.1);
    strokeWith(cr, grey(1.0), s * 0.05);
}

void paintRampInner(cairo_t* cr, const Picture& p) {
    double s = p.side(), in = s * 0.14;
    // the open triangle above the slope
    cairo_new_path(cr);
    cairo_move_to(cr, in + s * 0.08, in);
    cairo_line_to(cr, p.w - in, in);
    cairo_line_to(cr, p.w - in, p.h - in - s * 0.08);
    cairo_close_path(cr);
    fillWith(cr, grey(1.0));
    // a dark arrow along the slope, down to the right
    double ax0 = p.w * 0.36, ay0 = p.h * 0.2, ax1 = p.w * 0.78, ay1 = p.h * 0.62;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, ax0, ay0);
    cairo_line_to(cr, ax1, ay1);
    strokeWith(cr, grey(0.6), s * 0.07);
    cairo_move_to(cr, ax1 - s * 0.18, ay1);
    cairo_line_to(cr, ax1, ay1);
    cairo_line_to(cr, ax1, ay1 - s * 0.18);
    strokeWith(cr, grey(0.6), s * 0.07);
}

// ---- portals ----

// The base: a dark well in a metal rim with small lights round it.
void paintTransporterBase(cairo_t* cr, const Picture& p) {
    double s = p.side();
    tilePath(cr, p, 0.75);
    fillVertical(cr, 0, p.h, hex(0x4A5566), hex(0x2B3340));
    circlePath(cr, p.cx(), p.cy(), s * 0.4);
    fillVertical(cr, 0, p.h, hex(0x8996A8), hex(0x55606F));
    circlePath(cr, p.cx(), p.cy(), s * 0.33);
    fillRadial(cr, p.cx(), p.cy(), s * 0.33, hex(0x0B1A26), 1.0, hex(0x1F3A4A), 1.0);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + kPi / 8;
        circlePath(cr, p.cx() + s * 0.365 * std::cos(a), p.cy() + s * 0.365 * std::sin(a), s * 0.025);
        fillWith(cr, hex(0xB8F2EE));
    }
}

// The glass over the well (tinted and half transparent by the game): a dome with a shine.
void paintTransporterGlass(cairo_t* cr, const Picture& p) {
    double s = p.side();
    circlePath(cr, p.cx(), p.cy(), s * 0.33);
    fillRadial(cr, p.cx(), p.cy(), s * 0.33, grey(0.75), 0.6, grey(1.0), 1.0);
    ellipsePath(cr, p.cx() - s * 0.1, p.cy() - s * 0.14, s * 0.14, s * 0.07);
    fillWith(cr, grey(1.0));
}

// Particles drawn into the well: sparks spiral in towards the centre over the run (the exit
// plays the run backwards, so there they come out).
void paintTeleporterParticles(cairo_t* cr, const Picture& p) {
    double s = p.side();
    const int sparks = 9;
    for (int i = 0; i < sparks; ++i) {
        double u = std::fmod(p.phase() + static_cast<double>(i) / sparks, 1.0);
        double r = s * 0.33 * (1.0 - u);
        double a = i * 2.4 + u * kPi * 1.2;
        double size = s * (0.015 + 0.035 * (1.0 - u));
        circlePath(cr, p.cx() + r * std::cos(a), p.cy() + r * std::sin(a), size);
        fillWith(cr, hex(0xE6FFFD), 0.35 + 0.6 * u);
    }
}

// The mark of a portal pair: the pair's colour and number (1 to 10). The entrance's mark is a
// filled disc, the exit's a ring, so the two ends of one pair read as "in" and "out".
const Rgb kPairColours[] = {hex(0xE84D60), hex(0xF28C28), hex(0xF2C230), hex(0x77C298), hex(0x2CAC9B),
                            hex(0x4EACED), hex(0x3F6FD8), hex(0x8E5CD9), hex(0xD85CB8), hex(0x8A6A4A)};

int pairIndex(const Picture& p) {
    const std::string& name = p.spec.name;
    std::size_t digit = name.find_first_of("0123456789");
    return digit == std::string::npos ? 0 : (name[digit] - '0') % 10;
}

void pairMark(cairo_t* cr, const Picture& p, bool entrance) {
    int index = pairIndex(p);
    Rgb colour = kPairColours[index];
    double r = p.side() / 2 - 0.4;
    circlePath(cr, p.cx(), p.cy(), r);
    fillWith(cr, entrance ? colour : Rgb{1, 1, 1});
    circlePath(cr, p.cx(), p.cy(), r - 0.6);
    strokeWith(cr, entrance ? Rgb{1, 1, 1} : colour, entrance ? 0.9 : 1.8);
    std::string number = std::to_string(index + 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, number.size() > 1 ? r * 1.05 : r * 1.35);
    cairo_text_extents_t e;
    cairo_text_extents(cr, number.c_str(), &e);
    cairo_move_to(cr, p.cx() - e.width / 2 - e.x_bearing, p.cy() - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, number.c_str());
    fillWith(cr, entrance ? Rgb{1, 1, 1} : shade(colour, 0.8));
}

void paintPortalIn(cairo_t* cr, const Picture& p) { pairMark(cr, p, true); }
void paintPortalOut(cairo_t* cr, const Picture& p) { pairMark(cr, p, false); }

}  // namespace

void addTilePainters(PainterTable& table) {
    table.add("boardTile.png", paintBoardTile);
    table.add("blockTile.png", paintBlockTile);
    table.add("oneSidedBlock_mainTile.png", paintSidedMain);
    table.add("oneSidedBlock_topSide.png", paintSideTop);
    table.add("oneSidedBlock_rightSide.png", paintSideRight);
    table.add("oneSidedBlock_bottomSide.png", paintSideBottom);
    table.add("oneSidedBlock_leftSide.png", paintSideLeft);
    table.add("iceTile.png", paintIceTile);
    table.add("iceColor.png", paintIceColor);
    table.add("iceGradient.png", paintIceGradient);
    table.add("iceTileCrackA.png", paintCrackA);
    table.add("iceTileCrackB.png", paintCrackB);
    table.add("gapTile.png", paintGapTile);
    table.add("transparentTile.png", paintTransparent);
    table.add("TCornerDark.png", paintTCornerDark);
    table.add("TCornerLight.png", paintTCornerLight);
    table.add("BCornerDark.png", paintBCornerDark);
    table.add("BCornerLight.png", paintBCornerLight);
    table.add("TEdgeDark.png", paintTEdgeDark);
    table.add("TEdgeLight.png", paintTEdgeLight);
    table.add("BEdgeDark.png", paintBEdgeDark);
    table.add("BEdgeLight.png", paintBEdgeLight);
    table.add("EdgeDark.png", paintEdgeDark);
    table.add("EdgeTLight.png", paintEdgeTLight);
    table.add("TRoundEdge.png", paintTRoundEdge);
    table.add("BRoundEdge.png", paintBRoundEdge);
    table.add("rampTileOuter.png", paintRampOuter);
    table.add("rampTileInner.png", paintRampInner);
    table.add("transporterBase.png", paintTransporterBase);
    table.add("transporterGlass.png", paintTransporterGlass);
    table.addPrefix("TeleporterParticles_", paintTeleporterParticles);
    table.addPrefix("portalIn_", paintPortalIn);
    table.addPrefix("portalOut_", paintPortalOut);
}

}  // namespace assetgen::art

// The desert band's pictures whose shape the general world painters do not know: the dune edges
// and sand shades of the background, the pieces tinted at run time (drawn pale so that the tint
// gives their colour), the prickly-pear pads (one pad each: they grow from one another), the
// cactus arms and the fox's bushy tail.
#include <cairo.h>

#include "Painters.h"

namespace assetgen::art {
namespace {

const Rgb kSand = hex(0xF2A94B);       // a shade darker than the band's colour
const Rgb kSandLight = hex(0xFCD58A);
const Rgb kCactus = hex(0x3E9A5A);
const Rgb kCactusDark = hex(0x2A7443);

// A left-side dune edge: sand against the left border, a wavy inner edge. The right side's pieces
// are the same picture mirrored by the table.
void duneEdge(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, p.w * 0.55, 0);
    cairo_curve_to(cr, p.w * 0.95, p.h * 0.25, p.w * 0.35, p.h * 0.55, p.w * 0.8, p.h * 0.8);
    cairo_curve_to(cr, p.w * 0.95, p.h * 0.9, p.w * 0.6, p.h, p.w * 0.55, p.h);
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, p.w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, kSand.r, kSand.g, kSand.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, kSandLight.r, kSandLight.g, kSandLight.b, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A shade of sand fading out toward `toward` (1, 0): to the right; (0, 1): downward.
void sandShade(cairo_t* cr, const Picture& p, double towardX, double towardY, double alpha) {
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, p.w * towardX, p.h * towardY);
    cairo_pattern_add_color_stop_rgba(g, 0, kSand.r * 0.9, kSand.g * 0.85, kSand.b * 0.8, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, kSand.r, kSand.g, kSand.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void sideGradient(cairo_t* cr, const Picture& p) { sandShade(cr, p, 1, 0, 0.8); }
void bottomGradient(cairo_t* cr, const Picture& p) { sandShade(cr, p, 0, 1, 0.6); }

// The ground's far edge under the mountains: a band of sand with a soft wavy top.
void groundEdge(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, p.h * 0.35);
    cairo_curve_to(cr, p.w * 0.3, p.h * 0.1, p.w * 0.6, p.h * 0.5, p.w, p.h * 0.25);
    cairo_line_to(cr, p.w, p.h);
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, kSandLight, hex(0xFEBF53));
}

void paleTriangle(cairo_t* cr, const Picture& p) {
    const double s = p.side() * 0.9;
    polygonPath(cr, {{p.cx(), p.cy() - s / 2}, {p.cx() + s / 2, p.cy() + s * 0.42}, {p.cx() - s / 2, p.cy() + s * 0.42}});
    fillVertical(cr, p.cy() - s / 2, p.cy() + s / 2, grey(1.0), grey(0.86));
}

void paleRoundedRectangle(cairo_t* cr, const Picture& p) {
    roundedRectPath(cr, p.w * 0.05, p.h * 0.1, p.w * 0.9, p.h * 0.8, p.h * 0.4);
    fillVertical(cr, 0, p.h, grey(1.0), grey(0.86));
}

// One pad, its foot at the bottom middle of the picture.
void pricklyPad(cairo_t* cr, const Picture& p) {
    ellipsePath(cr, p.cx(), p.h * 0.48, p.w * 0.44, p.h * 0.46);
    fillVertical(cr, 0, p.h, shade(kCactus, 1.15), kCactusDark);
    for (int i = 0; i < 5; ++i) {
        const double x = p.cx() + p.w * 0.25 * ((i % 3) - 1);
        const double y = p.h * (0.25 + 0.2 * (i / 2));
        circlePath(cr, x, y, p.side() * 0.04);
        fillWith(cr, hex(0xFFF3C4));
    }
    if (p.spec.name == "dw_prickly_pear_cactus_a.png" || p.spec.name == "dw_prickly_pear_cactus_d.png") {
        circlePath(cr, p.cx(), p.h * 0.05, p.side() * 0.12);  // a flower on the outermost pads
        fillWith(cr, hex(0xE84D7A));
    }
}

// A cactus arm reaching out from the trunk at the bottom right and rising at the left; the "b"
// arms reach the other way.
void cactusArm(cairo_t* cr, const Picture& p) {
    const bool toRight = p.spec.name == "dw_cactus_hand_b.png";
    cairo_save(cr);
    if (toRight) {
        cairo_translate(cr, p.w, 0);
        cairo_scale(cr, -1, 1);
    }
    roundCaps(cr);
    const double thick = p.w * 0.42;
    cairo_new_path(cr);
    cairo_move_to(cr, p.w, p.h * 0.78);
    cairo_line_to(cr, p.w * 0.3, p.h * 0.78);
    cairo_line_to(cr, p.w * 0.3, p.h * 0.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeWith(cr, kCactus, thick);
    cairo_move_to(cr, p.w * 0.3, p.h * 0.25);
    cairo_line_to(cr, p.w * 0.3, p.h * 0.7);
    strokeWith(cr, kCactusDark, thick * 0.15, 0.6);
    cairo_restore(cr);
}

// A bushy tail standing up, white at its tip; it swings about its foot.
void foxTail(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, p.cx(), p.h);
    cairo_curve_to(cr, p.w * 1.05, p.h * 0.7, p.w, p.h * 0.15, p.cx(), 0);
    cairo_curve_to(cr, 0, p.h * 0.15, -p.w * 0.05, p.h * 0.7, p.cx(), p.h);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, hex(0xF08A3E), hex(0xC8602A));
    ellipsePath(cr, p.cx(), p.h * 0.1, p.w * 0.36, p.h * 0.1);
    fillWith(cr, hex(0xFFF6EA));
}

}  // namespace

void addDesertItemPainters(PainterTable& table) {
    table.add("dw_bg.png", duneEdge);
    table.add("dw_bg_gradient.png", bottomGradient);
    table.add("dw_side_gradient.png", sideGradient);
    table.add("dw_bg_end.png", groundEdge);
    table.add("dw_triangle.png", paleTriangle);
    table.add("dw_rounded_rectangle.png", paleRoundedRectangle);
    table.add("dw_cactus_hand_a.png", cactusArm);
    table.add("dw_cactus_hand_b.png", cactusArm);
    table.add("dw_fox_tail.png", foxTail);
    for (const char* pad : {"a", "b", "c", "d", "e", "f"}) {
        table.add(std::string("dw_prickly_pear_cactus_") + pad + ".png", pricklyPad);
    }
}

}  // namespace assetgen::art

// The top band's background rock: the big floating island the small rocks and land pieces gather
// around, wide and flat on top, tapering to a point below, in the band's dusky colours.
#include <cairo.h>

#include "Painters.h"

namespace assetgen::art {
namespace {

void floatingIsland(cairo_t* cr, const Picture& p) {
    const double w = p.w, h = p.h;
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.02, h * 0.3);
    cairo_curve_to(cr, w * 0.2, h * 0.2, w * 0.4, h * 0.26, w * 0.55, h * 0.22);
    cairo_curve_to(cr, w * 0.7, h * 0.18, w * 0.85, h * 0.24, w * 0.98, h * 0.3);
    cairo_curve_to(cr, w * 0.9, h * 0.55, w * 0.7, h * 0.7, w * 0.55, h * 0.98);
    cairo_curve_to(cr, w * 0.45, h * 0.8, w * 0.25, h * 0.6, w * 0.02, h * 0.3);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.2, h, hex(0x8E6A86), hex(0x3E2238));
    // The grassy top.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.02, h * 0.3);
    cairo_curve_to(cr, w * 0.2, h * 0.2, w * 0.4, h * 0.26, w * 0.55, h * 0.22);
    cairo_curve_to(cr, w * 0.7, h * 0.18, w * 0.85, h * 0.24, w * 0.98, h * 0.3);
    strokeWith(cr, hex(0x7CC89A), h * 0.04);
    // Strata across the body.
    for (int i = 1; i <= 3; ++i) {
        const double y = h * (0.3 + 0.12 * i);
        cairo_move_to(cr, w * (0.1 + 0.1 * i), y);
        cairo_curve_to(cr, w * 0.4, y + h * 0.03, w * 0.6, y - h * 0.03, w * (0.9 - 0.1 * i), y);
        strokeWith(cr, hex(0x2C1828), h * 0.01, 0.5);
    }
}

}  // namespace

void addTopItemPainters(PainterTable& table) { table.add("more_backgroundRock.png", floatingIsland); }

}  // namespace assetgen::art

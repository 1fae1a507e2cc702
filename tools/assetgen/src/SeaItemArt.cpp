// The undersea band's own pictures: the layers of water that stack up the band. Each layer is as
// wide as the band; its wavy top edge is lit and it fades into the band's deep blue below, so that
// the layers overlap as depths.
#include "Painters.h"

namespace assetgen::art {
namespace {

void seaLayer(cairo_t* cr, const Picture& p) {
    const double top = p.h * 0.07;
    const double swell = p.h * 0.045;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, top);
    for (int i = 0; i < 4; ++i) {
        const double x0 = p.w * i / 4;
        cairo_curve_to(cr, x0 + p.w / 12, top - swell, x0 + p.w / 6, top + swell, x0 + p.w / 4, top);
    }
    cairo_line_to(cr, p.w, p.h);
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    cairo_pattern_t* depth = cairo_pattern_create_linear(0, top - swell, 0, p.h);
    const Rgb lit = hex(0x3F7FB8);
    const Rgb deep = hex(0x233067);
    cairo_pattern_add_color_stop_rgba(depth, 0.0, lit.r, lit.g, lit.b, 0.95);
    cairo_pattern_add_color_stop_rgba(depth, 0.55, deep.r, deep.g, deep.b, 0.6);
    cairo_pattern_add_color_stop_rgba(depth, 1.0, deep.r, deep.g, deep.b, 0.0);
    cairo_set_source(cr, depth);
    cairo_fill(cr);
    cairo_pattern_destroy(depth);
    // Light catching the crest.
    cairo_move_to(cr, 0, top);
    for (int i = 0; i < 4; ++i) {
        const double x0 = p.w * i / 4;
        cairo_curve_to(cr, x0 + p.w / 12, top - swell, x0 + p.w / 6, top + swell, x0 + p.w / 4, top);
    }
    strokeWith(cr, hex(0x9FD3E6), p.h * 0.012, 0.8);
}

}  // namespace

void addSeaItemPainters(PainterTable& table) { table.add("sw_sea.png", seaLayer); }

}  // namespace assetgen::art

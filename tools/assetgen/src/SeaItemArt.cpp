// The undersea band's own pictures: the layers of water that stack up the band (each as wide as the
// band, its wavy top edge lit, fading into the band's deep blue below, so that the layers overlap as
// depths), the squid's mantle and the white leaf that the seaweed plants tint.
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

// The squid's mantle: a tall dome over a scalloped skirt along the bottom edge, where its face (the
// star and the pupils) sits just below.
void squidMantle(cairo_t* cr, const Picture& p) {
    const Rgb skin = hex(0x9B59B6);
    const double skirt = p.h * 0.86;
    cairo_new_path(cr);
    cairo_move_to(cr, p.w * 0.04, skirt);
    cairo_curve_to(cr, p.w * 0.0, p.h * 0.2, p.w * 0.25, p.h * 0.02, p.cx(), p.h * 0.02);
    cairo_curve_to(cr, p.w * 0.75, p.h * 0.02, p.w * 1.0, p.h * 0.2, p.w * 0.96, skirt);
    const int scallops = 6;
    for (int i = scallops; i > 0; --i) {
        const double x1 = p.w * (0.04 + 0.92 * (i - 1) / scallops);
        const double mid = p.w * (0.04 + 0.92 * (i - 0.5) / scallops);
        cairo_curve_to(cr, mid, p.h * 1.0, mid, p.h * 1.0, x1, skirt);
    }
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, shade(skin, 1.25), shade(skin, 0.8));
    for (int i = 0; i < 4; ++i) {
        circlePath(cr, p.w * (0.3 + 0.13 * i), p.h * (0.25 + 0.12 * (i % 2)), p.side() * (0.05 - 0.008 * (i % 2)));
        fillWith(cr, shade(skin, 1.55), 0.9);
    }
}

// White, so that each plant's colour tints it.
void seaweedLeaf(cairo_t* cr, const Picture& p) {
    polygonPath(cr, {{p.w * 0.04, p.h * 0.98}, {p.cx(), p.h * 0.02}, {p.w * 0.96, p.h * 0.98}});
    fillVertical(cr, 0, p.h, {1, 1, 1}, grey(0.82));
}

}  // namespace

void addSeaItemPainters(PainterTable& table) {
    table.add("sw_sea.png", seaLayer);
    table.add("sw_squid_body.png", squidMantle);
    table.add("sw_seaweed_triangle.png", seaweedLeaf);
}

}  // namespace assetgen::art

// The space band's own pictures: its twinkling stars and the surfaces of its three turning
// planets. A surface is twice as wide as its planet's mask and slides behind it, so it carries
// spots and bands spread over its whole width (the slide shows as turning) and its two ends match
// where the slide jumps back.
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

void twinkle(cairo_t* cr, const Picture& p) {
    const double r = p.side() * 0.48;
    fillRadial(cr, p.cx(), p.cy(), r, hex(0xFFF6D8), 0.55, hex(0xFFF6D8), 0.0);
    cairo_new_path(cr);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 - kPi / 2;
        const double reach = i % 2 == 0 ? r : r * 0.18;
        const double x = p.cx() + reach * std::cos(a);
        const double y = p.cy() + reach * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    fillWith(cr, hex(0xFFFBEA));
}

// Horizontal bands across the whole width, then spots; everything repeats every half width (the
// mask's width), so the surface shows the same at both ends of its slide and the jump back does
// not show.
void surface(cairo_t* cr, const Picture& p, Rgb base, Rgb band, Rgb spot) {
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillVertical(cr, 0, p.h, shade(base, 1.15), shade(base, 0.8));
    for (int i = 0; i < 6; ++i) {
        const double y = p.h * (0.1 + 0.16 * i);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        for (int k = 0; k < 4; ++k) {
            const double x0 = p.w * k / 4;
            cairo_curve_to(cr, x0 + p.w / 12, y - p.h * 0.03, x0 + p.w / 6, y + p.h * 0.03, x0 + p.w / 4, y);
        }
        strokeWith(cr, band, p.h * (0.03 + 0.015 * (i % 3)), 0.7);
    }
    const double spots[][3] = {{0.06, 0.3, 0.09}, {0.2, 0.68, 0.07}, {0.34, 0.42, 0.11}};
    for (const auto& s : spots) {
        for (const double repeat : {0.0, 0.5}) {
            ellipsePath(cr, p.w * (s[0] + repeat), p.h * s[1], p.h * s[2] * 1.4, p.h * s[2]);
            fillWith(cr, spot, 0.75);
        }
    }
}

void redSurface(cairo_t* cr, const Picture& p) { surface(cr, p, hex(0xDA344D), hex(0xF27A52), hex(0x8E1E33)); }
void greenSurface(cairo_t* cr, const Picture& p) { surface(cr, p, hex(0x77C298), hex(0xB6E3A8), hex(0x3F8A66)); }
void blueSurface(cairo_t* cr, const Picture& p) { surface(cr, p, hex(0x5A8FD8), hex(0x9CC3F2), hex(0x2E5A9E)); }

// Light from the upper left and shade to the lower right, over the red planet's disc.
void highlight(cairo_t* cr, const Picture& p) {
    const double r = p.side() * 0.46;
    circlePath(cr, p.cx(), p.cy(), r);
    cairo_pattern_t* shade = cairo_pattern_create_radial(p.cx() - r * 0.35, p.cy() - r * 0.35, r * 0.1, p.cx(), p.cy(), r);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.85, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0, 0, 0, 0.35);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

}  // namespace

void addSpaceItemPainters(PainterTable& table) {
    table.add("spw_star.png", twinkle);
    table.add("spw_planet_red_bg.png", redSurface);
    table.add("spw_planet_green_texture.png", greenSurface);
    table.add("spw_planet_blue_texture.png", blueSurface);
    table.add("spw_planet_red_hilight.png", highlight);
}

}  // namespace assetgen::art

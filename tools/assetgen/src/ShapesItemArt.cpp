// The beyond band's flat shapes: white, so that the sprites take their colours from the tint,
// with a faint shade from top to bottom. The triangle stands on its base with its apex up, so
// that its centroid lies a third of the way up (the sprites' anchor); the tear drop hangs from its
// point.
#include "Painters.h"

namespace assetgen::art {
namespace {

void fillWhite(cairo_t* cr, double top, double bottom) { fillVertical(cr, top, bottom, grey(1.0), grey(0.9)); }

void filledCircle(cairo_t* cr, const Picture& p) {
    const double r = p.side() * 0.48;
    circlePath(cr, p.cx(), p.cy(), r);
    fillWhite(cr, p.cy() - r, p.cy() + r);
}

void square(cairo_t* cr, const Picture& p) {
    const double s = p.side() * 0.94;
    roundedRectPath(cr, p.cx() - s / 2, p.cy() - s / 2, s, s, s * 0.04);
    fillWhite(cr, p.cy() - s / 2, p.cy() + s / 2);
}

// Cairo's y runs down: the base along the bottom edge, the apex at the top.
void triangle(cairo_t* cr, const Picture& p) {
    const double top = p.h * 0.02;
    const double bottom = p.h * 0.98;
    polygonPath(cr, {{p.cx(), top}, {p.w * 0.98, bottom}, {p.w * 0.02, bottom}});
    fillWhite(cr, top, bottom);
}

void teardrop(cairo_t* cr, const Picture& p) {
    const double r = p.side() * 0.3;
    const double top = p.h * 0.04;
    const double centreY = p.h * 0.96 - r;
    cairo_new_path(cr);
    cairo_move_to(cr, p.cx(), top);
    cairo_curve_to(cr, p.cx() + r * 0.3, top + r * 0.9, p.cx() + r, centreY - r * 0.6, p.cx() + r, centreY);
    cairo_arc(cr, p.cx(), centreY, r, 0, kPi);
    cairo_curve_to(cr, p.cx() - r, centreY - r * 0.6, p.cx() - r * 0.3, top + r * 0.9, p.cx(), top);
    cairo_close_path(cr);
    fillWhite(cr, top, centreY + r);
}

}  // namespace

void addShapesItemPainters(PainterTable& table) {
    table.add("bw_filled_circle.png", filledCircle);
    table.add("bw_square.png", square);
    table.add("bw_triangle.png", triangle);
    table.add("bw_teardrop.png", teardrop);
}

}  // namespace assetgen::art

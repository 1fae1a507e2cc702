// The fire-forest sheet's long pictures, drawn along their long side as the band lays them: the
// overhanging branch the ladybug walks on (its length up the picture), the dirt path under the
// level buttons, and the dark edges of the forest floor. Colours of the fire-forest world.
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

const Rgb kBark = hex(0x5A3A22);
const Rgb kLeaf = hex(0x30BC80);
const Rgb kEmber = hex(0xFF8A3D);
const Rgb kFloor = hex(0x7A2E3A);
const Rgb kDust = hex(0xFECD6C);

// A bough from the bottom of the picture (where it leaves its tree) to a leafy tip at the top,
// with two twigs; the middle of its length stays bare for the ladybug.
void frontBranch(cairo_t* cr, const Picture& p) {
    roundCaps(cr);
    cairo_move_to(cr, p.cx() - p.w * 0.1, p.h);
    cairo_curve_to(cr, p.cx() + p.w * 0.2, p.h * 0.7, p.cx() - p.w * 0.2, p.h * 0.35, p.cx() + p.w * 0.05, 0);
    strokeWith(cr, kBark, p.w * 0.22);
    cairo_move_to(cr, p.cx() + p.w * 0.02, p.h * 0.22);
    cairo_line_to(cr, p.cx() - p.w * 0.1, p.h * 0.18);
    strokeWith(cr, kBark, p.w * 0.1);
    cairo_move_to(cr, p.cx(), p.h * 0.78);
    cairo_line_to(cr, p.cx() + p.w * 0.35, p.h * 0.72);
    strokeWith(cr, kBark, p.w * 0.1);
    const double leaves[][2] = {{0.38, 0.05}, {0.65, 0.1}, {0.3, 0.15}, {0.85, 0.7}, {0.12, 0.18}};
    for (const auto& leaf : leaves) {
        ellipsePath(cr, p.w * leaf[0], p.h * leaf[1], p.w * 0.18, p.w * 0.11);
        fillWith(cr, shade(kLeaf, 0.9 + 0.2 * leaf[0]));
    }
    cairo_move_to(cr, p.cx() - p.w * 0.05, p.h * 0.9);
    cairo_curve_to(cr, p.cx() + p.w * 0.15, p.h * 0.65, p.cx() - p.w * 0.15, p.h * 0.4, p.cx(), p.h * 0.12);
    strokeWith(cr, shade(kBark, 1.4), p.w * 0.04, 0.6);
}

// A worn strip of dusty ground along the picture's length, with pebbles.
void pathStrip(cairo_t* cr, const Picture& p) {
    roundedRectPath(cr, p.w * 0.12, 0, p.w * 0.76, p.h, p.w * 0.38);
    fillWith(cr, shade(kDust, 0.75), 0.55);
    roundedRectPath(cr, p.w * 0.2, p.h * 0.02, p.w * 0.6, p.h * 0.96, p.w * 0.3);
    fillVertical(cr, 0, p.h, shade(kDust, 1.05), shade(kDust, 0.9), 0.85);
    for (int i = 0; i < 5; ++i) {
        const double y = p.h * (0.12 + 0.19 * i), x = p.w * (0.38 + 0.24 * nameUnit(p.spec.name, i));
        ellipsePath(cr, x, y, p.w * 0.07, p.w * 0.05);
        fillWith(cr, shade(kFloor, 1.3), 0.5);
    }
}

// The dark edge of the forest floor, wavy along its length, with a few glowing embers.
void groundSide(cairo_t* cr, const Picture& p) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    for (int i = 0; i <= 8; ++i) {
        const double y = p.h * i / 8.0;
        cairo_line_to(cr, p.w * (0.55 + 0.15 * std::sin(i * 1.7 + nameUnit(p.spec.name, 1) * 3)), y);
    }
    cairo_line_to(cr, 0, p.h);
    cairo_close_path(cr);
    fillWith(cr, shade(kFloor, 0.7));
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, p.w * (0.2 + 0.1 * i), p.h * (0.2 + 0.3 * i), p.w * 0.05);
        fillWith(cr, kEmber, 0.8);
    }
}

}  // namespace

void addFireItemPainters(PainterTable& table) {
    table.addPrefix("fw_front_branch", frontBranch);
    table.addPrefix("fw_path", pathStrip);
    table.addPrefix("fw_ground_side", groundSide);
}

}  // namespace assetgen::art

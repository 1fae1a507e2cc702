// The antarctic sheet's pictures that sit on the band's run-time landforms: the volcano's crater
// (on the volcano's beige slope, under its smoke), the right mountain's snow cap and the rocks on
// its face. Colours are those of the landforms the world draws under them.
#include <cmath>

#include "Painters.h"

namespace assetgen::art {
namespace {

const Rgb kVolcanoSlope = hex(0xD6CFB2);
const Rgb kVolcanoBlock = hex(0xC7BCA0);
const Rgb kMountainFace = hex(0xC9C3AD);
const Rgb kLava = hex(0xFF7A2E);

// A flat-topped cone with a dark crater and a glowing rim: the volcano's top.
void volcanoTip(cairo_t* cr, const Picture& p) {
    polygonPath(cr, {{0, p.h}, {p.w * 0.22, p.h * 0.22}, {p.w * 0.78, p.h * 0.22}, {p.w, p.h}});
    fillVertical(cr, 0, p.h, shade(kVolcanoSlope, 0.95), shade(kVolcanoSlope, 1.05));
    polygonPath(cr, {{p.w * 0.3, p.h}, {p.w * 0.38, p.h * 0.3}, {p.w * 0.5, p.h * 0.3}, {p.w * 0.44, p.h}});
    fillWith(cr, kVolcanoBlock);
    ellipsePath(cr, p.cx(), p.h * 0.22, p.w * 0.28, p.h * 0.12);
    fillWith(cr, kLava);
    ellipsePath(cr, p.cx(), p.h * 0.24, p.w * 0.2, p.h * 0.07);
    fillWith(cr, hex(0x5A3A2E));
    // lava running down one side
    cairo_move_to(cr, p.w * 0.62, p.h * 0.3);
    cairo_curve_to(cr, p.w * 0.66, p.h * 0.45, p.w * 0.6, p.h * 0.55, p.w * 0.66, p.h * 0.7);
    roundCaps(cr);
    strokeWith(cr, kLava, p.side() * 0.08, 0.9);
}

// A jagged white cap that fits over the apex of the mountain's triangle.
void mountainCap(cairo_t* cr, const Picture& p) {
    const double apexX = p.cx(), lowest = p.h * 0.62;
    cairo_new_path(cr);
    cairo_move_to(cr, apexX, 0);
    cairo_line_to(cr, p.w * 0.98, p.h);
    cairo_line_to(cr, p.w * 0.02, p.h);
    cairo_close_path(cr);
    fillVertical(cr, 0, p.h, shade(kMountainFace, 1.05), kMountainFace);
    cairo_new_path(cr);
    cairo_move_to(cr, apexX, 0);
    const double teeth[][2] = {{0.78, 0.56}, {0.66, 0.48}, {0.56, lowest / p.h}, {0.46, 0.5},
                               {0.36, 0.6},  {0.28, 0.52}, {0.22, 0.58}};
    cairo_line_to(cr, p.w * 0.82, p.h * 0.6);
    for (const auto& tooth : teeth) cairo_line_to(cr, p.w * tooth[0], p.h * tooth[1]);
    cairo_close_path(cr);
    fillVertical(cr, 0, lowest, Rgb{1, 1, 1}, hex(0xE8EEF4));
}

// A rocky ledge on the mountain's face: a darker slab with a lit edge and a little snow.
void mountainRock(cairo_t* cr, const Picture& p) {
    polygonPath(cr, {{p.w * 0.05, p.h * 0.85}, {p.w * 0.3, p.h * 0.25}, {p.w * 0.7, p.h * 0.2}, {p.w * 0.95, p.h * 0.8}});
    fillVertical(cr, 0, p.h, shade(kMountainFace, 0.88), shade(kMountainFace, 0.72));
    cairo_move_to(cr, p.w * 0.3, p.h * 0.25);
    cairo_line_to(cr, p.w * 0.7, p.h * 0.2);
    roundCaps(cr);
    strokeWith(cr, Rgb{1, 1, 1}, p.side() * 0.14, 0.9);
}

}  // namespace

void addIceItemPainters(PainterTable& table) {
    table.addPrefix("iw_volcano_tip", volcanoTip);
    table.addPrefix("iw_right_mountain_tip", mountainCap);
    table.addPrefix("iw_right_mountain_deco", mountainRock);
}

}  // namespace assetgen::art

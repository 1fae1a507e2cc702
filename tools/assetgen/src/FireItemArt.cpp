// The fire-forest sheet's long pictures, drawn along their long side as the band lays them: the
// overhanging branch the ladybug walks on (its length up the picture), the dirt path under the
// level buttons, the dark edges of the forest floor, and the trees' trunks, each drawn where the
// band's rules let it show. Colours of the fire-forest world.
#include <cmath>
#include <string>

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

// How the band lays a tree: the trunk is its crown's child, centred a fixed distance under the
// crown's centre, and hides with the crown, which hides once its picture's box lies wholly beyond
// a margin round the screen. So a trunk must show nothing farther under the crown's box than that
// margin, or it would vanish while in view; and its top must reach up into the crown's leaves.
//
// Both hold on every device class when the trunk is drawn for the tightest of them: pictures show
// at 5/6 of their phone size against the band's layout on retina phones and iPads (the retina-iPad
// art in the layout's 2.4 times larger points), and the iPad's margin, 300 of its points, is the
// smallest in phone points. On a plain phone the art shows at full size, so the trunk reaches a
// little higher into the crown, where it forks into branches. Lengths in phone points.
struct TreeKind {
    char letter;
    double belowCrown;  // from the crown's centre down to the trunk's centre
    double crownSide;   // the crown's square picture
};
constexpr TreeKind kTreeKinds[] = {{'a', 335.2, 140}, {'b', 212, 120}, {'c', 204.5, 110}, {'d', 321.5, 130}};
constexpr double kSmallestArtShare = 5.0 / 6.0;
constexpr double kSmallestHideMargin = 300.0 / 2.4;
// The crown's leaves end this share of its side under its centre (the canopy painter's).
constexpr double kLeavesBelowCrownCentre = 0.45;
// Into the leaves at the smallest share, and short of the hiding line, for rounding.
constexpr double kOverlap = 4.0;

// A trunk from its roots up to three branches that spread into the crown. Everything is drawn
// above the picture's centre (the trunk's place under the crown), between the heights the rules
// allow; the lower half of the picture stays clear.
void treeTrunk(cairo_t* cr, const Picture& p) {
    const std::string& name = p.spec.name;
    const char letter = name.size() > 8 ? name[8] : 'a';  // "fw_tree_a_bottom.png"
    TreeKind kind = kTreeKinds[0];
    for (const TreeKind& k : kTreeKinds) {
        if (k.letter == letter) kind = k;
    }
    const double leaves = kind.belowCrown / kSmallestArtShare - kLeavesBelowCrownCentre * kind.crownSide + kOverlap;
    const double lowest = kind.crownSide / 2 + (kSmallestHideMargin - kind.belowCrown) / kSmallestArtShare - kOverlap;
    const double top = p.cy() - leaves;     // y grows downward here
    const double bottom = p.cy() + lowest;  // lowest is negative: above the centre
    const double fork = bottom - (bottom - top) * 0.55;
    const double base = p.w * 0.42, neck = p.w * 0.3;
    const Rgb bark = hex(0x5A3A22);

    roundCaps(cr);
    // The branches first, so that the trunk's neck covers where they part.
    const double spread[][2] = {{-0.36, 0.0}, {0.0, 0.08}, {0.38, 0.03}};
    for (const auto& branch : spread) {
        cairo_move_to(cr, p.cx(), fork + (bottom - fork) * 0.1);
        cairo_curve_to(cr, p.cx() + p.w * branch[0] * 0.3, fork - (fork - top) * 0.4, p.cx() + p.w * branch[0],
                       fork - (fork - top) * 0.6, p.cx() + p.w * branch[0], top + (fork - top) * branch[1]);
        strokeWith(cr, shade(bark, 0.85), neck * 0.45);
    }
    // The trunk, widening to its roots.
    cairo_new_path(cr);
    cairo_move_to(cr, p.cx() - neck / 2, fork);
    cairo_line_to(cr, p.cx() + neck / 2, fork);
    cairo_curve_to(cr, p.cx() + neck / 2, bottom - (bottom - fork) * 0.3, p.cx() + base / 2, bottom - p.w * 0.12,
                   p.cx() + p.w * 0.48, bottom);
    cairo_line_to(cr, p.cx() - p.w * 0.48, bottom);
    cairo_curve_to(cr, p.cx() - base / 2, bottom - p.w * 0.12, p.cx() - neck / 2, bottom - (bottom - fork) * 0.3,
                   p.cx() - neck / 2, fork);
    cairo_close_path(cr);
    cairo_pattern_t* round = cairo_pattern_create_linear(p.cx() - base / 2, 0, p.cx() + base / 2, 0);
    const Rgb lit = shade(bark, 1.25), dark = shade(bark, 0.75);
    cairo_pattern_add_color_stop_rgb(round, 0.0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(round, 1.0, dark.r, dark.g, dark.b);
    cairo_set_source(cr, round);
    cairo_fill(cr);
    cairo_pattern_destroy(round);
    // Bark grooves.
    for (int i = 0; i < 2; ++i) {
        const double x = p.cx() + (i == 0 ? -0.1 : 0.08) * p.w;
        cairo_move_to(cr, x, fork + (bottom - fork) * (0.15 + 0.1 * i));
        cairo_line_to(cr, x + p.w * 0.02, bottom - (bottom - fork) * (0.15 + 0.05 * i));
        strokeWith(cr, shade(bark, 0.6), p.w * 0.035, 0.7);
    }
}

}  // namespace

void addFireItemPainters(PainterTable& table) {
    table.addPrefix("fw_front_branch", frontBranch);
    table.addPrefix("fw_path", pathStrip);
    table.addPrefix("fw_ground_side", groundSide);
    for (const char* trunk : {"fw_tree_a_bottom.png", "fw_tree_b_bottom.png", "fw_tree_c_bottom.png", "fw_tree_d_bottom.png"}) {
        table.add(trunk, treeTrunk);
    }
}

}  // namespace assetgen::art

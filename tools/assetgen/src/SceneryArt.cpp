// Backdrops and postcards: one simple illustration per world of the map (home base, undersea,
// antarctic, fire forest, desert, space, beyond, beyond two), drawn to fill the picture's box,
// so the full-screen backdrop, the postcard and its thumbnail show the same place.
#include <algorithm>
#include <cmath>
#include <string>

#include "Painters.h"

namespace assetgen::art {
namespace {

// One value per illustrated place; worldOf maps a picture name to one of them.
enum class World { Home, Sea, Ice, Fire, Desert, Space, Beyond, BeyondTwo };

void sky(cairo_t* cr, const Picture& p, Rgb top, Rgb bottom) {
    // Fills the whole box with a vertical gradient from the top colour to the bottom colour.
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillVertical(cr, 0, p.h, top, bottom);
}

// A line of hills across the picture at height `base` (share of the height), wave size `amp`.
void hills(cairo_t* cr, const Picture& p, double base, double amp, double waves, double shift, Rgb top, Rgb bottom) {
    // The outline starts at the bottom-left, traces 49 ridge points and closes through the
    // bottom-right. Two sines weighted 0.6 and 0.4 keep the ridge within ±amp of base, and the 2.3
    // ratio keeps the waves from repeating evenly. For example, base 0.72 and amp 0.05 in a
    // 400-high box give a ridge between y 268 and 308.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, p.h);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        double x = p.w * i / steps;
        double y = p.h * base - p.h * amp * (0.6 * std::sin((x / p.w) * waves * kPi + shift) + 0.4 * std::sin((x / p.w) * waves * 2.3 * kPi + shift * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, p.w, p.h);
    cairo_close_path(cr);
    // The gradient starts at the highest possible crest, so every hilltop gets the top colour.
    fillVertical(cr, p.h * (base - amp), p.h, top, bottom);
}

void mountain(cairo_t* cr, const Picture& p, double x, double peak, double halfWidth, Rgb rock, Rgb snow) {
    // Every mountain stands on 72% of the height. x and halfWidth are shares of the width, and
    // peak is a share of the height.
    double base = p.h * 0.72;
    polygonPath(cr, {{p.w * (x - halfWidth), base}, {p.w * x, p.h * peak}, {p.w * (x + halfWidth), base}});
    fillVertical(cr, p.h * peak, base, shade(rock, 1.1), shade(rock, 0.85));
    double cap = 0.3;
    double capY = p.h * peak + (base - p.h * peak) * cap;
    // Scaling the half-width by the same 0.3 makes the cap's sides meet the slopes exactly at
    // capY. The three extra points give the snow a jagged lower edge.
    double capHalf = halfWidth * cap;
    polygonPath(cr, {{p.w * (x - capHalf), capY}, {p.w * x, p.h * peak}, {p.w * (x + capHalf), capY},
                     {p.w * (x + capHalf * 0.4), capY - p.h * 0.02}, {p.w * x, capY + p.h * 0.015}, {p.w * (x - capHalf * 0.5), capY - p.h * 0.02}});
    fillWith(cr, snow);
}

void bubbles(cairo_t* cr, const Picture& p, int count, unsigned salt) {
    for (int i = 0; i < count; ++i) {
        // The offsets 0, 100 and 200 on the salt keep x, y and radius independent. The key is
        // fixed, so the same salt gives the same bubbles in every picture.
        double x = p.w * nameUnit("bubble", salt + i), y = p.h * nameUnit("bubble", salt + 100 + i);
        double r = p.side() * (0.008 + 0.018 * nameUnit("bubble", salt + 200 + i));
        circlePath(cr, x, y, r);
        // The stroke is at least one pixel wide, so small bubbles stay visible.
        strokeWith(cr, {1, 1, 1}, std::max(p.pixel(), r * 0.25), 0.5);
    }
}

void stars(cairo_t* cr, const Picture& p, int count, double maxY) {
    for (int i = 0; i < count; ++i) {
        // The key does not depend on the name, so scenes with the same count share one starfield.
        // The 40 stars of both beyond scenes are the first 40 of the space scene's 80. The salt
        // offsets stay separate for counts up to 400.
        double x = p.w * nameUnit("star", i), y = p.h * maxY * nameUnit("star", 500 + i);
        double r = p.side() * (0.002 + 0.006 * nameUnit("star", 900 + i));
        circlePath(cr, x, y, std::max(r, p.pixel() * 0.7));
        fillWith(cr, {1, 1, 1}, 0.5 + 0.5 * nameUnit("star", 1300 + i));
    }
}

void tree(cairo_t* cr, double x, double base, double h, Rgb leaf, Rgb trunk) {
    // The trunk is 0.3 of the tree's height tall and 0.1 wide, centred on x.
    cairo_rectangle(cr, x - h * 0.05, base - h * 0.3, h * 0.1, h * 0.3);
    fillWith(cr, trunk);
    for (int k = 0; k < 3; ++k) {
        // Tier 0 is the narrow top, from base − h down to base − 0.5h. Later tiers start lower,
        // spread wider and are shaded darker, and each is drawn over the bottom of the tier above
        // it.
        double top = base - h * (1.0 - 0.22 * k), width = h * (0.22 + 0.08 * k);
        double bottom = base - h * (0.5 - 0.15 * k);
        polygonPath(cr, {{x - width, bottom}, {x, top}, {x + width, bottom}});
        fillWith(cr, shade(leaf, 1.0 - 0.08 * k));
    }
}

void cactus(cairo_t* cr, double x, double base, double h, Rgb green) {
    // The trunk is 0.16 of the height wide. Each arm is a short rounded upright joined to the
    // trunk by a flat bar, with the left arm lower than the right.
    double w = h * 0.16;
    roundedRectPath(cr, x - w / 2, base - h, w, h, w / 2);
    fillWith(cr, green);
    roundedRectPath(cr, x - w * 1.8, base - h * 0.7, w * 0.8, h * 0.35, w * 0.4);
    fillWith(cr, green);
    cairo_rectangle(cr, x - w * 1.6, base - h * 0.42, w * 1.2, w * 0.7);
    fillWith(cr, green);
    roundedRectPath(cr, x + w, base - h * 0.82, w * 0.8, h * 0.38, w * 0.4);
    fillWith(cr, green);
    cairo_rectangle(cr, x + w * 0.4, base - h * 0.5, w * 1.2, w * 0.7);
    fillWith(cr, green);
}

void planet(cairo_t* cr, double x, double y, double r, Rgb colour, bool ring) {
    // The ring is drawn twice: whole and behind the disc here, then only its lower half in front
    // of it below. This makes the ring pass behind the planet's top and in front of its bottom.
    if (ring) {
        ellipsePath(cr, x, y, r * 1.8, r * 0.45);
        strokeWith(cr, shade(colour, 1.3), r * 0.14, 0.8);
    }
    glossyDisc(cr, x, y, r, colour);
    if (ring) {
        cairo_save(cr);
        // The clip spans 2r either side, wide enough for the ring's 1.8r radius plus its stroke,
        // and starts at the centre, so only the front half shows.
        cairo_rectangle(cr, x - r * 2, y, r * 4, r);
        cairo_clip(cr);
        ellipsePath(cr, x, y, r * 1.8, r * 0.45);
        strokeWith(cr, shade(colour, 1.3), r * 0.14, 0.9);
        cairo_restore(cr);
    }
}

// Where the home world's house stands: its centre and base as shares of the picture's width and
// height, and its size as a share of the picture's shorter side (the house is 1.36 sizes tall).
struct HousePlace {
    double x;
    double base;
    double size;
};

// The map's picture of the home world.
constexpr HousePlace kWorldHouse{0.42, 0.74, 0.32};
// The home scene's backdrop: the logo and the Play button lie over the middle of the screen
// (their lowest edge 0.4 of the 568-point phone screen above its bottom, 0.48 on the iPad), so the house
// stands lower, its roof below them, behind the two characters.
constexpr HousePlace kBackdropHouse{0.5, 0.84, 0.26};

void paintHomeWorld(cairo_t* cr, const Picture& p, const HousePlace& house) {
    sky(cr, p, hex(0xBFE6F0), hex(0xF6F1E4));
    circlePath(cr, p.w * 0.8, p.h * 0.18, p.side() * 0.09);
    fillWith(cr, hex(0xFFE08A));
    hills(cr, p, 0.72, 0.05, 1.5, 0.4, hex(0x9ED3A8), hex(0x77C298));
    // the base: a round-roofed house with a porthole
    double s = p.side() * house.size, x = p.w * house.x, base = p.h * house.base;
    // The body is 1.2 sizes wide and 0.7 tall. The roof is a half-disc of radius 0.66 above it,
    // wider than the body's 0.6 half-width, so it overhangs.
    roundedRectPath(cr, x - s * 0.6, base - s * 0.7, s * 1.2, s * 0.7, s * 0.06);
    fillVertical(cr, base - s * 0.7, base, hex(0xE8D3B0), hex(0xCDB08A));
    cairo_new_path(cr);
    // Going from π to 2π passes through 3π/2, which points up in y-down space, so the half-disc
    // sits on top of the body.
    cairo_arc(cr, x, base - s * 0.7, s * 0.66, kPi, 2 * kPi);
    cairo_close_path(cr);
    fillVertical(cr, base - s * 1.4, base - s * 0.7, hex(0xE8685A), hex(0xB8443A));
    circlePath(cr, x, base - s * 0.9, s * 0.16);
    fillWith(cr, hex(0x7BBDC9));
    // The porthole's path is built again so its rim can be stroked over the fill.
    circlePath(cr, x, base - s * 0.9, s * 0.16);
    strokeWith(cr, hex(0xF4E6C8), s * 0.05);
    roundedRectPath(cr, x - s * 0.14, base - s * 0.42, s * 0.28, s * 0.42, s * 0.05);
    fillWith(cr, hex(0x8A5A3A));
    // The nearer hills are drawn after the house so they hide its base line, and the trees come
    // last, in front of everything.
    hills(cr, p, 0.9, 0.04, 2.2, 1.3, hex(0x77C298), hex(0x4FA070));
    tree(cr, p.w * 0.12, p.h * 0.8, p.side() * 0.22, hex(0x2CAC75), hex(0x7A5230));
    tree(cr, p.w * 0.86, p.h * 0.84, p.side() * 0.18, hex(0x2CAC75), hex(0x7A5230));
}

void paintHome(cairo_t* cr, const Picture& p) { paintHomeWorld(cr, p, kWorldHouse); }

void paintHomeSceneBackdrop(cairo_t* cr, const Picture& p) { paintHomeWorld(cr, p, kBackdropHouse); }

void paintSea(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0x3D7FB0), hex(0x16244F));
    // light rays from the surface
    for (int i = 0; i < 5; ++i) {
        // Five bands, each slanting right and fading from faint white at the surface toward the
        // deep colour at 75% of the height.
        double x = p.w * (0.1 + 0.2 * i);
        polygonPath(cr, {{x, 0}, {x + p.w * 0.08, 0}, {x + p.w * 0.22, p.h * 0.75}, {x + p.w * 0.1, p.h * 0.75}});
        fillVertical(cr, 0, p.h * 0.75, {1, 1, 1}, hex(0x16244F), 0.08);
    }
    hills(cr, p, 0.88, 0.03, 1.6, 0.2, hex(0xD9C48A), hex(0xA9925A));
    // seaweed
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The round cap set just above stays in force for the rest of this painter, until
    // paintPlaceholder restores the state.
    for (int i = 0; i < 7; ++i) {
        // Stalks sit 0.14 of the width apart, and their heights vary by name hash between 0.12 and
        // 0.22 of the picture. Odd stalks are green and even ones red.
        double x = p.w * (0.06 + 0.14 * i), base = p.h * 0.9, h = p.h * (0.12 + 0.1 * nameUnit("weed", i));
        cairo_move_to(cr, x, base);
        cairo_curve_to(cr, x - p.w * 0.04, base - h * 0.4, x + p.w * 0.04, base - h * 0.7, x, base - h);
        strokeWith(cr, i % 2 ? hex(0x2CAC75) : hex(0xE84D60), p.side() * 0.025);
    }
    // a fish
    double fx = p.w * 0.66, fy = p.h * 0.4, fs = p.side() * 0.08;
    // The tail is on the right and the eye on the left, so the fish faces left.
    ellipsePath(cr, fx, fy, fs, fs * 0.55);
    fillWith(cr, hex(0xFECD6C));
    polygonPath(cr, {{fx + fs * 0.8, fy}, {fx + fs * 1.5, fy - fs * 0.5}, {fx + fs * 1.5, fy + fs * 0.5}});
    fillWith(cr, hex(0xFECD6C));
    circlePath(cr, fx - fs * 0.5, fy - fs * 0.1, fs * 0.1);
    fillWith(cr, hex(0x16244F));
    bubbles(cr, p, 18, 1);
}

void paintIce(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0xBFDDF2), hex(0xF2F8FC));
    mountain(cr, p, 0.25, 0.28, 0.3, hex(0x9DB9CF), {1, 1, 1});
    mountain(cr, p, 0.7, 0.2, 0.34, hex(0x86A6BF), {1, 1, 1});
    // The water from 70% down covers the mountains' bases at 72%, and the floes sit on it.
    cairo_rectangle(cr, 0, p.h * 0.7, p.w, p.h * 0.3);
    fillVertical(cr, p.h * 0.7, p.h, hex(0x5E9CC2), hex(0x2F6A95));
    // ice floes
    for (int i = 0; i < 4; ++i) {
        double x = p.w * (0.12 + 0.24 * i), y = p.h * (0.8 + 0.06 * (i % 2));
        polygonPath(cr, {{x - p.w * 0.08, y}, {x - p.w * 0.05, y - p.h * 0.03}, {x + p.w * 0.06, y - p.h * 0.035}, {x + p.w * 0.09, y}});
        fillWith(cr, {1, 1, 1});
    }
    // Snowflakes fall only within the top 70%, above the water.
    for (int i = 0; i < 30; ++i) {
        circlePath(cr, p.w * nameUnit("snow", i), p.h * 0.7 * nameUnit("snow", 100 + i), p.side() * 0.006);
        fillWith(cr, {1, 1, 1}, 0.9);
    }
}

void paintFire(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0x5A1E3A), hex(0xF08A4B));
    // The sun is drawn before the hills, so the hills at 75% hide its lower part.
    circlePath(cr, p.w * 0.5, p.h * 0.62, p.side() * 0.2);
    fillWith(cr, hex(0xFFC36A), 0.8);
    hills(cr, p, 0.75, 0.04, 1.2, 0.7, hex(0x6B2A2A), hex(0x3A1620));
    for (int i = 0; i < 9; ++i) {
        double x = p.w * (0.05 + 0.112 * i), h = p.h * (0.25 + 0.12 * nameUnit("firetree", i));
        tree(cr, x, p.h * 0.82, h, hex(0x2A1020), hex(0x1A0A12));
    }
    for (int i = 0; i < 24; ++i) {
        circlePath(cr, p.w * nameUnit("ember", i), p.h * 0.8 * nameUnit("ember", 50 + i), p.side() * 0.008);
        fillWith(cr, hex(0xFFD35A), 0.9);
    }
    // The ground band is drawn last and starts exactly at the trees' base, giving them a flat
    // floor.
    cairo_rectangle(cr, 0, p.h * 0.82, p.w, p.h * 0.18);
    fillVertical(cr, p.h * 0.82, p.h, hex(0x3A1620), hex(0x1A0A12));
}

void paintDesert(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0xF7B267), hex(0xFCE3B0));
    circlePath(cr, p.w * 0.72, p.h * 0.28, p.side() * 0.12);
    fillWith(cr, hex(0xFFF1C8));
    hills(cr, p, 0.66, 0.05, 1.1, 0.3, hex(0xE9A15A), hex(0xD88A45));
    // The nearer, lower dunes are drawn second so they overlap the far ones. The cacti stand in
    // front of both.
    hills(cr, p, 0.82, 0.05, 1.7, 2.1, hex(0xF5C27A), hex(0xE8A55E));
    cactus(cr, p.w * 0.22, p.h * 0.84, p.side() * 0.3, hex(0x2E8B57));
    cactus(cr, p.w * 0.8, p.h * 0.9, p.side() * 0.22, hex(0x24A85F));
}

void paintSpace(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0x120F24), hex(0x372E47));
    stars(cr, p, 80, 1.0);
    // Only the largest planet has a ring.
    planet(cr, p.w * 0.3, p.h * 0.35, p.side() * 0.14, hex(0x718DBF), true);
    planet(cr, p.w * 0.75, p.h * 0.65, p.side() * 0.09, hex(0xDA344D), false);
    planet(cr, p.w * 0.82, p.h * 0.2, p.side() * 0.04, hex(0x77C298), false);
}

void paintBeyond(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0x252846), hex(0x6E3F7A));
    stars(cr, p, 40, 1.0);
    double s = p.side();
    for (int i = 0; i < 4; ++i) {
        // Four concentric rings whose alpha falls 0.7, 0.58, 0.46 and 0.34 outward.
        circlePath(cr, p.cx(), p.cy(), s * (0.12 + 0.1 * i));
        strokeWith(cr, hex(0xC75E99), s * 0.012, 0.7 - 0.12 * i);
    }
    polygonPath(cr, {{p.w * 0.18, p.h * 0.78}, {p.w * 0.3, p.h * 0.58}, {p.w * 0.42, p.h * 0.78}});
    fillWith(cr, hex(0x709FD4), 0.85);
    roundedRectPath(cr, p.w * 0.62, p.h * 0.2, s * 0.16, s * 0.16, s * 0.02);
    fillWith(cr, hex(0xFFD979), 0.85);
    circlePath(cr, p.w * 0.72, p.h * 0.72, s * 0.08);
    fillWith(cr, hex(0x77C298), 0.85);
}

void paintBeyondTwo(cairo_t* cr, const Picture& p) {
    sky(cr, p, hex(0x1A0C24), hex(0x4B1B3B));
    stars(cr, p, 40, 1.0);
    // s is half the shorter side. The triangle sits slightly below the centre.
    double s = p.side() * 0.5, x = p.cx(), y = p.cy() + p.side() * 0.02;
    // an impossible triangle
    auto bar = [&](double angle, Rgb colour) {
        // Each bar is one trapezoid below the centre, rotated about it. Rotations of 0, 120 and
        // 240 degrees place the three sides, and each later bar overlaps the one before.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        polygonPath(cr, {{-s * 0.5, s * 0.29}, {s * 0.5, s * 0.29}, {s * 0.38, s * 0.08}, {-s * 0.26, s * 0.08}});
        fillWith(cr, colour);
        cairo_restore(cr);
    };
    bar(0, hex(0xD871B0));
    bar(2 * kPi / 3, hex(0x657EBD));
    bar(4 * kPi / 3, hex(0xF8CE85));
    // floating rocks
    for (int i = 0; i < 3; ++i) {
        // The rocks stand at 0.15, 0.5 and 0.85 of the width, alternating high, low, high.
        double rx = p.w * (0.15 + 0.35 * i), ry = p.h * (0.2 + 0.55 * (i % 2));
        polygonPath(cr, {{rx - s * 0.12, ry}, {rx + s * 0.12, ry}, {rx + s * 0.04, ry + s * 0.12}, {rx - s * 0.06, ry + s * 0.1}});
        fillWith(cr, hex(0x806F8F));
    }
}

World worldOf(const std::string& name) {
    // The checks go in order. "BeyondPartTwo" must be tested before "Beyond", since every such
    // name also contains "Beyond". A name matching nothing, such as "HomeBasePack.jpg", falls to
    // Home.
    auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("Underseas") || has("Underwater")) return World::Sea;
    if (has("Antarctic")) return World::Ice;
    if (has("FireForest")) return World::Fire;
    if (has("Desert")) return World::Desert;
    if (has("Space")) return World::Space;
    if (has("BeyondPartTwo")) return World::BeyondTwo;
    if (has("Beyond")) return World::Beyond;
    return World::Home;
}

void paintWorldPicture(cairo_t* cr, const Picture& p) {
    switch (worldOf(p.spec.name)) {
        case World::Home: paintHome(cr, p); break;
        case World::Sea: paintSea(cr, p); break;
        case World::Ice: paintIce(cr, p); break;
        case World::Fire: paintFire(cr, p); break;
        case World::Desert: paintDesert(cr, p); break;
        case World::Space: paintSpace(cr, p); break;
        case World::Beyond: paintBeyond(cr, p); break;
        case World::BeyondTwo: paintBeyondTwo(cr, p); break;
    }
}

}  // namespace

void addSceneryPainters(PainterTable& table) {
    // Each pack's picture and its "Thumbnail_" version share one painter, so both show the same
    // scene at their own box size.
    for (const char* pack : {"AntarcticPack", "BeyondPartOnePack", "BeyondPartTwoPack", "DesertPack", "FireForestPack", "HomeBasePack",
                             "SpacePack", "UnderseasPack"}) {
        table.add(std::string(pack) + ".jpg", paintWorldPicture);
        table.add(std::string("Thumbnail_") + pack + ".jpg", paintWorldPicture);
    }
    // The home scene's backdrops use their own house placement rather than going through worldOf.
    for (const char* backdrop : {"HomeSceneBg.jpg", "HomeSceneBg-ipad.jpg"}) table.add(backdrop, paintHomeSceneBackdrop);
    // worldOf maps these names to the sea through "Underwater".
    for (const char* backdrop : {"Underwater.jpg", "Underwater-ipad.jpg"}) table.add(backdrop, paintWorldPicture);
}

}  // namespace assetgen::art

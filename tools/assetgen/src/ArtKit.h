#pragma once
// Small vector-drawing kit shared by the painters of the stand-in art. Every painter draws in
// phone points (the context is already scaled to the device's pixels), so a picture is drawn
// afresh at each device scale and stays crisp.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include <cairo.h>

#include "assetgen/Manifest.h"

namespace assetgen::art {

inline constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 1, g = 1, b = 1;
};

// What a painter draws: the picture's spec, its box in points and its place in a frame run.
struct Picture {
    const ImageSpec& spec;
    double w;  // points
    double h;  // points
    int scale;  // pixels per point

    int frame() const { return spec.sequenceIndex; }
    int frames() const { return spec.sequenceLength; }
    // 0 at the first frame of a run, approaching 1 at its last (a loop wraps to 0).
    double phase() const { return frames() > 1 ? static_cast<double>(frame()) / frames() : 0.0; }
    double cx() const { return w / 2; }
    double cy() const { return h / 2; }
    double side() const { return w < h ? w : h; }
    // One device pixel in points: the thinnest line worth drawing.
    double pixel() const { return 1.0 / scale; }
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);  // factor < 1 darker, > 1 lighter (towards white)
Rgb grey(double level);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void fillWith(cairo_t* cr, Rgb c, double alpha = 1.0);    // fills the current path and clears it
void strokeWith(cairo_t* cr, Rgb c, double width, double alpha = 1.0);
void fillKeep(cairo_t* cr, Rgb c, double alpha = 1.0);    // fills, keeps the path

void circlePath(cairo_t* cr, double x, double y, double r);
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void polygonPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
void starPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double turn = 0.0);
void heartPath(cairo_t* cr, double x, double y, double size);

// Vertical gradient over the current path from `top` at y0 to `bottom` at y1, fills and clears.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// Radial gradient from the centre (inner) to radius r (outer), fills and clears.
void fillRadial(cairo_t* cr, double x, double y, double r, Rgb inner, double innerAlpha, Rgb outer, double outerAlpha);

// A glossy sphere-like disc: base colour, darker rim, light spot to the upper left.
void glossyDisc(cairo_t* cr, double x, double y, double r, Rgb base);
// A soft drop shadow under a disc or a box.
void discShadow(cairo_t* cr, double x, double y, double r, double alpha = 0.25);

// Round line caps and joins for the strokes that follow.
void roundCaps(cairo_t* cr);

// An anchor `size` tall, centred at (x, y), in `ink`.
void anchorShape(cairo_t* cr, double x, double y, double size, Rgb ink);

// An ice pick `size` long, centred at (x, y): wooden handle, steel head, leaning to the right.
void icePick(cairo_t* cr, double x, double y, double size);

// A medal: disc of metal with a rim and a star; `metal` is its main colour.
void medal(cairo_t* cr, double x, double y, double r, Rgb metal);

// Light from the name: the same name always gives the same value in [0, 1).
double nameUnit(const std::string& name, unsigned salt);

}  // namespace assetgen::art

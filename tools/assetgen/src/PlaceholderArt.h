#pragma once
// Drawing of the stand-in pictures with Cairo: clear, friendly shapes in a colour hashed from
// the name, with the name's initials, so that every placeholder is recognisable on screen.
#include <cstdint>
#include <vector>

#include <cairo.h>

#include "assetgen/Manifest.h"

namespace assetgen {

// Whole pixels of a picture of `points` at `scale` pixels per point (never below one).
int pixelExtent(double points, int scale);

// True when the picture is drawn as what it is (a painter of the game's art knows its name);
// otherwise it gets the initials placeholder.
bool hasPainter(const ImageSpec& spec);

// Paints `spec` into the `width` x `height` pixel box at the context's origin (y down).
void paintPlaceholder(cairo_t* cr, const ImageSpec& spec, int width, int height, int scale);

// PNG bytes of an ARGB surface.
std::vector<std::uint8_t> encodeSurfacePng(cairo_surface_t* surface);

}  // namespace assetgen

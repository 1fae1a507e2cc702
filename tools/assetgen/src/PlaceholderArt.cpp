/*
 * Paints one picture into a Cairo context and encodes surfaces as PNG bytes. paintPlaceholder
 * first asks the shared painter table for a painter of the name and lets it draw in points. Glow
 * shapes skip this lookup. Without a painter, a generic picture is chosen by shape: a gradient
 * backdrop with the name for Fill, a radial glow for Glow, or a glossy rounded or round tile with
 * initials and a run marker. Colours, corners and decorations come from hashes of the name, so one
 * name always yields the same picture.
 */
#include "PlaceholderArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "assetgen/NameFormat.h"
#include "assetgen/NameHash.h"
#include "Painters.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// Converts HSL to RGB, with hue in degrees and saturation and lightness in 0..1. Each channel
// shifts the hue by n steps of 30 degrees. For example, hue 0, s 1, l 0.5: channel(0) has k 0,
// clamps to -1 and gives 1, while channels 8 and 4 clamp to 1 and give 0, so the result is pure
// red.
Rgb fromHsl(double hue, double saturation, double lightness) {
    auto channel = [&](double n) {
        double k = std::fmod(n + hue / 30.0, 12.0);
        double a = saturation * std::min(lightness, 1.0 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

// Reads 0xRRGGBB; any bits above the low 24 are ignored.
Rgb fromHex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Brightens or darkens by f, clamping each channel to 0..1 so that factors above 1 cannot leave
// the valid range.
Rgb scaled(Rgb c, double f) { return {std::clamp(c.r * f, 0.0, 1.0), std::clamp(c.g * f, 0.0, 1.0), std::clamp(c.b * f, 0.0, 1.0)}; }

// The picture's main colour: given, white for tintable art, else a soft colour from the name.
// Frames of one run share the colour: the hash ignores the digits of the name.
Rgb baseColor(const ImageSpec& spec) {
    // Tintable art ignores any given colour.
    if (spec.tintable) return {0.96, 0.96, 0.96};
    if (spec.color) return fromHex(*spec.color);
    std::string stem = nameStem(spec.name);
    // Strips every digit, so "coin1" and "coin12" hash alike and get the same colour.
    stem.erase(std::remove_if(stem.begin(), stem.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }),
               stem.end());
    std::uint64_t hash = nameHash(stem);
    // Salts 0, 1 and 2 draw hue, saturation and lightness from one hash independently. The fixed
    // offsets keep the colour away from grey and from very dark tones.
    return fromHsl(360.0 * hashUnit(hash, 0), 0.45 + 0.25 * hashUnit(hash, 1), 0.55 + 0.12 * hashUnit(hash, 2));
}

// Up to three capitals from the words of the name: "bigHeart.png" -> "BH", "sw_sea_anemone_a" -> "SAA"
// (a short lower-case group prefix such as "sw_" is skipped: every picture of the group has it).
std::string initials(const std::string& name) {
    std::string stem = nameStem(name);
    std::size_t underscore = stem.find('_');
    // A leading group counts only if it is at most three characters, has no capital and has text
    // after the underscore. So "sw_sea" drops "sw_", "Sw_sea" keeps it, "long_name" keeps "long",
    // and "ab_" keeps everything so the initials are not emptied.
    bool groupPrefix = underscore != std::string::npos && underscore <= 3 && underscore + 1 < stem.size() &&
                       std::none_of(stem.begin(), stem.begin() + static_cast<long>(underscore),
                                    [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    if (groupPrefix) stem = stem.substr(underscore + 1);
    std::string letters;
    // A letter starts a word at the start of the name, after any non-letter (digit, underscore,
    // dot), or when it is upper case right after a lower-case letter. For example, "bigHeart"
    // gives B then H.
    bool wordStart = true;
    char previous = 0;
    for (char c : stem) {
        bool alpha = std::isalpha(static_cast<unsigned char>(c)) != 0;
        bool camelBreak = alpha && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(previous));
        if (alpha && (wordStart || camelBreak)) letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = !alpha;
        previous = c;
    }
    // Keeps the first three initials. A name with no letters at all shows "?".
    if (letters.size() > 3) letters.resize(3);
    return letters.empty() ? std::string("?") : letters;
}

void shapePath(cairo_t* cr, const ImageSpec& spec, double inset, int width, int height) {
    // The inset comes off both sides, so passing half the line width keeps a later stroke wholly
    // inside the box.
    double w = width - 2 * inset, h = height - 2 * inset;
    cairo_new_path(cr);
    if (spec.shape == Shape::Circle) {
        cairo_save(cr);
        // Scaling a unit circle turns it into an ellipse that fills the inset box. Restoring
        // before any stroke leaves the path in place but the line width unscaled.
        cairo_translate(cr, width / 2.0, height / 2.0);
        cairo_scale(cr, w / 2.0, h / 2.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    } else {
        // Salt 3 makes the corner radius independent of the colour salts. The radius starts at
        // 0.14 of the shorter inset side and grows with the hash.
        double corner = std::min(w, h) * (0.14 + 0.2 * hashUnit(nameHash(nameStem(spec.name)), 3));
        art::roundedRectPath(cr, inset, inset, w, h, corner);
    }
}

void drawInitials(cairo_t* cr, const ImageSpec& spec, int width, int height, Rgb ink, double alpha) {
    std::string text = initials(spec.name);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double fontSize = height * 0.45;
    cairo_set_font_size(cr, fontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // For example, a text 50 wide in a box 40 wide is over the limit of 31.2, so a 18 size shrinks
    // by 0.624 to about 11.2. The extents are then measured again for centring.
    if (extents.width > width * 0.78) {  // shrink to fit the shape's width
        fontSize *= width * 0.78 / extents.width;
        cairo_set_font_size(cr, fontSize);
        cairo_text_extents(cr, text.c_str(), &extents);
    }
    // Checked after shrinking, so long initials in a narrow box may draw nothing.
    if (fontSize < 5.0) return;  // too small to read; the shape alone stands in
    // The bearings centre the ink box of the glyphs rather than the text origin.
    double x = (width - extents.width) / 2 - extents.x_bearing;
    double y = (height - extents.height) / 2 - extents.y_bearing;
    // The shadow goes first, offset by 5% of the font size at a quarter of the alpha, so the ink
    // covers all but its lower-right edge.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25 * alpha);
    cairo_move_to(cr, x + fontSize * 0.05, y + fontSize * 0.05);
    cairo_show_text(cr, text.c_str());
    cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, alpha);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Frames of a numbered run carry a marker that travels round the picture, so that an
// animation made of them visibly moves.
void drawRunMarker(cairo_t* cr, const ImageSpec& spec, int width, int height, Rgb ink) {
    // Runs of one or no frames get no marker, which also avoids dividing by zero below.
    if (spec.sequenceLength <= 1) return;
    double phase = static_cast<double>(spec.sequenceIndex) / spec.sequenceLength;
    double radius = std::min(width, height) * 0.34;
    // Frame 0 sits at the top, and the marker moves clockwise in y-down space. For example, frame
    // 1 of 4 has phase 0.25, angle 0, and sits on the right side.
    double angle = phase * 2 * kPi - kPi / 2;
    // Never smaller than one unit, so tiny pictures still show the marker.
    double dot = std::max(1.0, std::min(width, height) * 0.09);
    cairo_new_path(cr);
    cairo_arc(cr, width / 2.0 + radius * std::cos(angle), height / 2.0 + radius * std::sin(angle), dot, 0, 2 * kPi);
    cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, 0.9);
    cairo_fill(cr);
}

void paintTile(cairo_t* cr, const ImageSpec& spec, int width, int height, int scale) {
    Rgb fill = baseColor(spec);
    // A line of 1.5 per pixel scale, at least 1, and a rim at 70% of the fill unless the art is
    // tintable.
    Rgb rim = spec.tintable ? Rgb{0.78, 0.78, 0.78} : scaled(fill, 0.7);
    double line = std::max(1.0, 1.5 * scale);
    shapePath(cr, spec, line / 2, width, height);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    Rgb light = spec.tintable ? fill : scaled(fill, 1.12);
    cairo_pattern_add_color_stop_rgb(gradient, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, fill.r * 0.92, fill.g * 0.92, fill.b * 0.92);
    cairo_set_source(cr, gradient);
    // Preserving the path lets the same outline be stroked as the rim right after.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_line_width(cr, line);
    cairo_set_source_rgb(cr, rim.r, rim.g, rim.b);
    cairo_stroke(cr);
    // A soft gloss on the upper part.
    cairo_save(cr);
    // The gloss is clipped to the shape inset by a full line, so it never paints over the rim. Its
    // ellipse is centred near the top edge, so only its lower half shows.
    shapePath(cr, spec, line, width, height);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, width / 2.0, height * 0.12);
    cairo_scale(cr, width * 0.62, height * 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // Tintable tiles get a fully transparent gloss, so they stay flat.
    cairo_set_source_rgba(cr, 1, 1, 1, spec.tintable ? 0.0 : 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    Rgb ink = spec.tintable ? Rgb{0.72, 0.72, 0.72} : Rgb{1, 1, 1};
    drawInitials(cr, spec, width, height, ink, 0.95);
    // The marker is drawn after the initials, so it lies on top where they overlap.
    drawRunMarker(cr, spec, width, height, spec.tintable ? Rgb{0.6, 0.6, 0.6} : scaled(fill, 0.55));
}

void paintBackdrop(cairo_t* cr, const ImageSpec& spec, int width, int height) {
    Rgb base = baseColor(spec);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    Rgb top = scaled(base, 1.15), bottom = scaled(base, 0.7);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    // A few large soft circles, placed by the name, to give depth.
    std::uint64_t hash = nameHash(nameStem(spec.name));
    double extent = std::max(width, height);
    // Each circle uses its own salts (10+i, 20+i, 30+i, 40+i), so position, radius and alpha vary
    // independently across the six circles.
    for (unsigned i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, width * hashUnit(hash, 10 + i), height * hashUnit(hash, 20 + i), extent * (0.08 + 0.2 * hashUnit(hash, 30 + i)), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06 + 0.06 * hashUnit(hash, 40 + i));
        cairo_fill(cr);
    }
    std::string label = nameStem(spec.name);
    // The size is limited by the height and by roughly 1.2 units of width per character plus two.
    // For example, a 320×480 box with a 14-character label gives min(38.4, 24) = 24.
    double fontSize = std::min(height * 0.08, width * 1.2 / static_cast<double>(label.size() + 2));
    if (fontSize >= 5.0) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, fontSize);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.c_str(), &extents);
        cairo_move_to(cr, (width - extents.width) / 2 - extents.x_bearing, (height - extents.height) / 2 - extents.y_bearing);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_show_text(cr, label.c_str());
    }
}

void paintGlow(cairo_t* cr, const ImageSpec& spec, int width, int height) {
    Rgb c = spec.color ? fromHex(*spec.color) : Rgb{1, 1, 1};
    // The glow reaches half the shorter side. Past that radius the last stop applies, which is
    // fully transparent, so the corners stay clear.
    double radius = std::min(width, height) / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(width / 2.0, height / 2.0, 0, width / 2.0, height / 2.0, radius);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.45, c.r, c.g, c.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0.0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// Cairo's PNG write callback. It appends each chunk to the vector passed as closure and never
// reports an error.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The small epsilon stops floating error from rounding a whole product up by one. For example,
// 19.5 points at scale 2 gives 39 and at scale 1 gives 20, while zero points still gives 1.
int pixelExtent(double points, int scale) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-9))); }

// Glow shapes count as painted even though no table entry is looked up for them.
bool hasPainter(const ImageSpec& spec) { return spec.shape == Shape::Glow || art::painters().find(spec.name) != nullptr; }

void paintPlaceholder(cairo_t* cr, const ImageSpec& spec, int width, int height, int scale) {
    // The clip keeps any painter or fallback drawing inside the box. Every path out of the
    // function restores this save.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    if (spec.shape != Shape::Glow) {
        if (art::Painter painter = art::painters().find(spec.name)) {
            // Painters draw in points; the picture's box may be a pixel wider than its points
            // at scale 1 (19.5 points), so the drawing is centred in it.
            double pointsW = static_cast<double>(width) / scale, pointsH = static_cast<double>(height) / scale;
            // Painters then work in points. The line cap is set because painters start from the
            // context's current state.
            cairo_scale(cr, scale, scale);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            painter(cr, art::Picture{spec, pointsW, pointsH, scale});
            cairo_restore(cr);
            return;
        }
    }
    // Rounded and Circle share the tile; shapePath tells them apart.
    switch (spec.shape) {
        case Shape::Fill: paintBackdrop(cr, spec, width, height); break;
        case Shape::Glow: paintGlow(cr, spec, width, height); break;
        case Shape::Rounded:
        case Shape::Circle: paintTile(cr, spec, width, height, scale); break;
    }
    cairo_restore(cr);
}

std::vector<std::uint8_t> encodeSurfacePng(cairo_surface_t* surface) {
    std::vector<std::uint8_t> bytes;
    // Flushing first makes sure all pending drawing is in the surface before its pixels are read.
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("PNG encoding failed");
    }
    return bytes;
}

}  // namespace assetgen

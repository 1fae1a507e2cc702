// The turned-sprite raster against a plain reference kept here: every pixel worked out on its own,
// with the same arithmetic the raster is documented to do (sampling points, 7-bit bilinear
// weights, outline shares, premultiplied-to-straight conversion, the blend over the target), and
// none of its shortcuts (row spans, stepped sampling runs, skipped clear texels, wide loops).
// Thousands of random sprites, transforms, tints, opacities, boxes and windows must come out the
// same to the bit, painted into a picture and blended onto a target, at every width the raster
// runs at on this processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TurnedSpriteRaster.h"
#include "render/SurfaceBlit.h"

namespace {

using render::Matrix;
using render::PixelBox;
using render::TurnedSpriteRaster;

std::uint32_t mulByte(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80u;
    return (t + (t >> 8)) >> 8;
}

// ---- The reference ----

// One side of the image's rectangle on the box: f(x, y) = dx * x + dy * y + at >= 0 inside.
struct Side {
    double dx, dy, at;
    double value(double x, double y) const { return dx * x + dy * y + at; }
    double big() const { return std::max(std::abs(dx), std::abs(dy)); }
    double small() const { return std::min(std::abs(dx), std::abs(dy)); }
    double reach() const { return 0.5 * (big() + small()); }
};

struct Corner {
    double x, y;
};

// The pixel square at (x, y) clipped by every side in turn, then measured (shoelace).
double clippedShare(const Side (&sides)[4], double x, double y) {
    std::vector<Corner> polygon = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
    for (const Side& s : sides) {
        std::vector<Corner> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Corner p = polygon[i], q = polygon[(i + 1) % polygon.size()];
            const double fp = s.value(p.x, p.y), fq = s.value(q.x, q.y);
            if (fp >= 0) kept.push_back(p);
            if ((fp >= 0) != (fq >= 0)) {
                const double t = fp / (fp - fq);
                kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
        if (kept.size() < 3) return 0.0;
        polygon = std::move(kept);
    }
    double twice = 0.0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::min(1.0, std::abs(twice) * 0.5);
}

// The share of the pixel square at (x, y) inside the four sides: a square only one side crosses
// is measured by that side's closed form (a trapezoid or a corner triangle), else clipped.
double shareOf(const Side (&sides)[4], int x, int y) {
    int crossing = -1;
    for (int i = 0; i < 4; ++i) {
        const double v = sides[i].value(0.5, y + 0.5) + sides[i].dx * x;
        if (v >= sides[i].reach()) continue;
        if (crossing >= 0) return clippedShare(sides, x, y);
        crossing = i;
    }
    if (crossing < 0) return 1.0;
    const Side& s = sides[crossing];
    const double v = s.value(0.5, y + 0.5) + s.dx * x;
    if (v <= -s.reach()) return 0.0;
    if (std::abs(v) <= 0.5 * (s.big() - s.small())) return 0.5 + v / s.big();
    const double t = s.reach() - std::abs(v);
    const double corner = t * t / (2.0 * s.big() * s.small());
    return v < 0.0 ? corner : 1.0 - corner;
}

// The columns of row `row` whose values on every side reach `least(side)`, widened by `grow`.
template <class Least>
std::pair<int, int> spanOf(const Side (&sides)[4], int row, int w, Least least, double grow) {
    double lo = 0.0, hi = w;
    for (const Side& s : sides) {
        const double first = s.value(0.5, row + 0.5);
        const double crossing = (least(s) - first) / s.dx;
        if (s.dx > 0.0) lo = std::max(lo, crossing);
        if (s.dx < 0.0) hi = std::min(hi, crossing + 1.0);
        if (s.dx == 0.0 && first < least(s)) hi = lo;
    }
    const int from = static_cast<int>(std::clamp(std::ceil(lo - grow), 0.0, static_cast<double>(w)));
    const int to = static_cast<int>(std::clamp(std::floor(hi + grow), 0.0, static_cast<double>(w)));
    return {from, std::max(from, to)};
}

std::int32_t fixedPoint(double v, int size) {
    const double held = std::clamp(v, -1.0, static_cast<double>(size));
    return static_cast<std::int32_t>((held + 2.0) * 65536.0) - 2 * 65536;
}

// The premultiplied word the image shows at the 16.16 point (fx, fy) of the region.
std::uint32_t sampleAt(const TurnedSpriteRaster& r, std::int32_t fx, std::int32_t fy) {
    const auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, r.region.w - 1);
        y = std::clamp(y, 0, r.region.h - 1);
        return r.image->at(r.region.x + x, r.region.y + y);
    };
    const int x = fx >> 16, y = fy >> 16;
    const std::uint64_t dx = ((fx >> 9) & 0x7F) << 1, dy = ((fy >> 9) & 0x7F) << 1;
    const std::uint32_t tl = texel(x, y), tr = texel(x + 1, y), bl = texel(x, y + 1), br = texel(x + 1, y + 1);
    const std::uint64_t wtl = (256 - dx) * (256 - dy), wtr = dx * (256 - dy), wbl = (256 - dx) * dy, wbr = dx * dy;
    // Where dx + dy > 256 the top-left weight is taken 2^32 too large, as pairs of channels 32
    // bits apart are filtered in one word: alpha gains the top-left green, red its blue.
    const bool wrapped = dx + dy > 256;
    std::uint32_t out = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const auto c = [shift](std::uint32_t p) -> std::uint64_t { return (p >> shift) & 0xFFu; };
        std::uint64_t sum = c(tl) * wtl + c(tr) * wtr + c(bl) * wbl + c(br) * wbr;
        if (wrapped && shift >= 16) sum += (tl >> (shift - 16)) & 0xFFu;
        out |= static_cast<std::uint32_t>((sum >> 16) & 0xFFu) << shift;
    }
    return out;
}

// A premultiplied word, tinted and taken `factor` / 255 of, made straight.
std::uint32_t finished(std::uint32_t premultiplied, std::uint32_t tint, std::uint32_t factor) {
    std::uint32_t a = premultiplied >> 24;
    std::uint32_t channel[3] = {(premultiplied >> 16) & 0xFFu, (premultiplied >> 8) & 0xFFu, premultiplied & 0xFFu};
    for (int i = 0; i < 3; ++i) channel[i] = mulByte(mulByte(channel[i], (tint >> (16 - 8 * i)) & 0xFFu), factor);
    a = mulByte(a, factor);
    const std::uint32_t f = a == 0 ? 0u : (255u * 65536u + a / 2u) / a;
    std::uint32_t out = a << 24;
    for (int i = 0; i < 3; ++i) out |= std::min<std::uint32_t>(255u, (channel[i] * f + 0x8000u) >> 16) << (16 - 8 * i);
    return out;
}

// The whole w x h picture, row by row; empty when the transform cannot be inverted.
std::vector<std::uint32_t> referencePicture(const TurnedSpriteRaster& r, int w, int h) {
    const Matrix& m = r.imageToBox;
    const double det = m.determinant();
    if (r.region.empty() || !m.finite() || det == 0.0 || !std::isfinite(det)) return {};
    const double ia = m.d / det, ic = -m.c / det, ib = -m.b / det, id = m.a / det;
    const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
    if (!std::isfinite(ia + ib + ic + id + itx + ity)) return {};
    const Side sides[4] = {{ia, ic, itx}, {-ia, -ic, r.region.w - itx}, {ib, id, ity}, {-ib, -id, r.region.h - ity}};
    const bool stepped = std::abs(ia) * w < 16384.0 && std::abs(ib) * w < 16384.0;
    const auto stepX = static_cast<std::int32_t>(std::lround(ia * 65536.0));
    const auto stepY = static_cast<std::int32_t>(std::lround(ib * 65536.0));
    const bool tinted = (r.tint & 0xFFFFFFu) != 0xFFFFFFu;
    const std::uint32_t tint = tinted ? r.tint : 0xFFFFFFu;

    std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * h, 0u);
    for (int row = 0; row < h; ++row) {
        const double cy = row + 0.5;
        const auto [touchFrom, touchTo] = spanOf(sides, row, w, [](const Side& s) { return -s.reach(); }, 1.0);
        auto [wholeFrom, wholeTo] = spanOf(sides, row, w, [](const Side& s) { return s.reach(); }, -1e-6);
        wholeFrom = std::clamp(wholeFrom, touchFrom, touchTo);
        wholeTo = std::clamp(wholeTo, wholeFrom, touchTo);
        const double u0 = ic * cy + itx + 0.5 * ia - 0.5, v0 = id * cy + ity + 0.5 * ib - 0.5;
        for (int col = touchFrom; col < touchTo; ++col) {
            std::int32_t fx = fixedPoint(u0 + ia * col, r.region.w), fy = fixedPoint(v0 + ib * col, r.region.h);
            const bool whole = col >= wholeFrom && col < wholeTo;
            if (whole && stepped) {
                // Whole pixels step from the first whole one of their row.
                fx = fixedPoint(u0 + ia * wholeFrom, r.region.w) + (col - wholeFrom) * stepX;
                fy = fixedPoint(v0 + ib * wholeFrom, r.region.h) + (col - wholeFrom) * stepY;
            }
            const std::uint32_t colour = sampleAt(r, fx, fy);
            if (colour == 0u) continue;
            const std::uint32_t share = whole ? 255u : static_cast<std::uint32_t>(std::lround(shareOf(sides, col, row) * 255.0));
            if (share == 0u) continue;
            picture[static_cast<std::size_t>(row) * w + col] = finished(colour, tint, mulByte(r.opacity, share));
        }
    }
    return picture;
}

// ---- Random cases ----

// A premultiplied image with what sprites have: clear margins, soft alpha, opaque parts.
plat::PixelWordVector randomImage(std::mt19937& random, int w, int h) {
    plat::PixelWordVector pixels(static_cast<std::size_t>(w) * h);
    const int kind = std::uniform_int_distribution<int>(0, 3)(random);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / (std::max(w, h) / 2.0);
            int a = 0;
            if (kind == 0) a = static_cast<int>(255.0 * std::max(0.0, 1.0 - d));        // soft blob, clear corners
            if (kind == 1) a = 255;                                                      // opaque to its edges
            if (kind == 2) a = byte(random) < 90 ? 0 : byte(random);                     // speckled
            if (kind == 3) a = d < 0.7 ? 255 : (byte(random) < 128 ? 0 : byte(random));  // opaque middle
            const auto under = [&](int) { return a == 0 ? 0 : byte(random) % (a + 1); };
            pixels[static_cast<std::size_t>(y) * w + x] = (std::uint32_t(a) << 24) | (std::uint32_t(under(0)) << 16) |
                                                          (std::uint32_t(under(1)) << 8) | std::uint32_t(under(2));
        }
    }
    return pixels;
}

struct Case {
    fw::PixelBuffer image;
    TurnedSpriteRaster raster;
    int w = 0, h = 0;  // the box
    std::string description;
};

Case randomCase(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
    const auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Case c;
    const int iw = count(1, 40), ih = count(1, 40);
    c.image = fw::PixelBuffer(iw, ih);
    c.image.pixels = randomImage(random, iw, ih);
    const int rx = count(0, iw - 1), ry = count(0, ih - 1);
    const PixelBox region{rx, ry, count(1, iw - rx), count(1, ih - ry)};
    // Mostly flake-like: shrunk to a few pixels and turned; else any scale, skew and mirror.
    const int shape = count(0, 9);
    const double angle = shape == 9 ? count(0, 3) * 1.5707963267948966 : between(-4.0, 4.0);
    const double scale = shape < 5 ? between(0.1, 0.6) : (shape < 8 ? between(0.5, 4.0) : between(0.02, 40.0));
    const double sx = scale * (count(0, 4) == 0 ? -1.0 : 1.0), sy = scale * between(0.6, 1.6);
    const double skew = count(0, 3) == 0 ? between(-1.0, 1.0) : 0.0;
    const double cs = std::cos(angle), sn = std::sin(angle);
    Matrix m{cs * sx, sn * sx, (-sn + cs * skew) * sy, (cs + sn * skew) * sy, 0.0, 0.0};
    // The box round the turned region, one pixel of margin; sometimes cut or too large.
    const double corners[4][2] = {{0, 0}, {1.0 * region.w, 0}, {0, 1.0 * region.h}, {1.0 * region.w, 1.0 * region.h}};
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : corners) {
        const double x = m.a * p[0] + m.c * p[1], y = m.b * p[0] + m.d * p[1];
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const double offsetX = between(0.0, 1.0), offsetY = between(0.0, 1.0);
    m.tx = offsetX - minX + 1.0;
    m.ty = offsetY - minY + 1.0;
    c.w = std::clamp(static_cast<int>(std::ceil(maxX - minX + offsetX)) + 2 + count(-3, 3) * (count(0, 3) == 0), 1, 300);
    c.h = std::clamp(static_cast<int>(std::ceil(maxY - minY + offsetY)) + 2 + count(-3, 3) * (count(0, 3) == 0), 1, 300);
    const bool whiteTint = count(0, 2) > 0;
    const auto tint = whiteTint ? 0xFFFFFFu : static_cast<std::uint32_t>(count(0, 0xFFFFFF));
    const auto opacity = static_cast<std::uint8_t>(count(0, 3) == 0 ? 255 : count(0, 255));
    c.raster = TurnedSpriteRaster{nullptr, region, m, tint, opacity};
    c.description = "image " + std::to_string(iw) + "x" + std::to_string(ih) + ", region " + std::to_string(rx) + "," +
                    std::to_string(ry) + " " + std::to_string(region.w) + "x" + std::to_string(region.h) + ", box " +
                    std::to_string(c.w) + "x" + std::to_string(c.h) + ", matrix " + std::to_string(m.a) + " " +
                    std::to_string(m.b) + " " + std::to_string(m.c) + " " + std::to_string(m.d) + " " +
                    std::to_string(m.tx) + " " + std::to_string(m.ty) + ", tint " + std::to_string(tint) +
                    ", opacity " + std::to_string(opacity);
    return c;
}

// A random iw x ih image scaled by kx across and ky down, turned by `angle` (sometimes mirrored),
// at any part of a pixel, in a box one pixel wider than it on each side; at any opacity, sometimes
// tinted. The image may show up to its edges, so outline pixels show.
Case turnedInATightBox(std::mt19937& random, int iw, int ih, double kx, double ky, double angle) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    Case c;
    c.image = fw::PixelBuffer(iw, ih);
    c.image.pixels = randomImage(random, iw, ih);
    const PixelBox region{0, 0, iw, ih};
    const double mirror = count(0, 3) == 0 ? -1.0 : 1.0, cs = std::cos(angle), sn = std::sin(angle);
    Matrix m{cs * kx * mirror, sn * kx * mirror, -sn * ky, cs * ky, 0.0, 0.0};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{1.0 * iw, 0.0}, std::pair{0.0, 1.0 * ih}, std::pair{1.0 * iw, 1.0 * ih}}) {
        const double bx = m.a * x + m.c * y, by = m.b * x + m.d * y;
        minX = std::min(minX, bx), maxX = std::max(maxX, bx), minY = std::min(minY, by), maxY = std::max(maxY, by);
    }
    m.tx = 1.0 + unit(random) - minX;
    m.ty = 1.0 + unit(random) - minY;
    c.w = static_cast<int>(std::ceil(m.tx + maxX)) + 1;
    c.h = static_cast<int>(std::ceil(m.ty + maxY)) + 1;
    const auto tint = count(0, 1) == 0 ? 0xFFFFFFu : static_cast<std::uint32_t>(count(0, 0xFFFFFF));
    const auto opacity = static_cast<std::uint8_t>(count(0, 2) == 0 ? 255 : count(0, 255));
    c.raster = TurnedSpriteRaster{nullptr, region, m, tint, opacity};
    c.description = "image " + std::to_string(iw) + "x" + std::to_string(ih) + ", box " + std::to_string(c.w) + "x" +
                    std::to_string(c.h) + ", matrix " + std::to_string(m.a) + " " + std::to_string(m.b) + " " +
                    std::to_string(m.c) + " " + std::to_string(m.d) + " " + std::to_string(m.tx) + " " +
                    std::to_string(m.ty) + ", tint " + std::to_string(tint) + ", opacity " + std::to_string(opacity);
    return c;
}

// A sprite the size of a falling flake: shrunk to 4-16 pixels a side and turned at any angle, so
// most of its pixels lie on the outline and the outline of a row fills a pass of eight lanes or more.
Case smallSpriteCase(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const int iw = count(2, 40), ih = count(2, 40);
    const double k = (4.0 + 12.0 * unit(random)) / std::max(iw, ih);
    return turnedInATightBox(random, iw, ih, k, k, 6.2831853 * unit(random));
}

// Whether a box column's step through the image is too large to add up across a row of the box,
// so that each pixel maps its own sampling point (as the reference decides it).
bool steppedAcross(const Case& c) {
    const Matrix& m = c.raster.imageToBox;
    const double det = m.determinant(), ia = m.d / det, ib = -m.b / det;
    return std::abs(ia) * c.w < 16384.0 && std::abs(ib) * c.w < 16384.0;
}

constexpr int kCases = 3000;
constexpr std::uint32_t kUntouched = 0x5A5A5A5Au;

// The first pixel where two pictures differ, or "" when they are the same.
std::string firstDifference(const std::vector<std::uint32_t>& ours, const std::vector<std::uint32_t>& expected, int w) {
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == expected[i]) continue;
        return "at (" + std::to_string(i % w) + ", " + std::to_string(i / w) + "): " + std::to_string(ours[i]) +
               " where " + std::to_string(expected[i]);
    }
    return "";
}

using Width = TurnedSpriteRaster::Width;

std::string nameOf(Width width) {
    switch (width) {
        case Width::One: return "OnePixelAtATime";
        case Width::Four: return "FourPixelsAtATime";
        case Width::Eight: return "EightPixelsAtATime";
        case Width::Widest: break;
    }
    return "Widest";
}

// Each width the raster has; one this processor cannot run is skipped.
class TurnedSpriteRasterTest : public testing::TestWithParam<Width> {
protected:
    void SetUp() override {
        const std::vector<Width> here = TurnedSpriteRaster::widthsHere();
        if (std::find(here.begin(), here.end(), GetParam()) == here.end()) GTEST_SKIP() << "not run by this processor";
    }
    void useWidth(Case& c) const {
        c.raster.image = &c.image;
        c.raster.width = GetParam();
    }
};

// The case painted at its width, beside the same case painted one pixel at a time and beside the
// plain reference: where the words first differ ("" when they agree).
std::string paintedApart(const Case& c) {
    TurnedSpriteRaster onePixel = c.raster;
    onePixel.width = Width::One;
    const auto size = static_cast<std::size_t>(c.w) * c.h;
    std::vector<std::uint32_t> ours(size, kUntouched), byOnePixel(size, kUntouched);
    c.raster.paint(ours.data(), c.w, c.h, c.w);
    onePixel.paint(byOnePixel.data(), c.w, c.h, c.w);
    if (std::string apart = firstDifference(ours, byOnePixel, c.w); !apart.empty()) {
        return "painted, against one pixel at a time: " + apart;
    }
    if (std::string apart = firstDifference(ours, referencePicture(c.raster, c.w, c.h), c.w); !apart.empty()) {
        return "painted, against the reference: " + apart;
    }
    return "";
}

}  // namespace

namespace render {
void PrintTo(TurnedSpriteRaster::Width width, std::ostream* out) { *out << nameOf(width); }
}  // namespace render

INSTANTIATE_TEST_SUITE_P(Widths, TurnedSpriteRasterTest, testing::Values(Width::One, Width::Four, Width::Eight),
                         [](const testing::TestParamInfo<Width>& each) { return nameOf(each.param); });

TEST_P(TurnedSpriteRasterTest, PaintedPicturesMatchThePlainReferenceToTheBit) {
    std::mt19937 random(20261214);
    for (int i = 0; i < kCases; ++i) {
        Case c = randomCase(random);
        useWidth(c);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.description);
        // Rows further apart than the picture is wide: the words between rows stay as they were.
        const int pitch = c.w + 3;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * c.h, kUntouched);
        c.raster.paint(out.data(), c.w, c.h, pitch);
        std::vector<std::uint32_t> expected = referencePicture(c.raster, c.w, c.h);
        if (expected.empty()) expected.assign(static_cast<std::size_t>(c.w) * c.h, kUntouched);
        std::vector<std::uint32_t> ours;
        for (int row = 0; row < c.h; ++row) {
            const auto line = out.begin() + static_cast<std::ptrdiff_t>(row) * pitch;
            ours.insert(ours.end(), line, line + c.w);
            ASSERT_TRUE(std::all_of(line + c.w, line + pitch, [](std::uint32_t p) { return p == kUntouched; })) << "row " << row;
        }
        const std::string difference = firstDifference(ours, expected, c.w);
        ASSERT_EQ(difference, "");
    }
}

TEST_P(TurnedSpriteRasterTest, BlendsOntoATargetInAnyWindowAsThePlainReferenceBlendsItsPicture) {
    std::mt19937 random(1214);
    std::uniform_int_distribution<std::uint32_t> word;
    for (int i = 0; i < kCases; ++i) {
        Case c = randomCase(random);
        useWidth(c);
        const auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        // The box somewhere on a target a little larger than it, and a window anywhere on the target
        // (the whole box, a piece of it, or reaching past it).
        const int targetW = c.w + count(0, 12), targetH = c.h + count(0, 12);
        const PixelBox box{count(0, targetW - c.w), count(0, targetH - c.h), c.w, c.h};
        PixelBox window{0, 0, targetW, targetH};
        if (count(0, 2) > 0) {
            window.x = count(0, targetW - 1);
            window.y = count(0, targetH - 1);
            window.w = count(1, targetW - window.x);
            window.h = count(1, targetH - window.y);
        }
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.description + ", box at " + std::to_string(box.x) + "," +
                     std::to_string(box.y) + ", window " + std::to_string(window.x) + "," + std::to_string(window.y) +
                     " " + std::to_string(window.w) + "x" + std::to_string(window.h));
        // Words of any kind under it: translucent, opaque, and without alpha (as a window's surface).
        std::vector<std::uint32_t> target(static_cast<std::size_t>(targetW) * targetH);
        const int ground = count(0, 2);
        for (auto& p : target) p = ground == 0 ? word(random) : (ground == 1 ? word(random) | 0xFF000000u : word(random) & 0xFFFFFFu);
        std::vector<std::uint32_t> expected = target;
        const std::vector<std::uint32_t> picture = referencePicture(c.raster, c.w, c.h);
        for (int y = 0; y < c.h && !picture.empty(); ++y) {
            for (int x = 0; x < c.w; ++x) {
                const int tx = box.x + x, ty = box.y + y;
                if (tx < window.x || tx >= window.x + window.w || ty < window.y || ty >= window.y + window.h) continue;
                std::uint32_t& under = expected[static_cast<std::size_t>(ty) * targetW + tx];
                under = render::blendWordOver(picture[static_cast<std::size_t>(y) * c.w + x], under);
            }
        }
        c.raster.blendOnto(target.data(), targetW, box, window);
        const std::string difference = firstDifference(target, expected, targetW);
        ASSERT_EQ(difference, "");
    }
}

// A picture of part of the box holds the very words of the whole picture there, so a part found
// inside a picture painted for another part shows the same pixels as one painted for itself.
TEST_P(TurnedSpriteRasterTest, APartOfTheBoxIsTheWholePicturesWordsThere) {
    std::mt19937 random(151226);
    for (int i = 0; i < kCases; ++i) {
        Case c = randomCase(random);
        useWidth(c);
        const auto count = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        const int x = count(0, c.w - 1), y = count(0, c.h - 1);
        const PixelBox part{x, y, count(1, c.w - x), count(1, c.h - y)};
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.description + ", part at " + std::to_string(part.x) + "," +
                     std::to_string(part.y) + " " + std::to_string(part.w) + "x" + std::to_string(part.h));
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(c.w) * c.h, kUntouched);
        c.raster.paint(whole.data(), c.w, c.h, c.w);
        // Rows further apart than the part is wide: the words between rows stay as they were.
        const int pitch = part.w + 2;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * part.h, kUntouched);
        c.raster.paintPart(out.data(), pitch, c.w, c.h, part);
        std::vector<std::uint32_t> ours, expected;
        for (int row = 0; row < part.h; ++row) {
            const auto line = out.begin() + static_cast<std::ptrdiff_t>(row) * pitch;
            ours.insert(ours.end(), line, line + part.w);
            ASSERT_TRUE(std::all_of(line + part.w, line + pitch, [](std::uint32_t p) { return p == kUntouched; })) << "row " << row;
            const auto wholeLine = whole.begin() + static_cast<std::ptrdiff_t>(part.y + row) * c.w + part.x;
            expected.insert(expected.end(), wholeLine, wholeLine + part.w);
        }
        ASSERT_EQ(firstDifference(ours, expected, part.w), "");
    }
}

TEST_P(TurnedSpriteRasterTest, SmallSpritesMostlyOutlineComeOutAsOnePixelAtATimeAndAsThePlainReference) {
    std::mt19937 random(4162026);
    std::uniform_int_distribution<std::uint32_t> word;
    for (int i = 0; i < kCases; ++i) {
        Case c = smallSpriteCase(random);
        useWidth(c);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.description);
        ASSERT_EQ(paintedApart(c), "");
        TurnedSpriteRaster onePixel = c.raster;
        onePixel.width = Width::One;
        // Blended onto a ground of any words, the box a pixel in from the target's corner.
        const int targetW = c.w + 2;
        std::vector<std::uint32_t> target(static_cast<std::size_t>(targetW) * (c.h + 2));
        for (auto& p : target) p = word(random);
        std::vector<std::uint32_t> blendedByOnePixel = target;
        const PixelBox box{1, 1, c.w, c.h};
        c.raster.blendOnto(target.data(), targetW, box, box);
        onePixel.blendOnto(blendedByOnePixel.data(), targetW, box, box);
        ASSERT_EQ(firstDifference(target, blendedByOnePixel, targetW), "") << "blended, against one pixel at a time";
    }
}

TEST_P(TurnedSpriteRasterTest, SpritesSqueezedTooFarToStepComeOutAsOnePixelAtATimeAndAsThePlainReference) {
    std::mt19937 random(17122026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 12; ++i) {
        // 30,000 image columns (16.16 sampling points reach 32,766) into some 90 box columns,
        // turned by up to half a radian.
        Case c = turnedInATightBox(random, 30000, 2 + i % 3, 90.0 / 30000.0, 2.0 + unit(random), unit(random) - 0.5);
        useWidth(c);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + c.description);
        ASSERT_FALSE(steppedAcross(c));
        ASSERT_EQ(paintedApart(c), "");
    }
}

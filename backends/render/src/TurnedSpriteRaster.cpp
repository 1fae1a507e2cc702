#include "TurnedSpriteRaster.h"

#include "render/RowBands.h"
#include "render/SurfaceBlit.h"
#if defined(__SSE2__)
#include "FourFilteredPixels.h"
#endif
#include "EightFilteredPixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace render {
namespace {

// a * b / 255, rounded, for bytes.
std::uint32_t mulByte(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80u;
    return (t + (t >> 8)) >> 8;
}

// 255 * 2^16 / a, rounded: a colour channel c of a pixel of alpha a is c * 255 / a straight.
const std::array<std::uint32_t, 256>& straightFactors() {
    static const std::array<std::uint32_t, 256> factors = [] {
        std::array<std::uint32_t, 256> f{};
        for (std::uint32_t a = 1; a < 256; ++a) f[a] = (255u * 65536u + a / 2u) / a;
        return f;
    }();
    return factors;
}

// Premultiplied channels to one straight word. No branch: the factor of an opaque pixel (65536)
// keeps each channel as it is, that of a clear one (0) makes the word 0, and a premultiplied
// channel is never above its alpha.
std::uint32_t straightPixel(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                            const std::array<std::uint32_t, 256>& factors) {
    const std::uint32_t f = factors[a];
    const auto straight = [f](std::uint32_t c) { return std::min<std::uint32_t>(255u, (c * f + 0x8000u) >> 16); };
    return (a << 24) | (straight(r) << 16) | (straight(g) << 8) | straight(b);
}

// std::lround of 0..255, without the library call: below a half, v + 0.5 may round up to 1.
std::uint32_t roundedByte(double v) { return v < 0.5 ? 0u : static_cast<std::uint32_t>(v + 0.5); }

// A half-plane of box pixels, f(x, y) = dx * x + dy * y + at >= 0: one side of the image's rectangle.
// What the area of a pixel square inside it needs is worked out once, not for every pixel.
struct Edge {
    Edge(double dxIn, double dyIn, double atIn)
        : dx(dxIn),
          dy(dyIn),
          at(atIn),
          big(std::max(std::abs(dx), std::abs(dy))),
          small(std::min(std::abs(dx), std::abs(dy))),
          reach(0.5 * (big + small)),
          straightPart(0.5 * (big - small)),
          cornerScale(2.0 * big * small) {}
    double valueAt(double x, double y) const { return dx * x + dy * y + at; }

    double dx, dy, at;
    double big, small;    // the larger and the smaller of |dx| and |dy|
    double reach;         // how far f changes from a pixel's centre to its farthest corner
    double straightPart;  // how far from the centre the edge still cuts two opposite sides
    double cornerScale;   // twice the product of the two: a corner cut off t deep has t * t / it
};

struct Point {
    double x, y;
};

// The area of the pixel square at (x, y) that lies inside all four edges: the square clipped by
// each half-plane in turn (at most 8 corners), then the shoelace formula.
double clippedArea(const Edge (&edges)[4], double x, double y) {
    Point first[12] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
    Point second[12];
    Point* polygon = first;
    Point* clipped = second;
    int count = 4;
    for (const Edge& e : edges) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Point& p = polygon[i];
            const Point& q = polygon[i + 1 < count ? i + 1 : 0];
            const double fp = e.valueAt(p.x, p.y), fq = e.valueAt(q.x, q.y);
            if (fp >= 0) clipped[kept++] = p;
            if ((fp >= 0) != (fq >= 0)) {
                const double t = fp / (fp - fq);
                clipped[kept++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            }
        }
        count = kept;
        if (count < 3) return 0.0;
        std::swap(polygon, clipped);
    }
    double twice = 0.0;
    for (int i = 0; i < count; ++i) {
        const Point& p = polygon[i];
        const Point& q = polygon[i + 1 < count ? i + 1 : 0];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::min(1.0, std::abs(twice) * 0.5);
}

// The area of a pixel square on the inside of one edge whose value at the pixel's centre is v.
double halfPlaneArea(const Edge& e, double v) {
    if (v <= -e.reach) return 0.0;
    if (v >= e.reach) return 1.0;
    // Across the middle the edge cuts the square into two trapezoids; near a corner, a triangle.
    if (std::abs(v) <= e.straightPart) return 0.5 + v / e.big;
    const double t = e.reach - std::abs(v);
    const double corner = t * t / e.cornerScale;
    return v < 0.0 ? corner : 1.0 - corner;
}

// The area of the pixel square at (x, y) inside all four edges, whose values at its centre are
// `values`: one edge crossing it is measured at once, more are clipped.
double coveredArea(const Edge (&edges)[4], const double (&values)[4], double x, double y) {
    int crossing = -1;
    for (int i = 0; i < 4; ++i) {
        if (values[i] >= edges[i].reach) continue;
        if (crossing >= 0) return clippedArea(edges, x, y);
        crossing = i;
    }
    return crossing < 0 ? 1.0 : halfPlaneArea(edges[crossing], values[crossing]);
}

// A source coordinate as 16.16 fixed point, held within one pixel beyond the region: further out
// the repeated edge pixel is sampled all the same.
std::int32_t toFixed(double v, int size) {
    const double held = std::clamp(v, -1.0, static_cast<double>(size));
    return static_cast<std::int32_t>((held + 2.0) * 65536.0) - 2 * 65536;
}

// std::clamp(std::ceil(v), 0, w) and the same with std::floor, without the library's rounding
// calls: inside (0, w) the integer part of v is its floor.
int ceilWithin(double v, int w) {
    if (!(v > 0.0)) return 0;
    if (v >= w) return w;
    const int whole = static_cast<int>(v);
    return whole < v ? whole + 1 : whole;
}
int floorWithin(double v, int w) {
    if (!(v > 0.0)) return 0;
    if (v >= w) return w;
    return static_cast<int>(v);
}

// The columns [from, to) of a row where every edge value, first + dx * column, is at least `least`
// (least = -reach: a pixel may be touched; least = reach: a pixel is wholly inside), given where
// each edge's value meets it, crossings[i] = (least - first[i]) / dx. `grow` widens the answer by
// that many columns, a negative one narrows it, so rounding never misplaces a pixel.
void columnsWhere(const Edge (&edges)[4], const double (&first)[4], const double (&least)[4],
                  const double (&crossings)[4], int w, double grow, int& from, int& to) {
    double lo = 0.0, hi = static_cast<double>(w);
    for (int i = 0; i < 4; ++i) {
        const double dx = edges[i].dx;
        if (dx > 0.0) {
            lo = std::max(lo, crossings[i]);
        } else if (dx < 0.0) {
            hi = std::min(hi, crossings[i] + 1.0);
        } else if (first[i] < least[i]) {
            hi = lo;
        }
    }
    from = ceilWithin(lo - grow, w);
    to = floorWithin(hi + grow, w);
    if (to < from) to = from;
}

// Which edges bound a row's columns from the left (their value grows along the row) and which from
// the right: the two sides of a pair of opposite edges play opposite parts. None is known when
// an edge runs along the rows (its value is the same along a row).
struct EdgeRoles {
    bool known = false;
    int left[2] = {}, right[2] = {};

    explicit EdgeRoles(const Edge (&edges)[4]) {
        if (edges[0].dx == 0.0 || edges[2].dx == 0.0) return;
        known = true;
        const bool firstRises = edges[0].dx > 0.0, secondRises = edges[2].dx > 0.0;
        left[0] = firstRises ? 0 : 1;
        right[0] = firstRises ? 1 : 0;
        left[1] = secondRises ? 2 : 3;
        right[1] = secondRises ? 3 : 2;
    }
};

// A row's touched columns [touchFrom, touchTo) and whole ones [wholeFrom, wholeTo) (see
// columnsWhere). With SSE2 the eight divisions go two at a time, and where the edges' parts are
// known the two spans are bounded side by side, with the same maxima and minima columnsWhere takes.
struct RowColumns {
    int touchFrom = 0, touchTo = 0, wholeFrom = 0, wholeTo = 0;

    RowColumns() = default;

#if !defined(__SSE2__)
    RowColumns(const Edge (&edges)[4], const EdgeRoles&, const double (&first)[4], const double (&touched)[4],
               const double (&whole)[4], int w) {
        double touchCrossings[4], wholeCrossings[4];
        for (int i = 0; i < 4; ++i) {
            touchCrossings[i] = (touched[i] - first[i]) / edges[i].dx;
            wholeCrossings[i] = (whole[i] - first[i]) / edges[i].dx;
        }
        columnsWhere(edges, first, touched, touchCrossings, w, 1.0, touchFrom, touchTo);
        columnsWhere(edges, first, whole, wholeCrossings, w, -1e-6, wholeFrom, wholeTo);
        nestWhole();
    }
#else
    RowColumns(const Edge (&edges)[4], const EdgeRoles& roles, const double (&first)[4], const double (&touched)[4],
               const double (&whole)[4], int w) {
        __m128d quotients[4];  // (touched, whole) crossings of each edge
        for (int i = 0; i < 4; ++i) {
            quotients[i] = _mm_div_pd(_mm_set_pd(whole[i] - first[i], touched[i] - first[i]), _mm_set1_pd(edges[i].dx));
        }
        if (roles.known) {
            const __m128d one = _mm_set1_pd(1.0), grows = _mm_set_pd(-1e-6, 1.0);
            const __m128d lo = _mm_max_pd(_mm_max_pd(_mm_setzero_pd(), quotients[roles.left[0]]), quotients[roles.left[1]]);
            const __m128d hi = _mm_min_pd(_mm_min_pd(_mm_set1_pd(static_cast<double>(w)), _mm_add_pd(quotients[roles.right[0]], one)),
                                          _mm_add_pd(quotients[roles.right[1]], one));
            alignas(16) double from[2], to[2];
            _mm_store_pd(from, _mm_sub_pd(lo, grows));
            _mm_store_pd(to, _mm_add_pd(hi, grows));
            touchFrom = ceilWithin(from[0], w);
            touchTo = std::max(touchFrom, floorWithin(to[0], w));
            wholeFrom = ceilWithin(from[1], w);
            wholeTo = std::max(wholeFrom, floorWithin(to[1], w));
        } else {
            double touchCrossings[4], wholeCrossings[4];
            for (int i = 0; i < 4; ++i) {
                _mm_storel_pd(&touchCrossings[i], quotients[i]);
                _mm_storeh_pd(&wholeCrossings[i], quotients[i]);
            }
            columnsWhere(edges, first, touched, touchCrossings, w, 1.0, touchFrom, touchTo);
            columnsWhere(edges, first, whole, wholeCrossings, w, -1e-6, wholeFrom, wholeTo);
        }
        nestWhole();
    }
#endif

    // The whole span held inside the touched one.
    void nestWhole() {
        wholeFrom = std::clamp(wholeFrom, touchFrom, touchTo);
        wholeTo = std::clamp(wholeTo, wholeFrom, touchTo);
    }
};

#if defined(ZEL_EIGHT_FILTERED_PIXELS)
// Built for AVX2 alone, called only where the processor has it.
#define ZEL_RASTER_AVX2 __attribute__((target("avx2"))) inline

// The four edges side by side, edge i in lane i.
struct EdgeLanes {
    alignas(32) double dx[4], dy[4], at[4], touched[4], whole[4];
};

// RowColumns of the row whose pixel centres lie at y = cy, leaving each edge's value at the
// centre of the row's column 0 in `first`, with the four edges in the lanes of one register: the
// same operations lane by lane, and the rounded bounds held within the row by std::ceil and
// std::floor, which give the columns ceilWithin and floorWithin give (a NaN too is taken as 0).
ZEL_RASTER_AVX2 RowColumns rowColumnsOfEight(const Edge (&edges)[4], const EdgeLanes& lanes, const EdgeRoles& roles,
                                            double cy, int w, double (&first)[4]) {
    const __m256d dx = _mm256_load_pd(lanes.dx);
    const __m256d values = _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(dx, _mm256_set1_pd(0.5)), _mm256_mul_pd(_mm256_load_pd(lanes.dy), _mm256_set1_pd(cy))),
        _mm256_load_pd(lanes.at));
    _mm256_storeu_pd(first, values);
    const __m256d touchCrossings = _mm256_div_pd(_mm256_sub_pd(_mm256_load_pd(lanes.touched), values), dx);
    const __m256d wholeCrossings = _mm256_div_pd(_mm256_sub_pd(_mm256_load_pd(lanes.whole), values), dx);
    RowColumns c;
    if (!roles.known) {
        alignas(32) double touchAt[4], wholeAt[4];
        _mm256_store_pd(touchAt, touchCrossings);
        _mm256_store_pd(wholeAt, wholeCrossings);
        columnsWhere(edges, first, lanes.touched, touchAt, w, 1.0, c.touchFrom, c.touchTo);
        columnsWhere(edges, first, lanes.whole, wholeAt, w, -1e-6, c.wholeFrom, c.wholeTo);
        c.nestWhole();
        return c;
    }
    // (touched, whole) crossings of each edge, bounded as RowColumns bounds them.
    const __m256d evens = _mm256_unpacklo_pd(touchCrossings, wholeCrossings);
    const __m256d odds = _mm256_unpackhi_pd(touchCrossings, wholeCrossings);
    const __m128d quotients[4] = {_mm256_castpd256_pd128(evens), _mm256_castpd256_pd128(odds),
                                  _mm256_extractf128_pd(evens, 1), _mm256_extractf128_pd(odds, 1)};
    const __m128d one = _mm_set1_pd(1.0), grows = _mm_set_pd(-1e-6, 1.0);
    const __m128d none = _mm_setzero_pd(), all = _mm_set1_pd(static_cast<double>(w));
    const __m128d lo = _mm_max_pd(_mm_max_pd(none, quotients[roles.left[0]]), quotients[roles.left[1]]);
    const __m128d hi = _mm_min_pd(_mm_min_pd(all, _mm_add_pd(quotients[roles.right[0]], one)), _mm_add_pd(quotients[roles.right[1]], one));
    const auto heldWithin = [&](__m128d v) { return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, none), all)); };
    const __m128i starts = heldWithin(_mm_round_pd(_mm_sub_pd(lo, grows), _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
    const __m128i ends = _mm_max_epi32(starts, heldWithin(_mm_round_pd(_mm_add_pd(hi, grows), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)));
    c.touchFrom = _mm_cvtsi128_si32(starts);
    c.wholeFrom = _mm_extract_epi32(starts, 1);
    c.touchTo = _mm_cvtsi128_si32(ends);
    c.wholeTo = _mm_extract_epi32(ends, 1);
    c.nestWhole();
    return c;
}
#endif

bool eightWideHere() {
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
#else
    return false;
#endif
}

constexpr bool kFourWideBuilt =
#if defined(__SSE2__)
    true;
#else
    false;
#endif

// The width a raster asking for `asked` runs at: the widest here, unless it asked for less.
TurnedSpriteRaster::Width runWidth(TurnedSpriteRaster::Width asked) {
    using Width = TurnedSpriteRaster::Width;
    if (asked == Width::One) return Width::One;
    if ((asked == Width::Widest || asked == Width::Eight) && eightWideHere()) return Width::Eight;
    return kFourWideBuilt ? Width::Four : Width::One;
}

#if defined(ZEL_EIGHT_FILTERED_PIXELS)
// What the eight-wide passes read, and how they finish a colour.
struct EightSource {
    const std::uint32_t* origin;  // the region's top-left pixel
    int stride, lastX, lastY;
    bool tinted;
    std::uint32_t tint, opacity;
    const std::array<std::uint32_t, 256>* factors;
};

// A row's touched pixels [from, to) (those inside the window), eight at a time; the last pass
// masks the lanes past the end. The whole ones among them, [wholeFrom, wholeTo), are sampled as a
// whole paint samples them: when the row is `stepped`, (fx, fy) is the sampling point of its first
// whole pixel `firstWhole` and each column on adds a step. Every other one is an outline pixel,
// done as the one-pixel loop does it, operation for operation in double lanes (no fused
// multiply-adds): its edge values, whether it lies beyond an edge (it then reads nothing), its own
// sampling point, and the share coveredArea measures, by the one crossing edge's closed form; a
// lane two edges or more cross is clipped by clippedArea, one at a time. A whole lane's factor is
// the opacity, an outline lane's the opacity times its share.
struct RowOfEight {
    const EightSource* source;
    const Edge (&edges)[4];
    const double (&first)[4];  // each edge's value at the centre of the row's column 0
    int row;
    int from, to, wholeFrom, wholeTo, firstWhole;
    std::int32_t fx, fy, stepX, stepY;
    bool stepped;
    double u0, v0, ia, ib;  // column c samples at (u0 + ia * c, v0 + ib * c) in region pixels
    double width, height;   // the region's
};

namespace eightLanes {

ZEL_RASTER_AVX2 __m256i lanesOf(unsigned bits) {
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), bit), bit);
}

ZEL_RASTER_AVX2 unsigned bitsOf(__m256i lanes) { return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes))); }

ZEL_RASTER_AVX2 unsigned bitsOf(__m256d lanes) { return static_cast<unsigned>(_mm256_movemask_pd(lanes)); }

// toFixed of four coordinates.
ZEL_RASTER_AVX2 __m128i fixedOfFour(__m256d v, double size) {
    const __m256d held = _mm256_min_pd(_mm256_max_pd(v, _mm256_set1_pd(-1.0)), _mm256_set1_pd(size));
    const __m256d scaled = _mm256_mul_pd(_mm256_add_pd(held, _mm256_set1_pd(2.0)), _mm256_set1_pd(65536.0));
    return _mm_sub_epi32(_mm256_cvttpd_epi32(scaled), _mm_set1_epi32(2 * 65536));
}

// halfPlaneArea of four lanes, each with its own edge.
ZEL_RASTER_AVX2 __m256d halfPlaneAreaOfFour(__m256d v, __m256d big, __m256d reach, __m256d straightPart,
                                            __m256d cornerScale) {
    const __m256d sign = _mm256_set1_pd(-0.0), one = _mm256_set1_pd(1.0);
    const __m256d distance = _mm256_andnot_pd(sign, v);
    const __m256d across = _mm256_add_pd(_mm256_set1_pd(0.5), _mm256_div_pd(v, big));
    const __m256d t = _mm256_sub_pd(reach, distance);
    const __m256d corner = _mm256_div_pd(_mm256_mul_pd(t, t), cornerScale);
    const __m256d below = _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_LT_OQ);
    __m256d area = _mm256_blendv_pd(_mm256_sub_pd(one, corner), corner, below);
    area = _mm256_blendv_pd(area, across, _mm256_cmp_pd(distance, straightPart, _CMP_LE_OQ));
    area = _mm256_blendv_pd(area, one, _mm256_cmp_pd(v, reach, _CMP_GE_OQ));
    return _mm256_blendv_pd(area, _mm256_setzero_pd(), _mm256_cmp_pd(v, _mm256_xor_pd(reach, sign), _CMP_LE_OQ));
}

// roundedByte(area * 255) of four lanes.
ZEL_RASTER_AVX2 __m128i shareBytesOfFour(__m256d area) {
    const __m256d v = _mm256_mul_pd(area, _mm256_set1_pd(255.0));
    const __m256d small = _mm256_cmp_pd(v, _mm256_set1_pd(0.5), _CMP_LT_OQ);
    return _mm256_cvttpd_epi32(_mm256_andnot_pd(small, _mm256_add_pd(v, _mm256_set1_pd(0.5))));
}

// The outline lanes of a pass, four a half: their edge values, which edges cross them, which lie
// beyond an edge, and their own sampling points.
struct OutlineLanes {
    __m256d values[2][4], crossing[2][4];
    unsigned crossingBits[4] = {}, beyond = 0;
    __m256i fx, fy;

    ZEL_RASTER_AVX2 OutlineLanes(const RowOfEight& o, __m256i cols) {
        __m128i pointX[2], pointY[2];
        for (int half = 0; half < 2; ++half) {
            const __m256d at = _mm256_cvtepi32_pd(half == 0 ? _mm256_castsi256_si128(cols) : _mm256_extracti128_si256(cols, 1));
            __m256d out = _mm256_setzero_pd();
            for (int i = 0; i < 4; ++i) {
                const Edge& e = o.edges[i];
                values[half][i] = _mm256_add_pd(_mm256_set1_pd(o.first[i]), _mm256_mul_pd(_mm256_set1_pd(e.dx), at));
                out = _mm256_or_pd(out, _mm256_cmp_pd(values[half][i], _mm256_set1_pd(-e.reach), _CMP_LE_OQ));
                crossing[half][i] = _mm256_cmp_pd(values[half][i], _mm256_set1_pd(e.reach), _CMP_LT_OQ);
                crossingBits[i] |= bitsOf(crossing[half][i]) << (4 * half);
            }
            beyond |= bitsOf(out) << (4 * half);
            pointX[half] = fixedOfFour(_mm256_add_pd(_mm256_set1_pd(o.u0), _mm256_mul_pd(_mm256_set1_pd(o.ia), at)), o.width);
            pointY[half] = fixedOfFour(_mm256_add_pd(_mm256_set1_pd(o.v0), _mm256_mul_pd(_mm256_set1_pd(o.ib), at)), o.height);
        }
        fx = _mm256_set_m128i(pointX[1], pointX[0]);
        fy = _mm256_set_m128i(pointY[1], pointY[0]);
    }

    // The lanes two edges or more cross.
    unsigned crossedTwice() const {
        const unsigned(&c)[4] = crossingBits;
        return (c[0] & (c[1] | c[2] | c[3])) | (c[1] & (c[2] | c[3])) | (c[2] & c[3]);
    }

    // Each lane's share byte, from the one edge that crosses it (edge 0's where none does: its
    // value is then at least its reach, a whole share); the lanes of `clipped` are clipped.
    ZEL_RASTER_AVX2 __m256i shareBytes(const Edge (&edges)[4], __m256i cols, int row, unsigned clipped) const {
        __m128i halves[2];
        for (int half = 0; half < 2; ++half) {
            const __m256d(&cross)[4] = crossing[half];
            __m256d v = values[half][0], big = _mm256_set1_pd(edges[0].big), reach = _mm256_set1_pd(edges[0].reach);
            __m256d straightPart = _mm256_set1_pd(edges[0].straightPart), cornerScale = _mm256_set1_pd(edges[0].cornerScale);
            for (int i = 1; i < 4; ++i) {
                const Edge& e = edges[i];
                v = _mm256_blendv_pd(v, values[half][i], cross[i]);
                big = _mm256_blendv_pd(big, _mm256_set1_pd(e.big), cross[i]);
                reach = _mm256_blendv_pd(reach, _mm256_set1_pd(e.reach), cross[i]);
                straightPart = _mm256_blendv_pd(straightPart, _mm256_set1_pd(e.straightPart), cross[i]);
                cornerScale = _mm256_blendv_pd(cornerScale, _mm256_set1_pd(e.cornerScale), cross[i]);
            }
            halves[half] = shareBytesOfFour(halfPlaneAreaOfFour(v, big, reach, straightPart, cornerScale));
        }
        const __m256i shares = _mm256_set_m128i(halves[1], halves[0]);
        if (clipped == 0u) return shares;
        alignas(32) std::int32_t each[8], columns[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(each), shares);
        _mm256_store_si256(reinterpret_cast<__m256i*>(columns), cols);
        for (; clipped != 0u; clipped &= clipped - 1u) {
            const int lane = __builtin_ctz(clipped);
            each[lane] = static_cast<std::int32_t>(roundedByte(clippedArea(edges, columns[lane], row) * 255.0));
        }
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(each));
    }
};

}  // namespace eightLanes

template <class Sink>
ZEL_RASTER_AVX2 void rasterRowOfEight(const RowOfEight& o, Sink& sink) {
    using namespace eightLanes;
    const EightSource& s = *o.source;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i opacity = _mm256_set1_epi32(static_cast<int>(s.opacity));
    for (int col = o.from; col < o.to; col += 8) {
        const __m256i cols = _mm256_add_epi32(_mm256_set1_epi32(col), lanes);
        const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(o.to), cols);
        const __m256i whole = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(o.wholeFrom), cols),
                                                  _mm256_cmpgt_epi32(_mm256_set1_epi32(o.wholeTo), cols));
        const unsigned outline = bitsOf(live) & ~bitsOf(whole);
        __m256i fx = _mm256_setzero_si256(), fy = _mm256_setzero_si256();
        if (o.stepped) {
            const __m256i steps = _mm256_sub_epi32(cols, _mm256_set1_epi32(o.firstWhole));
            fx = _mm256_add_epi32(_mm256_set1_epi32(o.fx), _mm256_mullo_epi32(steps, _mm256_set1_epi32(o.stepX)));
            fy = _mm256_add_epi32(_mm256_set1_epi32(o.fy), _mm256_mullo_epi32(steps, _mm256_set1_epi32(o.stepY)));
            if (outline == 0u) {
                const EightTexels texels = texelsOfEight(s.origin, s.stride, s.lastX, s.lastY, fx, fy, live);
                if (allClear(texels)) {
                    sink.putClearEight(o.row, col, live);
                } else {
                    sink.putEight(o.row, col, filteredEight(texels, s.tinted, s.tint, s.opacity, *s.factors), live);
                }
                continue;
            }
        }
        const OutlineLanes measured(o, cols);
        if (o.stepped) {
            fx = _mm256_blendv_epi8(measured.fx, fx, whole);
            fy = _mm256_blendv_epi8(measured.fy, fy, whole);
        } else {
            fx = measured.fx;
            fy = measured.fy;
        }
        const EightTexels texels =
            texelsOfEight(s.origin, s.stride, s.lastX, s.lastY, fx, fy, lanesOf(bitsOf(live) & ~(outline & measured.beyond)));
        if (allClear(texels)) {
            sink.putClearEight(o.row, col, live);
            continue;
        }
        // A lane beyond an edge read nothing; one over clear texels shows nothing at any share.
        const __m256i any = _mm256_or_si256(_mm256_or_si256(texels.tl, texels.tr), _mm256_or_si256(texels.bl, texels.br));
        const unsigned shared = outline & ~bitsOf(_mm256_cmpeq_epi32(any, _mm256_setzero_si256()));
        __m256i factors = opacity;
        if (shared != 0u) {
            const __m256i shares = measured.shareBytes(o.edges, cols, o.row, shared & measured.crossedTwice());
            factors = _mm256_blendv_epi8(eight::mulByte(shares, opacity), opacity, whole);
        }
        sink.putEight(o.row, col, filteredEightEach(texels, s.tinted, s.tint, factors, *s.factors), live);
    }
}
#endif

}  // namespace

std::vector<TurnedSpriteRaster::Width> TurnedSpriteRaster::widthsHere() {
    // Gathered in an array: gcc 12 at -O3 with -fsanitize=undefined reports a vector grown from one
    // element by push_back as written out of bounds (a false -Warray-bounds).
    Width found[3] = {Width::One};
    std::size_t count = 1;
    if (kFourWideBuilt) found[count++] = Width::Four;
    if (eightWideHere()) found[count++] = Width::Eight;
    return std::vector<Width>(found, found + count);
}

template <TurnedSpriteRaster::Width Wide, class Sink>
void TurnedSpriteRaster::raster(int w, int h, const PixelBox& window, Sink& sink) const {
    const Matrix& m = imageToBox;
    const double det = m.determinant();
    if (image == nullptr || region.empty() || w <= 0 || h <= 0 || !m.finite() || det == 0.0 || !std::isfinite(det)) {
        return;
    }
    // Box pixels to image pixels.
    const double ia = m.d / det, ic = -m.c / det, ib = -m.b / det, id = m.a / det;
    const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
    if (!std::isfinite(ia + ib + ic + id + itx + ity)) return;
    const double rw = region.w, rh = region.h;
    const Edge edges[4] = {{ia, ic, itx}, {-ia, -ic, rw - itx}, {ib, id, ity}, {-ib, -id, rh - ity}};
    const EdgeRoles roles(edges);
    double touched[4], whole[4];
    for (int i = 0; i < 4; ++i) {
        whole[i] = edges[i].reach;
        touched[i] = -whole[i];
    }
    // 16.16 steps of the sampling point from one column to the next, when they are small enough
    // to add up across the box; else every pixel maps its own point.
    const bool stepped = std::abs(ia) * w < 16384.0 && std::abs(ib) * w < 16384.0;
    const std::int32_t stepX = stepped ? static_cast<std::int32_t>(std::lround(ia * 65536.0)) : 0;
    const std::int32_t stepY = stepped ? static_cast<std::int32_t>(std::lround(ib * 65536.0)) : 0;

    const std::uint32_t* pixels = image->pixels.data();
    const std::size_t stride = static_cast<std::size_t>(image->width);
    const int lastX = region.w - 1, lastY = region.h - 1;
    const std::uint32_t tintR = (tint >> 16) & 0xFFu, tintG = (tint >> 8) & 0xFFu, tintB = tint & 0xFFu;
    const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
    const auto& factors = straightFactors();
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
    const EightSource eightSource{pixels + static_cast<std::size_t>(region.y) * stride + region.x,
                                  static_cast<int>(stride), lastX, lastY, tinted, tint, opacity, &factors};
#endif

    // The four image pixels around a sampling point (16.16, relative to the region, already half a
    // pixel back) and its 8-bit weights.
    struct Texels {
        std::uint32_t tl, tr, bl, br, dx, dy;
        bool clear() const { return (tl | tr | bl | br) == 0u; }
    };
    const auto texelsAt = [&](std::int32_t fx, std::int32_t fy) {
        const int x1 = fx >> 16, y1 = fy >> 16;
        Texels t;
        // 7-bit weights widened to 8 bits, as pixman filters.
        t.dx = static_cast<std::uint32_t>((fx >> 9) & 0x7F) << 1;
        t.dy = static_cast<std::uint32_t>((fy >> 9) & 0x7F) << 1;
        if (static_cast<unsigned>(x1) < static_cast<unsigned>(lastX) && static_cast<unsigned>(y1) < static_cast<unsigned>(lastY)) {
            // All four inside the region (most of a sprite): no edge pixel to repeat.
            const std::uint32_t* top = pixels + static_cast<std::size_t>(region.y + y1) * stride + (region.x + x1);
            t.tl = top[0];
            t.tr = top[1];
            t.bl = top[stride];
            t.br = top[stride + 1];
        } else {
            const std::size_t left = static_cast<std::size_t>(region.x + std::clamp(x1, 0, lastX));
            const std::size_t right = static_cast<std::size_t>(region.x + std::clamp(x1 + 1, 0, lastX));
            const std::uint32_t* top = pixels + static_cast<std::size_t>(region.y + std::clamp(y1, 0, lastY)) * stride;
            const std::uint32_t* bottom = pixels + static_cast<std::size_t>(region.y + std::clamp(y1 + 1, 0, lastY)) * stride;
            t.tl = top[left];
            t.tr = top[right];
            t.bl = bottom[left];
            t.br = bottom[right];
        }
        return t;
    };
    // One pixel filtered from its texels, taking `factor` of it (opacity times coverage, 0..255).
    const auto filtered = [&](const Texels& t, std::uint32_t factor) {
        if (t.clear()) return 0u;
        const std::uint64_t wbr = t.dx * t.dy, wtr = (t.dx << 8) - wbr, wbl = (t.dy << 8) - wbr;
        const std::uint64_t wtl = 65536u - (t.dx << 8) - (t.dy << 8) + wbr;
        // Two channels a word, 32 bits apart: a weighted sum stays below 255 * 2^16 in each.
        const auto spread = [](std::uint32_t p, int shift) {
            const std::uint64_t q = p >> shift;
            return ((q & 0xFF0000u) << 16) | (q & 0xFFu);
        };
        const auto mix = [&](int shift) {
            return (spread(t.tl, shift) * wtl + spread(t.tr, shift) * wtr + spread(t.bl, shift) * wbl +
                    spread(t.br, shift) * wbr) >>
                   16;
        };
        const std::uint64_t redBlue = mix(0), alphaGreen = mix(8);
        std::uint32_t a = static_cast<std::uint32_t>(alphaGreen >> 32) & 0xFFu;
        std::uint32_t r = static_cast<std::uint32_t>(redBlue >> 32) & 0xFFu;
        std::uint32_t g = static_cast<std::uint32_t>(alphaGreen) & 0xFFu;
        std::uint32_t b = static_cast<std::uint32_t>(redBlue) & 0xFFu;
        if (tinted) {
            r = mulByte(r, tintR);
            g = mulByte(g, tintG);
            b = mulByte(b, tintB);
        }
        if (factor != 255u) {
            a = mulByte(a, factor);
            r = mulByte(r, factor);
            g = mulByte(g, factor);
            b = mulByte(b, factor);
        }
        return straightPixel(a, r, g, b, factors);
    };
    const auto shade = [&](std::int32_t fx, std::int32_t fy, std::uint32_t factor) {
        return filtered(texelsAt(fx, fy), factor);
    };

    // Only the window's pixels are written, each exactly as a whole paint makes it: rows and
    // columns keep their place in the box, and a stepped row still steps from its first whole pixel.
    const int windowLeft = std::max(window.x, 0), windowRight = std::min(window.x + window.w, w);
    const int windowTop = std::max(window.y, 0), windowBottom = std::min(window.y + window.h, h);
    if (windowLeft >= windowRight) return;
    // A span [from, to) of a row within the window is [inWindow(from), inWindow(to)).
    const auto inWindow = [&](int col) { return std::clamp(col, windowLeft, windowRight); };
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
    EdgeLanes edgeLanes;
    for (int i = 0; i < 4; ++i) {
        edgeLanes.dx[i] = edges[i].dx;
        edgeLanes.dy[i] = edges[i].dy;
        edgeLanes.at[i] = edges[i].at;
        edgeLanes.touched[i] = touched[i];
        edgeLanes.whole[i] = whole[i];
    }
#endif
    for (int row = windowTop; row < windowBottom; ++row) {
        const double cy = row + 0.5;
        double first[4];
        RowColumns columns;
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
        if constexpr (Wide == Width::Eight) {
            columns = rowColumnsOfEight(edges, edgeLanes, roles, cy, w, first);
        } else
#endif
        {
            for (int i = 0; i < 4; ++i) first[i] = edges[i].valueAt(0.5, cy);
            columns = RowColumns(edges, roles, first, touched, whole, w);
        }
        const auto [touchFrom, touchTo, wholeFrom, wholeTo] = columns;
        const int shownFrom = inWindow(touchFrom), shownTo = inWindow(touchTo);
        const int shownWholeFrom = inWindow(wholeFrom), shownWholeTo = inWindow(wholeTo);
        sink.clear(row, windowLeft, shownFrom);
        sink.clear(row, shownTo, windowRight);
        // The sampling point: a pixel's centre mapped back, half a pixel up and left, as filters
        // put a source pixel's weight at its centre.
        const double u0 = ic * cy + itx + 0.5 * ia - 0.5, v0 = id * cy + ity + 0.5 * ib - 0.5;
        const auto pointX = [&](int col) { return toFixed(u0 + ia * col, region.w); };
        const auto pointY = [&](int col) { return toFixed(v0 + ib * col, region.h); };
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
        if constexpr (Wide == Width::Eight) {
            const bool steps = stepped && shownWholeFrom < shownWholeTo;
            rasterRowOfEight({&eightSource, edges, first, row, shownFrom, shownTo, shownWholeFrom, shownWholeTo, wholeFrom,
                              steps ? pointX(wholeFrom) : 0, steps ? pointY(wholeFrom) : 0, stepX, stepY, stepped, u0,
                              v0, ia, ib, rw, rh},
                             sink);
            continue;
        }
#endif
        // Pixels the outline crosses, before and after the whole ones: each one's share measured,
        // unless the image is clear there (an outline mostly runs through a sprite's clear
        // margin), which shows nothing at any share.
        for (const auto& [from, to] : {std::pair{shownFrom, shownWholeFrom}, std::pair{shownWholeTo, shownTo}}) {
            for (int col = from; col < to; ++col) {
                // A pixel wholly beyond an edge (the span is a column wider than the outline on
                // each side) has no share, and the image under it need not be read.
                const double values[4] = {first[0] + edges[0].dx * col, first[1] + edges[1].dx * col,
                                          first[2] + edges[2].dx * col, first[3] + edges[3].dx * col};
                const bool beyond = (values[0] <= touched[0]) | (values[1] <= touched[1]) | (values[2] <= touched[2]) |
                                    (values[3] <= touched[3]);
                const Texels texels = beyond ? Texels{} : texelsAt(pointX(col), pointY(col));
                if (texels.clear()) {
                    sink.put(row, col, 0u);
                    continue;
                }
                const std::uint32_t coverage = roundedByte(coveredArea(edges, values, col, row) * 255.0);
                sink.put(row, col, coverage == 0u ? 0u : filtered(texels, mulByte(opacity, coverage)));
            }
        }
        const int from = shownWholeFrom, to = shownWholeTo;
        if (from < to) {
            if (stepped) {
                // Steps added from the row's first whole pixel, as a whole paint adds them.
                const auto skipped = static_cast<std::int32_t>(from - wholeFrom);
                std::int32_t fx = pointX(wholeFrom) + skipped * stepX, fy = pointY(wholeFrom) + skipped * stepY;
                int col = from;
#if defined(__SSE2__)
                for (; Wide == Width::Four && col + 4 <= to; col += 4, fx += 4 * stepX, fy += 4 * stepY) {
                    const Texels each[4] = {texelsAt(fx, fy), texelsAt(fx + stepX, fy + stepY),
                                            texelsAt(fx + 2 * stepX, fy + 2 * stepY), texelsAt(fx + 3 * stepX, fy + 3 * stepY)};
                    if (each[0].clear() && each[1].clear() && each[2].clear() && each[3].clear()) {
                        sink.putClearFour(row, col);
                        continue;
                    }
                    const auto lanes = [&](auto field) {
                        return _mm_set_epi32(static_cast<int>(field(each[3])), static_cast<int>(field(each[2])),
                                             static_cast<int>(field(each[1])), static_cast<int>(field(each[0])));
                    };
                    const FourTexels four{lanes([](const Texels& t) { return t.tl; }), lanes([](const Texels& t) { return t.tr; }),
                                          lanes([](const Texels& t) { return t.bl; }), lanes([](const Texels& t) { return t.br; }),
                                          lanes([](const Texels& t) { return t.dx >> 1; }), lanes([](const Texels& t) { return t.dy >> 1; })};
                    sink.putFour(row, col, filteredFour(four, tinted, tint, opacity, factors));
                }
#endif
                for (; col < to; ++col, fx += stepX, fy += stepY) sink.put(row, col, shade(fx, fy, opacity));
            } else {
                for (int col = from; col < to; ++col) sink.put(row, col, shade(pointX(col), pointY(col), opacity));
            }
        }
    }
}

namespace {

// Writes the pixels of `part` of the box (rows and columns of the box) into a picture of that
// part: the box's pixel (col, row) lies at (col - left, row - top) of it.
struct PictureRows {
    std::uint32_t* out;
    int pitchWords;
    int left = 0, top = 0;
    std::uint32_t* at(int row, int col) const {
        return out + static_cast<std::ptrdiff_t>(row - top) * pitchWords + (col - left);
    }
    void clear(int row, int from, int to) const {
        if (from < to) std::fill(at(row, from), at(row, to), 0u);
    }
    void put(int row, int col, std::uint32_t straight) const { *at(row, col) = straight; }
#if defined(__SSE2__)
    void putClearFour(int row, int col) const { clear(row, col, col + 4); }
    void putFour(int row, int col, const FourChannels& straight) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at(row, col)), straight.packed());
    }
#endif
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
    __attribute__((target("avx2"))) void putClearEight(int row, int col, __m256i live) const {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(at(row, col)), live, _mm256_setzero_si256());
    }
    __attribute__((target("avx2"))) void putEight(int row, int col, const EightChannels& straight, __m256i live) const {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(at(row, col)), live, eight::packed(straight));
    }
#endif
};

// Blends each word over the target's, as blendRowsOver blends a painted picture; the box's
// pixel (col, row) lies at (left + col, top + row) on the target.
struct BlendedRows {
    std::uint32_t* target;
    int pitchWords;
    int left, top;
    void clear(int, int, int) const {}
    void put(int row, int col, std::uint32_t straight) const {
        if (straight == 0u) return;  // leaves the word as it is
        std::uint32_t& under = target[static_cast<std::ptrdiff_t>(top + row) * pitchWords + (left + col)];
        under = blendWordOver(straight, under);
    }
#if defined(__SSE2__)
    void putClearFour(int, int) const {}
    void putFour(int row, int col, const FourChannels& straight) const {
        if (straight.allClear()) return;
        auto* under = reinterpret_cast<__m128i*>(target + static_cast<std::ptrdiff_t>(top + row) * pitchWords + (left + col));
        _mm_storeu_si128(under, blendedOver(straight, _mm_loadu_si128(under)));
    }
#endif
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
    __attribute__((target("avx2"))) void putClearEight(int, int, __m256i) const {}
    __attribute__((target("avx2"))) void putEight(int row, int col, const EightChannels& straight, __m256i live) const {
        if (_mm256_testz_si256(straight.a, straight.a)) return;
        int* under = reinterpret_cast<int*>(target + static_cast<std::ptrdiff_t>(top + row) * pitchWords + (left + col));
        _mm256_maskstore_epi32(under, live, blendedOver(straight, _mm256_maskload_epi32(under, live)));
    }
#endif
};

}  // namespace

// Everything raster() calls is inlined here (flatten), so the whole row loop, not only its
// eight-wide runs, is built for AVX2 and the runs need no call. No fused multiply-adds are
// enabled: the doubles round as on every other path.
template <class Sink>
#if defined(ZEL_EIGHT_FILTERED_PIXELS)
__attribute__((target("avx2"), flatten))
#endif
void TurnedSpriteRaster::rasterForAvx2(int w, int h, const PixelBox& window, Sink& sink) const {
    raster<Width::Eight>(w, h, window, sink);
}

template <class Sink>
void TurnedSpriteRaster::rasterAtWidth(int w, int h, const PixelBox& window, Sink& sink) const {
    switch (runWidth(width)) {
        case Width::Eight: return rasterForAvx2(w, h, window, sink);
        case Width::Four: return raster<Width::Four>(w, h, window, sink);
        case Width::One:
        case Width::Widest: break;
    }
    raster<Width::One>(w, h, window, sink);
}

void TurnedSpriteRaster::paint(std::uint32_t* out, int w, int h, int pitchWords) const {
    paintPart(out, pitchWords, w, h, {0, 0, w, h});
}

void TurnedSpriteRaster::paintPartInBands(std::uint32_t* out, int pitchWords, int boxW, int boxH,
                                          const PixelBox& part) const {
    RowBands::shared().runPixelRows(part.h, part.w, [&](int from, int to) {
        paintPart(out + static_cast<std::ptrdiff_t>(from) * pitchWords, pitchWords, boxW, boxH,
                  {part.x, part.y + from, part.w, to - from});
    });
}

void TurnedSpriteRaster::paintPart(std::uint32_t* out, int pitchWords, int boxW, int boxH, const PixelBox& part) const {
    const PixelBox inBox = part.intersection({0, 0, boxW, boxH});
    if (inBox.empty()) return;
    PictureRows rows{out, pitchWords, part.x, part.y};
    rasterAtWidth(boxW, boxH, inBox, rows);
}

void TurnedSpriteRaster::blendOnto(std::uint32_t* target, int pitchWords, const PixelBox& box, const PixelBox& window) const {
    BlendedRows rows{target, pitchWords, box.x, box.y};
    rasterAtWidth(box.w, box.h, {window.x - box.x, window.y - box.y, window.w, window.h}, rows);
}

}  // namespace render

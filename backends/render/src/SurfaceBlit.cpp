/*
 * Copies, blends and fades rows of 32-bit pixels, alpha in the top byte, from an image into a
 * surface, and checks whether SDL's own blits give the same bits. Each public entry takes a
 * BlitRows describing source and target rows, walks them with forEachRow and hands each row to a
 * per-row routine. That routine has an SSE2 path that works on four pixels at a time and a scalar
 * path that finishes the row or serves builds without SSE2. The copy and fade paths clear the
 * alpha byte for targets without alpha. sameAsSdl blits a generated image both ways and compares
 * every word, and its verdicts are computed once per process.
 */
#include "render/SurfaceBlit.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

#include "SdlHandles.h"

namespace render {
namespace {

// With this mask the copy and fade paths leave the alpha byte zero in targets that have no alpha.
constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;

// Calls writeRow(source row, target row) for each of the rows.
template <typename WriteRow>
void forEachRow(const BlitRows& rows, const WriteRow& writeRow) {
    for (int y = 0; y < rows.height; ++y) {
        // Offsets are computed in ptrdiff_t, so row times stride (both in words) cannot overflow
        // int on large surfaces.
        writeRow(rows.source + static_cast<std::ptrdiff_t>(y) * rows.sourceStride,
                 rows.target + static_cast<std::ptrdiff_t>(y) * rows.targetStride);
    }
}

// One blended byte; never above 254, so nothing saturates.
constexpr std::uint32_t blendByte(std::uint32_t source, std::uint32_t factor, std::uint32_t target,
                                  std::uint32_t inverse) {
    // For example, source byte 200 with factor 128 over target byte 100 with inverse 127 gives
    // (25600>>8) + (12700>>8) = 100 + 49 = 149.
    return ((source * factor) >> 8) + ((target * inverse) >> 8);
}

// One row; source and target never overlap (an image's pixels and a surface's).
void copyRowOpaque(const std::uint32_t* __restrict source, std::uint32_t* __restrict target, int width,
                   std::uint32_t keep) {
    for (int x = 0; x < width; ++x) target[x] = source[x] & keep;
}

// Alpha 0 keeps the target and alpha 255 takes the source word whole, because the shifted formula
// reproduces neither exactly. The alpha byte blends as a*255>>8 plus the target alpha scaled by
// the inverse.
std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24, inverse = 255u - a;
    if (a == 0) return d;
    if (a == 255) return s;
    return blendByte(s & 0xFFu, a, d & 0xFFu, inverse) | blendByte((s >> 8) & 0xFFu, a, (d >> 8) & 0xFFu, inverse) << 8 |
           blendByte((s >> 16) & 0xFFu, a, (d >> 16) & 0xFFu, inverse) << 16 | blendByte(a, 255u, d >> 24, inverse) << 24;
}

#if defined(__SSE2__)
// Four pixels at a time, each byte widened to 16 bits (products stay below 65536); groups all
// clear or all opaque, most of a sprite, take no arithmetic.
void blendRowOver(const std::uint32_t* source, std::uint32_t* target, int width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i topLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i bytes = _mm_set1_epi16(0xFF);
    const auto half = [&](__m128i s, __m128i d) {
        // Copies each pixel's alpha lane (lanes 3 and 7) into all four of that pixel's lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // OR with topLanes turns the alpha lane's factor into 255, matching blendPixel's factor
        // for the alpha byte, while colour lanes keep a.
        const __m128i bySource = _mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, topLanes)), 8);
        // XOR with 0xFF gives 255 - a in every lane.
        const __m128i byTarget = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_xor_si128(a, bytes)), 8);
        return _mm_add_epi16(bySource, byTarget);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i alpha = _mm_and_si128(s, alphaBits);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, alphaBits);
        // A group of four clear pixels leaves the target unread and unwritten.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        auto* out = reinterpret_cast<__m128i*>(target + x);
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        // Every lane is at most 254, so the pack never saturates.
        const __m128i blended = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                                 half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
        // Opaque lanes take the source word and clear lanes keep the target word, as blendPixel's
        // early returns do. This keeps the vector path and the scalar tail bit-identical for mixed
        // groups.
        const __m128i withOpaque = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, withOpaque)));
    }
    // The last width % 4 pixels are done one by one.
    for (; x < width; ++x) target[x] = blendPixel(source[x], target[x]);
}
#else
void blendRowOver(const std::uint32_t* source, std::uint32_t* target, int width) {
    for (int x = 0; x < width; ++x) target[x] = blendPixel(source[x], target[x]);
}
#endif

}  // namespace

void copyRowsOpaque(const BlitRows& rows) {
    const std::uint32_t keep = rows.targetHasAlpha ? 0xFFFFFFFFu : kColourBytes;
    forEachRow(rows, [&](const std::uint32_t* source, std::uint32_t* target) {
        copyRowOpaque(source, target, rows.width, keep);
    });
}

void blendRowsOver(const BlitRows& rows) {
    forEachRow(rows, [&](const std::uint32_t* source, std::uint32_t* target) { blendRowOver(source, target, rows.width); });
}

namespace {

#if defined(__SSE2__)
// x / 255 for every x up to 255 * 255, in 16-bit lanes (x + 1 + (x >> 8) stays below 65536).
inline __m128i dividedBy255(__m128i x) {
    // For example, x = 65025 gives (65025 + 1 + 254) >> 8 = 255, and x = 254 gives 255 >> 8 = 0.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels of fadeWordOver, each byte widened to a 16-bit lane.
inline __m128i fadeTwoOver(__m128i s, __m128i d, __m128i opacity, __m128i topLanes) {
    const __m128i sourceAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // The effective alpha is source alpha times opacity over 255, floored: alpha 200 at opacity
    // 128 gives 25600 / 255 = 100.
    const __m128i a = dividedBy255(_mm_mullo_epi16(sourceAlpha, opacity));
    // Colour bytes premultiplied by a (a byte times 255 over 255 is itself: no test for a = 255);
    // the top lane carries a itself.
    const __m128i made = _mm_or_si128(_mm_andnot_si128(topLanes, dividedBy255(_mm_mullo_epi16(s, a))), _mm_and_si128(topLanes, a));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // Colour lanes are at most a and the target's share at most 255 - a, so no lane exceeds 255
    // and the pack never clamps. For example, colour 255 over target 50 at a = 100 gives 100 +
    // 7750/255 = 100 + 30 = 130.
    return _mm_add_epi16(made, dividedBy255(_mm_mullo_epi16(d, inverse)));
}

void fadeRowOver(const std::uint32_t* source, std::uint32_t* target, int width, std::uint32_t opacity, std::uint32_t keep) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i topLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Products with bytes fit the 16-bit lanes only while opacity is at most 255.
    const __m128i fade = _mm_set1_epi16(static_cast<short>(opacity));
    const __m128i kept = _mm_set1_epi32(static_cast<int>(keep));
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        auto* out = reinterpret_cast<__m128i*>(target + x);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i low = fadeTwoOver(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), fade, topLanes);
        const __m128i high = fadeTwoOver(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), fade, topLanes);
        // The keep mask is applied after packing, so a target without alpha gets a zero alpha
        // byte.
        _mm_storeu_si128(out, _mm_and_si128(_mm_packus_epi16(low, high), kept));
    }
    for (; x < width; ++x) target[x] = fadeWordOver(source[x], target[x], opacity) & keep;
}
#else
void fadeRowOver(const std::uint32_t* source, std::uint32_t* target, int width, std::uint32_t opacity, std::uint32_t keep) {
    for (int x = 0; x < width; ++x) target[x] = fadeWordOver(source[x], target[x], opacity) & keep;
}
#endif

}  // namespace

void fadeRowsOver(const BlitRows& rows) {
    const std::uint32_t keep = rows.targetHasAlpha ? 0xFFFFFFFFu : kColourBytes;
    forEachRow(rows, [&](const std::uint32_t* source, std::uint32_t* target) {
        fadeRowOver(source, target, rows.width, rows.opacity, keep);
    });
}

void fillRows(std::uint32_t* target, int stride, int width, int height, std::uint32_t word) {
    // Each row gets width words; whatever lies between width and stride is left as it is.
    for (int y = 0; y < height; ++y) std::fill_n(target + static_cast<std::ptrdiff_t>(y) * stride, width, word);
}

// Each row is a plain copy with no mask, so the source's alpha bytes reach the target, unlike
// copyRowsOpaque. It matches a blend only where every source alpha is 255, since blendPixel
// returns such words unchanged.
void blendOpaqueRowsOver(const BlitRows& rows) {
    forEachRow(rows, [&](const std::uint32_t* source, std::uint32_t* target) {
        std::memcpy(target, source, static_cast<std::size_t>(rows.width) * sizeof(std::uint32_t));
    });
}

namespace {

// Every alpha value under a spread of colours, over targets of spread colours and alphas.
bool sameAsSdl(Uint32 targetFormat, SDL_BlendMode mode, std::uint8_t opacity = 255) {
    // Column x carries alpha x, so each of the 8 rows covers every alpha value from 0 to 255.
    constexpr int kWide = 256, kHigh = 8;
    SdlSurfacePtr source(SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_ARGB8888));
    SdlSurfacePtr bySdl(SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, targetFormat));
    // Surfaces that would need locking are not read directly; the check reports a difference
    // instead.
    if (!source || !bySdl || SDL_MUSTLOCK(source.get()) || SDL_MUSTLOCK(bySdl.get())) return false;
    std::vector<std::uint32_t> ours(static_cast<std::size_t>(kWide) * kHigh);
    // The seed is fixed, so the shift-xor steps produce the same pixels on every run and the
    // verdict does not vary between runs.
    std::uint32_t seed = 0x2545F491u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    for (int y = 0; y < kHigh; ++y) {
        auto* s = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(source->pixels) + y * source->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch);
        for (int x = 0; x < kWide; ++x) {
            s[x] = (static_cast<std::uint32_t>(x) << 24) | (next() & kColourBytes);
            d[x] = next();
            // ours starts as a copy of the target pixels that SDL blits onto, so both results
            // begin from the same bytes.
            ours[static_cast<std::size_t>(y) * kWide + x] = d[x];
        }
    }
    SDL_SetSurfaceBlendMode(source.get(), mode);
    SDL_SetSurfaceAlphaMod(source.get(), opacity);
    if (SDL_BlitSurface(source.get(), nullptr, bySdl.get(), nullptr) != 0) return false;
    const BlitRows rows{static_cast<const std::uint32_t*>(source->pixels), source->pitch / 4, ours.data(), kWide,
                        kWide, kHigh, SDL_ISPIXELFORMAT_ALPHA(targetFormat), opacity};
    // An opacity below 255 tests the fade path; otherwise SDL_BLENDMODE_NONE tests the copy and
    // any other mode tests the blend.
    if (opacity != 255) {
        fadeRowsOver(rows);
    } else {
        mode == SDL_BLENDMODE_NONE ? copyRowsOpaque(rows) : blendRowsOver(rows);
    }
    for (int y = 0; y < kHigh; ++y) {
        const auto* d = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(bySdl->pixels) + y * bySdl->pitch);
        for (int x = 0; x < kWide; ++x) {
            // A single differing word in any row makes the whole check fail.
            if (d[x] != ours[static_cast<std::size_t>(y) * kWide + x]) return false;
        }
    }
    return true;
}

}  // namespace

bool sdlBlitsTheSameWay() {
    // The local static is initialised once, on the first call and without races between threads;
    // later calls return the cached verdict.
    static const bool same = [] {
        // Targets with and without alpha are each checked under copy and blend, and the first
        // mismatch ends the check.
        for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
            for (const SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
                if (!sameAsSdl(format, mode)) return false;
            }
        }
        return true;
    }();
    return same;
}

bool sdlFadesTheSameWay() {
    static const bool same = [] {
        for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
            // The opacities spread across the range and include values on both sides of 128.
            for (const int opacity : {1, 64, 127, 128, 200, 254}) {
                if (!sameAsSdl(format, SDL_BLENDMODE_BLEND, static_cast<std::uint8_t>(opacity))) return false;
            }
        }
        return true;
    }();
    return same;
}

}  // namespace render

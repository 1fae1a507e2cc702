#pragma once
// Eight pixels of a turned sprite at once, with AVX2: FourFilteredPixels' arithmetic lane by lane,
// to the bit, in registers twice as wide. The processor may lack AVX2, so nothing here is built
// for the whole program: each function is compiled for AVX2 alone and only called once the
// processor is known to have it (TurnedSpriteRaster picks the width at run time). Besides the
// filter, the eight texel quads are fetched with gathers (edge texels repeated by clamping the
// indices) and lanes past a run's end are masked, so a short run is one pass with no scalar tail.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZEL_EIGHT_FILTERED_PIXELS 1
#include <immintrin.h>

#include <array>
#include <cstdint>

#define ZEL_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace render {

struct EightTexels {
    __m256i tl, tr, bl, br;  // premultiplied words
    __m256i dx, dy;          // 7-bit weights of the right and bottom texels, 0..127
};

struct EightChannels {
    __m256i a, r, g, b;  // 0..255 in each lane
};

namespace eight {

template <int Shift>
ZEL_AVX2 __m256i byteAt(__m256i words) {
    return _mm256_and_si256(_mm256_srli_epi32(words, Shift), _mm256_set1_epi32(0xFF));
}

ZEL_AVX2 __m256i packed(const EightChannels& c) {
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(c.a, 24), _mm256_slli_epi32(c.r, 16)),
                           _mm256_or_si256(_mm256_slli_epi32(c.g, 8), c.b));
}

// v * k / 255 rounded in each lane, for bytes.
ZEL_AVX2 __m256i mulByte(__m256i v, __m256i k) {
    const __m256i t = _mm256_add_epi32(_mm256_mullo_epi16(v, k), _mm256_set1_epi32(0x80));
    return _mm256_srli_epi32(_mm256_add_epi32(t, _mm256_srli_epi32(t, 8)), 8);
}

// One channel's weighted sum, in units of 2^-16 of a byte, divided by 4 (as with four pixels).
template <int Shift>
ZEL_AVX2 __m256i quarterSum(const EightTexels& t, __m256i topWeights, __m256i bottomWeights) {
    const __m256i top = _mm256_or_si256(byteAt<Shift>(t.tl), _mm256_slli_epi32(byteAt<Shift>(t.tr), 16));
    const __m256i bottom = _mm256_or_si256(byteAt<Shift>(t.bl), _mm256_slli_epi32(byteAt<Shift>(t.br), 16));
    return _mm256_add_epi32(_mm256_madd_epi16(top, topWeights), _mm256_madd_epi16(bottom, bottomWeights));
}

ZEL_AVX2 __m256i toByte(__m256i quarter, __m256i extra) {
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_slli_epi32(quarter, 2), extra), 16);
}

// min(255, (c * f + 2^15) >> 16) in each lane, c a byte and f below 2^24: the product stays
// below 2^32, so a 32-bit multiply is exact.
ZEL_AVX2 __m256i straightened(__m256i c, __m256i f) {
    const __m256i v = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(c, f), _mm256_set1_epi32(0x8000)), 16);
    return _mm256_min_epu32(v, _mm256_set1_epi32(255));
}

// v held within 0..last in each lane.
ZEL_AVX2 __m256i within(__m256i v, __m256i last) {
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), last);
}

ZEL_AVX2 __m256i blendedChannel(__m256i s, __m256i factor, __m256i d, __m256i inverse) {
    return _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi16(s, factor), 8),
                            _mm256_srli_epi32(_mm256_mullo_epi16(d, inverse), 8));
}

}  // namespace eight

// The eight texel quads around the 16.16 sampling points (fx, fy) of a region `lastX` + 1 by
// `lastY` + 1 pixels whose top-left pixel is `origin` in an image rows `stride` words apart, for
// the lanes of `live` (all ones); the other lanes read nothing and come out clear.
ZEL_AVX2 EightTexels texelsOfEight(const std::uint32_t* origin, int stride, int lastX, int lastY, __m256i fx, __m256i fy,
                                   __m256i live) {
    using eight::within;
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const __m256i rightmost = _mm256_set1_epi32(lastX), bottommost = _mm256_set1_epi32(lastY);
    const __m256i x = _mm256_srai_epi32(fx, 16), y = _mm256_srai_epi32(fy, 16);
    const __m256i left = within(x, rightmost), right = within(_mm256_add_epi32(x, one), rightmost);
    const __m256i rowsApart = _mm256_set1_epi32(stride);
    const __m256i top = _mm256_mullo_epi32(within(y, bottommost), rowsApart);
    const __m256i bottom = _mm256_mullo_epi32(within(_mm256_add_epi32(y, one), bottommost), rowsApart);
    const int* words = reinterpret_cast<const int*>(origin);
    const __m256i weightBits = _mm256_set1_epi32(0x7F);
    return {_mm256_mask_i32gather_epi32(zero, words, _mm256_add_epi32(top, left), live, 4),
            _mm256_mask_i32gather_epi32(zero, words, _mm256_add_epi32(top, right), live, 4),
            _mm256_mask_i32gather_epi32(zero, words, _mm256_add_epi32(bottom, left), live, 4),
            _mm256_mask_i32gather_epi32(zero, words, _mm256_add_epi32(bottom, right), live, 4),
            _mm256_and_si256(_mm256_srai_epi32(fx, 9), weightBits),
            _mm256_and_si256(_mm256_srai_epi32(fy, 9), weightBits)};
}

ZEL_AVX2 bool allClear(const EightTexels& t) {
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t.tl, t.tr), _mm256_or_si256(t.bl, t.br));
    return _mm256_testz_si256(any, any) != 0;
}

namespace eight {

// The eight pixels' premultiplied channels filtered, and multiplied by `tint` (0xRRGGBB) when
// `tinted`.
ZEL_AVX2 EightChannels tintedFilter(const EightTexels& t, bool tinted, std::uint32_t tint) {
    const __m256i whole = _mm256_set1_epi32(128);
    const __m256i ix = _mm256_sub_epi32(whole, t.dx), iy = _mm256_sub_epi32(whole, t.dy);
    const __m256i topWeights =
        _mm256_or_si256(_mm256_mullo_epi16(ix, iy), _mm256_slli_epi32(_mm256_mullo_epi16(t.dx, iy), 16));
    const __m256i bottomWeights =
        _mm256_or_si256(_mm256_mullo_epi16(ix, t.dy), _mm256_slli_epi32(_mm256_mullo_epi16(t.dx, t.dy), 16));
    const __m256i wrapped = _mm256_cmpgt_epi32(_mm256_add_epi32(t.dx, t.dy), whole);
    const __m256i none = _mm256_setzero_si256();
    EightChannels c{toByte(quarterSum<24>(t, topWeights, bottomWeights), _mm256_and_si256(wrapped, byteAt<8>(t.tl))),
                    toByte(quarterSum<16>(t, topWeights, bottomWeights), _mm256_and_si256(wrapped, byteAt<0>(t.tl))),
                    toByte(quarterSum<8>(t, topWeights, bottomWeights), none),
                    toByte(quarterSum<0>(t, topWeights, bottomWeights), none)};
    if (tinted) {
        c.r = mulByte(c.r, _mm256_set1_epi32(static_cast<int>((tint >> 16) & 0xFFu)));
        c.g = mulByte(c.g, _mm256_set1_epi32(static_cast<int>((tint >> 8) & 0xFFu)));
        c.b = mulByte(c.b, _mm256_set1_epi32(static_cast<int>(tint & 0xFFu)));
    }
    return c;
}

// Each channel multiplied by each lane's factor (0..255).
ZEL_AVX2 EightChannels timesFactor(const EightChannels& c, __m256i factor) {
    return {mulByte(c.a, factor), mulByte(c.r, factor), mulByte(c.g, factor), mulByte(c.b, factor)};
}

// Premultiplied channels made straight.
ZEL_AVX2 EightChannels madeStraight(const EightChannels& c, const std::array<std::uint32_t, 256>& straightFactors) {
    const __m256i f = _mm256_i32gather_epi32(reinterpret_cast<const int*>(straightFactors.data()), c.a, 4);
    return {c.a, straightened(c.r, f), straightened(c.g, f), straightened(c.b, f)};
}

}  // namespace eight

// The eight pixels' straight channels: filtered, multiplied by `tint` (0xRRGGBB) when `tinted`,
// then by `factor` (0..255, the same for the eight) unless it is 255.
ZEL_AVX2 EightChannels filteredEight(const EightTexels& t, bool tinted, std::uint32_t tint, std::uint32_t factor,
                                     const std::array<std::uint32_t, 256>& straightFactors) {
    using namespace eight;
    EightChannels c = tintedFilter(t, tinted, tint);
    if (factor != 255u) c = timesFactor(c, _mm256_set1_epi32(static_cast<int>(factor)));
    return madeStraight(c, straightFactors);
}

// The same with a factor of each lane's own (0..255). A lane whose factor is 255 comes out as
// filteredEight leaves it at 255: v * 255 / 255 rounded is v.
ZEL_AVX2 EightChannels filteredEightEach(const EightTexels& t, bool tinted, std::uint32_t tint, __m256i factors,
                                         const std::array<std::uint32_t, 256>& straightFactors) {
    using namespace eight;
    return madeStraight(timesFactor(tintedFilter(t, tinted, tint), factors), straightFactors);
}

// blendWordOver for eight words: the straight `source` channels over the words `under`.
ZEL_AVX2 __m256i blendedOver(const EightChannels& source, __m256i under) {
    using namespace eight;
    const __m256i inverse = _mm256_sub_epi32(_mm256_set1_epi32(255), source.a);
    const __m256i a = blendedChannel(source.a, _mm256_set1_epi32(255), byteAt<24>(under), inverse);
    const __m256i r = blendedChannel(source.r, source.a, byteAt<16>(under), inverse);
    const __m256i g = blendedChannel(source.g, source.a, byteAt<8>(under), inverse);
    const __m256i b = blendedChannel(source.b, source.a, byteAt<0>(under), inverse);
    const __m256i blended = packed({a, r, g, b});
    // A clear word leaves the target's, an opaque one replaces it.
    const __m256i clear = _mm256_cmpeq_epi32(source.a, _mm256_setzero_si256());
    const __m256i opaque = _mm256_cmpeq_epi32(source.a, _mm256_set1_epi32(255));
    const __m256i shown = _mm256_blendv_epi8(blended, packed(source), opaque);
    return _mm256_blendv_epi8(shown, under, clear);
}

}  // namespace render

#undef ZEL_AVX2
#endif

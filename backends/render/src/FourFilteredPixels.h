#pragma once
// Four pixels of a turned sprite at once, with SSE2 (every x86-64 processor has it): each one
// filtered bilinearly from its four texels, tinted, taken a factor of, made straight, and either
// packed into words or blended over the target's words. The arithmetic is TurnedSpriteRaster's,
// lane by lane, to the bit; only the order of the work differs:
//   - the weights are 7 bits (the 8-bit ones are twice them), so the four products of a channel
//     fit 16-bit multiplies: with t = (128 - dx) * tl + dx * tr and b likewise, the 8-bit filter's
//     sum is 4 * ((128 - dy) * t + dy * b), and each pair of products is one madd;
//   - where dx + dy > 128 the raster's top-left weight wraps past 2^32 as it filters two channels
//     in one 64-bit word: alpha then gains the top-left texel's green, red its blue;
//   - a premultiplied channel c of alpha a is made straight as (c * f + 2^15) >> 16 with f the
//     table's 255 * 2^16 / a; c * f stays below 2^32, so a 32-bit product is exact.
// One channel of the four pixels a register, in 32-bit lanes (pixel i in lane i).
#include <emmintrin.h>

#include <array>
#include <cstdint>

namespace render {

struct FourTexels {
    __m128i tl, tr, bl, br;  // premultiplied words
    __m128i dx, dy;          // 7-bit weights of the right and bottom texels, 0..127
};

struct FourChannels {
    __m128i a, r, g, b;  // 0..255 in each lane

    bool allClear() const { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF; }

    __m128i packed() const {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(a, 24), _mm_slli_epi32(r, 16)),
                            _mm_or_si128(_mm_slli_epi32(g, 8), b));
    }
};

namespace four {

template <int Shift>
inline __m128i byteAt(__m128i words) {
    return _mm_and_si128(_mm_srli_epi32(words, Shift), _mm_set1_epi32(0xFF));
}

// v * k / 255 rounded in each lane, for bytes.
inline __m128i mulByte(__m128i v, __m128i k) {
    const __m128i t = _mm_add_epi32(_mm_mullo_epi16(v, k), _mm_set1_epi32(0x80));
    return _mm_srli_epi32(_mm_add_epi32(t, _mm_srli_epi32(t, 8)), 8);
}

// One channel's weighted sum, in units of 2^-16 of a byte, divided by 4 (see above).
template <int Shift>
inline __m128i quarterSum(const FourTexels& t, __m128i topWeights, __m128i bottomWeights) {
    const __m128i top = _mm_or_si128(byteAt<Shift>(t.tl), _mm_slli_epi32(byteAt<Shift>(t.tr), 16));
    const __m128i bottom = _mm_or_si128(byteAt<Shift>(t.bl), _mm_slli_epi32(byteAt<Shift>(t.br), 16));
    return _mm_add_epi32(_mm_madd_epi16(top, topWeights), _mm_madd_epi16(bottom, bottomWeights));
}

inline __m128i toByte(__m128i quarter, __m128i extra) {
    return _mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(quarter, 2), extra), 16);
}

// min(255, (c * f + 2^15) >> 16) in each lane, c a byte and f below 2^24.
inline __m128i straightened(__m128i c, __m128i f) {
    const __m128i low = _mm_mullo_epi16(c, f);    // low half of c * (f & 0xFFFF)
    const __m128i high = _mm_mulhi_epu16(c, f);   // its high half
    const __m128i upper = _mm_mullo_epi16(c, _mm_srli_epi32(f, 16));  // c * (f >> 16), below 2^16
    const __m128i product = _mm_add_epi32(low, _mm_slli_epi32(_mm_add_epi32(high, upper), 16));
    const __m128i v = _mm_srli_epi32(_mm_add_epi32(product, _mm_set1_epi32(0x8000)), 16);
    const __m128i over = _mm_cmpgt_epi32(v, _mm_set1_epi32(255));
    return _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, _mm_set1_epi32(255)));
}

}  // namespace four

// The four pixels' straight channels: filtered, multiplied by `tint` (0xRRGGBB) when `tinted`,
// then by `factor` (0..255, the same for the four) unless it is 255.
inline FourChannels filteredFour(const FourTexels& t, bool tinted, std::uint32_t tint, std::uint32_t factor,
                                 const std::array<std::uint32_t, 256>& straightFactors) {
    using namespace four;
    const __m128i whole = _mm_set1_epi32(128);
    const __m128i ix = _mm_sub_epi32(whole, t.dx), iy = _mm_sub_epi32(whole, t.dy);
    const __m128i topWeights = _mm_or_si128(_mm_mullo_epi16(ix, iy), _mm_slli_epi32(_mm_mullo_epi16(t.dx, iy), 16));
    const __m128i bottomWeights = _mm_or_si128(_mm_mullo_epi16(ix, t.dy), _mm_slli_epi32(_mm_mullo_epi16(t.dx, t.dy), 16));
    const __m128i wrapped = _mm_cmpgt_epi32(_mm_add_epi32(t.dx, t.dy), whole);
    const __m128i none = _mm_setzero_si128();
    __m128i a = toByte(quarterSum<24>(t, topWeights, bottomWeights), _mm_and_si128(wrapped, byteAt<8>(t.tl)));
    __m128i r = toByte(quarterSum<16>(t, topWeights, bottomWeights), _mm_and_si128(wrapped, byteAt<0>(t.tl)));
    __m128i g = toByte(quarterSum<8>(t, topWeights, bottomWeights), none);
    __m128i b = toByte(quarterSum<0>(t, topWeights, bottomWeights), none);
    if (tinted) {
        r = mulByte(r, _mm_set1_epi32(static_cast<int>((tint >> 16) & 0xFFu)));
        g = mulByte(g, _mm_set1_epi32(static_cast<int>((tint >> 8) & 0xFFu)));
        b = mulByte(b, _mm_set1_epi32(static_cast<int>(tint & 0xFFu)));
    }
    if (factor != 255u) {
        const __m128i k = _mm_set1_epi32(static_cast<int>(factor));
        a = mulByte(a, k);
        r = mulByte(r, k);
        g = mulByte(g, k);
        b = mulByte(b, k);
    }
    const auto lane = [&](int i) { return static_cast<int>(straightFactors[static_cast<std::size_t>(i)]); };
    const __m128i f = _mm_set_epi32(lane(_mm_extract_epi16(a, 6)), lane(_mm_extract_epi16(a, 4)),
                                    lane(_mm_extract_epi16(a, 2)), lane(_mm_extract_epi16(a, 0)));
    return {a, straightened(r, f), straightened(g, f), straightened(b, f)};
}

// blendWordOver for four words: the straight `source` channels over the words `under`.
inline __m128i blendedOver(const FourChannels& source, __m128i under) {
    using namespace four;
    const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), source.a);
    const auto blend = [&](__m128i s, __m128i factor, __m128i d) {
        return _mm_add_epi32(_mm_srli_epi32(_mm_mullo_epi16(s, factor), 8), _mm_srli_epi32(_mm_mullo_epi16(d, inverse), 8));
    };
    const __m128i a = blend(source.a, _mm_set1_epi32(255), byteAt<24>(under));
    const __m128i r = blend(source.r, source.a, byteAt<16>(under));
    const __m128i g = blend(source.g, source.a, byteAt<8>(under));
    const __m128i b = blend(source.b, source.a, byteAt<0>(under));
    const __m128i blended = FourChannels{a, r, g, b}.packed();
    // A clear word leaves the target's, an opaque one replaces it.
    const __m128i clear = _mm_cmpeq_epi32(source.a, _mm_setzero_si128());
    const __m128i opaque = _mm_cmpeq_epi32(source.a, _mm_set1_epi32(255));
    const __m128i shown = _mm_or_si128(_mm_and_si128(opaque, source.packed()), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, under), _mm_andnot_si128(clear, shown));
}

}  // namespace render

#pragma once
// A sprite region drawn through any affine transform into a picture of its pixel box, the way the
// canvas draws turned, skewed and mirrored-and-scaled sprites on the software renderer: each pixel
// of the box is mapped back into the image (16.16 fixed point, from its centre), the image is
// sampled bilinearly with its edge pixels repeated outward (7-bit weights, as pixman filters), and
// the pixel keeps the part of its area the image's rectangle covers, so the outline is antialiased
// and nothing beyond the region is ever read. Colours are premultiplied while they are filtered,
// multiplied by the tint, the opacity and the coverage, and written straight, as the renderer's
// textures hold them. Nothing is allocated.
#include <cstdint>
#include <vector>

#include "ShapePainter.h"
#include "fw/PixelBuffer.h"

namespace render {

struct TurnedSpriteRaster {
    // How many pixels of a run are worked out at once. Every width writes the same words; the
    // widest the processor runs is taken unless a narrower one is asked for.
    enum class Width : std::uint8_t { Widest, One, Four, Eight };
    // The widths this processor runs, narrowest first (One always).
    static std::vector<Width> widthsHere();

    const fw::PixelBuffer* image = nullptr;  // premultiplied
    PixelBox region;                         // the part of the image drawn, inside it
    Matrix imageToBox;                       // region pixels (y down from its top-left) to box pixels
    std::uint32_t tint = 0xFFFFFFu;          // 0xRRGGBB
    std::uint8_t opacity = 255;
    Width width = Width::Widest;

    // Writes w x h straight 0xAARRGGBB pixels, rows `pitchWords` apart, transparent where the image
    // does not reach. Nothing is written when the transform cannot be inverted.
    void paint(std::uint32_t* out, int w, int h, int pitchWords) const;
    // The pixels of `part` (box pixels, inside the boxW x boxH box) written into a picture of
    // that part, each the very word paint() writes for it: a part of a picture is the same
    // pixels whichever part of the box was painted.
    void paintPart(std::uint32_t* out, int pitchWords, int boxW, int boxH, const PixelBox& part) const;
    // paintPart() band by band over the row helpers (RowBands): the same words.
    void paintPartInBands(std::uint32_t* out, int pitchWords, int boxW, int boxH, const PixelBox& part) const;
    // The pixels of the box `box` (where it lies on the target, 32-bit pixels rows `pitchWords`
    // apart) that lie inside `window` (box pixels, on the target), each painted as paint() makes
    // it and blended over the word under it as blendRowsOver blends: the same words a painted
    // picture copied with blending leaves there, without the picture.
    void blendOnto(std::uint32_t* target, int pitchWords, const PixelBox& box, const PixelBox& window) const;

private:
    // Hands each pixel of the box inside `window` to `sink`: put(row, col, straight word), or
    // clear(row, from, to) for columns the image does not reach; `Wide` pixels at a time where
    // a run allows (One, Four or Eight).
    template <Width Wide, class Sink>
    void raster(int w, int h, const PixelBox& window, Sink& sink) const;
    // raster() eight wide, built as a whole for AVX2: called only where the processor has it.
    template <class Sink>
    void rasterForAvx2(int w, int h, const PixelBox& window, Sink& sink) const;
    // raster() at the width this raster runs at.
    template <class Sink>
    void rasterAtWidth(int w, int h, const PixelBox& window, Sink& sink) const;
};

}  // namespace render

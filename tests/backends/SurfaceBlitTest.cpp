// The renderer writes plain copies into a software surface itself; every word it writes must be
// the one SDL's own blit writes, on both surface layouts and in both modes, faded too, for every
// alpha value, inside a part of a larger image and of a larger target (strides), leaving the rest
// alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/SurfaceBlit.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::uint32_t* row(SDL_Surface& surface, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface.pixels) + y * surface.pitch);
}

enum class Alpha { Random, Ramp, Opaque };

// Random words; the source's alpha runs through every value along each row, or is full.
void fill(SDL_Surface& surface, std::uint32_t seed, Alpha alpha) {
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t word = seed ^ (seed >> 15);
            const std::uint32_t ramp = static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF) << 24;
            row(surface, y)[x] = alpha == Alpha::Random ? word
                                 : alpha == Alpha::Ramp ? ramp | (word & 0xFFFFFFu)
                                                        : 0xFF000000u | word;
        }
    }
}

struct Case {
    const char* name;
    Uint32 targetFormat;
    SDL_BlendMode mode;
    bool opaqueSource = false;  // blended with blendOpaqueRowsOver
    std::uint8_t opacity = 255;  // below 255: faded with fadeRowsOver
};

// A 303 x 7 part of a 320-wide image (not a whole number of groups of pixels), onto a 333-wide
// target 5 pixels in and 2 down: ours and SDL's blit write the same words.
void expectTheWordsSdlWrites(const Case& c) {
    SCOPED_TRACE(c.name);
    constexpr int kPartW = 303, kPartH = 7, kSourceX = 11, kSourceY = 3, kTargetX = 5, kTargetY = 2;
    SurfacePtr source(SDL_CreateRGBSurfaceWithFormat(0, 320, 12, 32, SDL_PIXELFORMAT_ARGB8888));
    SurfacePtr bySdl(SDL_CreateRGBSurfaceWithFormat(0, 333, 11, 32, c.targetFormat));
    SurfacePtr ours(SDL_CreateRGBSurfaceWithFormat(0, 333, 11, 32, c.targetFormat));
    ASSERT_TRUE(source && bySdl && ours);
    fill(*source, 7u, c.opaqueSource ? Alpha::Opaque : Alpha::Ramp);
    fill(*bySdl, 99u, Alpha::Random);
    fill(*ours, 99u, Alpha::Random);

    SDL_SetSurfaceBlendMode(source.get(), c.mode);
    SDL_SetSurfaceAlphaMod(source.get(), c.opacity);
    SDL_Rect from{kSourceX, kSourceY, kPartW, kPartH}, to{kTargetX, kTargetY, kPartW, kPartH};
    ASSERT_EQ(SDL_BlitSurface(source.get(), &from, bySdl.get(), &to), 0) << SDL_GetError();

    const render::BlitRows rows{row(*source, kSourceY) + kSourceX, source->pitch / 4, row(*ours, kTargetY) + kTargetX,
                                ours->pitch / 4, kPartW, kPartH, c.targetFormat == SDL_PIXELFORMAT_ARGB8888, c.opacity};
    if (c.opacity != 255) {
        render::fadeRowsOver(rows);
    } else if (c.mode == SDL_BLENDMODE_NONE) {
        render::copyRowsOpaque(rows);
    } else if (c.opaqueSource) {
        render::blendOpaqueRowsOver(rows);
    } else {
        render::blendRowsOver(rows);
    }

    int apart = 0;
    std::string first;
    for (int y = 0; y < ours->h; ++y) {
        for (int x = 0; x < ours->w; ++x) {
            if (row(*ours, y)[x] == row(*bySdl, y)[x]) continue;
            if (apart++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(apart, 0) << first;
}

TEST(SurfaceBlitTest, WritesEveryWordOfAPartAsSdlsBlitDoes) {
    if (!render::sdlBlitsTheSameWay()) GTEST_SKIP() << "this SDL blits otherwise; the renderer leaves copies to it";
    const Case cases[] = {
        {"opaque onto ARGB8888", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE},
        {"opaque onto RGB888 (a window)", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE},
        {"blended onto ARGB8888", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND},
        {"blended onto RGB888 (a window)", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND},
        {"opaque pixels blended onto ARGB8888", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, true},
        {"opaque pixels blended onto RGB888 (a window)", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, true},
    };
    for (const Case& c : cases) expectTheWordsSdlWrites(c);
}

// A fade's copies (a scene's backdrop fading in over seconds) were left to SDL's generic blitter,
// a pixel at a time: 20-30 ms a frame for a window of 1536x2048.
TEST(SurfaceBlitTest, WritesEveryWordOfAFadedPartAsSdlsBlitDoes) {
    if (!render::sdlFadesTheSameWay()) GTEST_SKIP() << "this SDL fades otherwise; the renderer leaves fades to it";
    const Case cases[] = {
        {"faded to 1 onto ARGB8888", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, false, 1},
        {"faded to 77 onto ARGB8888", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, false, 77},
        {"faded to 254 onto RGB888 (a window)", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, false, 254},
        {"opaque pixels faded to 128 onto RGB888 (a window)", SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND, true, 128},
    };
    for (const Case& c : cases) expectTheWordsSdlWrites(c);
}

}  // namespace

// The turned-sprite raster alone, as the home scene's snow uses it: 150 flakes a frame, each a
// 32x32 soft round image (its alpha falling off evenly to the middles of its edges) shrunk to 4-16
// pixels, turned, at an opacity between 0.2 and 0.9, white, blended straight onto a 640x1136
// window surface (blendOnto); and the same flakes painted into pictures of their own (paint).
// Each at every width the raster runs at on this processor (the argument: 1, 4 or 8 pixels at a
// time; the widest is what the game takes). Counters: ns per box pixel and the box pixels a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "TurnedSpriteRaster.h"

namespace {

using render::Matrix;
using render::PixelBox;
using render::TurnedSpriteRaster;

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr int kFlakes = 150;
constexpr int kImageSide = 32;

fw::PixelBuffer flakeImage() {
    fw::PixelBuffer image(kImageSide, kImageSide);
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
            const auto a = static_cast<std::uint32_t>(std::lround(255.0 * std::max(0.0, 1.0 - d)));
            image.at(x, y) = a * 0x01010101u;
        }
    }
    return image;
}

using Width = TurnedSpriteRaster::Width;

// The width a benchmark's argument names, or Widest when this processor does not run it.
Width widthOf(const benchmark::State& state) {
    const Width asked = state.range(0) == 1 ? Width::One : (state.range(0) == 4 ? Width::Four : Width::Eight);
    const std::vector<Width> here = TurnedSpriteRaster::widthsHere();
    return std::find(here.begin(), here.end(), asked) == here.end() ? Width::Widest : asked;
}

void eachWidth(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(4)->Arg(8); }

struct Flake {
    TurnedSpriteRaster raster;
    PixelBox box;
};

// Flakes spread over the window, each at its own size, angle, opacity and part of a pixel.
std::vector<Flake> flakeField(const fw::PixelBuffer& image, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Flake> flakes;
    for (int i = 0; i < kFlakes; ++i) {
        const double side = 4.0 + 12.0 * unit(random), angle = 6.283 * unit(random);
        const double cx = 20.0 + (kWidth - 40) * unit(random), cy = 20.0 + (kHeight - 40) * unit(random);
        const double k = side / kImageSide, cs = std::cos(angle) * k, sn = std::sin(angle) * k;
        const double reach = 0.5 * side * (std::abs(std::cos(angle)) + std::abs(std::sin(angle)));
        const PixelBox box{static_cast<int>(std::floor(cx - reach - 1.0)), static_cast<int>(std::floor(cy - reach - 1.0)),
                           static_cast<int>(std::ceil(2.0 * reach + 2.0)), static_cast<int>(std::ceil(2.0 * reach + 2.0))};
        const double half = kImageSide / 2.0;
        const Matrix m{cs, sn, -sn, cs, cx - box.x - cs * half + sn * half, cy - box.y - sn * half - cs * half};
        const auto opacity = static_cast<std::uint8_t>(std::lround(255.0 * (0.2 + 0.7 * unit(random))));
        flakes.push_back({TurnedSpriteRaster{&image, {0, 0, kImageSide, kImageSide}, m, 0xFFFFFFu, opacity}, box});
    }
    return flakes;
}

std::int64_t boxPixels(const std::vector<Flake>& flakes) {
    std::int64_t pixels = 0;
    for (const Flake& f : flakes) pixels += static_cast<std::int64_t>(f.box.w) * f.box.h;
    return pixels;
}

// The flakes, each raster asking for `width`.
std::vector<Flake> flakesAt(const fw::PixelBuffer& image, Width width) {
    std::vector<Flake> flakes = flakeField(image, 7);
    for (Flake& f : flakes) f.raster.width = width;
    return flakes;
}

bool skippedHere(benchmark::State& state) {
    if (widthOf(state) != Width::Widest) return false;
    state.SkipWithError("this processor does not run that width");
    return true;
}

// The flakes' box pixels, and the time each took.
void reportPixels(benchmark::State& state, const std::vector<Flake>& flakes) {
    const auto pixels = static_cast<double>(boxPixels(flakes));
    state.counters["px"] = pixels;
    state.counters["ns_px"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FlakesBlendedOntoTheSurface(benchmark::State& state) {
    if (skippedHere(state)) return;
    const fw::PixelBuffer image = flakeImage();
    const std::vector<Flake> flakes = flakesAt(image, widthOf(state));
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(kWidth) * kHeight, 0xFF3060A0u);
    for (auto _ : state) {
        for (const Flake& f : flakes) f.raster.blendOnto(surface.data(), kWidth, f.box, f.box);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
    reportPixels(state, flakes);
}
BENCHMARK(BM_FlakesBlendedOntoTheSurface)->Apply(eachWidth)->Unit(benchmark::kMicrosecond);

void BM_FlakesPaintedIntoPictures(benchmark::State& state) {
    if (skippedHere(state)) return;
    const fw::PixelBuffer image = flakeImage();
    const std::vector<Flake> flakes = flakesAt(image, widthOf(state));
    std::vector<std::uint32_t> picture(40 * 40);
    for (auto _ : state) {
        for (const Flake& f : flakes) f.raster.paint(picture.data(), f.box.w, f.box.h, f.box.w);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
    reportPixels(state, flakes);
}
BENCHMARK(BM_FlakesPaintedIntoPictures)->Apply(eachWidth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

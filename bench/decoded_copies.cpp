// What checking a decoded copy costs at a start: the copy of an image the size of the largest
// character sheet (2312 x 2360 pixels, 21.8 MB) read whole, and a cell of it read on its own,
// each beside the bare work of the same reads without a check (naming the copy by the picture's
// SHA-256, then the pixels read straight into the image, as copies were read before they were
// checked). The ratio of each pair is the check's price; the PNG decoded is what a copy saves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fw/PixelBuffer.h"
#include "platform/Digest.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"
#include "render/DecodedImageCache.h"

namespace {

constexpr int kWidth = 2312, kHeight = 2360;
// A cell of the sheet as the software renderer asks for one, away from the tiles' edges.
constexpr int kCellX = 1001, kCellY = 1203, kCellWidth = 289, kCellHeight = 295;

// A sheet-like image: opaque and clear areas, soft edges, some texture.
fw::PixelBuffer sheet() {
    fw::PixelBuffer image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t alpha = (x / 97 + y / 89) % 3 == 0 ? 0u : 0xFFu;
            const std::uint32_t value = static_cast<std::uint32_t>(x * 3 + y * 5) & 0xFFu;
            image.at(x, y) = alpha == 0 ? 0u : (alpha << 24) | (value << 16) | ((255u - value) << 8) | 0x40u;
        }
    }
    return image;
}

std::string_view textOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct Setup {
    plat::ScratchFolder folder{"decoded-bench"};
    std::vector<std::uint8_t> encoded;
    std::string rawPixels;  // the pixels alone in a file, as an unchecked copy held them
    render::DecodedImageCache cache{folder.path() + "/copies"};

    Setup() {
        render::CairoRenderBackend backend;
        const fw::PixelBuffer pixels = sheet();
        encoded = backend.encodePng(pixels);
        cache.keep(encoded, pixels);
        rawPixels = plat::joinPath(folder.path(), "raw.pixels");
        plat::writeFileAtomically(
            rawPixels, std::string(reinterpret_cast<const char*>(pixels.pixels.data()), pixels.pixels.size() * 4u));
    }
};

Setup& setup() {
    static Setup once;
    return once;
}

void BM_WholeCopyChecked(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        auto pixels = s.cache.find(s.encoded);
        if (!pixels) state.SkipWithError("no copy");
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_WholeCopyChecked)->Unit(benchmark::kMillisecond);

void BM_WholeCopyBare(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::sha256(textOf(s.encoded)));
        fw::PixelBuffer pixels(kWidth, kHeight);
        const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(pixels.pixels.data()), pixels.pixels.size() * 4u);
        if (!plat::readFileExactly(s.rawPixels, bytes)) state.SkipWithError("no file");
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_WholeCopyBare)->Unit(benchmark::kMillisecond);

void BM_WholeDecoded(benchmark::State& state) {
    Setup& s = setup();
    render::CairoRenderBackend backend;
    for (auto _ : state) benchmark::DoNotOptimize(backend.decodeImage(s.encoded));
}
BENCHMARK(BM_WholeDecoded)->Unit(benchmark::kMillisecond);

void BM_CellChecked(benchmark::State& state) {
    Setup& s = setup();
    const auto kept = s.cache.kept(s.encoded);
    if (!kept) {
        state.SkipWithError("no copy");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(kept->region(kCellX, kCellY, kCellWidth, kCellHeight));
}
BENCHMARK(BM_CellChecked)->Unit(benchmark::kMicrosecond);

void BM_CellBare(benchmark::State& state) {
    Setup& s = setup();
    const auto fileBytes = static_cast<std::uint64_t>(kWidth) * kHeight * 4u;
    for (auto _ : state) {
        fw::PixelBuffer pixels(kCellWidth, kCellHeight);
        std::vector<plat::FilePart> rows(kCellHeight);
        for (int row = 0; row < kCellHeight; ++row) {
            const std::uint64_t first = static_cast<std::uint64_t>(kCellY + row) * kWidth + kCellX;
            rows[static_cast<std::size_t>(row)] = {
                first * 4u, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&pixels.at(0, row)), kCellWidth * 4u)};
        }
        if (!plat::readFileParts(s.rawPixels, fileBytes, rows)) state.SkipWithError("no file");
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_CellBare)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
